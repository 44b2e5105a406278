// The seat's turns and their lock, the television view, the glide, and the clickable door.

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "game/night/door_gloam.h"
#include "game/night/look_timer.h"
#include "game/night/night_hooks.h"
#include "game/night/room_controls.h"
#include "game/night/room_controls_new.h"
#include "tests/game/night/night_rig.h"

namespace hn::test {
namespace {

// Needs neither clock nor feeds: the seat, its lock timer and the three objects it shows or hides
// are enough. Waypoints are left empty, and tests about the view add their own.
class SeatTest : public NightTest {
protected:
    void SetUp() override {
        NightTest::SetUp();
        GameObject* o = make("Seat");
        seat = o->addComponent<RoomControls>();
        timer = o->addComponent<lookTimer>();
        camButton = make("CamButton");
        pirogButton = make("PirogButton");
        hand = make("Hand");
        seat->camButton = camButton;
        seat->pirogButton = pirogButton;
        seat->handObject = hand;
        // Lets the components start before a test presses anything.
        run(0.02);
    }
    // The hooks are static and outlive the test, while the lambdas set in them hold references to
    // its local variables. Left in place, they would be called by a later test with those
    // variables gone.
    void TearDown() override {
        NightHooks::throwButton = nullptr;
        NightHooks::selectedFood = nullptr;
        NightTest::TearDown();
    }
    /// Presses with the lock run out between them.
    void press(char side) {
        // 'L' turns left and any other character turns right. The run afterwards outlasts the lock
        // of about 0.4 s.
        side == 'L' ? seat->OnLeftButtonClick() : seat->OnRightButtonClick();
        run(0.43);
    }
    RoomControls* seat = nullptr;
    lookTimer* timer = nullptr;
    GameObject *camButton = nullptr, *pirogButton = nullptr, *hand = nullptr;
};

TEST_F(SeatTest, TurnTable) {
    struct Case {
        int from;
        char side;
        int to;
    };
    // A turn adds or subtracts one, except at the back view, which is both 2 and -2. Right from 2
    // goes to -1 and left from -2 goes to 1, so a full circle works in either direction. The rows
    // from 3 and 4 show that positions outside the circle just count on.
    const Case cases[] = {{0, 'R', 1},  {1, 'R', 2}, {2, 'R', -1}, {-1, 'R', 0}, {0, 'L', -1}, {-1, 'L', -2},
                          {-2, 'L', 1}, {1, 'L', 0}, {4, 'L', 3},  {3, 'L', 2},  {4, 'R', 5}};
    for (const Case& c : cases) {
        // Set directly, so each row is independent of where the previous one ended.
        seat->camPos = c.from;
        press(c.side);
        EXPECT_EQ(seat->camPos, c.to) << c.from << c.side;
    }
}

TEST_F(SeatTest, WaypointTable) {
    // The left view is -1 as a position but 3 as an index, and both 2 and -2 give 2. Positions
    // without a view point give -1, including 3, although 3 is a valid index.
    const std::pair<int, int> table[] = {{-2, 2}, {-1, 3}, {0, 0},   {1, 1}, {2, 2},
                                         {4, 4},  {3, -1}, {-3, -1}, {5, -1}};
    for (auto [camPos, waypoint] : table) EXPECT_EQ(RoomControls::waypointOf(camPos), waypoint) << camPos;
}

TEST_F(SeatTest, SecondPressWithinTheLockIsIgnored) {
    seat->OnRightButtonClick();
    EXPECT_TRUE(timer->CameraMove);
    // The lock ends between 0.38 s and 0.43 s after the accepted press. The ignored press must not
    // prolong it, or the check at 0.43 s would still find CameraMove set.
    run(0.38);
    seat->OnRightButtonClick();
    EXPECT_EQ(seat->camPos, 1);
    run(0.05);
    EXPECT_FALSE(timer->CameraMove);
    seat->OnRightButtonClick();
    EXPECT_EQ(seat->camPos, 2);
}

TEST_F(SeatTest, ButtonsSwapBetweenFrontAndSideViews) {
    GameObject* throwButton = make("Throw");
    int food = 2;
    NightHooks::throwButton = [&] { return throwButton; };
    // Captured by reference, so the later change of food to 7 reaches the seat without setting the
    // hook again.
    NightHooks::selectedFood = [&] { return food; };
    press('R');
    EXPECT_FALSE(camButton->activeSelf());
    EXPECT_TRUE(pirogButton->activeSelf());
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_TRUE(throwButton->activeSelf());
    press('L');
    EXPECT_TRUE(camButton->activeSelf());
    EXPECT_FALSE(pirogButton->activeSelf());
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_FALSE(throwButton->activeSelf());
    food = 7;  // nothing throwable selected: the side view leaves the throw button hidden
    // From the front to the left side view. The same kind of view showed the throw button with
    // food 2, so the selection makes the difference.
    press('L');
    EXPECT_FALSE(throwButton->activeSelf());
}

TEST_F(SeatTest, TelevisionLeavesTheButtonsAsTheyWere) {
    int opened = 0, closed = 0;
    seat->onTVOpen.addListener([&] { ++opened; });
    seat->onTVClose.addListener([&] { ++closed; });
    // Puts the side view's buttons on screen first. Closing the television goes to position 0
    // without swapping them, so the hand still shows and the camera button does not.
    press('R');
    seat->OnOpenTVClick();
    EXPECT_EQ(seat->camPos, 4);
    seat->OnCloseTVClick();
    EXPECT_EQ(seat->camPos, 0);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_FALSE(camButton->activeSelf());
}

TEST_F(SeatTest, ViewGlidesToTheWaypointEveryPhysicsStep) {
    GameObject* front = make("Front");
    GameObject* right = make("Right");
    right->transform().setPosition({1, 0, 0});
    right->transform().setRotation(Quat::euler({0, 90, 0}));
    seat->waypoints = {&front->transform(), &right->transform()};
    // Distance per physics step, not per second. With steps of 0.02 s, ten of them cover 1 m in
    // 0.2 s, and the press has already run 0.43 s.
    seat->speed = 0.1f;
    press('R');
    run(0.2);  // ten physics steps of 0.1 m in all reach the 1 m
    EXPECT_NEAR(seat->transform().position().x, 1.0f, 1e-4f);
    // Rotation eases in more slowly than position: up to 20 degrees may remain of the 90 here, and
    // under 0.1 after three more seconds.
    EXPECT_LT(angle(seat->transform().rotation(), right->transform().rotation()), 20.0f);
    run(3);
    EXPECT_LT(angle(seat->transform().rotation(), right->transform().rotation()), 0.1f);
    // waypointOf(3) is -1, so camposNew keeps the last valid index, 1.
    seat->camPos = 3;  // no view point: the view stays where it went last
    run(0.5);
    EXPECT_EQ(seat->camposNew, 1);
    // The list now has one entry while camposNew is still 1, so the index lies past the end and
    // must not be used.
    seat->waypoints.pop_back();  // a view point missing from the list leaves the view alone
    run(0.2);
    EXPECT_NEAR(seat->transform().position().x, 1.0f, 1e-4f);
}

TEST_F(SeatTest, ReducedSeatTurnsWithTheSameLock) {
    auto* reduced = make("Reduced")->addComponent<RoomControlsNEW>();
    GameObject* front = make("Front");
    GameObject* back = make("Back");
    back->transform().setPosition({0, 0, -2});
    reduced->waypoints = {&front->transform(), &front->transform(), &back->transform()};
    reduced->speed = 0.5f;
    // Two presses without a frame between them: the second is dropped, which leaves -1 rather than
    // -2.
    reduced->OnLeftButtonClick();
    reduced->OnLeftButtonClick();
    EXPECT_EQ(reduced->camPos, -1);
    run(0.43);
    reduced->OnLeftButtonClick();
    EXPECT_EQ(reduced->camPos, -2);
    run(0.2);
    // z is -2 at the third entry alone, so position -2 has to lead to index 2.
    EXPECT_NEAR(reduced->transform().position().z, -2.0f, 1e-4f);
}

TEST_F(SeatTest, TurnsWorkWithoutALockTimer) {
    // With the timer gone there is no lock, so both presses in the same frame count: 0 to 1 to 2.
    engine.destroyImmediate(timer);
    seat->OnRightButtonClick();
    seat->OnRightButtonClick();
    EXPECT_EQ(seat->camPos, 2);
}

TEST_F(SeatTest, DoorOpensForTwoSeconds) {
    GameObject* o = make("Door");
    auto* door = o->addComponent<DoorGloam>();
    auto* sound = o->addComponent<AudioSource>();
    sound->playOnAwake = false;
    sound->clip = generateClip("gen:noise:0.3");
    GameObject* hint = make("Hint");
    door->pods = hint;
    run(0.02);
    door->tap();
    EXPECT_FALSE(door->canOpen);
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_TRUE(sound->isPlaying());
    run(1.0);
    // At 1.95 s the door is still open and at 2.05 s it can be opened again. Had this tap
    // restarted the two seconds, it would stay open until about 3 s.
    door->tap();  // ignored while open
    run(0.95);
    EXPECT_FALSE(door->canOpen);
    run(0.1);
    EXPECT_TRUE(door->canOpen);
    // The sound is heard again as the door closes, not just when it opens.
    EXPECT_TRUE(sound->isPlaying());
    door->tap();
    EXPECT_FALSE(door->canOpen);
}

TEST_F(SeatTest, ClickOnTheDoorThroughTheMainCameraOpensIt) {
    GameObject* view = make("View");
    // The door finds the camera for its click test by this tag.
    view->setTag("MainCamera");
    view->addComponent<hn::Camera>();
    GameObject* door = make("Door");
    door->transform().setPosition({0, 0, 3});
    auto* gloam = door->addComponent<DoorGloam>();
    GameObject* leaf = make("Leaf", door);  // the collider may sit on a child
    leaf->addComponent<BoxCollider>();
    GameObject* other = make("Wall");
    // Stands near the right edge of the view, so the first click is aimed at a collider that does
    // not belong to the door.
    other->transform().setPosition({2.8f, 0, 3});
    other->addComponent<BoxCollider>();
    run(0.05);
    // Press and release each get a frame of their own, so the door can see the button go down and
    // the next click counts as a new one.
    auto click = [&](Vec2 at) {
        engine.input().injectMouseMove(at);
        engine.input().injectMouseButton(0, true);
        run(1.0 / 60);
        engine.input().injectMouseButton(0, false);
        run(1.0 / 60);
    };
    Vec2 wall = {Input::screenWidth() * 0.95f, Input::screenHeight() * 0.5f};
    click(wall);
    EXPECT_TRUE(gloam->canOpen);  // a click beside the door does nothing
    // The middle of the screen looks straight ahead to the leaf at z 3. The hit is on the child,
    // and the door on its parent has to react.
    click({Input::screenWidth() * 0.5f, Input::screenHeight() * 0.5f});
    EXPECT_FALSE(gloam->canOpen);
}

}  // namespace
}  // namespace hn::test
