#include "game/menu/load_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/services/application.h"
#include "engine/services/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/menu/localization.h"
#include "game/menu/pref_keys.h"

namespace hn {

namespace {

void setText(const Ref<Text>& label, const std::string& s) {
    if (auto* t = label.get()) t->text = s;
}
void setActive(const Ref<GameObject>& o, bool on) {
    if (auto* g = o.get()) g->setActive(on);
}
void load(int index) { Engine::current()->loadScene(index); }

}  // namespace

std::string LoadManager::twoDigits(int value) {
    return value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}

LoadManager::Records LoadManager::Records::read() {
    using namespace prefkeys;
    Records r;
    r.keysMin = PlayerPrefs::getInt(kRecMinKeys, 0);
    r.keysSec = PlayerPrefs::getInt(kRecSecKeys, 0);
    r.keys1Min = PlayerPrefs::getInt(kRecMinKeys1, 0);
    r.keys1Sec = PlayerPrefs::getInt(kRecSecKeys1, 0);
    r.winterMin = PlayerPrefs::getInt(kRecMinWinter, 0);
    r.winterSec = PlayerPrefs::getInt(kRecSecWinter, 0);
    r.nightMin = PlayerPrefs::getInt(kRecMinKeysNight, 0);
    r.nightSec = PlayerPrefs::getInt(kRecSecKeysNight, 0);
    r.shooter = PlayerPrefs::getInt(kRecSht, 0);
    r.survival = PlayerPrefs::getInt(kSurv1, 0);
    return r;
}

int LoadManager::rankScore(const Records& r, int lvl) {
    constexpr int kCountedAbove = 10;  // shooter and survival records count from 11
    int n = 0;
    n += r.keysMin > 0 || r.keysSec > 0;
    n += r.keys1Min > 0 || r.keys1Sec > 0;
    n += r.winterMin > 0 || r.winterSec > 0;
    n += r.nightMin > 0 || r.nightSec > 0;
    n += r.shooter > kCountedAbove;
    n += r.survival > kCountedAbove;
    if (lvl >= 7)
        n += 4;
    else if (lvl >= 5)
        n += 3;
    else if (lvl >= 3)
        n += 2;
    else if (lvl >= 1)
        n += 1;
    return n;
}

void LoadManager::start() {
    showProgress();
    Records records = Records::read();
    showRecords(records);
    showDifficulty();
    showRank(records);
}

void LoadManager::showProgress() {
    currentLvl = PlayerPrefs::getInt(prefkeys::kLvl, 0);
    // Only what applies is switched on; the rest keeps its state (a new game's re-read leaves a night
    // caption on behind the newspaper, and a negative value touches neither caption nor number).
    if (currentLvl == 0 || currentLvl == 1) {
        setActive(dayText, true);
        setText(txt_lvl, "1");
        isDay = true;
    } else if (currentLvl >= 2) {
        setActive(nightText, true);
        setText(txt_lvl, std::to_string(currentLvl - 1));
        isDay = false;
    }
    for (size_t i = 0; i < customButton.size(); ++i)
        if (auto* b = customButton[i].get()) b->interactable = static_cast<long long>(i) < currentLvl - 1LL;
    if (currentLvl >= 7) setActive(beskText, true);
}

void LoadManager::showRecords(const Records& r) {
    setText(txtRec1min, twoDigits(r.keysMin));
    setText(txtRec1sec, twoDigits(r.keysSec));
    setText(txtRec2min, twoDigits(r.keys1Min));
    setText(txtRec2sec, twoDigits(r.keys1Sec));
    setText(shooterRec, std::to_string(r.shooter));
    setText(txtRecwinmin, twoDigits(r.winterMin));
    setText(txtRecwinsec, twoDigits(r.winterSec));
    setText(txtRec1minNight, twoDigits(r.nightMin));
    setText(txtRec1secNight, twoDigits(r.nightSec));
    setText(txtReckurbomode, std::to_string(r.survival));
}

void LoadManager::showDifficulty() {
    sl = PlayerPrefs::getInt(prefkeys::kSl, 1);
    if (auto* d = dropDownSlRus.get()) d->setValueWithoutNotify(sl);
    if (auto* d = dropDownSlEng.get()) d->setValueWithoutNotify(sl);
    bool russian = Localization::isRussian();
    if (auto* d = dropDownSlRus.get()) d->gameObject().setActive(russian);
    if (auto* d = dropDownSlEng.get()) d->gameObject().setActive(!russian);
}

void LoadManager::showRank(const Records& r) {
    int n = rankScore(r, currentLvl);
    achivkaIndex = static_cast<float>(n) / 10.0f;
    if (auto* bar = barAchivka.get()) bar->setFillAmount(achivkaIndex);
    size_t title = static_cast<size_t>(std::min(n, kRankTitles - 1));
    if (title < zvaniya.size()) setActive(zvaniya[title], true);
}

void LoadManager::newGame() {
    PlayerPrefs::deleteKey(prefkeys::kLvl);
    showProgress();
    startRoutine(newGameRoutine());
}

void LoadManager::resumeGame() {
    if (currentLvl == 0)
        startRoutine(newGameRoutine());
    else if (currentLvl >= 1)
        startRoutine(resumeRoutine());
}

Routine LoadManager::newGameRoutine() {
    PlayerPrefs::setInt(prefkeys::kCustomDay, 0);
    setActive(gzaeta, true);
    setActive(gmenu, false);
    co_await WaitForSeconds(kNewspaperSeconds);
    setActive(gzaeta, false);
    setActive(loading, true);
    co_await WaitForSeconds(kLoadingAfterNewspaperSeconds);
    load(isDay ? kDayScene : kNightScene);
}

Routine LoadManager::resumeRoutine() {
    PlayerPrefs::setInt(prefkeys::kCustomDay, 0);
    setActive(gmenu, false);
    setActive(loading, true);
    co_await WaitForSeconds(kResumeLoadingSeconds);
    load(isDay ? kDayScene : kNightScene);
}

void LoadManager::customNightStart(int index) {
    PlayerPrefs::setInt(prefkeys::kCustom, index);
    load(kCustomNightScene);
}

void LoadManager::customDayStart(int) {
    PlayerPrefs::setInt(prefkeys::kCustomDay, 1);
    load(kDayScene);
}

void LoadManager::modeLoad(int index) {
    PlayerPrefs::setInt(prefkeys::kMode, index);
    load(kModesScene);
}

void LoadManager::shooter() { load(kShooterScene); }
void LoadManager::newYear() { load(kWinterScene); }
void LoadManager::nightkey() { load(kNightKeysScene); }

void LoadManager::diffSelect(int x) {
    if (auto* d = dropDownSlEng.get()) d->setValue(x);
    PlayerPrefs::setInt(prefkeys::kSl, x);
}

void LoadManager::allDelete() { PlayerPrefs::deleteAll(); }

void LoadManager::exit() { Application::quit(); }

void LoadManager::reflect(Reflect<LoadManager>& r) {
    r.field("customButton", &LoadManager::customButton)
        .field("txt_lvl", &LoadManager::txt_lvl)
        .field("dayText", &LoadManager::dayText)
        .field("nightText", &LoadManager::nightText)
        .field("gzaeta", &LoadManager::gzaeta)
        .field("gmenu", &LoadManager::gmenu)
        .field("loading", &LoadManager::loading)
        .field("beskText", &LoadManager::beskText)
        .field("dropDownSlRus", &LoadManager::dropDownSlRus)
        .field("dropDownSlEng", &LoadManager::dropDownSlEng)
        .field("txtRec1min", &LoadManager::txtRec1min)
        .field("txtRec1sec", &LoadManager::txtRec1sec)
        .field("txtRec2min", &LoadManager::txtRec2min)
        .field("txtRec2sec", &LoadManager::txtRec2sec)
        .field("shooterRec", &LoadManager::shooterRec)
        .field("txtRecwinmin", &LoadManager::txtRecwinmin)
        .field("txtRecwinsec", &LoadManager::txtRecwinsec)
        .field("txtRec1minNight", &LoadManager::txtRec1minNight)
        .field("txtRec1secNight", &LoadManager::txtRec1secNight)
        .field("txtReckurbomode", &LoadManager::txtReckurbomode)
        .field("barAchivka", &LoadManager::barAchivka)
        .field("zvaniya", &LoadManager::zvaniya)
        .method("newGame", &LoadManager::newGame)
        .method("resumeGame", &LoadManager::resumeGame)
        .method("customNightStart", &LoadManager::customNightStart)
        .method("customDayStart", &LoadManager::customDayStart)
        .method("modeLoad", &LoadManager::modeLoad)
        .method("shooter", &LoadManager::shooter)
        .method("newYear", &LoadManager::newYear)
        .method("nightkey", &LoadManager::nightkey)
        .method("diffSelect", &LoadManager::diffSelect)
        .method("allDelete", &LoadManager::allDelete)
        .method("exit", &LoadManager::exit);
}

}  // namespace hn
