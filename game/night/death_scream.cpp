/*
 * Turns a request to die into one timed coroutine. A caller sets a killer flag and then calls
 * death(), which checks the clock's win flag and its own lose flag before it starts deathGG(). The
 * coroutine closes the feeds, shows the screamer of each flag that is set, and after its waits
 * hands over to the sound stop, the save manager and the scene loader.
 */
#include "game/night/death_scream.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/services/player_prefs.h"
#include "game/night/cctv.h"
#include "game/night/energy_gg.h"
#include "game/night/night_objects.h"
#include "game/night/save_manager.h"
#include "game/night/sound_stop.h"

namespace hn {

namespace {
// Each wait counts from the end of the one before, not from the death: 3, then 3 + 9 = 12, then 12
// + 1 = 13 seconds.
constexpr double kScreamerSeconds = 3;  // until the death screen
constexpr double kScreenSeconds = 9;    // death screen until the interstitial
constexpr double kAdSeconds = 1;        // interstitial until the menu
constexpr int kMenuScene = 0;
}  // namespace

void deathScream::death() {
    EnergyGG* clock = EnergyGG::instance.get();
    if ((clock && clock->winGame) || lose) return;
    // Set before anything else happens, so a second request, such as another clone's touch,
    // neither restarts the sequence nor counts twice.
    lose = true;
    startRoutine(deathGG());
    PlayerPrefs::setInt("deathCount", PlayerPrefs::getInt("deathCount") + 1);
}

Routine deathScream::deathGG() {
    if (CCTV* tv = tv_controller.get()) tv->closeToRoom();
    setActiveAll(cameras_Room, false);
    // The upper bound is exclusive: three screamers give index 0, 1 or 2.
    if (kurbo && !screamers.empty())
        setActive(screamers[static_cast<size_t>(Random::range(0, static_cast<int>(screamers.size())))], true);
    if (zoze) setActive(zozeScream, true);
    if (boo) setActive(booScream, true);
    if (zuva) setActive(zuvaScream, true);
    if (toil) setActive(toiletScream, true);

    co_await WaitForSeconds(kScreamerSeconds);
    setActive(death_UI, true);
    if (sound_Stop* s = sound_Stop::instance.get()) s->SoundStop();

    co_await WaitForSeconds(kScreenSeconds);
    if (SaveManager* s = SaveManager::instance.get()) s->death();

    co_await WaitForSeconds(kAdSeconds);
    Engine::current()->loadScene(kMenuScene);
}

void deathScream::reflect(Reflect<deathScream>& r) {
    r.field("lose", &deathScream::lose)
        .field("kurbo", &deathScream::kurbo)
        .field("zoze", &deathScream::zoze)
        .field("boo", &deathScream::boo)
        .field("zuva", &deathScream::zuva)
        .field("toil", &deathScream::toil)
        .field("screamers", &deathScream::screamers)
        .field("zozeScream", &deathScream::zozeScream)
        .field("booScream", &deathScream::booScream)
        .field("zuvaScream", &deathScream::zuvaScream)
        .field("toiletScream", &deathScream::toiletScream)
        .field("cameras_Room", &deathScream::cameras_Room)
        .field("death_UI", &deathScream::death_UI)
        .field("tv_controller", &deathScream::tv_controller)
        .method("death", &deathScream::death);
}

}  // namespace hn
