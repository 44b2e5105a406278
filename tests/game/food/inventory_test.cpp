// The room's food stock: slot states, selecting across seat views and feeds, throws from the seat and
// through a camera, the stock shared with the kitchen across room changes, and the gingerbread.

#include <gtest/gtest.h>

#include <memory>

#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "game/food/change_room.h"
#include "game/food/inventory.h"
#include "game/food/pirozhok.h"
#include "game/food/pryan_controller.h"
#include "game/food/pryanik.h"
#include "game/night/room_controls.h"
#include "tests/game/food/food_rig.h"

namespace hn::test {
namespace {

// Recipes double as clip names, which is what plays() compares, so these two must differ from each
// other and from the rig's feeding recipes for a count to belong to a single sound.
constexpr const char* kThrow = "gen:tone:330:0.05";
constexpr const char* kTakeOut = "gen:tone:550:0.05";

// An inventory of five slots wired by hand, with a disabled seat and feed controller beside it
// that serve only as readable state. Slot i is spread over parallel lists (button, canvas group,
// frame image, count label, hand object), so each list needs one entry per slot in the same order.
// SetUp runs no frame: a test that wants the start-up behaviour must run one, and the others call
// the inventory's methods directly on the state built here.
class InventoryTest : public FoodTest {
protected:
    void SetUp() override {
        FoodTest::SetUp();
        GameObject* o = make("Inventory");
        inv = o->addComponent<Inventory>();
        // The mix of counts matters: slot 0 survives one throw, slot 2 is emptied by one, and the
        // remaining slots begin empty. Several tests below repeat these numbers as expected
        // values.
        inv->counts = FoodStock{2, 0, 1, 0, 0};
        for (int i = 0; i < 5; ++i) {
            GameObject* slot = make("Slot" + std::to_string(i));
            inv->buttons.push_back(slot->addComponent<Button>());
            inv->canvGroup.push_back(slot->addComponent<CanvasGroup>());
            inv->imgsColors.push_back(slot->addComponent<Image>());
            inv->txtCount.push_back(label("Count", slot));
            inv->handObj.push_back(hidden("Hand" + std::to_string(i)));
        }
        panel = make("Panel")->addComponent<CanvasGroup>();
        inv->allCanv = panel;
        // This button begins visible and the camera one hidden. Tests that check whether selecting
        // shows it therefore switch it off first, otherwise they would pass without any call doing
        // the work.
        throwButton = make("ThrowButton");
        throwCamButton = hidden("ThrowCamButton");
        inv->buttonPirog = throwButton;
        inv->buttonPirogCam = throwCamButton;
        inv->brosPredm = sound(o, kThrow);
        inv->dostAud = sound(o, kTakeOut);
        inv->animchange = animator(make("HandAnim"), {"idle", "change", "drop"});
        seat = make("Seat")->addComponent<RoomControls>();
        // The component is disabled but still holds its fields, so a test can set camPos by hand
        // to choose the view.
        seat->setEnabled(false);
        tv = idleFeeds();
    }

    /// A food template of `kind`: tagged, with its kind, a collider and a rigid body.
    GameObject* foodTemplate(int kind, float mass) {
        auto up = std::make_unique<GameObject>("PieTemplate");
        // Taken before the move, which leaves `up` null; the engine owns the object from then on.
        GameObject* t = up.get();
        engine.adoptTemplate(std::move(up));
        t->setTag("pirog");
        t->addComponent<indexPirog>()->index = kind;
        t->addComponent<SphereCollider>()->radius = 0.1f;
        t->addComponent<Rigidbody>()->mass = mass;
        return t;
    }
    // A throw starts at this transform's position with its rotation, so the Euler angles choose
    // the direction of flight.
    Transform* point(Vec3 at, Vec3 euler) {
        GameObject* p = make("ThrowPoint");
        p->transform().setPosition(at);
        p->transform().setEulerAngles(euler);
        return &p->transform();
    }
    /// The thrown copies now in the scene.
    std::vector<GameObject*> thrown() {
        // Templates carry the same tag as their copies, so the counts taken from here rely on the
        // tag search not returning adopted templates; the test of refused throws holds two
        // templates and expects an empty list.
        std::vector<GameObject*> out;
        for (GameObject* o : engine.findGameObjectsWithTag("pirog")) out.push_back(o);
        return out;
    }

