/*
 * Turns a left mouse press or a newly begun touch into a pickup; the search stops at the first
 * point that passes hitAt, so a frame collects at most once.
 */
#include "game/food/pryanik.h"

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "game/food/inventory.h"

namespace hn {

void Pryanik::update() {
    bool tapped = Input::getMouseButtonDown(0) && hitAt(Input::mousePosition(), kMousePointerId);
    for (int i = 0; !tapped && i < Input::touchCount(); ++i) {
        Touch t = Input::getTouch(i);
        tapped = t.phase == TouchPhase::Began && hitAt(t.position, t.fingerId);
    }
    if (tapped) collect();
}

bool Pryanik::hitAt(Vec2 screen, int pointerId) const {
    if (EventSystem* ui = EventSystem::current(); ui && ui->isPointerOverGameObject(pointerId)) return false;
    Camera* cam = Camera::main();
    if (!cam) return false;
    RaycastHit hit;
    if (!Physics::raycast(cam->screenPointToRay(screen), hit)) return false;
    GameObject* o = hit.gameObject();
    // A collider on a child object counts too; anything else the ray meets first blocks the tap.
    return o && (o == &gameObject() || o->transform().isChildOf(&transform()));
}

void Pryanik::collect() {
    // Without an inventory nothing is counted or played, yet the gingerbread still hides.
    if (Inventory* inv = Inventory::instance.get()) {
        inv->counts.add(kSlot, 1);
        // The labels are refreshed after the add, so they show the new count.
        inv->connectInventory();
        if (AudioSource* s = inv->brosPredm.get()) s->play();
    }
    gameObject().setActive(false);
}

}  // namespace hn
