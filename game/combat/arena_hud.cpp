/*
 * Runs the arena's health, timed bonuses, final score and kill display. A pickup touched by the
 * player calls the matching HpBar bonus, which changes the gun or the scene and starts that
 * bonus's TimerBonus. When the countdown empties, the timer calls back through HpBar::instance to
 * chekBonuses, which reads timerOver on the three timers and undoes the bonus that ended. Damage
 * enters through hpMinus and leads to death once the bar is empty. The score and the kill counter
 * stand apart from this and share no state with HpBar.
 */
#include "game/combat/arena_hud.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/services/player_prefs.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/combat/combat_util.h"
#include "game/combat/guns.h"
#include "game/combat/weapon_manager.h"
#include "game/menu/init_deal.h"
#include "game/menu/pref_keys.h"
#include "game/night/night_objects.h"

namespace hn {

namespace {
constexpr double kFlashSeconds = 0.5;
constexpr double kTickSeconds = 0.1;
constexpr double kAdvertSeconds = 120;
// Share of the whole bar, not of the missing health: a bar at 0.3 goes to 0.8.
constexpr float kHeal = 0.5f;
// Seconds between shots with and without the speed bonus. Halving the pause doubles the rate of
// fire, which the gun animation matches by running at speed 2.
constexpr float kFastRate = 0.15f, kNormalRate = 0.3f;
}  // namespace

// ---------------------------------------------------------------------------------------------- HpBar

Routine HpBar::flash(Ref<GameObject> plane) {
    // The plane is passed by value because this routine runs on after uron or addHP has returned;
    // a reference parameter could dangle by the second setActive.
    setActive(plane, true);
    co_await WaitForSeconds(kFlashSeconds);
    setActive(plane, false);
}

void HpBar::uron() { startRoutine(flash(uronPlane)); }

void HpBar::addHP() {
    if (Image* bar = barhp.get()) bar->setFillAmount(bar->fillAmount() + kHeal);
    startRoutine(flash(addHPPlane));
}

// The gun reads scorostrlenost when it fires, so a pause already running keeps its old length and
// the faster rate counts from the next shot.
void HpBar::shootspeedPirogBonus() {
    if (ShootScriptMod* g = shootScript.get()) g->scorostrlenost = kFastRate;
    if (Animator* a = animGun.get()) a->speed = 2;
    if (TimerBonus* t = timebSpeed.get()) t->starttimer();
    combat::play(aud);
}

void HpBar::sizePirogBonus() {
    // Swaps the template the gun copies, so pies already in flight keep their size.
    if (ShootScriptMod* g = shootScript.get()) g->bullet = biglPirog;
    if (TimerBonus* t = timebSize.get()) t->starttimer();
    combat::play(aud);
}

void HpBar::sheetBonus() {
    setActive(shitObject, true);
    if (TimerBonus* t = timebShet.get()) t->starttimer();
    combat::play(aud);
}

// Called by a timer at its expiry. All three timers are looked at, but timerOver is up only on the
// one reporting, so bonuses still running are left alone. The gun goes back to the fixed small pie
// and 0.3 s, not to values remembered from before the bonus.
void HpBar::chekBonuses() {
    ShootScriptMod* g = shootScript.get();
    if (TimerBonus* t = timebSize.get(); t && t->timerOver && g) g->bullet = smollPirog;
    if (TimerBonus* t = timebSpeed.get(); t && t->timerOver) {
        if (g) g->scorostrlenost = kNormalRate;
        if (Animator* a = animGun.get()) a->speed = 1;
    }
    if (TimerBonus* t = timebShet.get(); t && t->timerOver) setActive(shitObject, false);
}

// Damage is a fraction of the bar: 0.25 takes a full bar to 0.75. The flash runs even without a
// bar, but death needs one.
void HpBar::hpMinus(float damage) {
    Image* bar = barhp.get();
    if (bar) bar->setFillAmount(bar->fillAmount() - damage);
    uron();
    // Tests for exactly 0, so it depends on setFillAmount stopping at 0 when the damage exceeds
    // what is left.
    if (bar && bar->fillAmount() == 0) death();
}

void HpBar::death() {
    // Further bites on an empty bar reach this point again; the flag keeps them from making a
    // second death object.
    if (deathPlayer) return;
    deathPlayer = true;
    setActive(controller, false);
    GameObject* original = deathDruzhok.get();
    Transform* at = deathPoint.get();
    if (original && at) instantiate(*original, at->position(), at->rotation());
}

void HpBar::reflect(Reflect<HpBar>& r) {
    r.field("barhp", &HpBar::barhp)
        .field("uronPlane", &HpBar::uronPlane)
        .field("addHPPlane", &HpBar::addHPPlane)
        .field("timebSize", &HpBar::timebSize)
        .field("timebSpeed", &HpBar::timebSpeed)
        .field("timebShet", &HpBar::timebShet)
        .field("shootScript", &HpBar::shootScript)
        .field("smollPirog", &HpBar::smollPirog)
        .field("biglPirog", &HpBar::biglPirog)
        .field("animGun", &HpBar::animGun)
        .field("shitObject", &HpBar::shitObject)
        .field("aud", &HpBar::aud)
        .field("controller", &HpBar::controller)
        .field("deathDruzhok", &HpBar::deathDruzhok)
        .field("deathPoint", &HpBar::deathPoint)
        .field("deathPlayer", &HpBar::deathPlayer)
        .method("uron", &HpBar::uron)
        .method("addHP", &HpBar::addHP)
        .method("shootspeedPirogBonus", &HpBar::shootspeedPirogBonus)
        .method("sizePirogBonus", &HpBar::sizePirogBonus)
        .method("sheetBonus", &HpBar::sheetBonus)
        .method("chekBonuses", &HpBar::chekBonuses)
        .method("hpMinus", &HpBar::hpMinus)
        .method("death", &HpBar::death);
}

// ------------------------------------------------------------------------------------------ TimerBonus

void TimerBonus::setAlpha(float a) {
    if (auto* g = getComponent<CanvasGroup>()) g->alpha = a;
}

// Starts the bonus or renews it. A pickup taken while the countdown runs only refills the bar, and
// the running routine carries on from 1; a second routine would drain the bar twice as fast.
void TimerBonus::starttimer() {
    timerOver = false;
    if (Image* t = timer.get()) t->setFillAmount(1);
    setAlpha(1);
    // running_ alone is not enough: a routine stopped from outside never reaches the line that
    // clears it, so the id is checked too and the countdown can start again.
    if (!running_ || !isRoutineRunning(id_)) {
        running_ = true;
        id_ = startRoutine(countdown());
        // Id 0 means that no routine was started, so the flag must not stay up.
        if (id_ == 0) running_ = false;
    }
}

// Drains speedTime each 0.1 s. With the default 0.01 a full bar takes about 100 ticks, or 10 s.
Routine TimerBonus::countdown() {
    while (true) {
        co_await WaitForSeconds(kTickSeconds);
        Image* t = timer.get();
        if (t) t->setFillAmount(t->fillAmount() - speedTime);
        // Without its bar the bonus ends at the first tick rather than never.
        if (!t || t->fillAmount() == 0) break;
    }
    // timerOver must be up before chekBonuses, which reads it, and down again afterwards, or the
    // next expiry of another bonus would count this one as ended too. Nothing waits after the
    // loop, so these steps run in one go.
    timerOver = true;
    if (HpBar* bar = HpBar::instance.get()) bar->chekBonuses();
    setAlpha(0);
    timerOver = false;
    running_ = false;
}

void TimerBonus::reflect(Reflect<TimerBonus>& r) {
    r.field("timer", &TimerBonus::timer)
        .field("speedTime", &TimerBonus::speedTime)
        .field("timerOver", &TimerBonus::timerOver)
        .method("starttimer", &TimerBonus::starttimer);
}

// ----------------------------------------------------------------------------------------- BonusScript

void BonusScript::start() {
    if (auto* bar = Engine::current()->findObjectOfType<HpBar>()) hpScript = Ref<HpBar>(bar);
}

// The four flags are independent, so one pickup can grant several bonuses. It is removed at the
// player's touch even when no HpBar was found.
void BonusScript::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player1")) return;
    if (HpBar* bar = hpScript.get()) {
        if (health) bar->addHP();
        if (scor) bar->shootspeedPirogBonus();
        if (bigpir) bar->sizePirogBonus();
        if (shit) bar->sheetBonus();
    }
    destroy(&gameObject());
}

