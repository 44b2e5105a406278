/*
 * Flattens the canvas hierarchy into one sorted list of graphics, which drawing reads forwards and
 * hit testing backwards, so what is seen on top is hit first. rebuildDrawList() orders the root
 * canvases, walks each one and sorts the result; drawInto() and raycast() rebuild every time,
 * drawList() only when marked stale. Canvases and selectables are held as raw pointers, so they
 * must be removed before they are destroyed.
 */
#include "engine/ui/ui_module.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/render/render_module.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_mesh_builder.h"

namespace hn {

void UiModule::uiEvents() {
    if (EventSystem* es = EventSystem::current()) es->processInput(Engine::current()->input());
}

UiModule::UiModule() {
    // The render model appends the canvases to every frame it builds, after its camera passes (and builds
    // only when the frame is read or a backend draws every frame).
    if (Engine* e = Engine::current()) {
        render_ = &e->module<RenderModule>();
        render_->setOverlay([this](RenderFrame& f) { drawInto(f); });
    }
}

// Needs render_, which is set only if an engine was current when the module was constructed.
RenderFrame& UiModule::frame() { return render_->frame(); }

void UiModule::render() {
    // Controls bring their own visuals up to date every frame (tints, a slider's fill, a toggle's mark):
    // that is state others read, drawn or not.
    for (size_t i = 0; i < selectables_.size(); ++i) selectables_[i]->refreshVisuals();
    // Only marks the list; the walk waits until something asks for it.
    listStale_ = true;
}

const std::vector<UiModule::DrawEntry>& UiModule::drawList() {
    if (listStale_) rebuildDrawList();
    return entries_;
}

void UiModule::drawInto(RenderFrame& frame) {
    rebuildDrawList();
    UiMeshBuilder b(frame);
    for (const DrawEntry& e : entries_) {
        Color c = e.graphic->effectiveColor();
        c.a *= e.alpha;
        // A faded-out graphic emits nothing but stays in entries_, so raycast() can still hit it.
        // Alphas multiply: 0.5 on the graphic under a group at 0.5 draws at 0.25.
        if (c.a <= 0) continue;
        b.setLayout(e.layout);
        if (!meshReuse_) {
            e.graphic->populateMesh(b, e.layout, c);  // what is kept stays valid: it is checked on use
            ++meshEmits_;
        } else if (e.graphic->appendMesh(b, e.layout, c)) {
            ++meshEmits_;
        }
    }
}

// Builds a key that sorts canvases in hierarchy order: the root object's place in the scene, then
// the sibling index at each level down. A canvas that is the third child of the second root gets
// {1, 2}, which sorts before a canvas on the third root, {2}.
UiModule::RootKey UiModule::keyOf(Canvas* c, const std::vector<GameObject*>& roots) {
    RootKey k{c, {}, 0};
    constexpr uint32_t kMax = sizeof(k.path) / sizeof(k.path[0]);
    uint32_t reversed[kMax];
    uint32_t n = 0;
    const Transform* t = &c->transform();
    // Climbing gives the indices from the canvas upwards, so they are stored here and copied out
    // backwards below.
    for (; t->parent() && n < kMax; t = t->parent()) reversed[n++] = static_cast<uint32_t>(t->siblingIndex());
    auto it = std::find(roots.begin(), roots.end(), &t->gameObject());
    k.path[k.depth++] = static_cast<uint32_t>(it - roots.begin());
    while (n > 0 && k.depth < kMax) k.path[k.depth++] = reversed[--n];
    return k;
}

void UiModule::rebuildDrawList() {
    listStale_ = false;
    ++listBuilds_;
    entries_.clear();
    buckets_.clear();
    rootKeys_.clear();
    Engine* engine = Engine::current();
    if (!engine) return;
    // Nested canvases are left out, as walk() reaches them through their root; listing them here
    // would draw them twice.
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) rootKeys_.push_back(keyOf(c, engine->roots()));
    std::sort(rootKeys_.begin(), rootKeys_.end(), [](const RootKey& a, const RootKey& b) {
        return std::lexicographical_compare(a.path, a.path + a.depth, b.path, b.path + b.depth);
    });
    int w = Input::screenWidth(), h = Input::screenHeight();
    for (const RootKey& k : rootKeys_) {
        auto bucket = static_cast<uint32_t>(buckets_.size());
        buckets_.push_back({k.canvas, k.canvas->sortingOrder});
        // The root's layout is already final and its bucket already open; the last argument stops
        // walk() from doing either again.
        walk(k.canvas->gameObject(), k.canvas->rootLayout(w, h), CanvasGroupState{}, bucket, true);
    }
    // Sequence is unique, so the order is total and an unstable sort is enough. Buckets are
    // numbered as the walk meets them: a nested canvas with its parent's sortingOrder draws after
    // all of the parent's own graphics, even those later in the hierarchy.
    std::sort(entries_.begin(), entries_.end(), [](const DrawEntry& a, const DrawEntry& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.bucket != b.bucket) return a.bucket < b.bucket;
        return a.sequence < b.sequence;
    });
}

