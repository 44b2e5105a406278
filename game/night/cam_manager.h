#pragma once
// Small night components no other code calls: a camera tablet that switches whole camera objects (with a
// noise transition on opening), a door-light button that only locks itself for 3 s after a tap, and a
// plain data holder.

#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "engine/ui/pointer_events.h"

namespace hn {

class CamManager : public Component {
public:
    std::vector<Ref<GameObject>> cameras;  ///< one shown at a time
    std::vector<Ref<Animator>> caman;      ///< camera buttons, same order; bool "cam" marks the chosen one
    Ref<GameObject> ui_1, cam_1;           ///< interface and camera of the closed state
    Ref<GameObject> ui_tab, cam_tab;       ///< interface and camera of the open tablet
    Ref<GameObject> noise;                 ///< static of the opening
    std::vector<Ref<GameObject>> scream;   ///< screamers, all hidden at every switch
    Ref<AudioSource> aud;
    std::vector<ClipPtr> clips;  ///< 0 open, 1 close, 2 switch
    bool allowInteractions = true;

    static constexpr double kOpenSoundSeconds = 0.7;
    static constexpr double kOpenNoiseSeconds = 0.5;

    void start() override { ToggleCamera(0, false); }
    void Open();
    void Close();
    /// Shows camera `index` (an index outside the list shows none); with `action` the switch sound plays.
    void ToggleCamera(int index, bool action);
    /// A camera button: the switch with its sound (bindings take one argument).
    void ToggleCameraButton(int index) { ToggleCamera(index, true); }

    static void reflect(Reflect<CamManager>& r);

private:
    Routine opening();
    void playClip(int i);
};

namespace Horror {

/// The door-light button: a tap locks it for 3 s and does nothing else.
class DoorManager : public Component, public PointerClickHandler {
public:
    bool pressed = false;
    static constexpr double kLockSeconds = 3;

    void onPointerClick(PointerEventData& e) override;
    /// The same as a tap.
    void tap();
    static void reflect(Reflect<DoorManager>& r);

private:
    Routine unlock();
};

}  // namespace Horror

/// Data only; nothing reads it.
class ClapChek : public Component {
public:
    bool clap = false;
    bool fillBool = false;
    bool isEnd = false;
    static void reflect(Reflect<ClapChek>& r) {
        r.field("clap", &ClapChek::clap).field("fillBool", &ClapChek::fillBool).field("isEnd", &ClapChek::isEnd);
    }
};

}  // namespace hn
