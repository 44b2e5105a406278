/*
 * Runs the night as routines that work together through shared fields. golod() lowers the bar each
 * second and turns its fill into day and speedKurboindex; EnemyAI() times its steps by the factor,
 * and MoveVarrowRandomly() weighs their direction by day. A step that ends at the doors starts
 * VarrowWaiting(), which ends in deathGG() or sends the enemy back. The feeds run beside this:
 * Open() and ToggleCamera() keep the ids of the routines they start, so that Close() and
 * AllowAIMovement() can cut them.
 */
#include "game/night/cctv.h"

#include <algorithm>
#include <string>

#include "engine/core/random.h"
#include "engine/services/player_prefs.h"
#include "game/night/camera_view.h"
#include "game/night/death_scream.h"
#include "game/night/energy_gg.h"
#include "game/night/night_hooks.h"
#include "game/night/night_objects.h"
#include "game/night/room_controls.h"

namespace hn {

namespace {
constexpr double kOpenSoundSeconds = 0.7;
constexpr double kOpenNoiseSeconds = 0.5;
constexpr double kSwitchSeconds = 0.15;
constexpr float kStarving = 0.05f;     // below this fill the enemy runs
constexpr float kRewardOffer = 0.25f;  // the "hungry" button shows from here down
constexpr int kStarvingLevel = 100;
constexpr float kStarvingFactor = 0.02f;

void setCamera(hn::Camera* c, bool on) {
    if (c) c->setEnabled(on);
}
}  // namespace

// ------------------------------------------------------------------ start and the night table

void CCTV::start() {
    startRoutine(golod());
    int d = customday ? PlayerPrefs::getInt("custom", 2) : PlayerPrefs::getInt("lvl", 0);
    day = d;
    if (d >= 3) {
        setActive(tutorButton, false);
        setActive(canvPods, false);
    }
    if (Text* t = txt_day.get()) t->text = std::to_string(d - 1);
    // Night value 2 plays message 0 and 6 plays message 4; 7 gives d - 1 = 6 and stays silent,
    // however long the list is.
    int message = d - 2;
    if (message >= 0 && d - 1 <= 5 && message < static_cast<int>(telephoneSound.size())) {
        if (AudioSource* phone = telehp_aud.get()) {
            phone->clip = telephoneSound[static_cast<size_t>(message)];
            phone->play();
        }
    }
    // Has to come before the branch below: varrowGo() waits varrowTimeGo and EnemyAI() draws from
    // moveFrequency, both set here. golod() is already started but waits a second before it uses
    // speedGolod.
    applyNightTable(d);
    if (!go) {
        startRoutine(varrowGo());
    } else {
        VarrowPosition(varrowStart);
        startRoutine(EnemyAI());
    }
}

void CCTV::applyNightTable(int d) {
    // One row per night value; kSame keeps the scene's lower bound of the door wait.
    struct Row {
        float speedGolod, timeGo, moveMin, moveMax, idleMin, idleMax;
    };
    constexpr float kSame = -1;
    constexpr Row kBonus{0.02f, 0, 3.5f, 3.5f, kSame, 15};
    constexpr Row kNights[] = {
        {0.005f, 35, 6, 6, 15, 25},        // 2: night 1
        {0.006f, 30, 5, 5, 15, 25},        // 3: night 2
        {0.007f, 25, 4.5f, 4.5f, 15, 25},  // 4: night 3
        {0.008f, 10, 3.5f, 3.5f, 15, 20},  // 5: night 4
        {0.01f, 0, 3.5f, 3.5f, 10, 20},    // 6: night 5
    };
    constexpr Row kLater{0.01f, 0, 3, 3, kSame, 6};  // 7 and on: after the campaign
    // The bonus flag wins over the night value. Otherwise 2 to 6 index the table as d - 2, so 6
    // takes the last row, index 4; a new row must keep this offset and move the limit of 7.
    const Row* row = isBonus ? &kBonus : d >= 7 ? &kLater : d >= 2 ? &kNights[d - 2] : nullptr;
    if (!row) return;  // no row: the scene's own timings, and the night value stays the first level
    speedGolod = row->speedGolod;
    varrowTimeGo = row->timeGo;
    moveFrequency = {row->moveMin, row->moveMax};
    if (row->idleMin != kSame) idleDoorFrequency.x = row->idleMin;
    idleDoorFrequency.y = row->idleMax;
    day = 1;
}

// ------------------------------------------------------------------ hunger

Routine CCTV::golod() {
    while (true) {
        co_await WaitForSeconds(1);
        golodStep();
    }
}

void CCTV::golodStep() {
    Image* bar = golod_bar.get();
    if (!bar) return;
    bar->setFillAmount(bar->fillAmount() - speedGolod);
    float f = bar->fillAmount();
    // The bands share their ends; a fill exactly on one takes the bolder level (0.8 gives 2, 0.2 gives 5).
    if (f < kStarving)
        day = kStarvingLevel;
    else if (f <= 0.2f)
        day = 5;
    else if (f <= 0.4f)
        day = 4;
    else if (f <= 0.6f)
        day = 3;
    else if (f <= 0.8f)
        day = 2;
    else
        day = 1;
    // At 0.02 a step interval of 5 s becomes 0.1 s. A wait already under way keeps its length; the
    // factor counts from the next draw in EnemyAI().
    speedKurboindex = f < kStarving ? kStarvingFactor : 1;
    setActive(pred, f < kStarving);
    setActive(rewardButtonG, f <= kRewardOffer);
}

// 0.15 makes up for 30 s of drain at 0.005 a second, or 15 s at 0.01. The level and the warning
// follow at the next golodStep(), up to a second later.
void CCTV::eatingButton() {
    if (Image* bar = golod_bar.get()) bar->setFillAmount(bar->fillAmount() + 0.15f);
    if (AudioSource* s = eatSound.get()) s->play();
}

// ------------------------------------------------------------------ the walking enemy

Routine CCTV::varrowGo() {
    co_await WaitForSeconds(varrowTimeGo);
    go = true;
    VarrowPosition(0);
    startRoutine(EnemyAI());
}

Routine CCTV::EnemyAI() {
    while (allowAIMovement) {
        co_await WaitForSeconds(
            Random::range(moveFrequency.x * speedKurboindex, moveFrequency.y * speedKurboindex));
        MoveVarrowRandomly();
    }
}

void CCTV::MoveVarrowRandomly() {
    // EnemyAI() runs on during the wait at the doors; varrowWaiting keeps its steps from moving
    // the enemy off or starting a second wait.
    if (otrav || varrowWaiting || cameras.empty()) return;
    // The upper bound is left out, so level 1 draws from -2 to 3: two of six values step back, one
    // stays, three step forward. At level 5 seven of ten go forward.
    int r = Random::range(-2, day + 3);
    if (varrowFalse) {
        // Takes 0 to 4 off, and VarrowPosition() lifts a result below 0 to 0: from 3 with a draw
        // of 4 the enemy lands on camera 0.
        VarrowPosition(varrowPosition - Random::range(0, 5));
        varrowFalse = false;
    } else if (r < 0) {
        VarrowPosition(varrowPosition - 1);
    } else if (r > 0) {
        VarrowPosition(varrowPosition + 1);
    }
    if (varrowPosition == cameraCount()) startRoutine(VarrowWaiting());
}

// A position equal to the number of cameras means the doors: with 8 feeds, 0 to 7 are cameras, 8
// is the doors and 9 becomes a random camera. The figures in all feeds are hidden first, so that
// no more than one feed shows the enemy.
void CCTV::VarrowPosition(int v) {
    int n = cameraCount();
    if (n == 0) return;
    if (v < 0)
        v = 0;
    else if (v > n)
        v = Random::range(0, n);
    varrowPosition = v;
    for (auto& c : cameras)
        if (CameraView* view = c.get()) view->VarrowVisible(false);
    if (v == n) {
        varrowDoorIndex = Random::range(0, 2);
        hideDoorFigures();
        setActive(at(varrowAtDoors, varrowDoorIndex), true);
    } else if (CameraView* view = at(cameras, v)) {
        view->VarrowVisible(true);
    }
}

Routine CCTV::VarrowWaiting() {
    varrowWaiting = true;
    if (GameObject* trigger = eattrig.get()) {
        if (NightHooks::startHungry) NightHooks::startHungry(*trigger);
        if (NightHooks::randomFeed) NightHooks::randomFeed(*trigger);
    }
    co_await WaitForSeconds(Random::range(idleDoorFrequency.x, idleDoorFrequency.y));
    // isHideGG is looked at once, when the wait is over, so what counts is its value at that
    // moment. On the deadly path varrowWaiting stays true, which keeps later steps from moving the
    // enemy.
    if (!isHideGG) {
        deathGG();  // it stays at the doors for the rest of the night
        co_return;
    }
    // Fed or sent away: it leaves the doors and comes back unseen a few rooms off.
    hideDoorFigures();
    co_await WaitForSeconds(1);
    varrowFalse = true;
    isHideGG = false;
    varrowWaiting = false;
    hideDoorFigures();
    // Sets the number without VarrowPosition(), so no feed shows the enemy yet. From 3, 4 or 5 the
    // next step, marked by varrowFalse, goes back 0 to 4 and makes it visible.
    varrowPosition = Random::range(3, 6);
}

void CCTV::hideDoorFigures() {
    for (int i = 0; i < 2; ++i) setActive(at(varrowAtDoors, i), false);
}

void CCTV::deathGG() {
    if (deathScream* d = deathScream::instance.get()) {
        d->kurbo = true;
        d->death();
    }
}

// In a hunt, dropping the cover kills at once instead of at the end of a wait.
void CCTV::changeHideGG(bool hide) {
    isHideGG = hide;
    if (isHunt && !hide) deathGG();
}

void CCTV::chekHunt() {
    if (isHunt && !isHideGG) deathGG();
}

void CCTV::AllowAIMovement(bool allow) {
    allowAIMovement = allow;
    // Must precede stopAllRoutines(): it detects a cut by asking which routines still run, and
    // after the stop none would, so allowInteractions could stay down.
    bool cut = cancelTransitions();
    stopAllRoutines();
    if (cut) allowInteractions = true;  // a switch cut short must not lock the wall
    hideDoorFigures();
}

// ------------------------------------------------------------------ feeds

void CCTV::Open() {
    if (!allowInteractions) return;
    // A second tap during an opening runs a second one (its sound too); Close() cuts them all.
    std::erase_if(openings_, [this](RoutineId id) { return !isRoutineRunning(id); });
    openings_.push_back(startRoutine(OpenCCTV()));
}

Routine CCTV::OpenCCTV() {
    if (EnergyGG* e = EnergyGG::instance.get(); e && e->no_energy) {
        if (AudioSource* err = e->aud_error.get()) err->play();
        co_return;
    }
    // Raised before the waits, so closeToRoom() also acts on an opening still in progress.
    tv_bool = true;
    playOnce(openClip);
    co_await WaitForSeconds(kOpenSoundSeconds);
    setActive(noiseObject, true);
    co_await WaitForSeconds(kOpenNoiseSeconds);
    setActive(roomCanvas, false);
    setActive(gameCanvas, true);
    setActive(noiseObject, false);
    setCamera(roomCamera.get(), false);
    markButton(lastCamera);
    ChangeCameraTo(lastCamera);
    if (AudioListener* l = audListener.get()) l->setEnabled(false);
    soundCheckAll();
    allowInteractions = true;
    cctvopen = true;
}

void CCTV::ToggleCamera(int index) {
    if (index == lastCamera || !at(cameras, index)) return;
    std::erase_if(switches_, [this](RoutineId id) { return !isRoutineRunning(id); });
    switches_.push_back(startRoutine(CrossCamera(index)));
}

Routine CCTV::CrossCamera(int index) {
    // Open() and Close() are refused until the switch ends, so whoever stops this routine early
    // has to raise the flag again, as AllowAIMovement() does.
    allowInteractions = false;
    setActive(noiseObject, true);
    playOnce(toggleClip);
    markButton(index);
    co_await WaitForSeconds(kSwitchSeconds);
    setActive(noiseObject, false);
    ChangeCameraTo(index);
    allowInteractions = true;
}

void CCTV::ChangeCameraTo(int index) {
    // All feeds go off before one goes on, and the sound check comes after both because audchek()
    // reads the cameras' enabled flags.
    offCameras();
    for (auto& c : cameras)
        if (CameraView* view = c.get()) view->ChangeVarrowPose();
    if (CameraView* view = at(cameras, index)) setCamera(view->Camera(), true);
    soundCheckAll();
    lastCamera = index;
}

void CCTV::markButton(int index) {
    for (auto& b : buttons)
        if (Animator* a = b.get()) a->setBool("cam", false);
    if (Animator* a = at(buttons, index)) a->setBool("cam", true);
}

void CCTV::soundCheckAll() {
    for (auto& c : cameras)
        if (CameraView* view = c.get()) view->audchek();
}

bool CCTV::cancelTransitions() {
    bool cut = false;
    for (std::vector<RoutineId>* list : {&openings_, &switches_}) {
        for (RoutineId id : *list) {
            cut = cut || isRoutineRunning(id);
            stopRoutine(id);
        }
        list->clear();
    }
    // A cut routine no longer reaches the step that hides its noise.
    if (cut) setActive(noiseObject, false);
    return cut;
}

void CCTV::Close() {
    if (!allowInteractions) return;
    // An opening left running would bring back the feeds' canvas after the room has returned.
    cancelTransitions();
    offCameras();
    if (AudioListener* l = audListener.get()) l->setEnabled(true);
    soundCheckAll();
    tv_bool = false;
    setActive(roomCanvas, true);
    setCamera(roomCamera.get(), true);
    setActive(gameCanvas, false);
    playOnce(closeClip);
    cctvopen = false;
    NightHooks::setThrowButton(false);
}

void CCTV::closeToRoom() {
    if (!tv_bool) return;
    Close();  // refused during a camera switch; the seat turns anyway
    if (RoomControls* seat = RoomControls::instance.get()) seat->OnCloseTVClick();
}

void CCTV::offCameras() {
    for (auto& c : cameras)
        if (CameraView* view = c.get()) setCamera(view->Camera(), false);
}

void CCTV::trueCamera() {
    // Undoes offCameras() for the feed last shown; light and listener are not touched.
    if (CameraView* view = at(cameras, lastCamera)) setCamera(view->Camera(), true);
}

void CCTV::playOnce(const ClipPtr& clip) {
    if (AudioSource* s = audioSource.get(); s && clip) s->playOneShot(clip);
}

// ------------------------------------------------------------------ reflection

void CCTV::reflect(Reflect<CCTV>& r) {
    r.field("customday", &CCTV::customday)
        .field("isBonus", &CCTV::isBonus)
        .field("go", &CCTV::go)
        .field("otrav", &CCTV::otrav)
        .field("isHunt", &CCTV::isHunt)
        .field("day", &CCTV::day)
        .field("golod_bar", &CCTV::golod_bar)
        .field("speedGolod", &CCTV::speedGolod)
        .field("zhazh_bar", &CCTV::zhazh_bar)
        .field("speedKurboindex", &CCTV::speedKurboindex)
        .field("varrowPosition", &CCTV::varrowPosition)
        .field("varrowDoorIndex", &CCTV::varrowDoorIndex)
        .field("varrowWaiting", &CCTV::varrowWaiting)
        .field("varrowFalse", &CCTV::varrowFalse)
        .field("isHideGG", &CCTV::isHideGG)
        .field("varrowTimeGo", &CCTV::varrowTimeGo)
        .field("varrowStart", &CCTV::varrowStart)
        .field("moveFrequency", &CCTV::moveFrequency)
        .field("idleDoorFrequency", &CCTV::idleDoorFrequency)
        .field("allowAIMovement", &CCTV::allowAIMovement)
        .field("lastCamera", &CCTV::lastCamera)
        .field("cctvopen", &CCTV::cctvopen)
        .field("tv_bool", &CCTV::tv_bool)
        .field("allowInteractions", &CCTV::allowInteractions)
        .field("cameras", &CCTV::cameras)
        .field("buttons", &CCTV::buttons)
        .field("varrowAtDoors", &CCTV::varrowAtDoors)
        .field("eattrig", &CCTV::eattrig)
        .field("roomCamera", &CCTV::roomCamera)
        .field("roomCanvas", &CCTV::roomCanvas)
        .field("gameCanvas", &CCTV::gameCanvas)
        .field("noiseObject", &CCTV::noiseObject)
        .field("audListener", &CCTV::audListener)
        .field("audioSource", &CCTV::audioSource)
        .field("openClip", &CCTV::openClip)
        .field("closeClip", &CCTV::closeClip)
        .field("toggleClip", &CCTV::toggleClip)
        .field("telehp_aud", &CCTV::telehp_aud)
        .field("telephoneSound", &CCTV::telephoneSound)
        .field("eatSound", &CCTV::eatSound)
        .field("txt_day", &CCTV::txt_day)
        .field("tutorButton", &CCTV::tutorButton)
        .field("canvPods", &CCTV::canvPods)
        .field("pred", &CCTV::pred)
        .field("rewardButtonG", &CCTV::rewardButtonG)
        .method("Open", &CCTV::Open)
        .method("Close", &CCTV::Close)
        .method("ToggleCamera", &CCTV::ToggleCamera)
        .method("offCameras", &CCTV::offCameras)
        .method("trueCamera", &CCTV::trueCamera)
        .method("eatingButton", &CCTV::eatingButton)
        .method("deathGG", &CCTV::deathGG)
        .method("changeHideGG", &CCTV::changeHideGG)
        .method("chekHunt", &CCTV::chekHunt)
        .method("VarrowPosition", &CCTV::VarrowPosition)
        .method("AllowAIMovement", &CCTV::AllowAIMovement);
}

}  // namespace hn
