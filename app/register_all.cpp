/*
 * Registers the component types of the modules compiled into this build, joins modules through
 * callbacks, and builds the UiBridge that lets scripted play press and list buttons. Each HN_HAVE_
 * macro guards both the headers and the calls of its module, so the rest still compiles without
 * it. Without the UI module the bridge's functions stay empty, and ScriptPlayer tests for that
 * before calling them.
 */
#include "app/register_all.h"

#include "engine/core/type_names.h"
#include "engine/scene/field_path.h"
#include "engine/scene/reflect.h"
#include "game/register.h"

#ifdef HN_HAVE_RENDER
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/register_render.h"
#endif
#ifdef HN_HAVE_UI
#include "engine/ui/button.h"
#include "engine/ui/register_ui.h"
#include "engine/ui/ui_press.h"
#endif
#ifdef HN_HAVE_ANIM
#include "engine/anim/register_anim.h"
#endif
#ifdef HN_HAVE_MODEL
#include "engine/model/model.h"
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
#ifdef HN_HAVE_UI
/// What one click binding calls, as a script's call line writes it: "Type.method arg".
std::string describeCall(const EventBinding& b) {
    // An empty result means there is nothing to describe: the target is gone, or no component on
    // it has the method. The button list leaves such bindings out.
    GameObject* target = b.target.get();
    if (!target) return {};
    auto [comp, m] = Reflection::findMethod(*target, b.type, b.method);
    if (!comp || !m) return {};
    // The name is taken from the component that was found. With an Int argument of 3 the result
    // reads like "Door.open 3".
    std::string s = TypeNames::nameOf(typeid(*comp)) + "." + b.method;
    switch (m->arg) {
        case ArgKind::None:
            break;
        case ArgKind::Int:
            s += " " + std::to_string(b.arg.i);
            break;
        case ArgKind::Float:
            s += " " + shortestFloat(b.arg.f).dump();
            break;
        case ArgKind::Bool:
            s += b.arg.b ? " true" : " false";
            break;
        case ArgKind::String:
            // An empty string adds nothing, so the text doesn't end in a stray space; a null
            // object below is treated the same way.
            if (!b.arg.s.empty()) s += " " + b.arg.s;
            break;
        case ArgKind::Object:
            if (GameObject* o = b.arg.o.get()) s += " " + objectPath(*o);
            break;
    }
    return s;
}
#endif

// Joins between modules that do not link each other: colliders take render meshes, the navmesh takes the
// static colliders.
void connectModules() {
#if defined(HN_HAVE_PHYSICS) && defined(HN_HAVE_RENDER)
    // Returning false tells the collider there is no mesh to take: no MeshFilter, no shared mesh,
    // or a mesh without vertices. The arrays are copied into the caller's vectors.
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
        // An engine without a physics module leaves v empty, and then no mesh is added.
        if (auto* pm = e.findModule<PhysicsModule>()) pm->collectStaticGeometry(v, t);
        if (!v.empty()) g.addMesh(v, t);
    });
#endif
}
}  // namespace

void registerAllTypes() {
    // Makes later calls do nothing. Without it connectModules would add the navmesh geometry
    // source a second time.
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
#ifdef HN_HAVE_MODEL
    registerModelTypes();  // after render and anim: it routes their assets named inside models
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
    // Returns the reason a press failed, or an empty string for success. The object is asked first
    // why it can't be pressed, since that answer is more exact than the general one for a press
    // nothing handled.
    b.press = [](GameObject& o) {
        std::string why = ui::whyNotPressable(o);
        if (why.empty() && !ui::press(o)) why = "the tap reached nothing that acted on it";
        return why;
    };
    // Gives the first match among the buttons that can be pressed at this moment, or null. A
    // hidden or covered button is therefore not found unless pressableButtons lists it.
    b.findButtonCalling = [](const std::string& type, const std::string& method) -> GameObject* {
        for (Button* b : ui::pressableButtons())
            if (b->onClick.calls(type, method)) return &b->gameObject();
        return nullptr;
    };
    b.buttons = [] {
        std::vector<PressableButton> out;
        for (Button* b : ui::pressableButtons()) {
            // A button with no describable binding is still listed, with an empty calls list.
            PressableButton p{&b->gameObject(), {}};
            for (const EventBinding& binding : b->onClick.bindings)
                if (std::string call = describeCall(binding); !call.empty()) p.calls.push_back(call);
            out.push_back(std::move(p));
        }
        return out;
    };
#endif
    return b;
}

}  // namespace hn::app
