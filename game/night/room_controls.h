#pragma once
// The seat in the night room: four fixed views (front, right, back, left) reached with two turn buttons,
// and the television view. The view glides to the chosen view point every physics step; the feed button
// belongs to the front view, the food button and the hand to the others.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/scene/event_list.h"
#include "engine/scene/reflect.h"

namespace hn {

class RoomControls : public Component {
public:
    static inline Ref<RoomControls> instance;

    int camPos = 0;      ///< -2 to 2 while turning (0 front), 4 for the television
    int camposNew = 0;   ///< view point the view glides to
    float speed = 0.1f;  ///< per physics step: metres moved, and the rotation's interpolation fraction
    std::vector<Ref<Transform>> waypoints;  ///< 0 front, 1 right, 2 back, 3 left, 4 television
    Ref<GameObject> camButton;              ///< the feed button of the front view
    Ref<GameObject> pirogButton;            ///< the food button of the other views
    Ref<GameObject> handObject;             ///< the hand shown in the other views
    EventList onTVOpen;
    EventList onTVClose;

    void awake() override { instance = self<RoomControls>(); }
    void fixedUpdate() override;

    void OnLeftButtonClick();
    void OnRightButtonClick();
    void OnOpenTVClick();
    void OnCloseTVClick();

    static void reflect(Reflect<RoomControls>& r);

    /// View point of a turn position; -1 keeps the previous one (3 and anything out of range).
    static int waypointOf(int camPos);
    /// Turn position after a left or a right press.
    static int turnedLeft(int camPos) { return camPos == -2 ? 1 : camPos - 1; }
    static int turnedRight(int camPos) { return camPos == 2 ? -1 : camPos + 1; }

private:
    void chekPos();
};

/// One glide step of `view` towards `target`: at most `step` metres, and the rotation `step` of the way.
void glideTowards(Transform& view, const Transform& target, float step);

}  // namespace hn
