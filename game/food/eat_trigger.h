#pragma once
// A hungry character's feeding trigger: a trigger volume with the character's hunger bar and a picture of
// the food it wants. Food (objects tagged "pirog" with an indexPirog) entering the volume feeds it: the
// wanted kind fills the bar by `randHungryDeff`, any other kind by 0.3 of that. A full bar satisfies the
// character once per wish and tells whoever sent it: the visitor scheduler (Zoze, Dizevever, Boo) or the
// camera feeds (the walking enemy at the doors). The trigger never destroys the food, and counts each food
// object once: one that bounces back out through the volume, or re-enters it, feeds nothing again.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class Animator;
class AudioSource;
class Image;
class indexPirog;
struct Sprite;

class eatTrigger : public Component {
public:
    static constexpr float kWrongFoodShare = 0.3f;                ///< share of the amount a wrong food adds
    static constexpr float kMinAmount = 0.1f, kMaxAmount = 0.5f;  ///< range of one right food's amount
    static constexpr int kMinCount = 1, kMaxCount = 2;            ///< right foods before the wish changes
    static constexpr float kEnemyFedBonus = 0.2f;  ///< hunger fill the player gains for feeding the enemy

    /// The last trigger created; nothing reads it.
    static inline Ref<eatTrigger> instance;

    int rand = 0;                                    ///< kind of the wanted food
    float randHungryDeff = 0;                        ///< fill one right food adds
    int randHungryCount = 0;                         ///< right foods still to give before the wish changes
    std::vector<std::shared_ptr<Sprite>> imgSprite;  ///< one picture per food kind, by kind
    Ref<Image> imgFeed;                              ///< shows the wanted food
    Ref<Image> barHungry;                            ///< the character's hunger bar: 0 hungry, 1 full
    Ref<Animator> eatanim;           ///< "eat" for each right food (Zoze, Dizevever, the walking enemy)
    Ref<Animator> eatFinishanim;     ///< "eat" when the bar becomes full (the same three)
    Ref<Animator> eatFinishanimboo;  ///< Boo's "eat", for a right food and for a full bar
    Ref<AudioSource> audEat, audError, audKick;  ///< right food; wrong food; bar full
    // Which character this trigger feeds.
    bool kurbo = false;  ///< the walking enemy at the doors
    bool zoze = false;
    bool zuva = false;    ///< Dizevever
    bool by = false;      ///< Boo
    bool finish = false;  ///< satisfied since the last wish was rolled

    void awake() override { instance = self<eatTrigger>(); }

    /// Empties the hunger bar.
    void startHungry();
    /// Rolls a new wish: the kind, the amount and the count; clears `finish`. The bar keeps its fill.
    void randomFeed();
    /// Reports the satisfied character once per wish.
    void finished();
    /// A food object reached the volume; objects that are not food, and food this trigger has already
    /// counted, are ignored. Whether anybody stands there to eat it is the scene's business: a visitor's
    /// trigger is its child, the doors' volumes stand in the doorways with the enemy's figures.
    void feed(GameObject& food);

    void onTriggerEnter(Collider& other) override;
    static void reflect(Reflect<eatTrigger>& r);

private:
    /// Marks the food object carrying `kind` as counted; false when it already was.
    bool firstVisit(indexPirog& kind);
    void full();
    float fill() const;
    void addFill(float amount);

    std::vector<Ref<GameObject>> counted_;  ///< food objects already counted (gone ones are dropped)
};

}  // namespace hn
