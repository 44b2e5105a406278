#pragma once
// The four hunger bars of the winter hunt. Every 0.2 s each bar loses `x`; a bar that reads empty kills
// the player through its character's death entry. Pies thrown into a character's feeding volume raise
// the bars its flags choose.

#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class AudioSource;
class Image;

class golodManager : public Component {
public:
    static inline Ref<golodManager> instance;
    static constexpr double kTick = 0.2;

    Ref<Image> kurbobar;  ///< the title character
    Ref<Image> genabar;   ///< Zoze
    Ref<Image> uchbar;    ///< the teacher
    Ref<Image> petrbar;   ///< Dizevever
    float x = 0;          ///< fill lost by every bar per tick
    bool dead = false;    ///< a bar has killed; the bars drain on but kill no more

    void awake() override { instance = self<golodManager>(); }
    void start() override;
    /// The death entry of kind `index` on the health hub: 0 Kurbo, 1 Zoze, 2 the teacher, 3 Dizevever.
    void death(int index);
    /// The bars in their fixed order (Kurbo, Zoze, teacher, Dizevever); absent ones are null.
    Image* bar(int index) const;

    static void reflect(Reflect<golodManager>& r);

private:
    Routine golodovka();
};

/// A character's feeding volume: each pie entering it feeds the flagged bars once.
class kormTriggerW : public Component {
public:
    static constexpr float kFeed = 0.05f;

    bool kurbo = false;
    bool zoze = false;
    bool uchilka = false;
    bool zuva = false;
    Ref<AudioSource> aud;

    void onTriggerEnter(Collider& other) override;
    static void reflect(Reflect<kormTriggerW>& r);

private:
    std::vector<Ref<GameObject>> fed_;  ///< pies that fed here already
};

}  // namespace hn
