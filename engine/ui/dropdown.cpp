/*
 * Keeps a chosen option index and builds its pop-up list on demand. A click calls show, which
 * creates a separate canvas holding a blocker and one button per option; a button calls choose,
 * which goes through set and then hide, while the blocker calls hide alone. Both value setters
 * share set, which clamps the index and refreshes the caption before any event. The open state
 * lives in list_, which show fills and hide clears.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"

namespace hn {

namespace {

/// Sorting order of an open list: above every canvas the game makes.
constexpr int kListSortingOrder = 30000;

/// The full-screen catcher behind an open list: a click outside the options closes it.
class DropdownBlocker : public Component, public PointerClickHandler {
public:
    Ref<Dropdown> owner;
    void onPointerClick(PointerEventData& e) override {
        e.use();
        if (Dropdown* d = owner.get()) d->hide();
    }
};

RectTransform* addRect(GameObject& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
    auto* r = o.addComponent<RectTransform>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->pivot = pivot;
    r->anchoredPosition = position;
    r->sizeDelta = size;
    return r;
}

}  // namespace

int Dropdown::clampValue(int v) const {
    // std::clamp needs its low bound not above the high one, and empty options would make the high
    // bound -1.
    if (options.empty()) return 0;
    return std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::set(int v, bool notify) {
    int nv = clampValue(v);
    bool changed = nv != value_;
    value_ = nv;
    // Value and caption are updated before the listeners run, so they see the new state. With
    // three options, setValue(7) stores 2 and fires only if the index was not already 2.
    refreshShownValue();
    if (changed && notify) {
        EventArg a;
        a.i = nv;
        a.f = static_cast<float>(nv);
        onValueChanged.invokeWith(a);
    }
}

void Dropdown::setValue(int v) { set(v, true); }
void Dropdown::setValueWithoutNotify(int v) { set(v, false); }

void Dropdown::addOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    refreshShownValue();
}

void Dropdown::clearOptions() {
    options.clear();
    value_ = 0;
    refreshShownValue();
}

void Dropdown::refreshShownValue() {
    Text* t = captionText.get();
    if (!t) return;
    // options is public and may have shrunk since value_ was set, so the index is clamped again
    // here without storing it.
    int v = clampValue(value_);
    t->text = options.empty() ? std::string() : options[static_cast<size_t>(v)];
}

void Dropdown::show() {
    if (isExpanded() || !isInteractable() || options.empty()) return;
    auto* own = getComponent<RectTransform>();
    Canvas* canvas = getComponentInParent<Canvas>();
    if (!own || !canvas) return;
    Canvas* root = canvas->rootCanvas();
    Rect at = own->worldRect();  // root canvas units; the list canvas below uses the same scale
    float rowHeight = itemHeight > 0 ? itemHeight : at.height;
    auto count = static_cast<float>(options.size());

    GameObject* list = createObject(name() + " List");
    addRect(*list, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    list->addComponent<Canvas>()->sortingOrder = kListSortingOrder;
    // Without the same scaler settings, the coordinates in at would land on different pixels in
    // the list canvas.
    if (const auto* s = root->getComponent<CanvasScaler>(); s && s->enabled()) {
        auto* copy = list->addComponent<CanvasScaler>();
        copy->uiScaleMode = s->uiScaleMode;
        copy->referenceResolution = s->referenceResolution;
        copy->screenMatchMode = s->screenMatchMode;
        copy->matchWidthOrHeight = s->matchWidthOrHeight;
        copy->scaleFactor = s->scaleFactor;
    }

    GameObject* blocker = createObject("Blocker", &list->transform());
    addRect(*blocker, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    // The image is invisible but gives the ray cast a graphic to hit; created before the panel, it
    // stays behind the options.
    blocker->addComponent<Image>()->color = Color::clear();
    blocker->addComponent<DropdownBlocker>()->owner = this;

    // Below the dropdown, or above it when the screen ends first.
    GameObject* panel = createObject("Options", &list->transform());
    // With the dropdown's bottom at y 100 and rows of 30, three options end at 10 and open below;
    // four would end at -20, so the panel grows up from the dropdown's top edge.
    bool below = at.y - rowHeight * count >= 0;
    addRect(*panel, {0, 0}, {0, 0}, {0, below ? 1.0f : 0.0f}, {at.x, below ? at.y : at.y + at.height},
            {at.width, rowHeight * count});
    panel->addComponent<Image>()->color = listColor;

    const Text* caption = captionText.get();
    for (size_t i = 0; i < options.size(); ++i) {
        GameObject* item = createObject("Item " + std::to_string(i), &panel->transform());
        // Rows hang from the panel's top: with rows of 30, item 2 sits at -60.
        addRect(*item, {0, 1}, {1, 1}, {0.5f, 1}, {0, -rowHeight * static_cast<float>(i)}, {0, rowHeight});
        auto* bg = item->addComponent<Image>();
        bg->color = static_cast<int>(i) == value_ ? lerp(itemColor, Color::white(), 0.25f) : itemColor;
        auto* button = item->addComponent<Button>();
        button->targetGraphic = bg;
        int index = static_cast<int>(i);
        button->onClick.addListener([owner = self<Dropdown>(), index] {
            if (Dropdown* d = owner.get()) d->choose(index);
        });
        GameObject* label = createObject("Label", &item->transform());
        addRect(*label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-20, 0});
        auto* text = label->addComponent<Text>();
        text->text = options[i];
        text->alignment = TextAnchor::MiddleLeft;
        text->color = itemTextColor;
        text->raycastTarget = false;
        text->horizontalOverflow = HorizontalWrapMode::Overflow;
        if (caption) {
            text->font = caption->font;
            text->fontSize = caption->fontSize;
            text->fontStyle = caption->fontStyle;
        }
    }
    list_ = list;
}

void Dropdown::hide() {
    if (GameObject* l = list_.get()) {
        l->setActive(false);  // gone from drawing and ray casts at once; freed at the end of the frame
        destroy(l);
    }
    // isExpanded turns false now, so show can build a new list before the old one is freed.
    list_.reset();
}

// Listeners run while the list is still open; picking the current option fires nothing and just
// closes it.
void Dropdown::choose(int index) {
    set(index, true);
    hide();
}

void Dropdown::onPointerClick(PointerEventData& e) {
    if (!isInteractable()) return;
    e.use();
    show();
}

void Dropdown::start() {
    // The reflected value field refers to value_ directly, bypassing set, so the index is brought
    // into range here, without an event.
    value_ = clampValue(value_);
    refreshShownValue();
}

void Dropdown::onDisable() {
    // The list is its own root object, so disabling the dropdown would otherwise leave it on
    // screen.
    hide();
    Selectable::onDisable();
}

void Dropdown::reflect(Reflect<Dropdown>& r) {
    reflectBase(r);
    r.field("options", &Dropdown::options)
        .field("value", &Dropdown::value_)
        .field("captionText", &Dropdown::captionText)
        .field("onValueChanged", &Dropdown::onValueChanged)
        .field("itemHeight", &Dropdown::itemHeight)
        .field("listColor", &Dropdown::listColor)
        .field("itemColor", &Dropdown::itemColor)
        .field("itemTextColor", &Dropdown::itemTextColor)
        .method("show", &Dropdown::show)
        .method("hide", &Dropdown::hide)
        .method("setValue", &Dropdown::setValue);
}

}  // namespace hn
