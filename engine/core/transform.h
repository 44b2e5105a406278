#pragma once
// Position, rotation and scale in a hierarchy. Every game object has exactly one.

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace hn {

class Transform : public Component {
public:
    // local space
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalScale(Vec3 s);
    void setLocalEulerAngles(Vec3 deg) { setLocalRotation(Quat::euler(deg)); }

    // world space
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    void setEulerAngles(Vec3 deg) { setRotation(Quat::euler(deg)); }
    void setPositionAndRotation(Vec3 p, Quat q);
    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 transformPoint(Vec3 p) const { return localToWorldMatrix().transformPoint(p); }
    Vec3 transformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 inverseTransformPoint(Vec3 p) const { return worldToLocalMatrix().transformPoint(p); }

    void translate(Vec3 delta, bool worldSpace = false);
    /// Rotates by euler degrees, in local space by default.
    void rotate(Vec3 eulerDeg, bool worldSpace = false);
    void lookAt(Vec3 target, Vec3 up = Vec3::up());

    // hierarchy
    Transform* parent() const { return parent_; }
    /// Re-parents; with worldPositionStays the world pose is kept, else the local one. Null makes a root.
    void setParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children().size()); }
    /// Child by index, or nullptr when out of range.
    Transform* getChild(int i) const;
    const std::vector<Transform*>& children() const {
        if (childHoles_) closeChildHoles();
        return children_;
    }
    /// Descendant by slash-separated path of names ("Panel/Button"), or nullptr.
    Transform* find(std::string_view path) const;
    int siblingIndex() const;
    void setSiblingIndex(int i);
    bool isChildOf(const Transform* t) const;
    Transform* root();

    /// Bumped whenever this transform's world pose may have changed (renderers and colliders compare it).
    uint64_t worldVersion() const { return worldVersion_; }

private:
    friend class Engine;
    void markDirty();
    // A child that leaves its parent leaves a hole in the parent's list, closed on the next read of it, so
    // removing many children of one parent costs one pass, not one per child.
    void leaveParentList();
    void closeChildHoles() const;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
    Transform* parent_ = nullptr;
    mutable std::vector<Transform*> children_;  // may hold holes (null) until read
    mutable size_t childHoles_ = 0;
    mutable size_t childSlot_ = 0;  // index in the parent's children_
    mutable Mat4 world_;
    mutable bool dirty_ = true;
    uint64_t worldVersion_ = 1;
};

}  // namespace hn
