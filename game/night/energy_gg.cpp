/*
 * Steps the night's hour from frame time and ends the night when the hour reaches 6. update()
 * refreshes the texts at each step and calls gameWin(), which stores the progress, raises winGame
 * and starts LoadMenu() for the delayed scene change. The bottle counter and the blackout methods
 * are driven from outside the clock and share only this component's fields with it.
 */
#include "game/night/energy_gg.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/core/math.h"
#include "engine/services/player_prefs.h"
#include "game/menu/init_deal.h"
#include "game/night/cctv.h"
#include "game/night/death_scream.h"
#include "game/night/night_objects.h"
#include "game/night/save_manager.h"
#include "game/night/sound_stop.h"

namespace hn {

namespace {
constexpr int kMenuScene = 0;
constexpr int kEndingScene = 3;
constexpr int kEndingNight = 7;  // the night value after the fifth night is won
}  // namespace

void EnergyGG::update() {
    timer_am += Time::deltaTime();
    // At the default 15 seconds an hour, the six steps from 12 to 6 take a little over 6 * 15 = 90
    // seconds.
    if (!(timer_am > speed_am)) return;
    // 12 wraps to 1 in a branch of its own, because a plain increment would show 13.
    if (am == 12) {
        am = 1;
        txtupdate();
    } else {
        ++am;
        txtupdate();
        if (am == 6) {
            gameWinner = true;
            gameWin();
        }
        if (am == 2 || am == 3 || am == 4) {
            if (InitDeal* ads = InitDeal::instance.get()) ads->ShowInterAds();
        }
    }
    // Starting again from zero also means one long frame moves the clock by a single hour at most.
    timer_am = 0;  // the excess over an hour is dropped
}

void EnergyGG::txtupdate() {
    // The texts change only when this runs, so a new power value shows at the next hour step
    // unless the caller refreshes them itself.
    if (Text* t = text_am.get()) t->text = std::to_string(am);
    if (Text* t = text_power.get()) t->text = std::to_string(power);
}

void EnergyGG::gameWin() {
    // A custom night leaves the campaign level alone. For a campaign night this must come before
    // LoadMenu(), which reads "lvl" to choose the scene.
    if (!CCTV::customNight()) {
        if (SaveManager* s = SaveManager::instance.get()) s->nextLvl();
    }
    winGame = true;
    setActive(win_UI, true);
    if (sound_Stop* s = sound_Stop::instance.get()) s->SoundStop();
    startRoutine(LoadMenu());
}

Routine EnergyGG::LoadMenu() {
    // The custom value is raised by one for the comparison below: 6 becomes 7 and leads to the
    // ending scene, while 3 becomes 4 and leads to the menu. The addition saturates, so a huge
    // stored value cannot overflow.
    day1 = CCTV::customNight() ? addSaturating(PlayerPrefs::getInt("custom", 1), 1) : PlayerPrefs::getInt("lvl", 1);
    setActive(game, false);
    setActive(totalCanvas, false);
    co_await WaitForSeconds(10);
    Engine::current()->loadScene(day1 == kEndingNight ? kEndingScene : kMenuScene);
}

void EnergyGG::romUpdate() {
    if (rom >= 4) return;
    // With rom at 0 this hides bottle 3, and with rom at 3 bottle 0. The count rises even if that
    // bottle is missing.
    if (GameObject* bottle = at(rom_bottle, 3 - rom)) bottle->setActive(false);
    ++rom;
}

void EnergyGG::gameOver() { startRoutine(gvOver()); }

Routine EnergyGG::gvOver() {
    if (no_energy) co_return;
    setActive(telephone, false);
    if (CCTV* tv = tv_controller.get()) tv->closeToRoom();
    setActive(room, false);
    setActive(room_death, true);
    co_await WaitForSeconds(5);
    if (no_energy) {
        if (deathScream* d = deathScream::instance.get()) d->death();
    }
}

void EnergyGG::trueEnergy() {
    setActive(room, true);
    setActive(room_death, false);
    no_energy = false;
}

void EnergyGG::reflect(Reflect<EnergyGG>& r) {
    r.field("am", &EnergyGG::am)
        .field("timer_am", &EnergyGG::timer_am)
        .field("speed_am", &EnergyGG::speed_am)
        .field("power", &EnergyGG::power)
        .field("rom", &EnergyGG::rom)
        .field("winGame", &EnergyGG::winGame)
        .field("gameWinner", &EnergyGG::gameWinner)
        .field("no_energy", &EnergyGG::no_energy)
        .field("isStopped", &EnergyGG::isStopped)
        .field("day1", &EnergyGG::day1)
        .field("aud_error", &EnergyGG::aud_error)
        .field("tv_controller", &EnergyGG::tv_controller)
        .field("text_am", &EnergyGG::text_am)
        .field("text_power", &EnergyGG::text_power)
        .field("rom_bottle", &EnergyGG::rom_bottle)
        .field("win_UI", &EnergyGG::win_UI)
        .field("game", &EnergyGG::game)
        .field("totalCanvas", &EnergyGG::totalCanvas)
        .field("telephone", &EnergyGG::telephone)
        .field("room", &EnergyGG::room)
        .field("room_death", &EnergyGG::room_death)
        .method("gameWin", &EnergyGG::gameWin)
        .method("romUpdate", &EnergyGG::romUpdate)
        .method("stop_button", &EnergyGG::stop_button)
        .method("gameOver", &EnergyGG::gameOver)
        .method("trueEnergy", &EnergyGG::trueEnergy);
}

}  // namespace hn
