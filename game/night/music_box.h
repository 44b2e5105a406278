#pragma once
// Two threats the player keeps in check with a button. The music box (`TimerShkatulka`): its bar runs down
// while its melody plays and fills while the winding button is held; empty, it lets the walking enemy in.
// The dancing monster (`skibidiDopTimer`): at random times it dances on camera 6, and the player must open
// that feed and flush it before the dance ends.

#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/scene/reflect.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"

namespace hn {

class TimerShkatulka : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    static inline Ref<TimerShkatulka> instance;

    Ref<Image> timerImage;           ///< the box's bar; its fill is the wind left
    float speed_Stamina = 0;         ///< fill lost per step while not held
    float reload_speed_Stamina = 0;  ///< fill gained per step while held
    bool ispointUp = false;          ///< the winding button is held down
    bool audStop = false;            ///< the melody was paused by winding; it resumes at the next run-down step
    Ref<AudioSource> aud;            ///< the melody
    std::vector<ClipPtr> clips;      ///< the first is the melody
    Ref<CanvasGroup> canv;           ///< the box's panel; presses count only while it is not fully faded
    Ref<GameObject> pods;            ///< hint shown while the bar is below 0.2

    static constexpr double kStepSeconds = 0.3;

    void awake() override { instance = self<TimerShkatulka>(); }
    void start() override;
    void onPointerDown(PointerEventData& e) override;
    void onPointerUp(PointerEventData& e) override;

    static void reflect(Reflect<TimerShkatulka>& r);

private:
    Routine step();
    bool panelShown() const;
};

class skibidiDopTimer : public Component {
public:
    static inline Ref<skibidiDopTimer> instance;

    Vec2 timerGeneration;  ///< min, max seconds between dances (the visitors' scheduler writes the night's)
    Vec2 timerWait;        ///< min, max seconds a dance lasts before it kills
    bool skibidibool = false;  ///< a dance is on and not yet flushed
    bool kick = false;         ///< the current dance was flushed
    Ref<GameObject> skibidi;   ///< the monster in camera 6's picture
    Ref<Animator> anim;        ///< states "dance" and "smyv"
    Ref<GameObject> predText;  ///< warning shown during a dance
    Ref<GameObject> skibidiButton;

    static constexpr int kCamera = 6;
    static constexpr double kFlushSeconds = 1;

    void awake() override { instance = self<skibidiDopTimer>(); }
    void start() override;
    /// The flush button shows only during a dance while camera 6 is the feed chosen.
    void update() override;
    /// Flushes the dancing monster.
    void kickSkibidi();

    static void reflect(Reflect<skibidiDopTimer>& r);

private:
    Routine dances();
    Routine hideAfterFlush();
};

}  // namespace hn
