#pragma once
// Death cutscenes and voice lines: randomDeath shows one of the player's death cutscenes; TovanVoice is the
// scene's speaker of kill lines (a line in 5 of 10 kills, at most one every 6 s); randomVoiceLizard gives a
// character ambient lines until it is kicked.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class AudioClip;
class AudioSource;
class shkafHide;

class randomDeath : public Component {
public:
    static inline Ref<randomDeath> instance;
    std::vector<Ref<GameObject>> death;  ///< the cutscenes, inactive until chosen

    void awake() override { instance = self<randomDeath>(); }
    /// One cutscene chosen uniformly; nothing with an empty list.
    void deathStart();
    /// The fifth cutscene (Zoze's); nothing when the list is shorter.
    void deathStartZoze();
    static void reflect(Reflect<randomDeath>& r);
};

class TovanVoice : public Component {
public:
    static inline Ref<TovanVoice> instance;
    Ref<AudioSource> aud;
    std::vector<std::shared_ptr<AudioClip>> clips;  ///< kill lines
    /// A request is being handled (reflected as "start"; the name would hide the start hook in C++).
    bool startLine = false;
    std::vector<Ref<shkafHide>> shkafs;  ///< every wardrobe, found at start

    void awake() override { instance = self<TovanVoice>(); }
    void start() override;
    void audPlay();
    static void reflect(Reflect<TovanVoice>& r);

private:
    Routine line();
};

class randomVoiceLizard : public Component {
public:
    Ref<AudioSource> aud;
    std::vector<std::shared_ptr<AudioClip>> voices;
    std::vector<std::shared_ptr<AudioClip>> voices_kick;
    float timer = 5;       ///< seconds between ambient lines
    bool kick = false;     ///< kicked: ambient lines stop for good
    bool kikplay = false;  ///< a kick line started less than 4 s ago

    void start() override;
    void kickv();
    static void reflect(Reflect<randomVoiceLizard>& r);

private:
    Routine ambient();
    Routine kickLock();
};

}  // namespace hn
