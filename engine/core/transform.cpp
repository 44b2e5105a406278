/*
 * Keeps each transform's local pose as the source of truth and derives the world pose from the
 * chain of parents. Setters in world space convert their argument to local values, then markDirty
 * invalidates the cached matrix of the whole subtree; localToWorldMatrix rebuilds it on the next
 * read. Parent and child links are kept on both sides, with childSlot_ giving a child's place in
 * its parent's list, so changes to that list must keep the slots in step.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace hn {

void Transform::markDirty() {
    dirty_ = true;
    ++worldVersion_;
    // Goes down the whole subtree even when a child is already dirty, so every descendant's
    // version moves with each change. The list may hold holes here.
    for (Transform* c : children_)
        if (c) c->markDirty();
}

void Transform::leaveParentList() {
    if (!parent_) return;
    auto& v = parent_->children_;
    if (childSlot_ < v.size() && v[childSlot_] == this) {
        // The entry is blanked, not erased, so the slots of the siblings stay right without
        // renumbering.
        v[childSlot_] = nullptr;
        ++parent_->childHoles_;
    }
    parent_ = nullptr;
}

void Transform::closeChildHoles() const {
    size_t w = 0;
    for (Transform* c : children_) {
        if (!c) continue;
        // Packs in place: w never runs ahead of the read position. With [A, null, B], B moves from
        // slot 2 to slot 1.
        c->childSlot_ = w;
        children_[w++] = c;
    }
    children_.resize(w);
    childHoles_ = 0;
}

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    markDirty();
}
void Transform::setLocalRotation(Quat q) {
    localRotation_ = q.normalized();
    markDirty();
}
void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    markDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        Mat4 local = Mat4::trs(localPosition_, localRotation_, localScale_);
        // Recursion refreshes dirty ancestors first, so one read brings the whole chain up to
        // date.
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

Vec3 Transform::position() const { return localToWorldMatrix().translation(); }

Quat Transform::rotation() const {
    Quat q = localRotation_;
    // Multiplies the local rotations rather than taking the matrix apart, so scale never enters
    // the result.
    for (Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return q;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    // A product per axis that ignores the rotations between the levels.
    for (Transform* p = parent_; p; p = p->parent_) s = scale(s, p->localScale_);
    return s;
}

void Transform::setPosition(Vec3 p) {
    // The parent's full matrix is inverted, so its scale counts too: under an unrotated parent at
    // x = 10 with scale 2, world x = 14 becomes local x = 2.
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    markDirty();
}

void Transform::setRotation(Quat q) {
    localRotation_ = (parent_ ? parent_->rotation().inverse() * q : q).normalized();
    markDirty();
}

void Transform::setPositionAndRotation(Vec3 p, Quat q) {
    setPosition(p);
    setRotation(q);
}

void Transform::translate(Vec3 d, bool worldSpace) { setPosition(position() + (worldSpace ? d : rotation() * d)); }

void Transform::rotate(Vec3 eulerDeg, bool worldSpace) {
    Quat r = Quat::euler(eulerDeg);
    if (worldSpace)
        setRotation(r * rotation());
    else
        setLocalRotation(localRotation_ * r);
}

void Transform::lookAt(Vec3 target, Vec3 up) {
    Vec3 d = target - position();
    // Closer than about a millionth of a unit there is no usable direction, and the rotation stays
    // as it is.
    if (d.lengthSq() < 1e-12f) return;
    setRotation(Quat::lookRotation(d, up));
}

void Transform::setParent(Transform* p, bool worldPositionStays) {
    if (p == parent_ || p == this) return;
    if (p && p->isChildOf(this)) return;  // would make a cycle
    // The world pose has to be read before the links change, since it is computed through the old
    // parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    Transform* old = parent_;
    leaveParentList();
    parent_ = p;
    if (p) {
        childSlot_ = p->children_.size();
        p->children_.push_back(this);
    }
    if (worldPositionStays) {
        Vec3 ps = p ? p->lossyScale() : Vec3::one();
        // An axis on which the new parent's scale is 0 keeps the world value instead of dividing
        // by it. World scale 2 under a parent of scale 4 gives local 0.5.
        localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
        markDirty();
        setPosition(wp);
        setRotation(wr);
    } else {
        markDirty();
    }
    if (Engine* e = Engine::current()) e->reparented(&gameObject(), old);
}

Transform* Transform::getChild(int i) const {
    const auto& kids = children();
    if (i < 0 || i >= static_cast<int>(kids.size())) return nullptr;
    return kids[i];
}

Transform* Transform::find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first child with the name is taken and there is no going back: if its subtree lacks
        // the rest of the path, the search fails even when a later sibling of the same name has
        // it. An empty path gives this transform itself.
        for (Transform* c : cur->children())
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    parent_->children();  // closes holes, which renumbers the slots
    return static_cast<int>(childSlot_);
}

void Transform::setSiblingIndex(int i) {
    if (!parent_) return;
    // Closes the holes first, so childSlot_ is a true index for the erase.
    parent_->children();
    auto& v = parent_->children_;
    v.erase(v.begin() + static_cast<std::ptrdiff_t>(childSlot_));
    // Clamped against the list without this child: among four siblings, index 10 becomes 3, the
    // last place.
    i = std::clamp(i, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + i, this);
    for (size_t k = 0; k < v.size(); ++k) v[k]->childSlot_ = k;
    if (Engine* e = Engine::current()) e->hierarchyChanged();
}

bool Transform::isChildOf(const Transform* t) const {
    for (const Transform* p = this; p; p = p->parent_)
        if (p == t) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

}  // namespace hn