    Inventory* inv = nullptr;
    CanvasGroup* panel = nullptr;
    GameObject* throwButton = nullptr;
    GameObject* throwCamButton = nullptr;
    RoomControls* seat = nullptr;
    CCTV* tv = nullptr;
};

// The throw button was active after SetUp, so finding it inactive shows that the first frame hid
// it. The expected counts must match the stock given in SetUp.
TEST_F(InventoryTest, StartsDimmedWithSlotsFromTheCounts) {
    run(0.02);
    EXPECT_FLOAT_EQ(panel->alpha, 0.3f);
    EXPECT_FALSE(panel->interactable);
    EXPECT_FALSE(throwButton->activeSelf());
    const int counts[] = {2, 0, 1, 0, 0};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(inv->txtCount[i]->text, std::to_string(counts[i]));
        EXPECT_EQ(inv->buttons[i]->interactable, counts[i] > 0);
        EXPECT_FLOAT_EQ(inv->canvGroup[i]->alpha, counts[i] > 0 ? 1.0f : 0.3f);
    }
    EXPECT_EQ(inv->imgsColors[1]->color, Inventory::kIdleColor);
    inv->onCanv();
    EXPECT_FLOAT_EQ(panel->alpha, 1.0f);
    EXPECT_TRUE(panel->interactable);
    // Slot 0 counts as selected from the start, though none is drawn so.
    EXPECT_EQ(inv->currIndex, 0);
    EXPECT_EQ(inv->selectedSlot(), 0);
}

// Writing to the stock alone is not what the test relies on to update the slots: connectInventory
// is called after each change to bring hands, frames and buttons in line with it.
TEST_F(InventoryTest, AnEmptiedSlotHidesItsHandAndGreysItsFrame) {
    inv->selectFeed(2);
    EXPECT_TRUE(inv->handObj[2]->activeSelf());
    inv->counts.set(2, 0);
    inv->connectInventory();
    EXPECT_FALSE(inv->handObj[2]->activeSelf());
    EXPECT_EQ(inv->imgsColors[2]->color, Inventory::kIdleColor);
    EXPECT_FALSE(inv->buttons[2]->interactable);
    // A filled slot keeps its frame colour.
    inv->counts.set(1, 3);
    inv->imgsColors[1]->color = Inventory::kSelectedColor;
    inv->connectInventory();
    EXPECT_EQ(inv->imgsColors[1]->color, Inventory::kSelectedColor);
    EXPECT_TRUE(inv->buttons[1]->interactable);
}

// The first two fields are the situation, the last two the expected visibility of each throw
// button. They are independent: the camera button follows the open feeds, while the seat button
// needs a camPos other than 0, negative ones included.
struct SelectCase {
    int camPos;
    bool feedsOpen;
    bool seatButton, camButton;
};

class SelectFeed : public InventoryTest, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(SelectFeed, ShowsTheThrowButtonsOfWhereThePlayerLooks) {
    throwButton->setActive(false);
    seat->camPos = GetParam().camPos;
    tv->cctvopen = GetParam().feedsOpen;
    // Slot 0 is chosen first so that the checks also prove its frame and hand are reset when slot
    // 2 takes over. Both selections count towards the two take-out sounds.
    inv->selectFeed(0);
    inv->selectFeed(2);
    EXPECT_EQ(throwButton->activeSelf(), GetParam().seatButton);
    EXPECT_EQ(throwCamButton->activeSelf(), GetParam().camButton);
    EXPECT_EQ(inv->currIndex, 2);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(inv->imgsColors[i]->color, i == 2 ? Inventory::kSelectedColor : Inventory::kIdleColor);
        EXPECT_EQ(inv->handObj[i]->activeSelf(), i == 2);
    }
    EXPECT_EQ(state(inv->animchange.get()), "change");
    EXPECT_EQ(plays(kTakeOut), 2);
}

// With feeds open, camPos -2 shows both buttons but camPos 0 shows only the camera one; with feeds
// closed, camPos 0 shows neither.
INSTANTIATE_TEST_SUITE_P(Inventory, SelectFeed,
                         ::testing::Values(SelectCase{0, false, false, false},
                                           SelectCase{1, false, true, false},
                                           SelectCase{-2, true, true, true}, SelectCase{0, true, false, true},
                                           SelectCase{4, false, true, false}));

