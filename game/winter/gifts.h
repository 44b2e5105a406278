#pragma once
// The winter gift hunt: twelve gifts scattered near the street points, picked up by walking into them and
// counted towards the scene's target, which switches the finish on.

#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class AudioSource;
class Text;

/// Places the gifts 0.2 s after start, near points tagged "waypStreet", each moved along world x.
class SpawnerGift : public Component {
public:
    static constexpr int kGifts = 12;
    static constexpr double kDelay = 0.2;

    std::vector<Ref<GameObject>> spawnPoints;  ///< gathered by the tag "waypStreet"
    Ref<GameObject> key;                       ///< the gift template

    void start() override;
    static void reflect(Reflect<SpawnerGift>& r);

private:
    Routine SpawnKeys();
};

/// One gift: the player walking into it counts it and removes it.
class giftTrigger : public Component {
public:
    void onTriggerEnter(Collider& other) override;
    static void reflect(Reflect<giftTrigger>&) {}

private:
    bool taken_ = false;  ///< counted already (the gift goes at the end of the frame)
};

/// The gift counter.
class schetGift : public Component {
public:
    static inline Ref<schetGift> instance;

    int count = 0;               ///< gifts collected
    int targ = 0;                ///< gifts needed
    Ref<Text> txtCount;
    Ref<Text> txtTarg;
    Ref<AudioSource> aud;        ///< played for every gift
    Ref<GameObject> finishGame;  ///< switched on when the target is reached

    void awake() override { instance = self<schetGift>(); }
    void start() override;
    void addGift();
    static void reflect(Reflect<schetGift>& r);
};

}  // namespace hn
