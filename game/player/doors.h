#pragma once
// The player's own interactables: doors (bool "opened" on their animation, their sound on their own
// object), key doors that open once their key was found, zones that open a door when an enemy walks in,
// pick-ups that swap one set of objects for another, and wardrobes to hide in from the school mobs.

#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "game/player/interaction.h"

namespace hn {

class AudioSource;

class Door : public Interactive {
public:
    bool openedStart = false;  ///< open at start
    bool openBool = false;     ///< mirror of "opened"

    void Interact() override { toggle(); }
    /// Toggles the door, like a use.
    void openDoor() { toggle(); }

    void start() override;
    template <class T>
    static void reflectDoor(Reflect<T>& r) {
        reflectBase(r);
        r.field("openedStart", &T::openedStart).field("openBool", &T::openBool).method("openDoor", &T::openDoor);
    }
    static void reflect(Reflect<Door>& r) { reflectDoor(r); }

protected:
    void toggle();
};

class DoorKey : public Door {
public:
    bool key = false;          ///< the key was found
    Ref<GameObject> podskazka; ///< the locked-door hint
    Ref<GameObject> iconKey;   ///< the key icon on the screen

    /// With the key: toggles and hides the key icon. Without: shows the hint for 2 s.
    void Interact() override;
    static void reflect(Reflect<DoorKey>& r);

private:
    Routine hideHint();
};

/// Unlocks its key door the first time its object is active.
class GetKey : public Component {
public:
    Ref<DoorKey> doorkey;
    void start() override;
    static void reflect(Reflect<GetKey>& r);
};

/// A zone that opens its door when a mob walks in.
class autoDoorScript : public Component {
public:
    Ref<Door> doorscript;
    void onTriggerEnter(Collider& other) override;
    static void reflect(Reflect<autoDoorScript>& r);
};

/// The same behaviour, as the day level's mob doors name it.
class triggerMobDoor : public Component {
public:
    Ref<Door> doorScript;
    void onTriggerEnter(Collider& other) override;
    static void reflect(Reflect<triggerMobDoor>& r);
};

/// A door-zone marker that does nothing.
class triggerOpenDoors : public Component {
public:
    static void reflect(Reflect<triggerOpenDoors>&) {}
};

class objTakeInteractive : public Interactive {
public:
    std::vector<Ref<GameObject>> otcr;   ///< shown on use
    std::vector<Ref<GameObject>> podbor; ///< hidden on use

    void Interact() override;
    static void reflect(Reflect<objTakeInteractive>& r);
};

/// A wardrobe: using it hides the player (body, camera and HUD) and marks them hidden for the mobs; its
/// exit button brings everything back.
class shkafHide : public Interactive {
public:
    static inline Ref<shkafHide> instance;

    Ref<GameObject> controller;  ///< the player, found by the tag "Player1"
    Ref<GameObject> canvgg;      ///< the player's HUD, found by the tag "canvasGG"
    Ref<Animator> animator;      ///< the wardrobe's animation (bool "opened")
    Ref<AudioSource> aud;        ///< door sound

    void Interact() override;
    void exitShkaf();
    /// Finds the player and the HUD again (only active objects are found).
    void chekController();

    void awake() override { instance = self<shkafHide>(); }
    void start() override { chekController(); }
    static void reflect(Reflect<shkafHide>& r);
};

}  // namespace hn
