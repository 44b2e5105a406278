#pragma once
// Fixture for animation tests: an engine stepped in exact 1/8 s frames (so clip times land on keys without
// rounding), a Lamp component with animatable fields and event methods, and clips and controllers built
// from inline JSON.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/register_anim.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/assets.h"
#include "engine/scene/reflect.h"

namespace hn::test {

constexpr double kFrame = 0.125;

/// Animatable fields of every kind and methods clip events call.
class Lamp : public Component {
public:
    float intensity = 1;
    Color color{1, 1, 1, 1};
    bool lit = true;
    int mode = 0;
    std::vector<std::string> got;
    void ping() { got.push_back("ping"); }
    void count(int n) { got.push_back("count:" + std::to_string(n)); }
    void say(std::string s) { got.push_back("say:" + s); }
    void setLevel(float f) { got.push_back("level:" + std::to_string(f).substr(0, 4)); }
    static void reflect(Reflect<Lamp>& r) {
        r.field("intensity", &Lamp::intensity)
            .field("color", &Lamp::color)
            .field("lit", &Lamp::lit)
            .field("mode", &Lamp::mode)
            .method("ping", &Lamp::ping)
            .method("count", &Lamp::count)
            .method("say", &Lamp::say)
            .method("setLevel", &Lamp::setLevel);
    }
};

struct AnimTest : ::testing::Test {
    Engine engine;
    void SetUp() override {
        Assets::clearCache();
        registerAnimTypes();
        Reflection::add<Lamp>("Lamp");
    }
    void TearDown() override { Assets::clearCache(); }

    /// Reads a clip from JSON and caches it under `name` (also its clip name).
    std::shared_ptr<AnimationClip> clip(const std::string& name, const std::string& text) {
        std::string err;
        auto c = AnimationClip::fromJson(nlohmann::json::parse(text), name, err);
        EXPECT_TRUE(c) << err;
        if (!c) return nullptr;
        EXPECT_TRUE(c->problems.empty()) << name << ": " << c->problems.front();
        Assets::put<AnimationClip>(name, c);
        return c;
    }
    std::shared_ptr<AnimatorController> controller(const std::string& text) {
        std::string err;
        auto c = AnimatorController::fromJson(nlohmann::json::parse(text), "test", err);
        EXPECT_TRUE(c) << err;
        if (c && !c->problems().empty()) ADD_FAILURE() << c->problems().front();
        return c;
    }
    /// An object with an Animator playing `ctrl`.
    Animator* animated(std::shared_ptr<RuntimeAnimatorController> ctrl, const std::string& name = "Door") {
        GameObject* o = engine.createObject(name);
        auto* a = o->addComponent<Animator>();
        a->setRuntimeAnimatorController(std::move(ctrl));
        return a;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
    static std::string state(Animator* a) { return a->getCurrentAnimatorStateInfo(0).name; }
};

}  // namespace hn::test
