#pragma once
// Small hand-built fixtures for the day level's components.

#include <string>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "game/player/player_hooks.h"
#include "game/menu/reward_deal.h"
#include "tests/game/game_fixture.h"

namespace hn::test {

class DayTest : public GameTest {
protected:
    GameObject* make(const std::string& name, Transform* parent = nullptr) {
        return engine.createObject(name, parent);
    }
    /// An object with a collider and a tag, as trigger events hand it over.
    Collider& body(const std::string& tag) {
        GameObject* o = make("Body_" + tag);
        o->setTag(tag);
        return *o->addComponent<BoxCollider>();
    }
};

}  // namespace hn::test
