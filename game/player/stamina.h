#pragma once
// The starter rig's run button and stamina bar: pressing the button while walking on the ground with some
// stamina left starts the sprint; every 0.075 s of physics time the bar drains while running and refills
// while not, and running stops with a sound when it empties.

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class AudioSource;
class FirstPersonController;
class Image;

class Stamina : public Component {
public:
    static inline Ref<Stamina> instance;

    float boostStamina = 1;          ///< divides the drain
    float speed_Stamina = 0;         ///< fill drained per tick while running
    float reload_speed_Stamina = 0;  ///< fill restored per tick while not running
    Ref<AudioSource> aud;            ///< played when the bar runs out
    bool isrunning = false;
    Ref<Image> timerImage;           ///< the bar; its fill is the stamina
    Ref<FirstPersonController> controller;  ///< found at start
    float timer = 0;                 ///< physics seconds since the last tick

    void OnPointerDown();
    void OnPointerUP();

    void awake() override { instance = self<Stamina>(); }
    void start() override;
    void fixedUpdate() override;
    static void reflect(Reflect<Stamina>& r);
};

}  // namespace hn