void BonusScript::reflect(Reflect<BonusScript>& r) {
    r.field("hpScript", &BonusScript::hpScript)
        .field("health", &BonusScript::health)
        .field("scor", &BonusScript::scor)
        .field("bigpir", &BonusScript::bigpir)
        .field("shit", &BonusScript::shit);
}

// -------------------------------------------------------------------------------------------- gameOver

void gameOver::start() {
    rec = PlayerPrefs::getInt(prefkeys::kRecSht, 0);
    WeaponManager* m = WeaponManager::instance.get();
    curr = m ? m->killCount : 0;
    combat::showNumber(txt_curr, curr);
    // Only a strictly higher score is stored: with a record of 12, 15 kills write 15 and show it
    // in both labels, while 12 kills write nothing.
    if (curr > rec) {
        rec = curr;
        PlayerPrefs::setInt(prefkeys::kRecSht, curr);
    }
    combat::showNumber(txt_rec, rec);
}

void gameOver::reflect(Reflect<gameOver>& r) {
    r.field("curr", &gameOver::curr)
        .field("rec", &gameOver::rec)
        .field("txt_curr", &gameOver::txt_curr)
        .field("txt_rec", &gameOver::txt_rec);
}

// ---------------------------------------------------------------------------------------- LevelManager

void LevelManager::awake() { startRoutine(adverts()); }

// Waits first, so the first call comes 120 s after awake. A missing InitDeal skips that turn and
// the loop goes on.
Routine LevelManager::adverts() {
    while (true) {
        co_await WaitForSeconds(kAdvertSeconds);
        if (InitDeal* ads = InitDeal::instance.get()) ads->ShowInterAds();
    }
}

void LevelManager::start() { combat::showNumber(txt_money, money); }

// Adds one kill and 10 money: three kills from zero show 3 and 30.
void LevelManager::kill() {
    kills = addSaturating(kills, 1);
    combat::showNumber(txt_kill, kills);
    combat::playState(animKill, "kill");
    money = addSaturating(money, 10);
    combat::showNumber(txt_money, money);
}

void LevelManager::reflect(Reflect<LevelManager>& r) {
    r.field("kills", &LevelManager::kills)
        .field("money", &LevelManager::money)
        .field("txt_kill", &LevelManager::txt_kill)
        .field("txt_money", &LevelManager::txt_money)
        .field("animKill", &LevelManager::animKill)
        .method("kill", &LevelManager::kill);
}

}  // namespace hn
