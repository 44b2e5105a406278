#pragma once
// Chance in the scenes' atmosphere: a random screamer at the start, a scream that may strike after a random
// delay (and again), random clips and music, and random walk and dance variants. Empty lists do nothing.

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class Animator;
class AudioSource;

class randScreamer : public Component {
public:
    std::vector<Ref<GameObject>> screamers;  ///< one is switched on at the start
    void start() override;
    static void reflect(Reflect<randScreamer>& r);
};

class scrimerSound : public Component {
public:
    std::vector<ClipPtr> clips;
    int krand = 0;           ///< chance in percent (krand + 1 in 100)
    float time1 = 0, time2 = 0;
    Ref<AudioSource> aud;    ///< the source on this object, taken at each roll
    float timer = 0;         ///< the drawn delay
    bool go = false;         ///< a scream is pending
    float timergo = 0;       ///< seconds counted towards `timer`

    void start() override { roll(); }
    void update() override;
    /// Draws whether (and when) the next scream comes.
    void roll();
    static void reflect(Reflect<scrimerSound>& r);
};

class randSoundPlay : public Component {
public:
    std::vector<ClipPtr> clips;
    Ref<AudioSource> aud;
    void audPlay();
    static void reflect(Reflect<randSoundPlay>& r);
};

class randomMusic : public Component {
public:
    Ref<AudioSource> aud;
    std::vector<ClipPtr> clips;
    void start() override;
    static void reflect(Reflect<randomMusic>& r);
};

class randomAnimation : public Component {
public:
    Ref<Animator> animatorVarrow;
    int rand = 0;  ///< the walk drawn, 1..4
    void start() override;
    static void reflect(Reflect<randomAnimation>& r);
};

class randomDance : public Component {
public:
    Ref<Animator> danceAnim;
    void startDance();
    static void reflect(Reflect<randomDance>& r);
};

/// Carried by some scenes; it does nothing.
class soundRand : public Component {
public:
    ClipPtr clips;
    Ref<AudioSource> audS;
    static void reflect(Reflect<soundRand>& r);
};

}  // namespace hn
