#pragma once
// Appends UI triangles to a RenderFrame: local points go through the element's layout into pixels (origin
// top-left, y down, as UiVertex wants) and consecutive triangles on the same texture share one batch.

#include <cstdint>
#include <vector>

#include "engine/render/render_frame.h"
#include "engine/ui/rect_transform.h"

namespace hn {

/// Linear map from a local rect to texture coordinates (uv (0, 0) is the texture's top-left).
struct UvMap {
    Rect local;               ///< canvas units
    Vec2 uvBottomLeft{0, 1};  ///< uv at the rect's bottom-left corner
    Vec2 uvTopRight{1, 0};    ///< uv at its top-right corner
    Vec2 at(Vec2 p) const {
        float fx = local.width != 0 ? (p.x - local.x) / local.width : 0;
        float fy = local.height != 0 ? (p.y - local.y) / local.height : 0;
        return {lerpf(uvBottomLeft.x, uvTopRight.x, fx), lerpf(uvBottomLeft.y, uvTopRight.y, fy)};
    }
};

/// The triangles one graphic appended, kept so an unchanged graphic can append them again as they were:
/// vertices in pixels, indices counted from its first vertex, and its texture switches in order.
struct UiMeshRecord {
    struct Switch {
        const TextureData* texture;
        uint32_t atIndex;  ///< indices appended before the switch
    };
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<Switch> switches;
};

class UiMeshBuilder {
public:
    explicit UiMeshBuilder(RenderFrame& frame) : frame_(frame) {}

    /// The element the next geometry belongs to.
    void setLayout(const UiLayout& layout) { layout_ = layout; }
    const UiLayout& layout() const { return layout_; }
    /// Selects the texture of the next triangles (null: white); a change starts a new batch.
    void setTexture(const TextureData* texture);

    /// A vertex at a local point; returns its index.
    uint32_t vertex(Vec2 local, Vec2 uv, Color color);
    /// A vertex already in pixels (origin top-left, y down).
    uint32_t vertexPixels(Vec2 pixels, Vec2 uv, Color color);
    void triangle(uint32_t i0, uint32_t i1, uint32_t i2);
    /// An axis-aligned local rect, uvs from `uv`.
    void quad(const Rect& local, const UvMap& uv, Color color);
    /// Local -> pixels (origin top-left, y down).
    Vec2 toPixels(Vec2 local) const;

    /// Copies what is appended from now until endRecord() into `record` (cleared first).
    void beginRecord(UiMeshRecord& record);
    void endRecord();
    /// Appends a recorded mesh as if its graphic emitted it again here (same batches, same merging).
    void replay(const UiMeshRecord& record);

private:
    void select(const TextureData* texture);
    void appendIndices(const uint32_t* indices, size_t count, uint32_t base);

    RenderFrame& frame_;
    UiLayout layout_;
    UiMeshRecord* record_ = nullptr;
    size_t recordVertex0_ = 0, recordIndex0_ = 0;
};

}  // namespace hn
