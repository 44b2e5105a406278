/*
 * Emits a graphic's triangles into the mesh builder it is given, or replays the record of its
 * previous emit when nothing that shaped it has changed.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/canvas.h"
#include "engine/ui/ui_mesh_builder.h"

namespace hn {

Canvas* Graphic::canvas() const { return getComponentInParent<Canvas>(); }

void Graphic::populateMesh(UiMeshBuilder& builder, const UiLayout& layout, Color vertexColor) {
    builder.setTexture(nullptr);
    builder.quad(layout.rect, UvMap{layout.rect}, vertexColor);
}

namespace {

// Compares floats exactly, with no tolerance, so even the smallest movement emits afresh.
bool sameLayout(const UiLayout& x, const UiLayout& y) {
    const Affine2 &a = x.toCanvas, &b = y.toCanvas;
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty &&
           x.rect == y.rect && x.scale == y.scale && x.screenHeight == y.screenHeight;
}

}  // namespace

bool Graphic::appendMesh(UiMeshBuilder& b, const UiLayout& layout, Color vertexColor) {
    if (meshKept_ && meshColor_ == vertexColor && sameLayout(meshLayout_, layout) && sameMeshInputs()) {
        b.replay(mesh_);
        return false;
    }
    // The emit runs inside the record so that mesh_ can be replayed; what is noted after it is
    // what the next call compares against.
    b.beginRecord(mesh_);
    populateMesh(b, layout, vertexColor);
    b.endRecord();
    meshLayout_ = layout;
    meshColor_ = vertexColor;
    noteMeshInputs();
    meshKept_ = true;
    return true;
}

}  // namespace hn
