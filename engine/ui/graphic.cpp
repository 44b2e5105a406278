#include "engine/ui/graphic.h"

#include "engine/ui/canvas.h"
#include "engine/ui/ui_mesh_builder.h"

namespace hn {

Canvas* Graphic::canvas() const { return getComponentInParent<Canvas>(); }

void Graphic::populateMesh(UiMeshBuilder& builder, const UiLayout& layout, Color vertexColor) {
    builder.setTexture(nullptr);
    builder.quad(layout.rect, UvMap{layout.rect}, vertexColor);
}

}  // namespace hn
