/*
 * Touch movement is gathered in one phase of the frame and applied in another. The update drops
 * fingers that are gone, takes up new ones that pass the UI test and sums the movement of the
 * fingers the current mode accepts into `delta`; the late update turns that sum into yaw and pitch
 * and zeroes it. Starting a drag on an action button is allowed by the companion component, which
 * also clicks its button when the finger is lifted elsewhere. Lost focus, a pause or disabling
 * makes both forget their fingers.
 */
#include "game/player/camera_look.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/services/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "game/player/non_mobile_input.h"
#include "game/player/stored_sens.h"

namespace hn {

namespace {
constexpr const char* kNoCamera = "Can't find any main camera in scene!\n(Set your camera tag as MainCamera)";

/// The nearest object at or above `o` that takes clicks.
GameObject* clickHandlerOf(GameObject* o) {
    // Climbs from `o` towards the root and stops at the first object with a click handler; a null
    // `o` skips the loop and gives null.
    for (Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (dynamic_cast<PointerClickHandler*>(c.get())) return &t->gameObject();
    return nullptr;
}
}  // namespace

void CameraLook::start() {
    pauseSens = 1;
    // The slider has to be known before changeSens runs at the end of start, or it would not show
    // the stored value.
    if (auto* desktop = getComponent<nonMobileInput>()) slider_sens = desktop->slider_sens;
    if (Camera* cam = Camera::main())
        m_CameraTransform = &cam->transform();
    else
        Log::error(kNoCamera);
    m_EventStytem = EventSystem::current();
    if (!m_EventStytem) Log::error("Scene has no Event System!");
    OnChangeSettings();
    changeSens(storedSens("sens", 0.5f));
}

void CameraLook::changeSens(float valueSens) {
    // One value sets both axes, so a difference made through the separate setters is lost here.
    m_Sensitivity = {valueSens, valueSens};
    PlayerPrefs::setFloat("sens", valueSens);
    if (Slider* s = slider_sens.get()) s->setValue(valueSens);
}

void CameraLook::SetMode(int value) {
    // The setting counts in the reverse order of the enum: 0 gives 2 - 0 = 2, which is All. The
    // range test keeps the cast within the three named modes.
    if (value >= 0 && value <= 2) m_TouchDetectMode = static_cast<TouchDetectMode>(2 - value);
    OnChangeSettings();
}

void CameraLook::OnChangeSettings() {
    invertX = m_InvertX ? -1.0f : 1.0f;
    invertY = m_InvertY ? -1.0f : 1.0f;
    int mode = static_cast<int>(m_TouchDetectMode);
    // The touch test reads appliedMode_, so a mode written straight to the field takes effect only
    // after this method has run. A value outside the enum leaves the last valid mode in force.
    if (mode >= 0 && mode <= 2) appliedMode_ = m_TouchDetectMode;
}

bool CameraLook::isTouchAvailable(int fingerId) const {
    const std::vector<int>& ids = m_AvailableTouchesId;
    if (ids.empty()) return false;
    // The list is in the order of taking up: with ids {3, 7}, FirstTouch accepts 3, LastTouch
    // accepts 7 and All accepts both. When 3 is lifted, FirstTouch passes to 7.
    switch (appliedMode_) {
        case TouchDetectMode::FirstTouch: return ids.front() == fingerId;
        case TouchDetectMode::LastTouch: return ids.back() == fingerId;
        case TouchDetectMode::All: return std::find(ids.begin(), ids.end(), fingerId) != ids.end();
    }
    return false;
}

void CameraLook::update() {
    int count = Input::touchCount();
    if (count == 0) {
        m_AvailableTouchesId.clear();
        return;
    }
    // Removes ids that are no longer among the touches, which covers a finger whose end phase was
    // not seen. Going backwards keeps the indices still to be visited valid after an erase.
    for (int i = static_cast<int>(m_AvailableTouchesId.size()) - 1; i >= 0; --i) {
        int id = m_AvailableTouchesId[static_cast<size_t>(i)];
        bool present = false;
        for (int t = 0; t < count && !present; ++t) present = Input::getTouch(t).fingerId == id;
        if (!present) m_AvailableTouchesId.erase(m_AvailableTouchesId.begin() + i);
    }
    for (int t = 0; t < count; ++t) {
        Touch touch = Input::getTouch(t);
        bool tracked = std::find(m_AvailableTouchesId.begin(), m_AvailableTouchesId.end(), touch.fingerId) !=
                       m_AvailableTouchesId.end();
        switch (touch.phase) {
            case TouchPhase::Ended:
            case TouchPhase::Canceled: untrack(touch.fingerId); break;
            case TouchPhase::Began:
                // The UI test comes last because it raycasts the canvas; the cheap checks rule out
                // most needless calls. A pause refuses new fingers but keeps those already
                // tracked.
                if (pauseSens > 0 && static_cast<int>(m_AvailableTouchesId.size()) < m_TouchLimit && !tracked &&
                    uiTest(touch.fingerId, touch.position))
                    track(touch.fingerId);
                break;
            case TouchPhase::Moved:
                // A finger refused when it began is not in the list, so its later movement is
                // ignored even after it slides off the control.
                if (!m_AvailableTouchesId.empty() && isTouchAvailable(touch.fingerId)) delta += touch.deltaPosition;
                break;
            case TouchPhase::Stationary: break;
        }
    }
}

bool CameraLook::uiTest(int fingerId, Vec2 position) {
    EventSystem* ui = EventSystem::current();
    if (!ui) return true;
    // The pointer record is made anew when the current event system is a different one, for
    // example after a scene change.
    if (m_EventStytem.get() != ui || !lookPointer) {
        m_EventStytem = ui;
        lookPointer.emplace();
    }
    *lookPointer = PointerEventData{};
    lookPointer->pointerId = fingerId;
    lookPointer->position = position;
    lookRaycasts.clear();
    ui->raycastAll(position, lookRaycasts);
    // The first hit with a live canvas graphic decides alone: the finger is accepted if an enabled
    // MobileActionLook is found from that object upwards, otherwise refused. With no such hit the
    // spot counts as free screen.
    for (const RaycastResult& hit : lookRaycasts) {
        GameObject* o = hit.gameObject.get();
        if (!hit.graphic || !o) continue;  // not a canvas graphic's hit, or its object is gone
        MobileActionLook* action = o->getComponentInParent<MobileActionLook>();
        return action && action->isActiveAndEnabled();
    }
    return true;
}

void CameraLook::lateUpdate() {
    // No frame time is involved, since `delta` is already a distance. With a delta of (20, 10),
    // sensitivity 0.5 and no inversion, the body yaws by 10 degrees and the pitch grows by 5; with
    // pauseSens 0 both steps are zero and the pitch stays put.
    m_HorizontalRot = delta.x * m_Sensitivity.x * invertX * pauseSens;
    m_VerticalRot += pauseSens * (delta.y * m_Sensitivity.y * invertY);
    m_VerticalRot = std::clamp(m_VerticalRot, -m_BottomClamp, m_TopClamp);
    if (Transform* cam = m_CameraTransform.get()) cam->setLocalRotation(Quat::euler({m_VerticalRot, 0, 0}));
    transform().rotate({0, m_HorizontalRot, 0});
    // Without this reset the same movement would be applied again on the next frame.
    delta = {};
}

void CameraLook::clearTouches() {
    m_AvailableTouchesId.clear();
    // Movement gathered but not yet applied is dropped too, so the view does not jump on return.
    delta = {};
}

void CameraLook::track(int fingerId) { m_AvailableTouchesId.push_back(fingerId); }

void CameraLook::untrack(int fingerId) { std::erase(m_AvailableTouchesId, fingerId); }

void CameraLook::reflect(Reflect<CameraLook>& r) {
    r.field("m_BottomClamp", &CameraLook::m_BottomClamp)
        .field("m_TopClamp", &CameraLook::m_TopClamp)
        .field("m_InvertX", &CameraLook::m_InvertX)
        .field("m_InvertY", &CameraLook::m_InvertY)
        .field("m_TouchLimit", &CameraLook::m_TouchLimit)
        .field("m_Sensitivity", &CameraLook::m_Sensitivity)
        .field("m_TouchDetectMode", &CameraLook::m_TouchDetectMode)
        .field("slider_sens", &CameraLook::slider_sens)
        .field("pauseSens", &CameraLook::pauseSens)
        .field("invertX", &CameraLook::invertX)
        .field("invertY", &CameraLook::invertY)
        .field("m_HorizontalRot", &CameraLook::m_HorizontalRot)
        .field("m_VerticalRot", &CameraLook::m_VerticalRot)
        .field("m_AvailableTouchesId", &CameraLook::m_AvailableTouchesId)
        .field("m_CameraTransform", &CameraLook::m_CameraTransform)
        .field("delta", &CameraLook::delta)
        .method("changeSens", &CameraLook::changeSens)
        .method("SetMode", &CameraLook::SetMode)
        .method("OnChangeSettings", &CameraLook::OnChangeSettings);
}

void MobileActionLook::onPointerDown(PointerEventData& e) {
    // The first pointer owns the button until it is released; a second finger is ignored
    // meanwhile.
    if (pointer != kNoPointer) return;
    pointer = e.pointerId;
}

void MobileActionLook::onPointerUp(PointerEventData& e) {
    if (pointer == kNoPointer || pointer != e.pointerId) return;
    // Cleared ahead of the early returns below, so that a release which does not click still frees
    // the button for the next press.
    pointer = kNoPointer;
    Button* b = releaseButton.get();
    if (!b || !b->isInteractable()) return;
    // A press the UI turned into a drag is no click; aiming moves the finger without a drag handler.
    if (e.dragging) return;
    // Over the button itself the button clicks on its own.
    if (clickHandlerOf(e.pointerCurrentRaycast.gameObject.get()) == &b->gameObject()) return;
    // A touch cancelled by the system is not a release by the player and must not click.
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::getTouch(i);
        if (t.fingerId == e.pointerId && t.phase == TouchPhase::Canceled) return;
    }
    b->onClick.invoke();
}

void MobileActionLook::reflect(Reflect<MobileActionLook>& r) {
    r.field("releaseButton", &MobileActionLook::releaseButton).field("pointer", &MobileActionLook::pointer);
}

}  // namespace hn
