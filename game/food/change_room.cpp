/*
 * Switches the player between the night room and the kitchen, carrying the food stock across. Both
 * directions follow the same path: play the transition, take the stock from the side being left
 * into `countsRoom`, swap canvases and cameras, then give the stock to the side being entered and
 * have it reconnect. The picture is hidden later by a routine, so the swap itself happens at once
 * underneath it.
 */
#include "game/food/change_room.h"

#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "game/food/inventory.h"
#include "game/food/pirozhok.h"
#include "game/night/night_objects.h"

namespace hn {

namespace {

void setCamera(const Ref<Camera>& c, bool on) {
    if (Camera* cam = c.get()) cam->setEnabled(on);
}

void setScreen(const Ref<CanvasGroup>& g, bool on) {
    if (CanvasGroup* c = g.get()) {
        // The three settings go together: with alpha alone at 0, the screen would be invisible but
        // could still take presses.
        c->alpha = on ? 1.0f : 0.0f;
        c->interactable = on;
        c->blocksRaycasts = on;
    }
}

}  // namespace

void ChangeRoom::transition() {
    setActive(changeImage1, true);
    startRoutine(falseImage());
    if (auto* s = getComponent<AudioSource>()) s->play();
}

Routine ChangeRoom::falseImage() {
    co_await WaitForSeconds(kTransition);
    setActive(changeImage1, false);
}

void ChangeRoom::changeRoom1() {
    transition();
    // If the room's inventory does not exist, `countsRoom` keeps what it held before, and that is
    // what the kitchen receives.
    if (Inventory* room = Inventory::instance.get()) countsRoom.share(room->counts);
    setActive(inventory1, false);
    setActive(canvasRoom1, false);
    setScreen(cameraCanv, true);
    setCamera(camera1, false);
    setCamera(camera2, true);
    if (Pirozhok* kitchen = Pirozhok::instance.get()) {
        kitchen->counts.share(countsRoom);
        // Connecting comes after the share, so that the kitchen connects with the handed-over
        // stock and not its former one.
        kitchen->connectInventory();
    }
}

void ChangeRoom::changeRoom2() {
    transition();
    // The way back takes the stock from the kitchen, so what was changed there reaches the room.
    if (Pirozhok* kitchen = Pirozhok::instance.get()) countsRoom.share(kitchen->counts);
    setActive(inventory1, true);
    setActive(canvasRoom1, true);
    setScreen(cameraCanv, false);
    setCamera(camera1, true);
    setCamera(camera2, false);
    if (Inventory* room = Inventory::instance.get()) {
        room->counts.share(countsRoom);
        room->connectInventory();
    }
}

void ChangeRoom::reflect(Reflect<ChangeRoom>& r) {
    r.field("canvasRoom1", &ChangeRoom::canvasRoom1)
        .field("inventory1", &ChangeRoom::inventory1)
        .field("camera1", &ChangeRoom::camera1)
        .field("camera2", &ChangeRoom::camera2)
        .field("cameraCanv", &ChangeRoom::cameraCanv)
        .field("changeImage1", &ChangeRoom::changeImage1)
        .field("countsRoom", &ChangeRoom::countsRoom)
        .method("changeRoom1", &ChangeRoom::changeRoom1)
        .method("changeRoom2", &ChangeRoom::changeRoom2);
}

}  // namespace hn
