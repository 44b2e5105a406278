// Controls: notification rules of sliders, toggles and dropdowns, dragging a slider, the dropdown's list,
// and UI components read from scene data.

#include <fstream>

#include "engine/scene/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_press.h"
#include "tests/engine/ui/ui_test_util.h"

namespace hn::test {
namespace {

/// Receives dynamic event values through reflected methods, as scene bindings would.
class Recorder : public Component {
public:
    // Values land here in the order the events fire, so the tests check the order and number of
    // notifications as well as the values.
    std::vector<float> floats;
    std::vector<int> ints;
    std::vector<bool> bools;
    int hits = 0;
    void onFloat(float v) { floats.push_back(v); }
    void onInt(int v) { ints.push_back(v); }
    void onBool(bool v) { bools.push_back(v); }
    void hit() { ++hits; }
    // Bindings find these methods by their string names, so a name here must match the one passed
    // to bind().
    static void reflect(Reflect<Recorder>& r) {
        r.method("onFloat", &Recorder::onFloat)
            .method("onInt", &Recorder::onInt)
            .method("onBool", &Recorder::onBool)
            .method("hit", &Recorder::hit);
    }
};

// Gives each test an event system, a canvas and a recorder. The base SetUp runs first, and the
// recorder type is registered before any binding names it.
class ControlsTest : public UiTest {
protected:
    Recorder* recorder = nullptr;
    GameObject* canvas = nullptr;

