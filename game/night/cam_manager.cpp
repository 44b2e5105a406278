/*
 * Switches a tablet between a closed and an open state by turning whole objects on and off, and
 * locks a button for a while after a tap. Open() hands over to the opening() routine, which swaps
 * interface and camera under cover of noise, while Close() swaps them back at once.
 * allowInteractions is down from Open() until the routine's last step, so neither call gets
 * through in between.
 */
#include "game/night/cam_manager.h"

#include "game/night/night_objects.h"

namespace hn {

void CamManager::ToggleCamera(int index, bool action) {
    // Hides everything before showing one, so a switch never leaves the previous camera in the
    // picture.
    setActiveAll(scream, false);
    setActiveAll(cameras, false);
    for (auto& b : caman)
        if (Animator* a = b.get()) a->setBool("cam", false);
    if (index >= 0 && index < static_cast<int>(cameras.size())) setActive(cameras[static_cast<size_t>(index)], true);
    if (Animator* a = at(caman, index)) a->setBool("cam", true);
    if (action) playClip(2);
}

void CamManager::Open() {
    if (!allowInteractions) return;
    playClip(0);
    allowInteractions = false;
    startRoutine(opening());
}

Routine CamManager::opening() {
    co_await WaitForSeconds(kOpenSoundSeconds);
    setActive(noise, true);
    co_await WaitForSeconds(kOpenNoiseSeconds);
    setActive(ui_1, false);
    setActive(ui_tab, true);
    setActive(cam_1, false);
    setActive(cam_tab, true);
    setActive(noise, false);
    allowInteractions = true;
}

void CamManager::Close() {
    if (!allowInteractions) return;
    setActive(ui_1, true);
    setActive(ui_tab, false);
    setActive(cam_1, true);
    setActive(cam_tab, false);
    playClip(1);
}

void CamManager::playClip(int i) {
    AudioSource* s = aud.get();
    if (!s || i >= static_cast<int>(clips.size()) || !clips[static_cast<size_t>(i)]) return;
    s->playOneShot(clips[static_cast<size_t>(i)]);
}

void CamManager::reflect(Reflect<CamManager>& r) {
    // The bound name "ToggleCamera" leads to the one-argument ToggleCameraButton, so a binding
    // asks for the switch sound too.
    r.field("cameras", &CamManager::cameras)
        .field("caman", &CamManager::caman)
        .field("ui_1", &CamManager::ui_1)
        .field("cam_1", &CamManager::cam_1)
        .field("ui_tab", &CamManager::ui_tab)
        .field("cam_tab", &CamManager::cam_tab)
        .field("noise", &CamManager::noise)
        .field("scream", &CamManager::scream)
        .field("aud", &CamManager::aud)
        .field("clips", &CamManager::clips)
        .field("allowInteractions", &CamManager::allowInteractions)
        .method("Open", &CamManager::Open)
        .method("Close", &CamManager::Close)
        .method("ToggleCamera", &CamManager::ToggleCameraButton);
}

namespace Horror {

void DoorManager::onPointerClick(PointerEventData&) { tap(); }

void DoorManager::tap() {
    if (pressed) return;
    // Raised before the routine starts. A tap one second into the lock is dropped and does not
    // prolong it: the lock still ends 3 s after the first tap.
    pressed = true;
    startRoutine(unlock());
}

Routine DoorManager::unlock() {
    co_await WaitForSeconds(kLockSeconds);
    pressed = false;
}

void DoorManager::reflect(Reflect<DoorManager>& r) {
    r.field("pressed", &DoorManager::pressed).method("tap", &DoorManager::tap);
}

}  // namespace Horror

}  // namespace hn
