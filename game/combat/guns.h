#pragma once
// The player's guns: a shot throws one projectile (six on a shotgun) out of the muzzle with a one-step
// force, kicks the recoil object up for 0.1 s, flashes the muzzle light, plays the firing state and sound.
// ShootScriptMod also spends one round of the weapon manager's ammunition; Shooting keeps no count.
// ShootMobile and ShootinMobile2 relay the fire button (and the left mouse button) to a gun; rocketPusk
// throws a rocket whenever its `shoot` flag is raised.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class Animator;
class AudioClip;
class AudioSource;

/// The recoil: tilts its own object up by the kick's angle and back 0.1 s later.
class Otdacha : public Component {
public:
    float force1 = 0;  ///< angle of the most recent kick, degrees

    void otdacha(float force, int anim);
    /// A kick still waiting for its return is undone here, so a gun put away never leaves the view tilted.
    void onDisable() override;
    int kicksPending() const { return pending_; }

    static void reflect(Reflect<Otdacha>& r);

private:
    Routine animstop();
    void tilt(float degrees);
    int pending_ = 0;  ///< kicks whose return has not run yet
};

/// What both gun components share: fields, the fire step and its routines.
class GunBase : public Component {
public:
    Ref<GameObject> bullet;  ///< projectile template (rigid body + Bullet)
    Ref<GameObject> point;   ///< muzzle: pose and forward of every projectile
    Ref<GameObject> ligh;    ///< muzzle light
    bool pistol = false;     ///< may fire only while set
    bool drob = false;       ///< shotgun: six projectiles a shot
    int SpeedAim = 10;       ///< force given to each projectile, N over one physics step
    int shoot_damage = 0;    ///< written into the template's Bullet.damage at each shot
    float scorostrlenost = 0;  ///< seconds between shots
    float force_shoot = 0;     ///< recoil angle, degrees
    int camera_Shoot_anim = 0;
    Ref<Animator> anim_player;  ///< plays "shooting" on each shot
    Ref<AudioSource> aud;
    std::shared_ptr<AudioClip> fire_sound;
    Ref<Otdacha> camera_ot;         ///< the scene's recoil, found at start
    bool shoot = true;              ///< ready to fire
    bool pressShootButton = false;  ///< the fire control is held

    void start() override;
    void update() override;
    /// A gun put away during a cool-down (or its first-second lock) is ready when it is taken out again.
    void onEnable() override;

    void onPointerDownRaceButton() { pressShootButton = true; }
    void onPointerUpRaceButton() { pressShootButton = false; }
    /// Ready again 1 s from now.
    void starttimer();
    /// Locked now and ready again 1 s from now.
    void bulletText();

    template <class T>
    static void reflectBase(Reflect<T>& r) {
        r.field("bullet", &T::bullet)
            .field("point", &T::point)
            .field("ligh", &T::ligh)
            .field("pistol", &T::pistol)
            .field("drob", &T::drob)
            .field("SpeedAim", &T::SpeedAim)
            .field("shoot_damage", &T::shoot_damage)
            .field("scorostrlenost", &T::scorostrlenost)
            .field("force_shoot", &T::force_shoot)
            .field("camera_Shoot_anim", &T::camera_Shoot_anim)
            .field("anim_player", &T::anim_player)
            .field("aud", &T::aud)
            .field("fire_sound", &T::fire_sound)
            .field("camera_ot", &T::camera_ot)
            .field("shoot", &T::shoot)
            .field("pressShootButton", &T::pressShootButton)
            .method("onPointerDownRaceButton", &T::onPointerDownRaceButton)
            .method("onPointerUpRaceButton", &T::onPointerUpRaceButton)
            .method("starttimer", &T::starttimer)
            .method("bulletText", &T::bulletText);
    }

protected:
    /// After the sound of a shot (the ammunition of the arena gun).
    virtual void afterShot() {}

private:
    void fire();
    Routine shoot_pause(float seconds);
    Routine start_timer();
    Routine falseLight();
    std::vector<RoutineId> cools_;  ///< cool-downs started (those that will set `shoot`)
};

/// The arena gun: reports every shot to the weapon manager.
class ShootScriptMod : public GunBase {
public:
    static void reflect(Reflect<ShootScriptMod>& r);

protected:
    void afterShot() override;
};

/// The same gun without ammunition.
class Shooting : public GunBase {
public:
    static void reflect(Reflect<Shooting>& r);
};

/// The fire button's relay to a Shooting.
class ShootMobile : public Component {
public:
    Ref<Shooting> sht;
    void onPointerDownRaceButton();
    void onPointerUpRaceButton();
    static void reflect(Reflect<ShootMobile>& r);
};

/// The fire button's relay to a ShootScriptMod; off mobile, the left mouse button too.
class ShootinMobile2 : public Component {
public:
    Ref<ShootScriptMod> sht;  ///< the gun in hand (the weapon manager points it at each pickup)
    void update() override;
    void onPointerDownRaceButton();
    void onPointerUpRaceButton();
    static void reflect(Reflect<ShootinMobile2>& r);
};

/// A launcher: one rocket each time `shoot` is raised from outside.
class rocketPusk : public Component {
public:
    Ref<GameObject> rocket;  ///< template with a rigid body
    Ref<Transform> point;    ///< launch pose and direction
    float speed = 0;         ///< force, N over one physics step
    bool shoot = false;      ///< fire request

    void update() override;
    void shooting();
    static void reflect(Reflect<rocketPusk>& r);
};

/// A copy of `original` at `at`'s pose pushed along its forward by `force` over one physics step.
GameObject* throwProjectile(GameObject& original, Transform& at, float force);

}  // namespace hn
