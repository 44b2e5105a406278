/*
 * Computes where a UI element sits by folding the anchors, pivots, scales and rotations of its
 * ancestors into one UiLayout. layout() collects the chain of parents, starts from the topmost
 * canvas or the bare screen, and applies layoutIn for each RectTransform on the way down. The
 * rect, corner and point queries run layout() anew and cache nothing, so a changed field shows in
 * the next call, at the cost of another walk.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"

namespace hn {

namespace {

/// Rotation about Z in degrees (the only rotation a screen-space rect can show).
float zDegrees(Quat q) {
    // No rotation gives exactly 0 and skips the trigonometry.
    if (q.x == 0 && q.y == 0 && q.z == 0) return 0;
    Vec3 r = q * Vec3::right();
    return std::atan2(r.y, r.x) * kRad2Deg;
}

// Needs at least one point, as p[0] seeds both extremes.
Rect boundsOf(const Vec2* p, int n) {
    Vec2 lo = p[0], hi = p[0];
    for (int i = 1; i < n; ++i) {
        lo = {std::min(lo.x, p[i].x), std::min(lo.y, p[i].y)};
        hi = {std::max(hi.x, p[i].x), std::max(hi.y, p[i].y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// A scale of 1 gives canvas units, the layout's own scale gives pixels.
void cornersOf(const UiLayout& l, Vec2 out[4], float scale) {
    const Rect& r = l.rect;
    out[0] = l.toCanvas.apply({r.x, r.y}) * scale;
    out[1] = l.toCanvas.apply({r.x, r.y + r.height}) * scale;
    out[2] = l.toCanvas.apply({r.x + r.width, r.y + r.height}) * scale;
    out[3] = l.toCanvas.apply({r.x + r.width, r.y}) * scale;
}

}  // namespace

UiLayout RectTransform::layoutIn(const UiLayout& parent) const {
    const Rect& pr = parent.rect;
    Vec2 amin{pr.x + anchorMin.x * pr.width, pr.y + anchorMin.y * pr.height};
    Vec2 amax{pr.x + anchorMax.x * pr.width, pr.y + anchorMax.y * pr.height};
    // With a parent rect from x = -200 to 200, anchors 0 and 1, sizeDelta -20 and a centred pivot,
    // the width is 380, the pivot lands at 0 and the local rect starts at -190.
    Vec2 size = amax - amin + sizeDelta;
    Vec2 pivotAt = Vec2{lerpf(amin.x, amax.x, pivot.x), lerpf(amin.y, amax.y, pivot.y)} + anchoredPosition;
    const Transform& t = transform();
    Vec3 s = t.localScale();
    UiLayout out = parent;
    // The local origin is placed on the pivot, so scale and rotation act around it.
    out.toCanvas = parent.toCanvas * Affine2::trs(pivotAt, zDegrees(t.localRotation()), {s.x, s.y});
    out.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    return out;
}

bool RectTransform::layout(UiLayout& out) const {
    // The chain from this element up to the scene root; layout runs from the topmost canvas back down.
    constexpr int kMaxDepth = 64;
    const GameObject* chain[kMaxDepth];
    int n = 0;
    // The walk stops after 64 objects; a canvas higher up than that is not found.
    for (const Transform* t = &transform(); t && n < kMaxDepth; t = t->parent())
        chain[n++] = &t->gameObject();
    int rootIndex = -1;
    const Canvas* root = nullptr;
    // Searches from the top down, so an outer canvas wins over one nested inside it.
    for (int i = n - 1; i >= 0 && !root; --i)
        if ((root = chain[i]->getComponent<Canvas>())) rootIndex = i;
    int w = Input::screenWidth(), h = Input::screenHeight();
    UiLayout lay;
    int from = n - 1;
    if (root) {
        lay = root->rootLayout(w, h);
        // The canvas object's own RectTransform is skipped because rootLayout already supplies its
        // rect. For the root canvas itself this is -1 and the loop below does not run.
        from = rootIndex - 1;
    } else {
        lay.rect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
        lay.screenHeight = static_cast<float>(h);
    }
    // An object without a RectTransform passes its parent's layout through unchanged.
    for (int i = from; i >= 0; --i)
        if (const auto* rt = chain[i]->getComponent<RectTransform>()) lay = rt->layoutIn(lay);
    out = lay;
    return root != nullptr;
}

Rect RectTransform::rect() const {
    UiLayout l;
    layout(l);
    return l.rect;
}

Vec2 RectTransform::size() const {
    Rect r = rect();
    return {r.width, r.height};
}

Rect RectTransform::worldRect() const {
    UiLayout l;
    layout(l);
    Vec2 c[4];
    cornersOf(l, c, 1);
    return boundsOf(c, 4);
}

void RectTransform::screenCorners(Vec2 out[4]) const {
    UiLayout l;
    layout(l);
    cornersOf(l, out, l.scale);
}

Rect RectTransform::screenRect() const {
    Vec2 c[4];
    screenCorners(c);
    return boundsOf(c, 4);
}

Vec2 RectTransform::screenCenter() const {
    UiLayout l;
    layout(l);
    const Rect& r = l.rect;
    return l.toCanvas.apply({r.x + r.width * 0.5f, r.y + r.height * 0.5f}) * l.scale;
}

void RectTransform::setSizeWithCurrentAnchors(RectAxis axis, float size) {
    // What the anchors span is the current size minus sizeDelta, whatever the parent is.
    Vec2 now = this->size();
    // With a size of 200 and sizeDelta -100 the anchors span 300, so asking for 250 stores -50.
    if (axis == RectAxis::Horizontal)
        sizeDelta.x = size - (now.x - sizeDelta.x);
    else
        sizeDelta.y = size - (now.y - sizeDelta.y);
}

void RectTransform::setSize(Vec2 s) {
    setSizeWithCurrentAnchors(RectAxis::Horizontal, s.x);
    setSizeWithCurrentAnchors(RectAxis::Vertical, s.y);
}

bool RectTransform::screenPointToLocalPoint(Vec2 screen, Vec2& local) const {
    UiLayout l;
    bool underCanvas = layout(l);
    // Undoes localPointToScreen in reverse order: pixels to canvas units, then canvas to local.
    // The point is written even when the result is false.
    local = l.toCanvas.inverse().apply(screen / l.scale);
    return underCanvas;
}

Vec2 RectTransform::localPointToScreen(Vec2 local) const {
    UiLayout l;
    layout(l);
    return l.toCanvas.apply(local) * l.scale;
}

void RectTransform::reflect(Reflect<RectTransform>& r) {
    r.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
}

bool screenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen, Vec2& local) {
    return rect.screenPointToLocalPoint(screen, local);
}

}  // namespace hn
