#pragma once
// Volumes that steer the stopwatches: the stop triggers pause or resume a watch when the player's zone
// child ("Player") walks in; the win triggers finish the key-hunt watch when the body ("Player1") does.

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

/// Copies its `stop` into timerGame.instance.
class stopTimerTrigger : public Component {
public:
    bool stop = false;
    void onTriggerEnter(Collider& other) override;
    static void reflect(Reflect<stopTimerTrigger>& r);
};

/// Copies its `stop` into timerGameKey.instance.
class stopTimerTriggerKey : public Component {
public:
    bool stop = false;
    void onTriggerEnter(Collider& other) override;
    static void reflect(Reflect<stopTimerTriggerKey>& r);
};

/// The winter map's twin of stopTimerTriggerKey.
class stopTimerTriggerKeyWinter : public stopTimerTriggerKey {
public:
    static void reflect(Reflect<stopTimerTriggerKeyWinter>& r);
};

/// Finishes timerGameKey.instance, then shows `winGame`.
class winTrigger : public Component {
public:
    Ref<GameObject> winGame;
    void onTriggerEnter(Collider& other) override;
    static void reflect(Reflect<winTrigger>& r);
};

/// The winter map's twin of winTrigger.
class winTriggerWinter : public winTrigger {
public:
    static void reflect(Reflect<winTriggerWinter>& r);
};

}  // namespace hn