// Slot 1 holds no food yet can still be selected. The bad values sit just below the range, just
// past its end (five slots, so 5) and far outside it; the sound count staying at 1 shows they are
// refused before anything plays.
TEST_F(InventoryTest, SelectingOutsideTheSlotsChangesNothing) {
    seat->camPos = 1;
    throwButton->setActive(false);
    inv->selectFeed(1);
    for (int bad : {-1, 5, 99}) inv->selectFeed(bad);
    EXPECT_EQ(inv->currIndex, 1);
    EXPECT_TRUE(inv->handObj[1]->activeSelf());
    EXPECT_EQ(plays(kTakeOut), 1);
}

// The selection itself must still go through when neither object exists to say where the player
// looks; only the buttons stay hidden.
TEST_F(InventoryTest, WithoutSeatOrFeedsSelectingShowsNoThrowButton) {
    destroyImmediate(&seat->gameObject());
    destroyImmediate(&tv->gameObject());
    throwButton->setActive(false);
    inv->selectFeed(0);
    EXPECT_EQ(inv->currIndex, 0);
    EXPECT_FALSE(throwButton->activeSelf());
    EXPECT_FALSE(throwCamButton->activeSelf());
}

TEST_F(InventoryTest, SeatThrowSpawnsTheSlotsTemplateAtThePointWithOnePush) {
    // Templates are looked up by slot number, so the null entry keeps slot 2's template at index
    // 2. Its mass of 0.5 differs from the other's 2, which would give a quarter of the expected
    // speed.
    inv->prefabs = {foodTemplate(0, 2), nullptr, foodTemplate(2, 0.5f)};
    inv->pointKick = point({1, 2, 3}, {0, 90, 0});  // facing +x
    inv->SpeedAim = 100;
    inv->selectFeed(2);
    inv->dropObj();

    auto pies = thrown();
    ASSERT_EQ(pies.size(), 1u);
    GameObject* pie = pies[0];
    EXPECT_EQ(pie->getComponent<indexPirog>()->index, 2);
    EXPECT_NEAR(distance(pie->transform().position(), {1, 2, 3}), 0, 1e-5f);
    EXPECT_NEAR(angle(pie->transform().rotation(), inv->pointKick->rotation()), 0, 1e-2f);
    EXPECT_EQ(inv->counts.get(2), 0);
    EXPECT_EQ(inv->txtCount[2]->text, "0");
    EXPECT_EQ(plays(kThrow), 1);
    EXPECT_EQ(state(inv->animchange.get()), "drop");
    EXPECT_FALSE(throwButton->activeSelf()) << "the last piece hides the button that threw it";

    // A force over one physics step: 100 N on 0.5 kg for 0.02 s, then no more pushing.
    engine.frame(0.021);
    Vec3 v = pie->getComponent<Rigidbody>()->velocity();
    EXPECT_NEAR(v.x, 100 / 0.5f * 0.02f, 0.05f);
    EXPECT_NEAR(v.z, 0, 0.05f);
    // A second step with the force still applied would bring the speed to about 8, so staying near
    // 4 proves a single push.
    engine.frame(0.02);
    EXPECT_NEAR(pie->getComponent<Rigidbody>()->velocity().x, 4.0f, 0.1f);
}

// Each attempt lacks one thing a throw needs: a piece, a selected slot, a template, then a throw
// point. The checks come once at the end, so a piece deducted or a sound played by any of the four
// would show.
TEST_F(InventoryTest, ThrowsThatCannotHappenDoNothing) {
    inv->prefabs = {foodTemplate(0, 1), foodTemplate(1, 1), nullptr};
    inv->pointKick = point({0, 0, 0}, {});
    // Puts the hand animator in "change", so the last check can tell that no refused throw moved
    // it to "drop".
    inv->selectFeed(0);
    inv->currIndex = 1;  // empty slot
    inv->dropObj();
    inv->currIndex = Inventory::kNoSlot;
    inv->dropObj();
    inv->currIndex = 2;  // a piece but no template
    inv->dropObj();
    // Slot 0 has both pieces and a template, which leaves the missing point as the only reason to
    // refuse.
    inv->currIndex = 0;
    inv->pointKick = nullptr;
    inv->dropObj();
    EXPECT_TRUE(thrown().empty());
    EXPECT_EQ(inv->counts.values(), (std::vector<int>{2, 0, 1, 0, 0}));
    EXPECT_EQ(plays(kThrow), 0);
    EXPECT_EQ(state(inv->animchange.get()), "change");
}

