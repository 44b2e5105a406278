#pragma once
// Small night rooms built in code for the visitors, feeding, the food stock and the kitchen: feeding
// triggers with their bars, pictures, sounds and animations, food objects, the death sequence, and helpers
// that count which sounds played and read which state an animator is in.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_module.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_generator.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/food/eat_trigger.h"
#include "game/food/index_pirog.h"
#include "game/night/cctv.h"
#include "game/night/death_scream.h"
#include "tests/game/game_fixture.h"

namespace hn::test {

class FoodTest : public GameTest {
protected:
    GameObject* make(const std::string& name, GameObject* parent = nullptr) {
        return engine.createObject(name, parent ? &parent->transform() : nullptr);
    }
    GameObject* hidden(const std::string& name, GameObject* parent = nullptr) {
        GameObject* o = make(name, parent);
        o->setActive(false);
        return o;
    }

    /// A source that does not play by itself, with a clip of its own name so plays can be counted.
    AudioSource* sound(GameObject* on, const std::string& recipe) {
        auto* s = on->addComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = generateClip(recipe);
        return s;
    }
    /// Times `recipe` was started since the test began.
    int plays(const std::string& recipe) {
        int n = 0;
        for (const MixerEvent& e : engine.module<AudioModule>().mixer().events())
            n += e.kind == MixerEventKind::Play && e.clipName() == recipe;
        return n;
    }

    /// An animator whose controller has the given states (the first is the default).
    Animator* animator(GameObject* on, const std::vector<std::string>& states) {
        nlohmann::json j;
        j["states"] = nlohmann::json::array();
        for (auto& s : states) j["states"].push_back({{"name", s}});
        std::string err;
        auto* a = on->addComponent<Animator>();
        a->setRuntimeAnimatorController(AnimatorController::fromJson(j, "test", err));
        a->advance(0);
        return a;
    }
    static std::string state(Animator* a) { return a->getCurrentAnimatorStateInfo(0).name; }

    Image* bar(const std::string& name, float fill) {
        auto* img = make(name)->addComponent<Image>();
        img->type = ImageType::Filled;
        img->setFillAmount(fill);
        return img;
    }
    Text* label(const std::string& name, GameObject* parent = nullptr) {
        return make(name, parent)->addComponent<Text>();
    }

    /// A food object of `kind` (tagged "pirog"), not simulated.
    GameObject* food(int kind) {
        GameObject* o = make("Food");
        o->setTag("pirog");
        o->addComponent<indexPirog>()->index = kind;
        return o;
    }

    /// Recipes of the feeding sounds.
    static constexpr const char* kEat = "gen:tone:440:0.05";
    static constexpr const char* kError = "gen:tone:220:0.05";
    static constexpr const char* kKick = "gen:tone:880:0.05";

    /// A feeding trigger on `on` with its bar, wish picture, five pictures, sounds and animations.
    eatTrigger* feedingTrigger(GameObject* on) {
        auto* t = on->addComponent<eatTrigger>();
        t->barHungry = bar(on->name() + "Bar", 0);
        t->imgFeed = make(on->name() + "Wish")->addComponent<Image>();
        for (int i = 0; i < 5; ++i) t->imgSprite.push_back(std::make_shared<Sprite>());
        t->audEat = sound(on, kEat);
        t->audError = sound(on, kError);
        t->audKick = sound(on, kKick);
        t->eatanim = animator(make(on->name() + "Anim"), {"idle", "eat"});
        t->eatFinishanim = animator(make(on->name() + "FinishAnim"), {"idle", "eat"});
        t->eatFinishanimboo = animator(make(on->name() + "BooAnim"), {"idle", "eat"});
        return t;
    }

    /// The death sequence (its screamers and screen) without a feed controller.
    void buildDeath() {
        death = make("Death")->addComponent<deathScream>();
        zozeScream = hidden("ZozeScream");
        zuvaScream = hidden("ZuvaScream");
        booScream = hidden("BooScream");
        death->zozeScream = zozeScream;
        death->zuvaScream = zuvaScream;
        death->booScream = booScream;
    }

    /// A feed controller that does not run (no hunger, no enemy) but answers what the food code reads.
    CCTV* idleFeeds() {
        auto* tv = make("CCTV")->addComponent<CCTV>();
        tv->setEnabled(false);
        tv->golod_bar = bar("Hunger", 0.5f);
        return tv;
    }

    int deathCount() { return prefs.getInt("deathCount", 0); }

    deathScream* death = nullptr;
    GameObject* zozeScream = nullptr;
    GameObject* zuvaScream = nullptr;
    GameObject* booScream = nullptr;
};

}  // namespace hn::test
