/*
 * Keeps one on/off option in PlayerPrefs and passes each change on through a shared signal.
 * setEnabled() stores the value and then emits it; the settings toggle answers by updating its
 * mark, and the television screen by choosing its animation and sound anew. Both subscribe in
 * onEnable(), unsubscribe in onDisable() and read the stored value on enabling, so a change missed
 * in between is caught up.
 */
#include "game/night/clapping_cat.h"

#include "engine/core/engine.h"
#include "engine/services/player_prefs.h"

namespace hn {

// ------------------------------------------------------------------ the option

bool ClappingCatPreference::Enabled() { return PlayerPrefs::getInt(Key, 0) == 1; }

void ClappingCatPreference::setEnabled(bool value) {
    // An unchanged value ends here, with no write and no signal.
    if (value == Enabled()) return;
    // Stored before the signal goes out, so a subscriber that asks Enabled() gets the new value.
    PlayerPrefs::setInt(Key, value ? 1 : 0);
    PlayerPrefs::save();
    Changed().emit(value);
}

Signal<bool>& ClappingCatPreference::Changed() {
    // Built on the first call, so it exists for whichever component subscribes first.
    static Signal<bool> changed;
    return changed;
}

// ------------------------------------------------------------------ the settings toggle

void ClappingCatToggle::onEnable() {
    toggle = getComponent<Toggle>();
    Toggle* t = toggle.get();
    if (!t) return;
    // Shows the stored value without firing onValueChanged, so setting up the switch does not
    // count as a tap.
    t->setIsOnWithoutNotify(ClappingCatPreference::Enabled());
    Ref<ClappingCatToggle> self = this->self<ClappingCatToggle>();
    listener_ = t->onValueChanged.addListener([self] {
        ClappingCatToggle* c = self.get();
        if (Toggle* tg = c ? c->toggle.get() : nullptr) c->SetPreference(tg->isOn());
    });
    // Held by handle: a toggle gone without its disable (never the case, but cheap) is skipped.
    subscription_ = ClappingCatPreference::Changed().subscribe([self](bool on) {
        if (ClappingCatToggle* c = self.get()) c->Refresh(on);
    });
}

void ClappingCatToggle::onDisable() {
    if (Toggle* t = toggle.get(); t && listener_ >= 0) t->onValueChanged.removeListener(listener_);
    listener_ = -1;
    ClappingCatPreference::Changed().unsubscribe(subscription_);
    subscription_ = 0;
}

void ClappingCatToggle::Refresh(bool enabled) {
    if (Toggle* t = toggle.get()) t->setIsOnWithoutNotify(enabled);
}

void ClappingCatToggle::reflect(Reflect<ClappingCatToggle>& r) {
    r.field("toggle", &ClappingCatToggle::toggle)
        .method("SetPreference", &ClappingCatToggle::SetPreference)
        .method("Refresh", &ClappingCatToggle::Refresh);
}

// ------------------------------------------------------------------ the television screen

void NightTVClappingCat::awake() {
    animator = getComponent<Animator>();
    appearanceAudio = getComponent<AudioSource>();
    // The originals are noted before Apply() replaces anything, as it later restores from them. If
    // one of the three pieces tested below is missing, clappingController stays empty and Apply()
    // keeps the original picture.
    if (Animator* a = animator.get()) originalController = a->controller;
    if (AudioSource* s = appearanceAudio.get()) originalSound = s->clip;
    if (originalController && originalAnimation && clappingAnimation) {
        clappingController = AnimatorOverrideController::create(originalController);
        clappingController->setClip(originalAnimation->name, clappingAnimation);
    }
}

void NightTVClappingCat::onEnable() {
    Engine* e = Engine::current();
    // In another scene the screen neither subscribes nor changes its look.
    if (!e || e->activeScene().name != kScene) return;
    Ref<NightTVClappingCat> self = this->self<NightTVClappingCat>();
    // Drops a subscription still held, so that one signal leads to one Apply().
    ClappingCatPreference::Changed().unsubscribe(subscription_);
    subscription_ = ClappingCatPreference::Changed().subscribe([self](bool on) {
        if (NightTVClappingCat* c = self.get()) c->Apply(on);
    });
    Apply(ClappingCatPreference::Enabled());
}

void NightTVClappingCat::onDisable() {
    ClappingCatPreference::Changed().unsubscribe(subscription_);
    subscription_ = 0;
}

void NightTVClappingCat::onDestroy() {
    // The override made in awake() belongs to this component; originalController is not destroyed
    // with it.
    hn::destroy(clappingController);
    clappingController.reset();
}

void NightTVClappingCat::Apply(bool enabled) {
    // Picture and sound are decided apart: with the option on and only the sound assigned, the
    // original animation runs with the clapping sound, and catShown is false.
    bool cat = enabled && clappingController;
    if (Animator* a = animator.get()) {
        std::shared_ptr<RuntimeAnimatorController> c =
            cat ? std::shared_ptr<RuntimeAnimatorController>(clappingController) : originalController;
        a->setRuntimeAnimatorController(c);
        a->advance(0);
    }
    catShown = cat;
    if (AudioSource* s = appearanceAudio.get()) {
        s->stop();
        s->clip = enabled && clappingAppearanceSound ? clappingAppearanceSound : originalSound;
        if (s->clip) s->play();
    }
}

void NightTVClappingCat::reflect(Reflect<NightTVClappingCat>& r) {
    r.field("originalAnimation", &NightTVClappingCat::originalAnimation)
        .field("clappingAnimation", &NightTVClappingCat::clappingAnimation)
        .field("clappingAppearanceSound", &NightTVClappingCat::clappingAppearanceSound)
        .field("animator", &NightTVClappingCat::animator)
        .field("appearanceAudio", &NightTVClappingCat::appearanceAudio)
        .field("originalSound", &NightTVClappingCat::originalSound)
        .field("catShown", &NightTVClappingCat::catShown)
        .method("Apply", &NightTVClappingCat::Apply);
}

}  // namespace hn
