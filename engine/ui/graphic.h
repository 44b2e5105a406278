#pragma once
// Base of everything a canvas draws and ray-casts: a colour, a ray-cast-target flag, and the geometry it
// appends for its rect. A plain Graphic draws its rect as a solid quad.

#include "engine/core/math.h"
#include "engine/scene/reflect.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_mesh_builder.h"

namespace hn {

class Canvas;

class Graphic : public UiBehaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;  ///< hit by pointer ray casts (blocks what is under it)

    RectTransform* rectTransform() const { return getComponent<RectTransform>(); }
    /// The nearest canvas at or above this object.
    Canvas* canvas() const;

    /// Colour a Selectable's transition multiplies in (not saved; white when nothing tints it).
    Color tint() const { return tint_; }
    void setTint(Color c) { tint_ = c; }
    /// Extra alpha the owning control sets (a toggle's check mark shown or hidden; not saved).
    float rendererAlpha() const { return rendererAlpha_; }
    void setRendererAlpha(float a) { rendererAlpha_ = clamp01(a); }
    /// The vertex colour before canvas groups: color * tint, alpha * rendererAlpha.
    Color effectiveColor() const {
        Color c = color * tint_;
        c.a *= rendererAlpha_;
        return c;
    }

    /// Appends this graphic's triangles for `layout`, every vertex coloured `vertexColor`.
    virtual void populateMesh(UiMeshBuilder& builder, const UiLayout& layout, Color vertexColor);
    /// Appends the triangles kept from the last emit when the layout, the colour and everything else the
    /// graphic's emit reads are what they were then; else emits afresh and keeps that. True when it emitted.
    bool appendMesh(UiMeshBuilder& builder, const UiLayout& layout, Color vertexColor);
    /// Forgets the kept triangles (the next append emits).
    void dropKeptMesh() { meshKept_ = false; }

    template <class T>
    static void reflectBase(Reflect<T>& r) {
        r.field("color", &T::color).field("raycastTarget", &T::raycastTarget);
    }

protected:
    Graphic() : UiBehaviour(kGraphic) {}

    /// Whether the inputs of populateMesh beyond the layout and colour are those noted by the last
    /// noteMeshInputs(). Fields are public and written directly, so they are compared, not flagged. A
    /// graphic that does not say never reuses its triangles.
    virtual bool sameMeshInputs() const { return false; }
    virtual void noteMeshInputs() {}

private:
    UiMeshRecord mesh_;
    UiLayout meshLayout_;
    Color meshColor_;
    bool meshKept_ = false;

    Color tint_ = Color::white();
    float rendererAlpha_ = 1;
};

}  // namespace hn