// lastCamera indexes pointKickCam, so camera 1 throws from x = 10. The stock of slot 0 goes 2, 1,
// stays 1 on the refused throw, then 0, and only that last piece hides the camera button.
TEST_F(InventoryTest, CameraThrowUsesThePointOfTheCameraOnScreen) {
    inv->prefabsCam = {foodTemplate(0, 1)};
    inv->prefabs = {foodTemplate(0, 1)};
    inv->pointKickCam = {point({0, 0, 0}, {}), point({10, 0, 0}, {}), point({20, 0, 0}, {})};
    tv->cctvopen = true;
    tv->lastCamera = 1;
    // A side view together with open feeds shows both throw buttons, which the end of the test
    // needs to see one hidden and the other left alone.
    seat->camPos = 1;
    throwButton->setActive(false);
    inv->selectFeed(0);
    ASSERT_TRUE(throwCamButton->activeSelf());
    ASSERT_TRUE(throwButton->activeSelf());
    inv->dropObjCam();
    auto pies = thrown();
    ASSERT_EQ(pies.size(), 1u);
    EXPECT_NEAR(pies[0]->transform().position().x, 10, 1e-5f);
    EXPECT_EQ(state(inv->animchange.get()), "change") << "no hand animation through a camera";
    EXPECT_TRUE(throwCamButton->activeSelf());

    // Three points exist, so 3 is the first index past the end; the throw must be refused without
    // costing a piece.
    tv->lastCamera = 3;  // no throw point for this camera
    inv->dropObjCam();
    EXPECT_EQ(thrown().size(), 1u);
    EXPECT_EQ(inv->counts.get(0), 1);

    tv->lastCamera = 2;
    inv->dropObjCam();
    EXPECT_EQ(thrown().size(), 2u);
    EXPECT_EQ(inv->counts.get(0), 0);
    EXPECT_FALSE(throwCamButton->activeSelf());
    EXPECT_TRUE(throwButton->activeSelf()) << "the other throw button stays until the next selection";
}

// ------------------------------------------------------------------ room change

class RoomChange : public InventoryTest {
protected:
    // Adds a kitchen and the room switch to the inventory, starting on the room's side: its camera
    // is on, the kitchen's is off and the kitchen screen is transparent. The closing frame lets
    // the components start before a test changes rooms.
    void SetUp() override {
        InventoryTest::SetUp();
        GameObject* k = make("Kitchen");
        kitchen = k->addComponent<Pirozhok>();
        // Nines appear nowhere in the room's stock, so a label or count left over from this array
        // would stand out.
        kitchen->counts = FoodStock{9, 9, 9, 9, 9};  // the kitchen's own array until the first change
        for (int i = 0; i < 5; ++i) kitchen->txtCounts.push_back(label("KitchenCount"));
        kitchen->testoCount = 1;
        kitchen->canZhar = 5;
        GameObject* c = make("ChangeRoom");
        change = c->addComponent<ChangeRoom>();
        roomCanvas = make("RoomCanvas");
        change->canvasRoom1 = roomCanvas;
        change->inventory1 = &inv->gameObject();
        roomCamera = make("RoomCamera")->addComponent<hn::Camera>();
        kitchenCamera = make("KitchenCamera")->addComponent<hn::Camera>();
        kitchenCamera->setEnabled(false);
        change->camera1 = roomCamera;
        change->camera2 = kitchenCamera;
        kitchenScreen = make("KitchenScreen")->addComponent<CanvasGroup>();
        kitchenScreen->alpha = 0;
        change->cameraCanv = kitchenScreen;
        picture = hidden("Transition");
        change->changeImage1 = picture;
        run(0.02);
    }
    Pirozhok* kitchen = nullptr;
    ChangeRoom* change = nullptr;
    GameObject* roomCanvas = nullptr;
    hn::Camera* roomCamera = nullptr;
    hn::Camera* kitchenCamera = nullptr;
    CanvasGroup* kitchenScreen = nullptr;
    GameObject* picture = nullptr;
};

