/*
 * Runs two pause components that freeze the game through the time scale and later give it back to
 * play or to a scene change. In PauseMenu the back key and the buttons meet in pauseOn and
 * pauseOff, and resumeWorld is the shared step that undoes the freeze. In pause_menu the freeze
 * sits in pause_ and resume_, and the button handlers add the panel or the scene change. Time
 * scale and listener state are global, so both components restore them before they load a scene.
 */
#include "game/menu/pause_menu.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/menu/init_deal.h"
#include "game/player/player_hooks.h"

namespace hn {

namespace {

constexpr int kMenuScene = 0;

void setActive(const Ref<GameObject>& o, bool on) {
    if (auto* g = o.get()) g->setActive(on);
}
// An empty reference is skipped, so the callers go on the same way with or without adverts.
void showInterstitial() {
    if (auto* d = InitDeal::instance.get()) d->ShowInterAds();
}

}  // namespace

// ------------------------------------------------------------------ PauseMenu

void PauseMenu::update() {
    if (!Input::getKeyDown(Key::Escape) && !Input::getKeyDown(Key::Back)) return;
    // The flag is flipped before the branch, so the old value decides: false before the press runs
    // pauseOn and leaves true.
    bool wasPaused = pause;
    pause = !pause;
    if (wasPaused)
        pauseOff();
    else
        pauseOn();
}

void PauseMenu::pauseOn() {
    setActive(pause_ui, true);
    Time::setTimeScale(0);
    AudioListener::volume = 0;
    PlayerHooks::setPauseSens(0);
}

void PauseMenu::pauseOff() {
    setActive(pause_ui, false);
    resumeWorld();
    PlayerHooks::setPauseSens(1);
    showInterstitial();
}

void PauseMenu::exit() {
    resumeWorld();
    showInterstitial();
    Engine::current()->loadScene(kMenuScene);
}

void PauseMenu::restart() {
    resumeWorld();
    showInterstitial();
    Engine* e = Engine::current();
    // Loading by the active scene's own name lets one handler serve whichever scene holds it.
    e->loadScene(e->activeScene().name);
}

void PauseMenu::resumeWorld() {
    Time::setTimeScale(1);
    AudioListener::volume = 1;
}

void PauseMenu::reflect(Reflect<PauseMenu>& r) {
    r.field("pause_ui", &PauseMenu::pause_ui)
        .field("pause", &PauseMenu::pause)
        .method("pauseOn", &PauseMenu::pauseOn)
        .method("pauseOff", &PauseMenu::pauseOff)
        .method("exit", &PauseMenu::exit)
        .method("restart", &PauseMenu::restart);
}

// ------------------------------------------------------------------ pause_menu

void pause_menu::pause_button() {
    pause_();
    setActive(pause_ui, true);
}

void pause_menu::resume_button() {
    resume_();
    setActive(pause_ui, false);
}

void pause_menu::exit_button() {
    resume_();
    Engine::current()->loadScene(kMenuScene);
}

void pause_menu::pause_() {
    Time::setTimeScale(0);
    // The listener's volume stays as it was, so resuming needs no remembered level.
    AudioListener::pause = true;
}

void pause_menu::resume_() {
    Time::setTimeScale(1);
    AudioListener::pause = false;
}

void pause_menu::reflect(Reflect<pause_menu>& r) {
    r.field("pause_ui", &pause_menu::pause_ui)
        .method("pause_button", &pause_menu::pause_button)
        .method("resume_button", &pause_menu::resume_button)
        .method("exit_button", &pause_menu::exit_button)
        .method("pause_", &pause_menu::pause_)
        .method("resume_", &pause_menu::resume_);
}

}  // namespace hn
