/*
 * Reacts to bodies entering or leaving trigger volumes by switching objects and cameras, loading a
 * scene or refilling a tray, and also removes objects on a timer. Each handler first checks the
 * tag of the body and then acts on the references it holds. The pieces work alone, except that
 * PodnosInstanceTrig reaches the tray through the shared `podnosInstance::instance`, which is set
 * when the tray awakes.
 */
#include "game/day/zone_triggers.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "game/day/game_manager.h"
#include "game/night/night_objects.h"

namespace hn {

namespace {

bool isZone(Collider& c) { return c.gameObject().compareTag("Player"); }

void enableAll(const std::vector<Ref<Camera>>& cams, bool on) {
    // Empty or dead references are skipped, so a missing camera does not stop the rest of the
    // list.
    for (const Ref<Camera>& c : cams)
        if (Camera* cam = c.get()) cam->setEnabled(on);
}

}  // namespace

void otcr::onTriggerEnter(Collider& other) {
    if (isZone(other)) setActiveAll(obj, true);
}
void otcr::reflect(Reflect<otcr>& r) { r.field("obj", &otcr::obj); }

void otcr11::onTriggerEnter(Collider& other) {
    if (isZone(other)) setActive(obj, true);
}
void otcr11::onTriggerExit(Collider& other) {
    if (isZone(other)) setActive(obj, false);
}
void otcr11::reflect(Reflect<otcr11>& r) { r.field("obj", &otcr11::obj); }

void podbor::onTriggerEnter(Collider& other) {
    if (isZone(other)) setActiveAll(obj, false);
}
void podbor::reflect(Reflect<podbor>& r) { r.field("obj", &podbor::obj); }

void otrcPodbCam::onTriggerEnter(Collider& other) {
    if (!isZone(other)) return;
    enableAll(otcrCam, true);
    // Disabling comes second, so a camera in both lists ends up off.
    enableAll(podbrCam, false);
}
void otrcPodbCam::reflect(Reflect<otrcPodbCam>& r) {
    r.field("otcrCam", &otrcPodbCam::otcrCam).field("podbrCam", &otrcPodbCam::podbrCam);
}

void otcrPlayer::onTriggerEnter(Collider& other) {
    // `ACTIVE` makes this a single switch: walking in again does not undo what other triggers have
    // changed since.
    if (ACTIVE || !other.gameObject().compareTag("Player1")) return;
    ACTIVE = true;
    setActiveAll(otcr, true);
    setActiveAll(podbor, false);
}
void otcrPlayer::reflect(Reflect<otcrPlayer>& r) {
    r.field("otcr", &otcrPlayer::otcr).field("podbor", &otcrPlayer::podbor).field("ACTIVE", &otcrPlayer::ACTIVE);
}

void LoadLevelTrig::onTriggerEnter(Collider& other) {
    if (isZone(other)) loadScene();
}
void LoadLevelTrig::loadScene() {
    Engine* e = Engine::current();
    int size = static_cast<int>(e->buildTable().size());
    // The custom index needs both a value of 0 or more and a custom run. With 7 set, an ordinary
    // run still loads `sceneIndex`; with -1, a custom run does too.
    const int index = customDaySceneIndex >= 0 && GameManager::customRun() ? customDaySceneIndex : sceneIndex;
    // With 5 scenes in the table, 0 to 4 are valid and 5 is refused.
    if (index < 0 || index >= size) {
        Log::warning("LoadLevelTrig: no scene with build index " + std::to_string(index) +
                     " (the build table has " + std::to_string(size) + ")");
        return;
    }
    e->loadScene(index);
}
void LoadLevelTrig::reflect(Reflect<LoadLevelTrig>& r) {
    r.field("sceneIndex", &LoadLevelTrig::sceneIndex)
        .sceneIndex()
        .field("customDaySceneIndex", &LoadLevelTrig::customDaySceneIndex)
        .method("loadScene", &LoadLevelTrig::loadScene);
}

void destroyTimer::start() { startRoutine(destroyLater(destTime)); }
Routine destroyTimer::destroyLater(float seconds) {
    // The two waits add up: a `destTime` of 3 removes the object 3.2 s after the start. The
    // collider goes off after the first wait, so the object stays visible but no longer collides
    // through that box.
    co_await WaitForSeconds(0.2);
    // Without a box collider there is nothing to switch off; the object still goes.
    if (auto* box = getComponent<BoxCollider>()) box->setEnabled(false);
    co_await WaitForSeconds(seconds);
    destroy(&gameObject());
}
void destroyTimer::reflect(Reflect<destroyTimer>& r) { r.field("destTime", &destroyTimer::destTime); }

void podnosInstance::start() {
    // The smaller number wins, so a count of 5 with 3 pies shows 3. A count of zero or less shows
    // none, as the loop does not run.
    int n = std::min(pirozhkiCount, static_cast<int>(pirogi.size()));
    for (int i = 0; i < n; ++i) setActive(pirogi[static_cast<size_t>(i)], true);
}
void podnosInstance::PirogUpdate() {
    // `start` only switches pies on. When the count drops from 4 to 2, the third and fourth would
    // stay visible without this clearing step.
    setActiveAll(pirogi, false);
    start();
}
void podnosInstance::reflect(Reflect<podnosInstance>& r) {
    r.field("pirozhkiCount", &podnosInstance::pirozhkiCount)
        .field("pirogi", &podnosInstance::pirogi)
        .method("PirogUpdate", &podnosInstance::PirogUpdate);
}

void PodnosInstanceTrig::onTriggerEnter(Collider& other) {
    if (!isZone(other)) return;
    // Without a tray in the scene, walking in does nothing.
    if (podnosInstance* tray = podnosInstance::instance.get()) tray->PirogUpdate();
}

}  // namespace hn