// changeRoom1 leads to the kitchen and changeRoom2 back to the room. The picture is checked on
// both sides of its 0.8 s: still there at 0.75 s, gone at 0.85 s.
TEST_F(RoomChange, ToTheKitchenAndBackSwitchesScreensCamerasAndThePicture) {
    change->changeRoom1();
    EXPECT_TRUE(picture->activeSelf());
    EXPECT_FALSE(roomCanvas->activeSelf());
    EXPECT_FALSE(inv->gameObject().activeSelf());
    EXPECT_FALSE(roomCamera->enabled());
    EXPECT_TRUE(kitchenCamera->enabled());
    EXPECT_FLOAT_EQ(kitchenScreen->alpha, 1);
    EXPECT_TRUE(kitchenScreen->interactable && kitchenScreen->blocksRaycasts);
    run(0.75);
    EXPECT_TRUE(picture->activeSelf());
    run(0.1);
    EXPECT_FALSE(picture->activeSelf());
    change->changeRoom2();
    EXPECT_TRUE(picture->activeSelf());
    EXPECT_TRUE(roomCanvas->activeSelf());
    EXPECT_TRUE(inv->gameObject().activeSelf());
    EXPECT_TRUE(roomCamera->enabled());
    EXPECT_FALSE(kitchenCamera->enabled());
    EXPECT_FLOAT_EQ(kitchenScreen->alpha, 0);
    EXPECT_FALSE(kitchenScreen->interactable || kitchenScreen->blocksRaycasts);
    // Changed back quickly: the first change's 0.8 s still hides the picture.
    run(0.5);
    change->changeRoom1();
    // Counted from changeRoom2 this is 0.5 + 0.35 = 0.85 s, past its 0.8 s, though the latest
    // change is only 0.35 s old. A timer restarted by each change would still show the picture
    // here.
    run(0.35);
    EXPECT_FALSE(picture->activeSelf());
}

// Follows one array through a full round trip. Slot 0 starts at 2, frying makes it 3 and a throw
// in the room returns it to 2; slot 4 goes from 0 to 1. Comparing array identity as well as values
// rules out copies that merely happen to agree.
TEST_F(RoomChange, RoomAndKitchenShareOneStockBothWays) {
    change->changeRoom1();
    EXPECT_TRUE(kitchen->counts.sameArray(inv->counts));
    EXPECT_EQ(kitchen->txtCounts[0]->text, "2") << "the kitchen starts from the room's stock";
    EXPECT_EQ(kitchen->txtCounts[4]->text, "0");
    kitchen->zharkaPirog();  // one more fried pie
    EXPECT_EQ(inv->counts.get(0), 3) << "cooked food is in the room's array at once";
    change->changeRoom2();
    // The room's label is checked only after the return, whereas the count itself was already
    // right while the inventory was inactive.
    EXPECT_EQ(inv->txtCount[0]->text, "3");
    EXPECT_TRUE(inv->buttons[0]->interactable);

    inv->prefabs = {foodTemplate(0, 1)};
    inv->pointKick = point({0, 0, 0}, {});
    inv->selectFeed(0);
    inv->dropObj();
    inv->counts.add(4, 1);  // a gingerbread collected in the room
    change->changeRoom1();
    EXPECT_EQ(kitchen->txtCounts[0]->text, "2");
    EXPECT_EQ(kitchen->txtCounts[4]->text, "1");
    EXPECT_TRUE(change->countsRoom.sameArray(inv->counts));
}

// With no kitchen to share with, both changes must still switch the cameras and leave the room's
// stock as it was.
TEST_F(RoomChange, ChangesWithTheOtherSideMissingStillSwitchTheScreens) {
    destroyImmediate(&kitchen->gameObject());
    change->changeRoom1();
    EXPECT_TRUE(kitchenCamera->enabled());
    change->changeRoom2();
    EXPECT_TRUE(roomCamera->enabled());
    EXPECT_EQ(inv->counts.values(), (std::vector<int>{2, 0, 1, 0, 0}));
}

