// Pointer events: ray-cast order, canvas-group rules, click versus drag, bubbling, the event system's
// presence, the mouse as a pointer.

#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_press.h"
#include "tests/engine/ui/ui_test_util.h"

namespace hn::test {
namespace {

/// Logs every pointer event it gets as "<object>.<event>".
class PointerProbe : public Component,
                     public PointerEnterHandler,
                     public PointerExitHandler,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler {
public:
    // Must be set before the first event arrives, since add() writes through it. The test that
    // uses both probes gives them the same log, which shows how their events interleave.
    std::vector<std::string>* log = nullptr;
    void add(const char* e) { log->push_back(name() + "." + e); }
    void onPointerEnter(PointerEventData&) override { add("enter"); }
    void onPointerExit(PointerEventData&) override { add("exit"); }
    void onPointerDown(PointerEventData&) override { add("down"); }
    void onPointerUp(PointerEventData&) override { add("up"); }
    void onPointerClick(PointerEventData&) override { add("click"); }
};

// Writes bare event names. They stand apart from a PointerProbe's lines, which carry the object's
// name.
class DragProbe : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    std::vector<std::string>* log = nullptr;
    void onBeginDrag(PointerEventData&) override { log->push_back("begin"); }
    void onDrag(PointerEventData&) override { log->push_back("drag"); }
    void onEndDrag(PointerEventData&) override { log->push_back("end"); }
};

// Names in hit order, front to back, separated by spaces. No hits give an empty string.
std::string names(const std::vector<RaycastResult>& hits) {
    std::string s;
    for (const auto& h : hits) s += (s.empty() ? "" : " ") + h.gameObject->name();
    return s;
}

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : " ") + x;
    return s;
}

class EventsTest : public UiTest {
protected:
    // The caller keeps the counter and reads it after tapping. The box from makeBoxAt brings the
    // Image that makes the button visible to rays.
    Button* makeButton(const std::string& name, GameObject* parent, Vec2 centre, Vec2 size, Counter& clicks) {
        GameObject* o = makeBoxAt(name, parent, centre, size);
        auto* b = o->addComponent<Button>();
        clicks.attach(b->onClick);
        return b;
    }
};

