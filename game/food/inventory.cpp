/*
 * Keeps the slot row in step with the stock and turns the selected slot into thrown food.
 * selectFeed records the slot in currIndex; dropObj and dropObjCam then both go through throwFrom,
 * which spawns the template, takes one piece off and refreshes the row through connectInventory.
 * The labels do not follow the counts by themselves, so code that changes the stock elsewhere has
 * to call connectInventory afterwards. selectFeed does not check the count: connectInventory
 * disables the buttons of empty slots, and throwFrom refuses them.
 */
#include "game/food/inventory.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/night/cctv.h"
#include "game/night/night_objects.h"
#include "game/night/room_controls.h"

namespace hn {

namespace {

void play(const Ref<AudioSource>& s) {
    if (AudioSource* a = s.get()) a->play();
}

void playState(const Ref<Animator>& anim, const char* state) {
    if (Animator* a = anim.get()) a->play(state);
}

}  // namespace

// The panel starts dimmed and stays unusable until onCanv is called.
void Inventory::start() {
    offCanv();
    connectInventory();
}

void Inventory::setFrame(int slot, Color c) {
    if (Image* img = at(imgsColors, slot)) img->color = c;
}

// A slot with pieces keeps its frame colour and hand object, so a refresh does not lose the
// selection. An empty one loses both, yet currIndex stays, which lets dropObj read the count of
// the slot it has just emptied.
void Inventory::connectInventory() {
    for (int i = 0; i < counts.size(); ++i) {
        int n = counts.get(i);
        if (Text* t = at(txtCount, i)) t->text = std::to_string(n);
        Button* b = at(buttons, i);
        CanvasGroup* g = at(canvGroup, i);
        if (n == 0) {
            if (GameObject* hand = at(handObj, i)) hand->setActive(false);
            setFrame(i, kIdleColor);
            if (b) b->interactable = false;
            if (g) g->alpha = kEmptyAlpha;
        } else {
            if (b) b->interactable = true;
            if (g) g->alpha = 1;
        }
    }
}

void Inventory::offCanv() {
    if (CanvasGroup* g = allCanv.get()) {
        g->alpha = kEmptyAlpha;
        g->interactable = false;
    }
    setActive(buttonPirog, false);
}

void Inventory::onCanv() {
    if (CanvasGroup* g = allCanv.get()) {
        g->alpha = 1;
        g->interactable = true;
    }
}

void Inventory::clearInventory() {
    for (int i = 0; i < counts.size(); ++i) {
        if (GameObject* hand = at(handObj, i)) hand->setActive(false);
        setFrame(i, kIdleColor);
    }
    // With fewer than 100 slots, 99 is outside the stock, so selectedSlot gives -1 and throwFrom
    // refuses.
    currIndex = kNoSlot;
}

void Inventory::selectFeed(int index) {
    if (!counts.has(index)) return;
    RoomControls* seat = RoomControls::instance.get();
    if (seat && seat->camPos != 0) setActive(buttonPirog, true);
    CCTV* tv = CCTV::instance.get();
    if (tv && tv->cctvopen) setActive(buttonPirogCam, true);
    // Must come before currIndex is set: clearing writes kNoSlot there and switches off the old
    // slot's frame and hand.
    clearInventory();
    currIndex = index;
    setFrame(index, kSelectedColor);
    if (GameObject* hand = at(handObj, index)) hand->setActive(true);
    playState(animchange, "change");
    play(dostAud);
}

bool Inventory::throwFrom(const std::vector<Ref<GameObject>>& templates, Transform* point) {
    int slot = selectedSlot();
    if (slot < 0 || counts.get(slot) < 1 || !point) return false;
    GameObject* original = at(templates, slot);
    if (!original) return false;
    GameObject* food = instantiate(*original, point->position(), point->rotation());
    if (!food) return false;
    if (auto* body = food->getComponent<Rigidbody>())
        body->addForce(point->forward() * SpeedAim, ForceMode::Force);  // one push, over one physics step
    // Taken off only once the food exists, so a missing template or a failed spawn costs nothing.
    counts.add(slot, -1);
    connectInventory();
    play(brosPredm);
    return true;
}

void Inventory::dropObj() {
    if (!throwFrom(prefabs, pointKick.get())) return;
    playState(animchange, "drop");
    // throwFrom has already taken the piece: a count of 1 is 0 by now and hides the button, a
    // count of 3 is 2 and keeps it.
    if (counts.get(currIndex) == 0) setActive(buttonPirog, false);
}

void Inventory::dropObjCam() {
    CCTV* tv = CCTV::instance.get();
    // pointKickCam is indexed by lastCamera, so its order must match the camera order; a null
    // point makes throwFrom return false.
    if (!tv || !throwFrom(prefabsCam, at(pointKickCam, tv->lastCamera))) return;
    if (counts.get(currIndex) == 0) setActive(buttonPirogCam, false);
}

void Inventory::reflect(Reflect<Inventory>& r) {
    r.field("counts", &Inventory::counts)
        .field("currIndex", &Inventory::currIndex)
        .field("txtCount", &Inventory::txtCount)
        .field("buttons", &Inventory::buttons)
        .field("canvGroup", &Inventory::canvGroup)
        .field("imgsColors", &Inventory::imgsColors)
        .field("handObj", &Inventory::handObj)
        .field("allCanv", &Inventory::allCanv)
        .field("buttonPirog", &Inventory::buttonPirog)
        .field("buttonPirogCam", &Inventory::buttonPirogCam)
        .field("prefabs", &Inventory::prefabs)
        .field("prefabsCam", &Inventory::prefabsCam)
        .field("pointKick", &Inventory::pointKick)
        .field("pointKickCam", &Inventory::pointKickCam)
        .field("animchange", &Inventory::animchange)
        .field("SpeedAim", &Inventory::SpeedAim)
        .field("brosPredm", &Inventory::brosPredm)
        .field("dostAud", &Inventory::dostAud)
        .method("selectFeed", &Inventory::selectFeed)
        .method("dropObj", &Inventory::dropObj)
        .method("dropObjCam", &Inventory::dropObjCam)
        .method("clearInventory", &Inventory::clearInventory)
        .method("connectInventory", &Inventory::connectInventory)
        .method("onCanv", &Inventory::onCanv)
        .method("offCanv", &Inventory::offCanv);
}

}  // namespace hn
