/*
 * Doors, pick-ups and wardrobes react to a use by switching animator flags, sounds and objects.
 * Door state changes during play pass through one toggle, whether a use, a key door or a mob's
 * trigger zone asked for it. The wardrobe switches the player and the HUD off and reports the
 * hidden state to the player hooks, and its exit undoes this through the references it kept.
 */
#include "game/player/doors.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "game/night/night_objects.h"
#include "game/player/player_hooks.h"

namespace hn {

namespace {
constexpr double kHintSeconds = 2;

void play(const Ref<AudioSource>& s) {
    if (AudioSource* a = s.get()) a->play();
}
}  // namespace

void Door::start() {
    if (!openedStart) return;
    // Set directly and not through toggle, so a door that starts open makes no sound.
    if (Animator* a = animator()) a->setBool("opened", true);
    openBool = true;
}

void Door::toggle() {
    Animator* a = animator();
    // The animator's flag is what gets inverted, and openBool stands in only when there is no
    // animator. If the two differ, say "opened" false and openBool true, the door opens and both
    // end up true.
    bool opened = a ? !a->getBool("opened") : !openBool;
    if (a) a->setBool("opened", opened);
    if (auto* s = getComponent<AudioSource>()) s->play();
    openBool = opened;
}

void DoorKey::Interact() {
    // The key is not used up: the door can be opened and closed freely from then on.
    if (key) {
        toggle();
        setActive(iconKey, false);
        return;
    }
    setActive(podskazka, true);
    startRoutine(hideHint());
}

Routine DoorKey::hideHint() {
    co_await WaitForSeconds(kHintSeconds);
    setActive(podskazka, false);
}

void DoorKey::reflect(Reflect<DoorKey>& r) {
    reflectDoor(r);
    r.field("key", &DoorKey::key).field("podskazka", &DoorKey::podskazka).field("iconKey", &DoorKey::iconKey);
}

void GetKey::start() {
    if (DoorKey* d = doorkey.get()) d->key = true;
}

void GetKey::reflect(Reflect<GetKey>& r) { r.field("doorkey", &GetKey::doorkey); }

void autoDoorScript::onTriggerEnter(Collider& other) {
    Door* d = doorscript.get();
    // openDoor is a toggle, so without the openBool test a mob walking in would shut a door that
    // is already open.
    if (d && other.gameObject().compareTag("mob") && !d->openBool) d->openDoor();
}

void autoDoorScript::reflect(Reflect<autoDoorScript>& r) { r.field("doorscript", &autoDoorScript::doorscript); }

void triggerMobDoor::onTriggerEnter(Collider& other) {
    Door* d = doorScript.get();
    // The same test is needed here, as this call toggles too.
    if (d && other.gameObject().compareTag("mob") && !d->openBool) d->openDoor();
}

void triggerMobDoor::reflect(Reflect<triggerMobDoor>& r) { r.field("doorScript", &triggerMobDoor::doorScript); }

void objTakeInteractive::Interact() {
    for (const Ref<GameObject>& o : otcr) setActive(o, true);
    // Hiding comes second, so an object listed in both sets ends up hidden.
    for (const Ref<GameObject>& o : podbor) setActive(o, false);
}

void objTakeInteractive::reflect(Reflect<objTakeInteractive>& r) {
    reflectBase(r);
    r.field("otcr", &objTakeInteractive::otcr).field("podbor", &objTakeInteractive::podbor);
}

void shkafHide::chekController() {
    Engine* e = Engine::current();
    // This has to run while the player and HUD are active, since the tag search does not find them
    // once a wardrobe has hidden them. Interact and exitShkaf work on the references stored here.
    controller = e->findWithTag("Player1");
    canvgg = e->findWithTag("canvasGG");
}

void shkafHide::Interact() {
    // Without a player there is no one to hide.
    if (!controller) return;
    setActive(controller, false);
    setActive(canvgg, false);
    if (Animator* a = animator.get()) a->setBool("opened", true);
    play(aud);
    // The hook is told on both entering and leaving; a new way out of the wardrobe has to reset it
    // as exitShkaf does, or the player would stay marked as hidden.
    PlayerHooks::setGgHide(true);
}

void shkafHide::exitShkaf() {
    setActive(controller, true);
    setActive(canvgg, true);
    if (Animator* a = animator.get()) a->setBool("opened", false);
    play(aud);
    PlayerHooks::setGgHide(false);
}

void shkafHide::reflect(Reflect<shkafHide>& r) {
    reflectBase(r);
    r.field("controller", &shkafHide::controller)
        .field("canvgg", &shkafHide::canvgg)
        .field("animator", &shkafHide::animator)
        .field("aud", &shkafHide::aud)
        .method("exitShkaf", &shkafHide::exitShkaf)
        .method("chekController", &shkafHide::chekController);
}

}  // namespace hn
