#include "app/register_all.h"

#include "game/register.h"

#ifdef HN_HAVE_RENDER
#include "engine/render/register_render.h"
#endif
#ifdef HN_HAVE_UI
#include "engine/ui/register_ui.h"
#include "engine/ui/ui_press.h"
#endif
#ifdef HN_HAVE_ANIM
#include "engine/anim/register_anim.h"
#endif
#ifdef HN_HAVE_PHYSICS
#include "engine/physics/register_physics.h"
#endif
#ifdef HN_HAVE_AUDIO
#include "engine/audio/register_audio.h"
#endif
#ifdef HN_HAVE_NAV
#include "engine/nav/register_nav.h"
#endif

namespace hn::app {

void registerAllTypes() {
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
        return ui::findButtonCalling(type, method);
    };
#endif
    return b;
}

}  // namespace hn::app
