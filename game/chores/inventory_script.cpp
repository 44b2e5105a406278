/*
 * Keeps a count per inventory slot, shows the counts and puts one chosen item in the hand, from
 * which RockDrop throws it; itemPickup adds to it through the shared instance. The size of counts
 * decides which slots exist, and the icon, frame, text, hand and prefab lists are read by the same
 * index. add() and set() change numbers only, so connectInventory() must follow for the screen to
 * agree. The remaining components handle money, a tray, a trigger area and following the camera.
 */
#include "game/chores/inventory_script.h"

#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/services/player_prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/menu/pref_keys.h"
#include "game/night/night_objects.h"

namespace hn {

namespace {

void play(const Ref<AudioSource>& s) {
    if (AudioSource* a = s.get()) a->play();
}

// The sign is tested before the index is used as a size_t, where a negative one would turn huge.
bool isSlot(const std::vector<int>& counts, int i) { return i >= 0 && i < static_cast<int>(counts.size()); }

}  // namespace

// A slot that does not exist reads as 0, so callers can treat it like an empty one.
int InventoryScript::count(int slot) const { return isSlot(counts, slot) ? counts[static_cast<size_t>(slot)] : 0; }

// n may be negative, as in drop(). Nothing here stops at zero, so whoever takes items checks
// count() first.
void InventoryScript::add(int slot, int n) {
    if (isSlot(counts, slot)) counts[static_cast<size_t>(slot)] = addSaturating(counts[static_cast<size_t>(slot)], n);
}

void InventoryScript::set(int slot, int n) {
    if (isSlot(counts, slot)) counts[static_cast<size_t>(slot)] = n;
}

void InventoryScript::start() {
    clearInventory();
    connectInventory();
}

// Polled every frame, so code that changes water need not tell the inventory.
void InventoryScript::update() { setActive(iconNoWater, !water); }

// Copies counts to the screen. At 0 the icon is hidden while the text is still set to "0".
void InventoryScript::connectInventory() {
    for (int i = 0; i < static_cast<int>(counts.size()); ++i) {
        int n = counts[static_cast<size_t>(i)];
        if (Text* t = at(txts, i)) t->text = std::to_string(n);
        if (Image* icon = at(imgs, i)) icon->gameObject().setActive(n > 0);
    }
}

// Empties the hand and resets the frames; despite the name, counts are untouched. The loop runs
// over handObj, so a frame is reset only if its index exists there too.
void InventoryScript::clearInventory() {
    currentIndex = chores::kNone;
    for (int i = 0; i < static_cast<int>(handObj.size()); ++i) {
        setActive(handObj[static_cast<size_t>(i)], false);
        if (Image* frame = at(imgsColors, i)) frame->color = kIdle;
    }
}

void InventoryScript::addInventory(int index, int n) {
    // An unknown slot leaves before the sound, so the sound means a valid slot was addressed.
    if (!isSlot(counts, index)) return;
    add(index, n);
    connectInventory();
    if (auto* a = gameObject().getComponent<AudioSource>()) a->play();
}

void InventoryScript::selectObjectHand(int index) {
    if (!isSlot(counts, index)) return;
    // Must come before currentIndex is set, since it resets that to kNone. It also puts away the
    // previous item, leaving one in hand.
    clearInventory();
    currentIndex = index;
    if (Image* frame = at(imgsColors, index)) frame->color = kInHand;
    if (GameObject* h = at(handObj, index)) h->setActive(true);
    setActive(hitButton, index == chores::kPies || index == chores::kThrowable || index == chores::kTea);
    // The thrower is reloaded on every selection, so drop() throws the prefab that belongs to the
    // slot in hand.
    if (RockDrop* thrower = hit.get()) thrower->bullet = at(hitPrefabs, index);
    play(audInvSelect);
}

void InventoryScript::useSound() {
    play(audUse);
    if (Animator* a = useAnim.get()) a->play("use");
}

void InventoryScript::reflect(Reflect<InventoryScript>& r) {
    r.field("counts", &InventoryScript::counts)
        .field("currentIndex", &InventoryScript::currentIndex)
        .field("imgs", &InventoryScript::imgs)
        .field("imgsColors", &InventoryScript::imgsColors)
        .field("txts", &InventoryScript::txts)
        .field("handObj", &InventoryScript::handObj)
        .field("hitPrefabs", &InventoryScript::hitPrefabs)
        .field("hit", &InventoryScript::hit)
        .field("hitButton", &InventoryScript::hitButton)
        .field("audInvSelect", &InventoryScript::audInvSelect)
        .field("audUse", &InventoryScript::audUse)
        .field("useAnim", &InventoryScript::useAnim)
        .field("water", &InventoryScript::water)
        .field("iconNoWater", &InventoryScript::iconNoWater)
        .method("selectObjectHand", &InventoryScript::selectObjectHand)
        .method("useSound", &InventoryScript::useSound)
        .method("connectInventory", &InventoryScript::connectInventory)
        .method("clearInventory", &InventoryScript::clearInventory);
}

void RockDrop::drop() {
    InventoryScript* inv = InventoryScript::instance.get();
    if (!inv) return;
    // Copied because clearInventory() below resets currentIndex while the slot is still in use.
    int slot = inv->currentIndex;
    if (slot == chores::kNone || inv->count(slot) <= 0) return;
    inv->add(slot, -1);
    inv->connectInventory();
    // Using up the last item empties the hand: a count of 1 becomes 0, currentIndex turns to
    // kNone, and the next drop() returns early until something is selected again.
    if (inv->count(slot) == 0) {
        inv->clearInventory();
        inv->connectInventory();
    }
    GameObject* original = bullet.get();
    Transform* from = point.get();
    if (!original || !from) return;
    GameObject* thrown = instantiate(*original, from->position(), from->rotation());
    if (!thrown) return;
    // The push follows the point's forward direction, scaled by SpeedAim. A prefab without a
    // Rigidbody is simply placed at the point.
    if (auto* body = thrown->getComponent<Rigidbody>()) body->addForce(from->forward() * SpeedAim, ForceMode::Force);
}

void RockDrop::reflect(Reflect<RockDrop>& r) {
    r.field("bullet", &RockDrop::bullet)
        .field("point", &RockDrop::point)
        .field("SpeedAim", &RockDrop::SpeedAim)
        .method("drop", &RockDrop::drop);
}

void MoneyController::start() {
    // The stored balance replaces whatever money held before; without a stored value it starts at
    // 0.
    money = PlayerPrefs::getInt(prefkeys::kMoney, 0);
    if (Text* t = txtMoney.get()) t->text = std::to_string(money);
}

void MoneyController::pay(int amount) {
    money = addSaturating(money, amount);
    if (Text* t = txtMoney.get()) t->text = std::to_string(money);
    // Stored on each payment under the key start() reads, so the balance carries over to the next
    // controller that starts.
    PlayerPrefs::setInt(prefkeys::kMoney, money);
}

void MoneyController::reflect(Reflect<MoneyController>& r) {
    r.field("money", &MoneyController::money)
        .field("txtMoney", &MoneyController::txtMoney)
        .method("updateMoney", &MoneyController::updateMoney)
        .method("updateMoneySurv", &MoneyController::updateMoneySurv);
}

// The argument works as a number of items, not a position. With five objects, 3 shows the first
// three, -1 none and 9 all five. Everything is hidden first, so a smaller number than last time
// also shows correctly.
void trayConnect::connectPirog(int index) {
    setActiveAll(pirozhki, false);
    int shown = std::clamp(index, 0, static_cast<int>(pirozhki.size()));
    for (int i = 0; i < shown; ++i) setActive(pirozhki[static_cast<size_t>(i)], true);
}

void trayConnect::reflect(Reflect<trayConnect>& r) {
    r.field("pirozhki", &trayConnect::pirozhki).method("connectPirog", &trayConnect::connectPirog);
}

// Shows the button while the player is in the trigger area; onTriggerExit() hides it again.
// Colliders with other tags have no effect on it.
void lepkaTriggerButton::onTriggerEnter(Collider& other) {
    if (other.gameObject().compareTag("Player1")) setActive(butt, true);
}

void lepkaTriggerButton::onTriggerExit(Collider& other) {
    if (other.gameObject().compareTag("Player1")) setActive(butt, false);
}

void itemPickup::Interact() {
    if (taken_) return;
    if (InventoryScript* inv = InventoryScript::instance.get()) inv->addInventory(index, add);
    // A kept item never sets taken_, so it can be used again and again and gives its amount each
    // time.
    if (keep) return;
    taken_ = true;  // gone at the end of the frame: a second use before then takes nothing
    destroy(&gameObject());
}

void itemPickup::reflect(Reflect<itemPickup>& r) {
    reflectBase(r);
    r.field("index", &itemPickup::index).field("add", &itemPickup::add).field("keep", &itemPickup::keep);
}

// Takes over the main camera's position and rotation exactly, so any offset of what is held has to
// come from child objects. Without a camera the object stays where it was.
void HandFollow::lateUpdate() {
    Camera* cam = Camera::main();
    if (!cam) return;
    Transform& eye = cam->gameObject().transform();
    transform().setPosition(eye.position());
    transform().setRotation(eye.rotation());
}

}  // namespace hn