    void SetUp() override {
        UiTest::SetUp();
        Reflection::add<Recorder>("UiTestRecorder");
        recorder = createObject("Recorder")->addComponent<Recorder>();
        makeEventSystem();
        canvas = makeCanvas("Canvas");
    }
    // Adds a binding the way scene data would: target object, registered type name and method
    // name. The final true passes the event's own value on, so a slider set to 5 calls onFloat(5).
    void bind(EventList& list, const char* method) {
        list.bindings.push_back({&recorder->gameObject(), "UiTestRecorder", method, {}, true});
    }
    // Goes through the real pointer path at the object's centre, so whatever covers that point
    // gets the tap instead. The object needs a RectTransform.
    void tapObject(GameObject& o) { tap(o.getComponent<RectTransform>()->screenCenter()); }
};

// An event fires when the stored value differs after clamping and rounding, whatever caused the
// change: 5, 10, 3 and 2 are reported, while the repeats and the silent write are not.
TEST_F(ControlsTest, SliderNotifiesOnlyOnRealChanges) {
    auto* slider = makeBoxAt("Slider", canvas, {400, 300}, {200, 20})->addComponent<Slider>();
    slider->setMaxValue(10);
    bind(slider->onValueChanged, "onFloat");
    slider->setValue(5);
    slider->setValue(5);
    slider->setValue(20);  // clamps to 10
    slider->setValue(15);  // still 10
    // The silent write still replaces the stored value, so the rounding below is compared with 3.4
    // and not with 10.
    slider->setValueWithoutNotify(3.4f);
    EXPECT_FLOAT_EQ(slider->value(), 3.4f);
    slider->setWholeNumbers(true);  // rounds to 3: a change
    slider->setValue(3.2f);         // rounds to 3: none
    slider->setMaxValue(2);         // re-clamps to 2
    EXPECT_EQ(recorder->floats, (std::vector<float>{5, 10, 3, 2}));
    // The value 2 now equals the maximum of 2, hence 1.
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
}

TEST_F(ControlsTest, DraggingASliderSetsItsValue) {
    GameObject* root = makeBoxAt("Slider", canvas, {400, 300}, {200, 20});
    auto* slider = root->addComponent<Slider>();
    slider->setMaxValue(10);
    // The anchors stretch each area over its parent. The last argument, false, leaves out the
    // Image, so the area itself draws nothing.
    GameObject* fillArea = makeBox("Fill Area", root, {0, 0}, {1, 1}, {0, 0}, {0, 0}, false);
    GameObject* fill = makeBox("Fill", fillArea, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    GameObject* handleArea = makeBox("Handle Area", root, {0, 0}, {1, 1}, {0, 0}, {0, 0}, false);
    // Both x anchors are equal, so the handle stays 20 wide while the slider moves it by changing
    // those anchors.
    GameObject* handle = makeBox("Handle", handleArea, {0, 0}, {0, 1}, {0, 0}, {20, 0});
    slider->fillRect = fill->getComponent<RectTransform>();
    slider->handleRect = handle->getComponent<RectTransform>();
    bind(slider->onValueChanged, "onFloat");
    // The track spans x 300..500 on screen.
    touchDown({350, 300});
    // 50 of the 200 pixels from the left edge is a quarter of the range 0 to 10.
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    touchMove({353, 300});  // a drag starts at once for a slider: no threshold
    // 53 / 200 * 10 = 2.65. The move is just 3 pixels, well under the 10 that turn a press on a
    // button into a drag.
    EXPECT_NEAR(slider->value(), 2.65f, 1e-4f);
    touchMove({600, 300});
    touchMove({650, 310});  // past the end: stays at the maximum, no new event
    touchUp({650, 310});
    EXPECT_FLOAT_EQ(slider->value(), 10);
    // The events are 2.5, 2.65 and 10. The move from x 600 to 650 stays clamped at 10 and adds
    // none.
    EXPECT_EQ(recorder->floats.size(), 3u);
    EXPECT_FLOAT_EQ(fill->getComponent<RectTransform>()->anchorMax.x, 1);
    slider->setValue(5);
    // Let a frame pass before reading the anchors: 5 of 10 puts the fill's right edge and the
    // handle at half the track.
    step();
    EXPECT_FLOAT_EQ(fill->getComponent<RectTransform>()->anchorMax.x, 0.5f);
    EXPECT_FLOAT_EQ(handle->getComponent<RectTransform>()->anchorMin.x, 0.5f);
    // Right to left: the value grows towards the left edge.
    slider->direction = SliderDirection::RightToLeft;
    // x 450 is 50 pixels from the right edge, where the value now starts: 50 / 200 * 10 = 2.5.
    // Left to right it would be 7.5.
    touchDown({450, 300});
    touchUp({450, 300});
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    // Not interactable: the pointer changes nothing.
    slider->interactable = false;
    // The left edge would mean 10 in this direction, so a value that stays at 2.5 shows the press
    // was ignored.
    touchDown({300, 300});
    touchUp({300, 300});
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
}

// A group keeps one toggle on unless allowSwitchOff is set, and a toggle reports its own change to
// its own listeners.
TEST_F(ControlsTest, ToggleAndGroupRules) {
    auto* group = createObject("Group", &canvas->transform())->addComponent<ToggleGroup>();
    Toggle* toggles[3];
    for (int i = 0; i < 3; ++i) {
        GameObject* o = makeBoxAt("Toggle" + std::to_string(i), canvas, {100.0f + 100 * i, 100}, {50, 50});
        // Stretched anchors with a size of -10 make the check mark 10 smaller than its toggle each
        // way: 40 x 40 inside 50 x 50.
        GameObject* check = makeBox("Check", o, {0, 0}, {1, 1}, {0, 0}, {-10, -10});
        toggles[i] = o->addComponent<Toggle>();
        toggles[i]->graphic = check->getComponent<Image>();
        // The starting state, with toggle 0 on, is set silently and before the group is assigned.
        toggles[i]->setIsOnWithoutNotify(i == 0);
        toggles[i]->group = group;
        group->registerToggle(*toggles[i]);
        // The event carries a bool, which onInt receives as 0 or 1. All three toggles share the
        // list, so it shows the order of changes across the group.
        bind(toggles[i]->onValueChanged, "onInt");
    }
    // A second listener on the same event, taking the value as a bool. Just toggle 1 has it, so
    // toggle 0 switching off does not show in bools.
    bind(toggles[1]->onValueChanged, "onBool");
    tapObject(toggles[1]->gameObject());
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_EQ(recorder->ints, (std::vector<int>{0, 1}));  // the old one switches off first
    EXPECT_EQ(recorder->bools, (std::vector<bool>{true}));
    // The check mark is hidden and shown through its renderer alpha.
    EXPECT_EQ(toggles[0]->graphic->rendererAlpha(), 0);
    EXPECT_EQ(toggles[1]->graphic->rendererAlpha(), 1);

    recorder->ints.clear();
    tapObject(toggles[1]->gameObject());  // the last one on stays on
    // Neither this call nor the next changes a state, so together with the refused tap they leave
    // the list empty.
    toggles[1]->setIsOn(true);
    toggles[2]->setIsOnWithoutNotify(false);
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_TRUE(recorder->ints.empty());

    group->allowSwitchOff = true;
    tapObject(toggles[1]->gameObject());
    EXPECT_FALSE(toggles[1]->isOn());
    EXPECT_EQ(recorder->ints, (std::vector<int>{0}));
    EXPECT_FALSE(group->anyTogglesOn());
}

TEST_F(ControlsTest, DropdownValueRules) {
    GameObject* o = makeBoxAt("Quality", canvas, {640, 500}, {200, 40});
    auto* dd = o->addComponent<Dropdown>();
    auto* caption = makeBox("Label", o, {0, 0}, {1, 1}, {0, 0}, {0, 0}, false)->addComponent<Text>();
    dd->captionText = caption;
    dd->options = {"Низкое", "Среднее", "Высокое"};
    bind(dd->onValueChanged, "onInt");
    // The caption takes the text of option 0 in this frame, without any value being set.
    step();
    EXPECT_EQ(caption->text, "Низкое");
    // Already the value, so no event. The one event of this test comes from the change to 2.
    dd->setValue(0);
    dd->setValue(2);
    dd->setValue(5);  // clamps to 2
    dd->setValueWithoutNotify(1);
    EXPECT_EQ(recorder->ints, (std::vector<int>{2}));
    EXPECT_EQ(dd->value(), 1);
    // No step() since the silent write: it skips the listeners but updates the caption at once.
    EXPECT_EQ(caption->text, "Среднее");
}

TEST_F(ControlsTest, DropdownListOpensOverEverythingAndCloses) {
    GameObject* o = makeBoxAt("Quality", canvas, {640, 500}, {200, 40});
    auto* dd = o->addComponent<Dropdown>();
    dd->captionText = makeBox("Label", o, {0, 0}, {1, 1}, {0, 0}, {0, 0}, false)->addComponent<Text>();
    dd->options = {"Low", "Medium", "High"};
    bind(dd->onValueChanged, "onInt");
    // Cover is 100 x 100 around (640, 400), so it overlaps the place where item 2 will open, on a
    // canvas that sorts at 100. It takes no rays itself.
    GameObject* front = makeCanvas("Front", 100);
    makeBox("Cover", front, {0, 0}, {0, 0}, {640, 400}, {100, 100})->getComponent<Image>()->raycastTarget =
        false;
    step();

    tapObject(*o);
    ASSERT_TRUE(dd->isExpanded());
    GameObject* list = dd->listObject();
    // Items are numbered from 0 like the options, so Item 2 is "High", the third row.
    Transform* item2 = list->transform().find("Options/Item 2");
    ASSERT_NE(item2, nullptr);
    // Items hang below the dropdown: its bottom edge is at y 480, three rows of 40.
    Rect r = item2->gameObject().getComponent<RectTransform>()->screenRect();
    // With y pointing up, the lower edge of the third row is 480 - 3 * 40 = 360.
    EXPECT_NEAR(r.y, 360, 1e-3f);
    EXPECT_NEAR(r.width, 200, 1e-3f);
    // The middle of item 2, which spans y 360 to 400. The list sorts at 30000, far above the
    // canvas at 100.
    auto hits = EventSystem::current()->raycastAll({640, 380});
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].gameObject.get(), &item2->gameObject());
    EXPECT_EQ(hits[0].sortingOrder, 30000);