// ------------------------------------------------------------------ gingerbread

class Gingerbread : public InventoryTest {
protected:
    // The random rolls are fed through Random::queueInts in each test that runs frames. As used
    // below, 6, 8 and 9 leave the gingerbread showing and 5 hides it.
    void SetUp() override {
        InventoryTest::SetUp();
        controller = make("Gingerbreads")->addComponent<PryanController>();
        cake = make("Gingerbread");
        cake->addComponent<Pryanik>();
        controller->pryanik = cake;
    }
    PryanController* controller = nullptr;
    GameObject* cake = nullptr;
};

// The first frame rolls at once. From 19.5 two frames of 0.25 s land exactly on 20, a sum that
// floats hold without rounding, and the queued 5 is not used until the third frame reaches 20.25,
// which also resets the timer.
TEST_F(Gingerbread, RollsAtStartAndAgainOnlyOnceStrictlyPastTwentySeconds) {
    Random::queueInts({6});
    engine.frame(0.25);
    EXPECT_TRUE(cake->activeSelf());
    controller->timer = 19.5f;
    Random::queueInts({5});
    engine.frame(0.25);
    engine.frame(0.25);
    EXPECT_FLOAT_EQ(controller->timer, 20.0f) << "exactly 20 s: no roll yet";
    EXPECT_TRUE(cake->activeSelf());
    engine.frame(0.25);
    EXPECT_FALSE(cake->activeSelf()) << "an uncollected gingerbread may vanish on the next roll";
    EXPECT_FLOAT_EQ(controller->timer, 0.0f);
    Random::queueInts({9});
    // One frame from exactly 20 is enough to pass the limit, and this roll brings the hidden
    // gingerbread back.
    controller->timer = 20.0f;
    engine.frame(0.25);
    EXPECT_TRUE(cake->activeSelf());
}

// A press has to hit the gingerbread's collider as seen from the camera tagged MainCamera. It lies
// straight ahead of that camera, so the screen centre hits it and the corner position misses.
TEST_F(Gingerbread, TapOnItAddsOneToSlotFour) {
    // Keeps the gingerbread visible through the roll made on the first frame; otherwise there
    // would be nothing to tap.
    Random::queueInts({8});
    cake->transform().setPosition({0, 0, 5});
    cake->addComponent<BoxCollider>();
    GameObject* camObject = make("RoomCamera");
    camObject->setTag("MainCamera");
    camObject->addComponent<hn::Camera>();
    run(0.05);
    ASSERT_TRUE(cake->activeSelf());

    engine.input().injectMouseMove({100, 100});  // beside it
    engine.input().injectMouseButton(0, true);
    run(0.05);
    engine.input().injectMouseButton(0, false);
    run(0.05);
    EXPECT_TRUE(cake->activeSelf());
    EXPECT_EQ(inv->counts.get(4), 0);

    Vec2 centre{Input::screenWidth() / 2.0f, Input::screenHeight() / 2.0f};
    // The mouse miss was released first, so this is a fresh press. It comes from a finger with a
    // non-zero id, which shows that touches count as well as the mouse.
    engine.input().injectTouch(3, TouchPhase::Began, centre);
    run(0.05);
    engine.input().injectTouch(3, TouchPhase::Ended, centre);
    run(0.05);
    EXPECT_FALSE(cake->activeSelf());
    EXPECT_EQ(inv->counts.get(4), 1);
    EXPECT_EQ(inv->txtCount[4]->text, "1");
    EXPECT_TRUE(inv->buttons[4]->interactable);
    // Nothing was thrown here: collecting plays the same sound as a throw, so code that counts
    // this recipe must allow for both.
    EXPECT_EQ(plays(kThrow), 1);
}

// Calls collect() directly, without input or a frame, to show that hiding the gingerbread does not
// depend on having a stock to add to.
TEST_F(Gingerbread, PickedUpWithoutAnInventoryItStillGoes) {
    destroyImmediate(&inv->gameObject());
    cake->getComponent<Pryanik>()->collect();
    EXPECT_FALSE(cake->activeSelf());
}

}  // namespace
}  // namespace hn::test
