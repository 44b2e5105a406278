#pragma once
// The kitchen's seat: eight fixed views (overview, table and the six stations) reached by on-screen buttons.
// Each view shows its own buttons and hides every other group; the seat glides to the view's pose every
// physics step. Turning shares the room seat's 0.41 s lock.

#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace hn {

class RoomControls2 : public Component {
public:
    static inline Ref<RoomControls2> instance;

    /// Views.
    enum View { kKitchen = 0, kTable, kTesto, kZharka, kPelmen, kRezka, kButer, kChai, kViewCount };

    int camPos = 0;     ///< the current view, 0 to 7
    int camposNew = 0;  ///< copy of camPos taken every physics step
    float speed = 0;    ///< glide: metres per physics step for the position, blend fraction for the rotation
    std::vector<Ref<Transform>> waypoints;  ///< one pose per view, by view index
    Ref<GameObject> leftButton, rightButton;
    Ref<GameObject> buttonsKitchen, buttonsTable;
    Ref<GameObject> testoButtons, zharkaButtons, pelmenButtons, rezkaButtons, butterButtons, chaiButtons;

    void awake() override { instance = self<RoomControls2>(); }
    /// Shows the buttons of the view the scene starts in.
    void start() override { chekPos(); }
    void fixedUpdate() override;

    void OnRightButtonClick() { goTo(kKitchen); }
    void OnLeftButtonClick() { goTo(kTable); }
    void OnTestoButtonClick() { goTo(kTesto); }
    void OnSkovorodaButtonClick() { goTo(kZharka); }
    void OnPelmeniButtonClick() { goTo(kPelmen); }
    void OnRezkaButtonClick() { goTo(kRezka); }
    void OnButterButtonClick() { goTo(kButer); }
    void OnChaiButtonClick() { goTo(kChai); }

    /// Hides all ten groups and buttons, then shows those of the current view.
    void chekPos();

    static void reflect(Reflect<RoomControls2>& r);

private:
    /// Turns to `view` unless the shared turn lock is running.
    void goTo(int view);
};

}  // namespace hn
