/*
 * Fires the player's guns and moves the view with each shot. A relay raises pressShootButton,
 * GunBase::update sees it and calls fire, and fire throws the projectiles, kicks the scene's
 * Otdacha and starts the routines that end the cool-down and the muzzle light. The flag `shoot` is
 * the gate: fire lowers it and a cool-down routine raises it again, so whatever lowers it must
 * also start such a routine. ShootScriptMod hooks in after the shot to tell the weapon manager.
 */
#include "game/combat/guns.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "game/combat/combat_util.h"
#include "game/combat/projectiles.h"
#include "game/combat/weapon_manager.h"
#include "game/night/night_objects.h"

namespace hn {

namespace {
constexpr double kKickSeconds = 0.1;
constexpr double kLockSeconds = 1;
constexpr int kVolley = 6;
}  // namespace

// ------------------------------------------------------------------------------------------- recoil

void Otdacha::tilt(float degrees) {
    // Multiplies onto the current local rotation, so tilts add up and a return has to apply the
    // opposite angle. Negative degrees are the kick, positive ones the way back.
    Transform& t = transform();
    t.setLocalRotation(t.localRotation() * Quat::euler({degrees, 0, 0}));
}

// Kicks may overlap: two of 3 degrees tilt by -6 in all, and their two returns of +3 bring the
// view back to 0.
void Otdacha::otdacha(float force, int) {
    tilt(-force);
    force1 = force;
    ++pending_;
    startRoutine(animstop());
}

Routine Otdacha::animstop() {
    co_await WaitForSeconds(kKickSeconds);
    --pending_;
    tilt(force1);  // the latest kick's angle, whichever kick this return belongs to
}

void Otdacha::onDisable() {
    if (pending_ == 0) return;
    // Stops the waiting returns before undoing them here, or they could be applied a second time.
    // With two kicks of 3 degrees pending, the single tilt is +6.
    stopAllRoutines();
    tilt(force1 * static_cast<float>(pending_));
    pending_ = 0;
}

void Otdacha::reflect(Reflect<Otdacha>& r) { r.field("force1", &Otdacha::force1); }

// --------------------------------------------------------------------------------------------- guns

GameObject* throwProjectile(GameObject& original, Transform& at, float force) {
    GameObject* copy = instantiate(original, at.position(), at.rotation());
    if (copy)
        if (auto* body = copy->getComponent<Rigidbody>()) body->addForce(at.forward() * force, ForceMode::Force);
    // The copy is returned even without a Rigidbody, in which case it gets no push; null means
    // that no copy was made.
    return copy;
}

void GunBase::start() {
    camera_ot = Ref<Otdacha>(Engine::current()->findObjectOfType<Otdacha>());
    // Locks the gun for its first second, overriding the initial true of `shoot`.
    shoot = false;
    cools_.push_back(startRoutine(start_timer()));
}

void GunBase::onEnable() {
    // On the first enable start has not run yet and will set the lock itself.
    if (!started()) return;
    cools_.erase(std::remove_if(cools_.begin(), cools_.end(), [this](RoutineId id) { return !isRoutineRunning(id); }),
                 cools_.end());
    // No cool-down is left that would raise `shoot`, so it is raised here; otherwise the gun would
    // stay locked for good. If one is still running, it keeps its say.
    if (cools_.empty()) shoot = true;
}

void GunBase::update() {
    // The button flag is a held state, so the gun keeps firing at each end of the cool-down until
    // release.
    if (!pistol || !pressShootButton || !shoot) return;
    fire();
}

void GunBase::fire() {
    shoot = false;
    // The id is kept so that onEnable can tell whether this cool-down survived. The light's
    // routine below is not recorded, since it never sets `shoot`.
    cools_.push_back(startRoutine(shoot_pause(scorostrlenost)));
    if (Otdacha* kick = camera_ot.get()) kick->otdacha(force_shoot, camera_Shoot_anim);
    combat::playState(anim_player, "shooting");
    GameObject* original = bullet.get();
    if (original)
        if (auto* b = original->getComponent<Bullet>()) b->damage = static_cast<float>(shoot_damage);
    if (GameObject* muzzle = point.get(); muzzle && original) {
        // All six shotgun projectiles leave from the same pose with the same force.
        int n = drob ? kVolley : 1;
        for (int i = 0; i < n; ++i) throwProjectile(*original, muzzle->transform(), static_cast<float>(SpeedAim));
    }
    setActive(ligh, true);
    startRoutine(falseLight());
    combat::playClip(aud, fire_sound);
    afterShot();
}

Routine GunBase::shoot_pause(float seconds) {
    co_await WaitForSeconds(seconds);
    shoot = true;
}

Routine GunBase::start_timer() {
    co_await WaitForSeconds(kLockSeconds);
    shoot = true;
}

Routine GunBase::falseLight() {
    // Either way the light stays on for 0.1 s; without `pistol` the wait is split into two halves.
    co_await WaitForSeconds(pistol ? 0.1 : 0.05);
    if (!pistol) co_await WaitForSeconds(0.05);
    setActive(ligh, false);
}

void GunBase::starttimer() { cools_.push_back(startRoutine(start_timer())); }

void GunBase::bulletText() {
    shoot = false;
    cools_.push_back(startRoutine(start_timer()));
}

void ShootScriptMod::reflect(Reflect<ShootScriptMod>& r) { reflectBase(r); }
void Shooting::reflect(Reflect<Shooting>& r) { reflectBase(r); }

void ShootScriptMod::afterShot() {
    if (WeaponManager* m = WeaponManager::instance.get()) m->shoot();
}

// --------------------------------------------------------------------------------------------- relays

void ShootMobile::onPointerDownRaceButton() {
    if (Shooting* g = sht.get()) g->pressShootButton = true;
}
void ShootMobile::onPointerUpRaceButton() {
    if (Shooting* g = sht.get()) g->pressShootButton = false;
}
void ShootMobile::reflect(Reflect<ShootMobile>& r) {
    r.field("sht", &ShootMobile::sht)
        .method("onPointerDownRaceButton", &ShootMobile::onPointerDownRaceButton)
        .method("onPointerUpRaceButton", &ShootMobile::onPointerUpRaceButton);
}

void ShootinMobile2::update() {
    // On mobile only the on-screen button drives the gun. Elsewhere the mouse sets the flag on
    // press and clears it on release, and it holds in between.
    if (Input::isMobile()) return;
    ShootScriptMod* g = sht.get();
    if (!g) return;
    if (Input::getMouseButtonDown(0)) g->pressShootButton = true;
    if (Input::getMouseButtonUp(0)) g->pressShootButton = false;
}
void ShootinMobile2::onPointerDownRaceButton() {
    if (ShootScriptMod* g = sht.get()) g->pressShootButton = true;
}
void ShootinMobile2::onPointerUpRaceButton() {
    if (ShootScriptMod* g = sht.get()) g->pressShootButton = false;
}
void ShootinMobile2::reflect(Reflect<ShootinMobile2>& r) {
    r.field("sht", &ShootinMobile2::sht)
        .method("onPointerDownRaceButton", &ShootinMobile2::onPointerDownRaceButton)
        .method("onPointerUpRaceButton", &ShootinMobile2::onPointerUpRaceButton);
}

// --------------------------------------------------------------------------------------------- rockets

void rocketPusk::update() {
    if (!shoot) return;
    // The request is cleared before the launch, so one raise gives one rocket, and a request with
    // no template or point is dropped rather than kept.
    shoot = false;
    shooting();
}

void rocketPusk::shooting() {
    GameObject* original = rocket.get();
    Transform* at = point.get();
    if (original && at) throwProjectile(*original, *at, speed);
}

void rocketPusk::reflect(Reflect<rocketPusk>& r) {
    r.field("rocket", &rocketPusk::rocket)
        .field("point", &rocketPusk::point)
        .field("speed", &rocketPusk::speed)
        .field("shoot", &rocketPusk::shoot)
        .method("shooting", &rocketPusk::shooting);
}

}  // namespace hn
