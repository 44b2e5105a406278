#include "game/food/feed_move_to_mob.h"

#include "engine/core/engine.h"
#include "game/night/cctv.h"

namespace hn {

void feedMoveToMob::awake() {
    speed = kSpeed;
    if (Engine* e = Engine::current()) player = e->findWithTag("kurboCam");
    startRoutine(destroyObj());
}

Routine feedMoveToMob::destroyObj() {
    co_await WaitForSeconds(kLifetime);
    destroy(&gameObject());
}

void feedMoveToMob::update() {
    GameObject* target = player.get();
    CCTV* tv = CCTV::instance.get();
    if (!target || !tv || tv->lastCamera != tv->varrowPosition) return;
    // A fixed step per frame, landing exactly on the target once nearer than one step.
    Transform& t = transform();
    t.setPosition(moveTowards(t.position(), target->transform().position(), speed));
}

void feedMoveToMob::reflect(Reflect<feedMoveToMob>& r) {
    r.field("speed", &feedMoveToMob::speed).field("player", &feedMoveToMob::player);
}

}  // namespace hn
