#pragma once
// The night's clock and its win: an hour every `speed_am` seconds from 12 to 6 o'clock, an interstitial at
// 2, 3 and 4, and at 6 the win, which advances the campaign and returns to the menu (or the ending).

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "engine/ui/text.h"

namespace hn {

class CCTV;

class EnergyGG : public Component {
public:
    static inline Ref<EnergyGG> instance;

    int am = 12;              ///< hour shown: 12, then 1 to 6 (and on past 6)
    float timer_am = 0;       ///< frame time since the last hour step, seconds
    float speed_am = 15;      ///< seconds per hour
    int power = 100;          ///< energy counter; shown, raised by rewardAm
    int rom = 0;              ///< bottle presses so far
    bool winGame = false;     ///< the night is won; deaths are refused from then on
    bool gameWinner = false;  ///< the hour step reached 6
    bool no_energy = false;   ///< blackout: the feeds refuse to open; only the scene sets it
    bool isStopped = false;   ///< set by the stop button
    int day1 = 0;             ///< night value taken by the return to the menu

    Ref<AudioSource> aud_error;  ///< the refusal sound of the feeds
    Ref<CCTV> tv_controller;
    Ref<Text> text_am;
    Ref<Text> text_power;
    std::vector<Ref<GameObject>> rom_bottle;  ///< four bottles, removed from the last
    Ref<GameObject> win_UI;
    Ref<GameObject> game;
    Ref<GameObject> totalCanvas;
    Ref<GameObject> telephone;
    Ref<GameObject> room;
    Ref<GameObject> room_death;

    void awake() override { instance = self<EnergyGG>(); }
    /// The clock, on scaled frame time.
    void update() override;

    /// Wins the night (the clock calls it at 6 o'clock).
    void gameWin();
    /// Shows `am` and `power`.
    void txtupdate();
    /// Removes the next bottle (3, 2, 1, 0); later presses do nothing.
    void romUpdate();
    void stop_button() { isStopped = true; }
    /// Starts the blackout.
    void gameOver();
    /// Ends the blackout look.
    void trueEnergy();

    static void reflect(Reflect<EnergyGG>& r);

private:
    Routine LoadMenu();
    Routine gvOver();
};

}  // namespace hn