    tapObject(item2->gameObject());
    EXPECT_FALSE(dd->isExpanded());
    EXPECT_EQ(dd->value(), 2);
    EXPECT_EQ(dd->captionText->text, "High");
    EXPECT_EQ(recorder->ints, (std::vector<int>{2}));

    // Choosing the shown option closes without an event.
    tapObject(*o);
    ASSERT_TRUE(dd->isExpanded());
    // Each opening builds a new list, so the item is looked up again: item2 belongs to the list
    // that was closed.
    tapObject(dd->listObject()->transform().find("Options/Item 2")->gameObject());
    EXPECT_FALSE(dd->isExpanded());
    EXPECT_EQ(recorder->ints.size(), 1u);

    // A tap anywhere else lands on the blocker and only closes the list.
    tapObject(*o);
    ASSERT_TRUE(dd->isExpanded());
    tap({100, 100});
    EXPECT_FALSE(dd->isExpanded());
    EXPECT_EQ(dd->value(), 2);
    step();  // the closed lists are freed at the end of a frame
    // The list is named after its dropdown, and it can be found from the engine's root for as long
    // as it exists.
    EXPECT_EQ(engine.find("Quality List"), nullptr);
}

TEST_F(ControlsTest, UiComponentsLoadFromSceneData) {
    std::string path = ::testing::TempDir() + "ui_scene.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the loader opens it. In the data, "#rec" and "#play" refer to objects by id, and the
    // fillAmount of 1.5 is out of range on purpose.
    std::ofstream(path) << R"({
      "name": "UiScene",
      "objects": [
        {"id": "rec", "name": "Rec", "components": [{"type": "UiTestRecorder"}]},
        {"id": "es", "name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"id": "canvas", "name": "Canvas", "components": [
            {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 2},
            {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
             "matchWidthOrHeight": 0.5}],
         "children": [
          {"id": "play", "name": "Play", "components": [
              {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
               "anchoredPosition": [0, -100], "sizeDelta": [300, 80]},
              {"type": "Image", "sprite": "gen:rounded", "imageType": "Sliced", "color": "#20202080"},
              {"type": "Button", "targetGraphic": "#play", "pressedColor": [0.5, 0.5, 0.5],
               "onClick": [{"target": "#rec", "method": "hit"}]}],
           "children": [
            {"id": "label", "name": "Label", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                {"type": "Text", "text": "Играть", "fontSize": 36, "alignment": "MiddleCenter",
                 "fontStyle": "Bold", "raycastTarget": false}]}]},
          {"id": "bar", "name": "Bar", "components": [
              {"type": "RectTransform"},
              {"type": "Image", "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": 1.5},
              {"type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": false}]}]}]})";
    std::vector<SceneReport> reports;
    ASSERT_TRUE(engine.loadSceneFileNow(path, 0, &reports));
    // Loading can succeed and still report problems, so each report becomes a failure with its own
    // text.
    for (const auto& r : reports) ADD_FAILURE() << r.toString();
    GameObject* play = engine.find("Canvas/Play");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getComponent<Image>()->type, ImageType::Sliced);
    // "#play" names an object, but the field holds a graphic: the loader picks the Image on that
    // object.
    EXPECT_EQ(play->getComponent<Button>()->targetGraphic.get(), play->getComponent<Image>());
    // The loaded 1.5 is clamped to 1, as a write through the setter would be.
    EXPECT_EQ(engine.find("Canvas/Bar")->getComponent<Image>()->fillAmount(), 1);
    EXPECT_EQ(engine.find("Canvas/Play/Label")->getComponent<Text>()->alignment, TextAnchor::MiddleCenter);
    EXPECT_TRUE(ui::press(*play));
    EXPECT_EQ(engine.find("Rec")->getComponent<Recorder>()->hits, 1);
    // The lookup takes the registered type name, "UiTestRecorder", not the name of the C++ class.
    EXPECT_EQ(ui::findButtonCalling("UiTestRecorder", "hit"), play->getComponent<Button>());
}

}  // namespace
}  // namespace hn::test