// Canvases are compared by sorting order first. Inside one canvas, what is drawn later is hit
// earlier, so a child comes before its parent.
TEST_F(EventsTest, RaycastOrderFollowsSortingOrderThenHierarchy) {
    EventSystem* es = makeEventSystem()->getComponent<EventSystem>();
    // The overlay comes first in the hierarchy but sorts above.
    GameObject* overlay = makeCanvas("Overlay", 5);
    GameObject* main = makeCanvas("Main", 0);
    makeBoxAt("Top", overlay, {400, 300}, {200, 200});
    // Covers x 300 to 500 and y 200 to 400. Child positions count from its lower-left corner, so
    // Front at (100, 100) has its centre at (400, 300).
    GameObject* back = makeBoxAt("Back", main, {400, 300}, {200, 200});
    makeBoxAt("Front", back, {100, 100}, {50, 50});  // child of Back: drawn after it, centred on it
    // A nested canvas sorts by its own order: above the overlay.
    GameObject* popup = makeCanvas("Popup", 10, &back->transform());
    // Stretches the popup over Back, so Nested covers the same area as Back and not the whole
    // screen.
    popup->getComponent<RectTransform>()->anchorMin = {0, 0};
    popup->getComponent<RectTransform>()->anchorMax = {1, 1};
    makeBox("Nested", popup, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // Popup sorts at 10 and Overlay at 5. Front and Back share Main at 0, where the child wins.
    EXPECT_EQ(names(es->raycastAll({400, 300})), "Nested Top Front Back");
    EXPECT_EQ(names(es->raycastAll({320, 230})), "Nested Top Back");  // outside Front
    EXPECT_EQ(names(es->raycastAll({600, 600})), "");
    popup->getComponent<Canvas>()->setEnabled(false);  // a disabled canvas hides its subtree
    EXPECT_EQ(names(es->raycastAll({400, 300})), "Top Front Back");
    // Below Main's 0, so Top falls behind Back. No frame passes in between: the order is read when
    // the ray is cast.
    overlay->getComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(names(es->raycastAll({400, 300})), "Front Back Top");
}

TEST_F(EventsTest, CanvasGroupsAndTargetsDecideWhatRaysSee) {
    EventSystem* es = makeEventSystem()->getComponent<EventSystem>();
    GameObject* canvas = makeCanvas("Canvas");
    GameObject* back = makeBoxAt("Back", canvas, {400, 300}, {200, 200});
    GameObject* panel = makeBoxAt("Panel", canvas, {400, 300}, {200, 200});
    // Fills Panel completely, so the three boxes overlap at the point tested.
    GameObject* item = makeBox("Item", panel, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* group = panel->addComponent<CanvasGroup>();
    ASSERT_EQ(names(es->raycastAll({400, 300})), "Item Panel Back");

    group->alpha = 0;  // invisible but still in the way
    EXPECT_EQ(names(es->raycastAll({400, 300})), "Item Panel Back");
    // The group covers its own object and everything below it, so Panel and Item both drop out.
    group->blocksRaycasts = false;
    EXPECT_EQ(names(es->raycastAll({400, 300})), "Back");
    auto* inner = item->addComponent<CanvasGroup>();
    // Item now answers to its own group alone, which blocks rays, while Panel is still ruled by
    // the outer group.
    inner->ignoreParentGroups = true;
    EXPECT_EQ(names(es->raycastAll({400, 300})), "Item Back");
    inner->ignoreParentGroups = false;
    group->blocksRaycasts = true;
    // Applies to this one graphic: Panel behind it is still hit.
    item->getComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(names(es->raycastAll({400, 300})), "Panel Back");
    // An inactive object and, below, a disabled Image are both skipped by rays.
    panel->setActive(false);
    EXPECT_EQ(names(es->raycastAll({400, 300})), "Back");
    back->getComponent<Image>()->setEnabled(false);
    EXPECT_EQ(names(es->raycastAll({400, 300})), "");
}

// Interactable and blocksRaycasts are separate: a group that is not interactable stops the click
// but still takes the ray.
TEST_F(EventsTest, NonInteractableGroupBlocksWithoutClicking) {
    makeEventSystem();
    GameObject* canvas = makeCanvas("Canvas");
    Counter under, over;
    makeButton("Under", canvas, {400, 300}, {200, 200}, under);
    Button* top = makeButton("Over", canvas, {400, 300}, {200, 200}, over);
    auto* group = top->gameObject().addComponent<CanvasGroup>();
    group->interactable = false;
    EXPECT_FALSE(top->isInteractable());
    // press() follows the same rule as a pointer and reports a refusal by returning false.
    EXPECT_FALSE(ui::press(top->gameObject()));
    tap({400, 300});
    EXPECT_EQ(over.count, 0);
    EXPECT_EQ(under.count, 0);  // the disabled button still covers the one below

    group->interactable = true;
    EXPECT_TRUE(ui::press(top->gameObject()));
    tap({400, 300});
    // One click from press() and one from the tap.
    EXPECT_EQ(over.count, 2);
    EXPECT_EQ(under.count, 0);

    // A group that ignores its parents escapes a non-interactable one above it.
    auto* outer = canvas->addComponent<CanvasGroup>();
    outer->interactable = false;
    // The button's own group allows it, but one group above that does not is enough to switch it
    // off.
    EXPECT_FALSE(top->isInteractable());
    group->ignoreParentGroups = true;
    EXPECT_TRUE(top->isInteractable());
}

// The threshold is 10 pixels and belongs to the drag: a move of 9.5 still clicks, 10 does not.
TEST_F(EventsTest, AMoveBeyondTheDragThresholdIsNotAClick) {
    makeEventSystem();
    GameObject* canvas = makeCanvas("Canvas");
    Counter clicks;
    makeButton("Button", canvas, {400, 300}, {300, 300}, clicks);
    struct Case {
        float move;
        bool clicks;
    };
    for (Case c : {Case{0, true}, Case{9.5f, true}, Case{10, false}, Case{40, false}}) {
        // The same button serves all the cases, so the count starts again for each.
        clicks.count = 0;
        touchDown({400, 300});
        touchMove({400 + c.move, 300});
        touchUp({400, 300});  // back where it started: it was a drag all the same
        EXPECT_EQ(clicks.count, c.clicks ? 1 : 0) << "moved " << c.move;
    }
}

// The object pressed and the object dragged can differ: Child takes the press, and its parent
// Area, which has the drag handlers, takes the drag.
TEST_F(EventsTest, DragsGoToTheDragHandlerAndCancelThePress) {
    makeEventSystem();
    GameObject* canvas = makeCanvas("Canvas");
    std::vector<std::string> log;
    GameObject* area = makeBoxAt("Area", canvas, {400, 300}, {400, 400});
    area->addComponent<DragProbe>()->log = &log;
    // Area's lower-left corner is at (200, 100), so this centre lands at (400, 300), where the
    // finger goes down.
    GameObject* child = makeBoxAt("Child", area, {200, 200}, {100, 100});
    auto* probe = child->addComponent<PointerProbe>();
    probe->log = &log;
    touchDown({400, 300});
    touchMove({405, 300});  // under the threshold: no drag yet
    // 30 pixels from the start: the drag begins, Child gets its up event early and the first drag
    // event follows. The next move adds the second one.
    touchMove({430, 300});
    touchMove({440, 310});
    touchUp({440, 310});
    // There is no Child.click, because the press ended when the drag began. At release the drag
    // ends first, then the pointer leaves Child.
    EXPECT_EQ(joined(log), "Child.enter Child.down begin Child.up drag drag end Child.exit");
}

TEST_F(EventsTest, EventsBubbleToTheNearestHandler) {
    makeEventSystem();
    GameObject* canvas = makeCanvas("Canvas");
    Counter clicks;
    Button* button = makeButton("Button", canvas, {400, 300}, {200, 80}, clicks);
    // Stretched over the button and in front of it, so the ray hits the label first. The Text has
    // no click handler here, and the click goes up to the button.
    GameObject* label = makeBox("Label", &button->gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0}, false);
    label->addComponent<Text>()->text = "Play";
    EventSystem* es = EventSystem::current();
    ASSERT_EQ(names(es->raycastAll({400, 300})), "Label Button");
    tap({400, 300});
    EXPECT_EQ(clicks.count, 1);
    // Released over something else: no click.
    makeBoxAt("Elsewhere", canvas, {900, 300}, {100, 100});
    // The press lands on the button and the release on Elsewhere, so no object gets both halves of
    // a click.
    touchDown({400, 300});
    touchUp({900, 300});
    EXPECT_EQ(clicks.count, 1);
}

TEST_F(EventsTest, WithoutAnEventSystemNothingClicks) {
    GameObject* canvas = makeCanvas("Canvas");
    Counter clicks;
    Button* b = makeButton("Button", canvas, {400, 300}, {200, 200}, clicks);
    tap({400, 300});
    // press() needs an active event system too, although it takes no pointer position.
    EXPECT_FALSE(ui::press(b->gameObject()));
    EXPECT_EQ(clicks.count, 0);

    GameObject* es = makeEventSystem();
    tap({400, 300});
    EXPECT_TRUE(ui::press(b->gameObject()));
    // The button made before the event system works as soon as there is one: one click from the
    // tap, one from press().
    EXPECT_EQ(clicks.count, 2);

    // A disabled event system counts as none, and current() returns null.
    es->getComponent<EventSystem>()->setEnabled(false);
    tap({400, 300});
    EXPECT_FALSE(ui::press(b->gameObject()));
    EXPECT_EQ(clicks.count, 2);
    EXPECT_EQ(EventSystem::current(), nullptr);
}

// Injected mouse input takes effect in the next frame, so a step() follows before each check.
TEST_F(EventsTest, TheMouseIsPointerMinusOneAndHovers) {
    EventSystem* es = makeEventSystem()->getComponent<EventSystem>();
    GameObject* canvas = makeCanvas("Canvas");
    Counter clicks;
    Button* b = makeButton("Button", canvas, {400, 300}, {200, 200}, clicks);
    engine.input().injectMouseMove({1000, 600});
    step();
    // (1000, 600) is outside the button, which covers x 300 to 500 and y 200 to 400.
    EXPECT_FALSE(es->isPointerOverGameObject());
    engine.input().injectMouseMove({400, 300});
    step();
    EXPECT_TRUE(es->isPointerOverGameObject(kMousePointerId));
    EXPECT_EQ(b->currentState(), SelectionState::Highlighted);
    engine.input().injectMouseButton(0, true);
    step();
    EXPECT_EQ(b->currentState(), SelectionState::Pressed);
    engine.input().injectMouseButton(0, false);
    step();
    // The click comes with the release, not with the press.
    EXPECT_EQ(clicks.count, 1);
    // Down and up inside one frame still click.
    engine.input().injectMouseButton(0, true);
    engine.input().injectMouseButton(0, false);
    // Both button changes are waiting when this frame runs, and neither may cancel the other.
    step();
    EXPECT_EQ(clicks.count, 2);
    engine.input().injectMouseMove({1000, 600});
    step();
    EXPECT_EQ(b->currentState(), SelectionState::Normal);
    // An unknown pointer id gives false.
    EXPECT_FALSE(es->isPointerOverGameObject(7));  // a finger never seen
}

TEST_F(EventsTest, AMouseThatIsAlsoFingerZeroClicksOnce) {
    EventSystem* es = makeEventSystem()->getComponent<EventSystem>();
    GameObject* canvas = makeCanvas("Canvas");
    Counter clicks;
    makeButton("Button", canvas, {400, 300}, {200, 200}, clicks);
    // What the window does for a left click: the button, the position and finger 0 together.
    Input& in = engine.input();
    // The button goes down before the position is injected. All three inputs belong to the same
    // frame, so their order here must not matter.
    in.injectMouseButton(0, true);
    in.injectMouseMove({400, 300});
    in.injectTouch(0, TouchPhase::Began, {400, 300});
    step();
    EXPECT_TRUE(es->isPointerOverGameObject(kMousePointerId));
    in.injectMouseButton(0, false);
    in.injectTouch(0, TouchPhase::Ended, {400, 300});
    step();
    // One more frame, so that a second click arriving late would be counted as well.
    step();
    EXPECT_EQ(clicks.count, 1);
}

TEST_F(EventsTest, FindButtonCallingMatchesBindingsOfLiveInteractableButtons) {
    makeEventSystem();
    GameObject* canvas = makeCanvas("Canvas");
    Counter a, b;
    Button* first = makeButton("First", canvas, {100, 100}, {50, 50}, a);
    Button* second = makeButton("Second", canvas, {300, 100}, {50, 50}, b);
    GameObject* target = createObject("Target");
    // A binding holds the object and the names of type and method, so it can be added before
    // Target has its Button.
    for (Button* x : {first, second}) x->onClick.bindings.push_back({target, "Button", "press", {}, false});
    target->addComponent<Button>();
    // Both buttons match and the first one is returned. Target's own Button has no bindings, so it
    // is no candidate.
    EXPECT_EQ(ui::findButtonCalling("Button", "press"), first);
    first->interactable = false;
    EXPECT_EQ(ui::findButtonCalling("Button", "press"), second);
    // An inactive button is passed over like one that is not interactable, which leaves no match
    // and gives null.
    second->gameObject().setActive(false);
    EXPECT_EQ(ui::findButtonCalling("Button", "press"), nullptr);
    // The method name alone is not enough, the type must match too.
    EXPECT_EQ(ui::findButtonCalling("Slider", "press"), nullptr);
}

}  // namespace
}  // namespace hn::test
