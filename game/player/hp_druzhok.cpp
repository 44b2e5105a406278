/*
 * Turns trigger contacts into damage, death or the teacher's test. onTriggerEnter sorts contacts
 * by tag, and for a mob by its TypeMob flags, then calls the matching entry. Each death entry ends
 * in destroyController, which tolerates repeated calls. primery and primFinish are a pair: the
 * first freezes teacher and player, and the second must be called to release them.
 */
#include "game/player/hp_druzhok.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/physics/character_controller.h"
#include "engine/ui/image.h"
#include "game/night/night_objects.h"
#include "game/player/camera_look.h"
#include "game/player/player_hooks.h"

namespace hn {

// The flags all default to false, and a mob with none set has no effect on contact.
void TypeMob::reflect(Reflect<TypeMob>& r) {
    r.field("uchilka", &TypeMob::uchilka)
        .field("kurbo", &TypeMob::kurbo)
        .field("zoze", &TypeMob::zoze)
        .field("dizevever", &TypeMob::dizevever);
}

// Reacts to the start of a contact only, so staying inside a hazard costs no further hits.
void HPDruzhok::onTriggerEnter(Collider& other) {
    GameObject& o = other.gameObject();
    // The two hazard flags are independent: with both set, death runs first and the hit after it.
    if (o.compareTag("kakaxa")) {
        if (drug) death();
        if (maloy) HPdamage();
    }
    if (o.compareTag("mob")) {
        // A mob without its kind is no enemy of any kind: nothing happens.
        const TypeMob* kind = o.getComponent<TypeMob>();
        if (!kind) return;
        // Read first: a death entry may take the mob's side of the contact away.
        bool uch = kind->uchilka, kur = kind->kurbo, diz = kind->dizevever, zoz = kind->zoze;
        // The flags are tested one by one, without else, so a mob with two of them runs two
        // entries in this order.
        if (uch) uchOneShoot ? deathUch() : primery();
        if (kur) deathKurbo();
        if (diz) deathZuva();
        if (zoz) deathZoze();
    }
}

// The sound comes before the bar check, so a hit is heard even when there is no bar to lower.
void HPDruzhok::HPdamage() {
    if (AudioSource* a = audUronMal.get()) a->play();
    Image* bar = imgHP.get();
    if (!bar) return;
    bar->setFillAmount(bar->fillAmount() - damage);
    // The fill is read back after being set, so this exact test relies on the image stopping at 0:
    // a fill of 0.1 less a hit of 0.25 must read 0, not -0.15.
    if (bar->fillAmount() == 0) death();
}

void HPDruzhok::death() {
    // Template and place are both needed to create the object; if either is missing the controller
    // is still destroyed.
    GameObject* original = drugPref.get();
    Transform* at = deathPoint.get();
    if (original && at) instantiate(*original, at->position(), at->rotation());
    destroyController();
}

void HPDruzhok::deathUch() {
    setActive(uchDeathPref, true);
    destroyController();
}

// Index picked from the whole list, relying on the upper bound being excluded: three scenes give
// 0, 1 or 2.
void HPDruzhok::deathKurbo() {
    // An empty list shows no death scene; the death screen still shows and the controller still goes.
    if (!kurboDeathPref.empty())
        setActive(kurboDeathPref[static_cast<size_t>(Random::range(0, static_cast<int>(kurboDeathPref.size())))],
                  true);
    setActive(canvDeath, true);
    destroyController();
}

void HPDruzhok::deathZuva() {
    setActive(pertDeathPref, true);
    destroyController();
}

void HPDruzhok::deathZoze() {
    setActive(zozeDeath, true);
    destroyController();
}

// Nothing is destroyed here. The controls are only disabled, which is what lets primFinish hand
// them back.
void HPDruzhok::primery() {
    PlayerHooks::setTeacherStop(auich.get(), true);
    setActive(kontroxa, true);
    PlayerHooks::callStartMiniGame();
    setControl(false);
}

// The teacher is moved before being released, so it starts again from the waypoint and not from
// the spot where it caught the player.
void HPDruzhok::primFinish() {
    std::vector<GameObject*> points = Engine::current()->findGameObjectsWithTag("wayp");
    // Without a waypoint the teacher stays where it is; the rest of the release still happens.
    if (GameObject* teacher = auich.get(); teacher && !points.empty())
        teacher->transform().setPosition(
            points[static_cast<size_t>(Random::range(0, static_cast<int>(points.size())))]->transform().position());
    PlayerHooks::setTeacherStop(auich.get(), false);
    setActive(kontroxa, false);
    setControl(true);
}

// A destroyed object can still be reached while its removal is pending. The check keeps a second
// death entry in the same contact from destroying it twice.
void HPDruzhok::destroyController() {
    if (GameObject* c = controller.get(); c && !c->destroyPending()) destroy(c);
}

// Switches the two components on this object and leaves the object itself active, so its other
// components keep running. Either component may be absent.
void HPDruzhok::setControl(bool on) {
    if (auto* body = getComponent<CharacterController>()) body->setEnabled(on);
    if (auto* look = getComponent<CameraLook>()) look->setEnabled(on);
}

void HPDruzhok::reflect(Reflect<HPDruzhok>& r) {
    r.field("drugPref", &HPDruzhok::drugPref)
        .field("uchDeathPref", &HPDruzhok::uchDeathPref)
        .field("pertDeathPref", &HPDruzhok::pertDeathPref)
        .field("zozeDeath", &HPDruzhok::zozeDeath)
        .field("kurboDeathPref", &HPDruzhok::kurboDeathPref)
        .field("canvDeath", &HPDruzhok::canvDeath)
        .field("controller", &HPDruzhok::controller)
        .field("deathPoint", &HPDruzhok::deathPoint)
        .field("kontroxa", &HPDruzhok::kontroxa)
        .field("auich", &HPDruzhok::auich)
        .field("imgHP", &HPDruzhok::imgHP)
        .field("damage", &HPDruzhok::damage)
        .field("drug", &HPDruzhok::drug)
        .field("maloy", &HPDruzhok::maloy)
        .field("uchOneShoot", &HPDruzhok::uchOneShoot)
        .field("audUronMal", &HPDruzhok::audUronMal)
        .method("HPdamage", &HPDruzhok::HPdamage)
        .method("death", &HPDruzhok::death)
        .method("deathUch", &HPDruzhok::deathUch)
        .method("deathKurbo", &HPDruzhok::deathKurbo)
        .method("deathZuva", &HPDruzhok::deathZuva)
        .method("deathZoze", &HPDruzhok::deathZoze)
        .method("primery", &HPDruzhok::primery)
        .method("primFinish", &HPDruzhok::primFinish);
}

}  // namespace hn
