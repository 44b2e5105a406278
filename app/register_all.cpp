#include "app/register_all.h"

#include "game/register.h"

#ifdef HN_HAVE_RENDER
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/register_render.h"
#endif
#ifdef HN_HAVE_UI
#include "engine/ui/register_ui.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_press.h"
#endif
#ifdef HN_HAVE_ANIM
#include "engine/anim/register_anim.h"
#endif
#ifdef HN_HAVE_PHYSICS
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/register_physics.h"
#endif
#ifdef HN_HAVE_AUDIO
#include "engine/audio/register_audio.h"
#endif
#ifdef HN_HAVE_NAV
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_module.h"
#include "engine/nav/register_nav.h"
#endif

namespace hn::app {

namespace {
// Joins between modules that do not link each other: colliders take render meshes, the navmesh takes the
// static colliders.
void connectModules() {
#if defined(HN_HAVE_PHYSICS) && defined(HN_HAVE_RENDER)
    MeshCollider::setMeshSource([](const GameObject& o, std::vector<Vec3>& v, std::vector<uint32_t>& t) {
        auto* f = o.getComponent<MeshFilter>();
        if (!f || !f->sharedMesh) return false;
        v = f->sharedMesh->vertices();
        t = f->sharedMesh->triangles();
        return !v.empty();
    });
#endif
#if defined(HN_HAVE_PHYSICS) && defined(HN_HAVE_NAV)
    NavModule::addGeometrySource([](Engine& e, NavGeometry& g) {
        std::vector<Vec3> v;
        std::vector<uint32_t> t;
        if (auto* pm = e.findModule<PhysicsModule>()) pm->collectStaticGeometry(v, t);
        if (!v.empty()) g.addMesh(v, t);
    });
#endif
}
}  // namespace

void registerAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    connectModules();
#ifdef HN_HAVE_RENDER
    registerRenderTypes();
#endif
#ifdef HN_HAVE_UI
    registerUiTypes();
#endif
#ifdef HN_HAVE_ANIM
    registerAnimTypes();
#endif
#ifdef HN_HAVE_PHYSICS
    registerPhysicsTypes();
#endif
#ifdef HN_HAVE_AUDIO
    registerAudioTypes();
#endif
#ifdef HN_HAVE_NAV
    registerNavTypes();
#endif
    registerGameTypes();
}

UiBridge makeUiBridge() {
    UiBridge b;
#ifdef HN_HAVE_UI
    b.press = [](GameObject& o) { return ui::press(o); };
    b.findButtonCalling = [](const std::string& type, const std::string& method) {
        Button* b = ui::findButtonCalling(type, method);
        return b ? &b->gameObject() : nullptr;
    };
#endif
    return b;
}

}  // namespace hn::app
