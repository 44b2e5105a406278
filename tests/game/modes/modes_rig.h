#pragma once
// Small pieces of the modes built in code: labels, tagged objects and a stand-in collider to hand to
// trigger callbacks.

#include <string>

#include "engine/physics/box_collider.h"
#include "engine/ui/text.h"
#include "tests/game/game_fixture.h"

namespace hn::test {

class ModesTest : public GameTest {
protected:
    GameObject* make(const char* name, GameObject* parent = nullptr) {
        return engine.createObject(name, parent ? &parent->transform() : nullptr);
    }
    Text* label(const char* name, const char* text = "--") {
        Text* t = make(name)->addComponent<Text>();
        t->text = text;
        return t;
    }
    GameObject* hidden(const char* name) {
        GameObject* o = make(name);
        o->setActive(false);
        return o;
    }
    /// A collider on an object with `tag`, to pass to onTriggerEnter.
    Collider& tagged(const char* tag, const char* name = "Other") {
        GameObject* o = make(name);
        o->setTag(tag);
        return *o->addComponent<BoxCollider>();
    }
    /// Seconds of game time at 60 frames a second.
    double now() { return engine.time().unscaledTime; }
    void runUntil(double t, double dt = 1.0 / 60.0) { run(t - now(), dt); }
};

}  // namespace hn::test
