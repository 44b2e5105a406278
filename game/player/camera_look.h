#pragma once
// Touch look of the kit rig: finger drags on the free part of the screen turn the body (yaw) and tilt the
// main camera (pitch). Up to m_TouchLimit fingers are tracked; a finger that starts on an on-screen control
// is refused unless that control carries an active MobileActionLook. The look is frozen by pauseSens 0.

#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "engine/ui/pointer_events.h"

namespace hn {

class Button;
class EventSystem;
class Slider;

enum class TouchDetectMode { FirstTouch = 0, LastTouch = 1, All = 2 };

class CameraLook : public Component {
public:
    static inline Ref<CameraLook> instance;

    float m_BottomClamp = 90;  ///< how far the view may tilt up, degrees
    float m_TopClamp = 90;     ///< how far the view may tilt down, degrees
    bool m_InvertX = false;
    bool m_InvertY = false;
    int m_TouchLimit = 10;
    Vec2 m_Sensitivity{1, 1};  ///< degrees per pixel, horizontal and vertical
    TouchDetectMode m_TouchDetectMode = TouchDetectMode::FirstTouch;
    Ref<Slider> slider_sens;  ///< taken at start from the nonMobileInput on this object
    float pauseSens = 1;      ///< look multiplier and gate for new touches; 0 while paused
    float invertX = 1;
    float invertY = 1;
    float m_HorizontalRot = 0;               ///< this frame's yaw step, degrees
    float m_VerticalRot = 0;                 ///< accumulated pitch, degrees (positive looks down)
    std::vector<int> m_AvailableTouchesId;   ///< tracked finger ids, in the order they were taken up
    Ref<EventSystem> m_EventStytem;          ///< the event system the pointer record belongs to
    Ref<Transform> m_CameraTransform;        ///< the main camera
    Vec2 delta;                              ///< finger movement gathered this frame, pixels

    float Sensitivity_X() const { return m_Sensitivity.x; }
    float Sensitivity_Y() const { return m_Sensitivity.y; }
    void setSensitivity_X(float v) { m_Sensitivity.x = v; }
    void setSensitivity_Y(float v) { m_Sensitivity.y = v; }

    /// Both sensitivities = `valueSens`; stored as "sens"; the slider shows it.
    void changeSens(float valueSens);
    /// 0 → All, 1 → LastTouch, 2 → FirstTouch; other values keep the mode.
    void SetMode(int value);
    /// Recomputes the invert factors and the touch test.
    void OnChangeSettings();
    /// The touch test of the mode for a finger id.
    bool isTouchAvailable(int fingerId) const;

    void awake() override { instance = self<CameraLook>(); }
    void start() override;
    void update() override;
    void lateUpdate() override;
    void onDisable() override { clearTouches(); }
    void onApplicationFocus(bool focused) override {
        if (!focused) clearTouches();
    }
    void onApplicationPause(bool paused) override {
        if (paused) clearTouches();
    }

    static void reflect(Reflect<CameraLook>& r);

private:
    /// A new touch at `position` may steer: not on a control, or on an active MobileActionLook.
    bool uiTest(int fingerId, Vec2 position);
    void clearTouches();
    void track(int fingerId);
    void untrack(int fingerId);

    TouchDetectMode appliedMode_ = TouchDetectMode::FirstTouch;  // the mode the touch test was made from
    std::vector<RaycastResult> lookRaycasts;
    std::optional<PointerEventData> lookPointer;
};

/// On an action button: a finger that starts on it may also steer the look, and when that finger is lifted
/// elsewhere the button still clicks once.
class MobileActionLook : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    static constexpr int kNoPointer = -1000000;  ///< `pointer` when no pointer is held

    Ref<Button> releaseButton;  ///< clicked on a release away from the button
    int pointer = kNoPointer;   ///< the pointer pressed on this button

    void onPointerDown(PointerEventData& e) override;
    void onPointerUp(PointerEventData& e) override;
    void onDisable() override { pointer = kNoPointer; }
    void onApplicationFocus(bool focused) override {
        if (!focused) pointer = kNoPointer;
    }
    void onApplicationPause(bool paused) override {
        if (paused) pointer = kNoPointer;
    }

    static void reflect(Reflect<MobileActionLook>& r);
};

}  // namespace hn

HN_ENUM_NAMES(hn::TouchDetectMode, "FirstTouch", "LastTouch", "All");