// Visits an object in two passes: the first collects its rect, canvas and groups, the second lists
// its graphics. Components can come in any order, and a graphic needs the finished layout and
// alpha. The group state is passed by value, so a canvas group affects its own object and subtree
// but not its siblings.
void UiModule::walk(GameObject& o, const UiLayout& parent, CanvasGroupState group, uint32_t bucket,
                    bool isRoot) {
    if (!o.activeInHierarchy()) return;
    const RectTransform* rt = nullptr;
    const Canvas* canvas = nullptr;
    for (const auto& c : o.components()) {
        // A kind of 0 marks a component that is not UI, so this test has to come before the cast
        // to UiBehaviour.
        if (!c->uiKind_ || c->destroyPending_) continue;
        auto* u = static_cast<const UiBehaviour*>(c.get());
        switch (u->uiKind()) {
            case UiBehaviour::kRectTransform:
                rt = static_cast<const RectTransform*>(u);
                break;
            case UiBehaviour::kCanvas:
                canvas = static_cast<const Canvas*>(u);
                break;
            case UiBehaviour::kCanvasGroup:
                if (u->enabled()) group.apply(*static_cast<const CanvasGroup*>(u));
                break;
            default:
                break;
        }
    }
    UiLayout layout = parent;
    if (rt && !isRoot) layout = rt->layoutIn(parent);
    if (canvas && !isRoot) {
        // A nested canvas: hidden with its subtree when disabled, else drawn by its own order.
        if (!canvas->enabled()) return;
        bucket = static_cast<uint32_t>(buckets_.size());
        buckets_.push_back({const_cast<Canvas*>(canvas), canvas->sortingOrder});
    }
    // Valid only until the recursion below, where a nested canvas can grow buckets_ and move its
    // elements.
    const Bucket& into = buckets_[bucket];
    for (const auto& c : o.components()) {
        if (c->uiKind_ != UiBehaviour::kGraphic || c->destroyPending_ || !c->isActiveAndEnabled()) continue;
        auto* u = static_cast<UiBehaviour*>(c.get());
        DrawEntry e;
        e.graphic = static_cast<Graphic*>(u);
        e.canvas = into.canvas;
        e.layout = layout;
        e.alpha = group.alpha;
        e.blocksRaycasts = group.blocksRaycasts;
        e.sortingOrder = into.sortingOrder;
        e.bucket = bucket;
        e.sequence = static_cast<uint32_t>(entries_.size());
        entries_.push_back(e);
    }
    for (Transform* child : o.transform().children()) walk(child->gameObject(), layout, group, bucket, false);
}

// Appends to out without clearing it. The list is rebuilt first, so hits match the hierarchy as it
// is now.
void UiModule::raycast(Vec2 screen, std::vector<RaycastResult>& out) {
    rebuildDrawList();
    for (size_t i = entries_.size(); i-- > 0;) {
        const DrawEntry& e = entries_[i];
        if (!e.graphic->raycastTarget || !e.blocksRaycasts) continue;
        // Undoes the layout: pixels to canvas units, then into the rect's local space. There is no
        // y flip as in drawing, because screen points already count from the bottom.
        Vec2 local = e.layout.toCanvas.inverse().apply(screen / e.layout.scale);
        if (!e.layout.rect.contains(local)) continue;
        RaycastResult r;
        r.gameObject = &e.graphic->gameObject();
        r.graphic = e.graphic;
        r.canvas = e.canvas;
        r.sortingOrder = e.sortingOrder;
        // The place in the draw list, so a larger depth is nearer the top.
        r.depth = static_cast<int>(i);
        r.screenPosition = screen;
        out.push_back(r);
    }
}

void UiModule::addCanvas(Canvas* c) {
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}

void UiModule::removeCanvas(Canvas* c) { std::erase(canvases_, c); }

void UiModule::addSelectable(Selectable* s) {
    if (std::find(selectables_.begin(), selectables_.end(), s) == selectables_.end())
        selectables_.push_back(s);
}

void UiModule::removeSelectable(Selectable* s) { std::erase(selectables_, s); }

}  // namespace hn
