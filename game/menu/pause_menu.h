#pragma once
// The pause menus of the playable scenes. PauseMenu is the full one: Escape (the phone's back key) or a
// button pauses; resume, exit and restart each ask for an interstitial; sound is silenced through the
// listener volume and the touch look is frozen. pause_menu is the plain one: buttons only, the listener is
// paused instead of silenced, no advert and no look freeze. Pausing is a time scale of 0.

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class PauseMenu : public Component {
public:
    Ref<GameObject> pause_ui;  ///< the pause panel
    bool pause = false;        ///< toggle state of the back key only (the buttons leave it alone)

    /// Panel on, time stopped, sound silenced, look frozen.
    void pauseOn();
    /// Panel off, time and sound back, look free, interstitial.
    void pauseOff();
    /// Time and sound back, interstitial, then the menu.
    void exit();
    /// Time and sound back, interstitial, then the active scene again from its start.
    void restart();

    void update() override;
    static void reflect(Reflect<PauseMenu>& r);

private:
    static void resumeWorld();
};

class pause_menu : public Component {
public:
    /// The last pause_menu created.
    static inline Ref<pause_menu> instance;

    Ref<GameObject> pause_ui;  ///< the pause panel

    void pause_button();
    void resume_button();
    void exit_button();
    /// Time and sound stopped, the panel untouched.
    void pause_();
    /// Time and sound running, the panel untouched.
    void resume_();

    void awake() override { instance = self<pause_menu>(); }
    static void reflect(Reflect<pause_menu>& r);
};

}  // namespace hn
