/*
 * Builds a mesh of glyph quads in metres from a string and draws it one atlas page at a time.
 * mesh, computeLocalBounds and emitDrawItems each call rebuild first, which returns at once while
 * the settings match the copies kept from the last build; the cached state is mutable because two
 * of these callers are const. A rebuild lays the text out in raster pixels, shifts it by the
 * anchor, scales it and groups the quads into runs. The colour is read only when drawing, so
 * changing it costs no rebuild.
 */
#include "engine/ui/text_mesh.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/render/draw_context.h"

namespace hn {

namespace {

constexpr int kDefaultSize = 16;  // font pixels per em when fontSize is 0
/// Glyphs are rasterised at least this large so labels stay sharp close up.
constexpr float kMinRasterSize = 64;

}  // namespace

void TextMesh::rebuild() const {
    // A new setting that affects the geometry must be added both to this test and to the copies
    // below, or changing it will not show.
    if (builtText_ == text && builtFont_ == font && builtSize_ == fontSize && builtStyle_ == fontStyle &&
        builtCharacterSize_ == characterSize && builtLineSpacing_ == lineSpacing && builtAnchor_ == anchor &&
        builtAlignment_ == alignment)
        return;
    // The copies are taken before the font is looked up, so a font that can't be had leaves the
    // mesh empty until a setting changes.
    builtText_ = text;
    builtFont_ = font;
    builtSize_ = fontSize;
    builtStyle_ = fontStyle;
    builtCharacterSize_ = characterSize;
    builtLineSpacing_ = lineSpacing;
    builtAnchor_ = anchor;
    builtAlignment_ = alignment;

    mesh_.positions.clear();
    mesh_.uvs.clear();
    mesh_.indices.clear();
    runs_.clear();
    bounds_ = {};
    // Done ahead of the early return, so the mesh is also touched when the label becomes empty.
    mesh_.touch();
    Font* f = uiFont(font, fontStyle == FontStyle::Bold);
    if (!f || text.empty()) return;

    float em = static_cast<float>(fontSize > 0 ? fontSize : kDefaultSize);
    float raster = std::max(em, kMinRasterSize);
    // Dividing by raster cancels the enlarged rasterising, so it adds detail without changing the
    // label's size. With fontSize 16 and characterSize 1, raster is 64 and a pixel is 0.1 * 16 /
    // 64 = 0.025 m, which makes the em 1.6 m, as 16 font pixels of 0.1 m would.
    float metres = characterSize * 0.1f * em / raster;  // per raster pixel
    // Lay out at the block's own width so lines align inside it, then move the anchor to the origin.
    TextLayoutOptions o;
    // Without wrapping, the zero-width box of the first layout can't break lines.
    o.wrap = false;
    o.lineSpacing = lineSpacing;
    o.alignH = alignment == TextAlignment::Center  ? TextAlignH::Center
               : alignment == TextAlignment::Right ? TextAlignH::Right
                                                   : TextAlignH::Left;
    // The first pass only finds the block's size; the second aligns the lines within it.
    f->layout(text, raster, {0, 0, 0, 0}, o, scratch_);
    Vec2 size = scratch_.size;
    f->layout(text, raster, {0, 0, size.x, size.y}, o, scratch_);
    float ax = textAlignH(anchor) == TextAlignH::Center  ? size.x * 0.5f
               : textAlignH(anchor) == TextAlignH::Right ? size.x
                                                         : 0;
    // ax and ay are the anchor's place in the block, measured from its top-left. Subtracting p.y
    // from ay also turns the layout's downward y upwards: in a block 40 pixels high with a middle
    // anchor, the top edge lands 20 pixels above the origin.
    float ay = textAlignV(anchor) == TextAlignV::Middle   ? size.y * 0.5f
               : textAlignV(anchor) == TextAlignV::Bottom ? size.y
                                                          : 0;
    // The label reads along local +X, which a camera looking along +Z has on its right.
    auto world = [&](Vec2 p) { return Vec3{(p.x - ax) * metres, (ay - p.y) * metres, 0}; };

    // One run per atlas page, in the order pages first appear.
    std::vector<bool> done(scratch_.quads.size(), false);
    // Each pass starts at the first quad not yet taken and collects the others on its page. Quads
    // on pages A, B, A give a run for A with indices 0..11 and one for B with 12..17.
    for (size_t start = 0; start < scratch_.quads.size(); ++start) {
        if (done[start]) continue;
        const TextureData* page = scratch_.quads[start].texture;
        Run run{page, static_cast<uint32_t>(mesh_.indices.size()), 0};
        for (size_t i = start; i < scratch_.quads.size(); ++i) {
            const GlyphQuad& q = scratch_.quads[i];
            if (done[i] || q.texture != page) continue;
            done[i] = true;
            // Taken before the four corners are added, so the indices below count from this quad's
            // first vertex.
            auto base = static_cast<uint32_t>(mesh_.positions.size());
            // Counter-clockwise in the label's XY plane (drawn double-sided).
            mesh_.positions.push_back(world({q.min.x, q.max.y}));
            mesh_.positions.push_back(world({q.max.x, q.max.y}));
            mesh_.positions.push_back(world({q.max.x, q.min.y}));
            mesh_.positions.push_back(world({q.min.x, q.min.y}));
            // The uvs follow the corner order of the positions: bottom-left, bottom-right,
            // top-right, top-left. Layout y runs down, so max.y is the bottom.
            mesh_.uvs.push_back({q.uvMin.x, q.uvMax.y});
            mesh_.uvs.push_back({q.uvMax.x, q.uvMax.y});
            mesh_.uvs.push_back({q.uvMax.x, q.uvMin.y});
            mesh_.uvs.push_back({q.uvMin.x, q.uvMin.y});
            for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) mesh_.indices.push_back(base + k);
        }
        // Known only now, once all the page's quads have been added.
        run.indexCount = static_cast<uint32_t>(mesh_.indices.size()) - run.firstIndex;
        runs_.push_back(run);
    }
    Vec3 lo = mesh_.positions.front(), hi = lo;
    for (const Vec3& p : mesh_.positions) {
        lo = vmin(lo, p);
        hi = vmax(hi, p);
    }
    bounds_ = Bounds::fromMinMax(lo, hi);
}

// The reference is to the cached mesh, whose contents are replaced by the next rebuild after a
// setting changes.
const MeshData& TextMesh::mesh() const {
    rebuild();
    return mesh_;
}

Bounds TextMesh::computeLocalBounds() const {
    rebuild();
    return bounds_;
}

void TextMesh::emitDrawItems(DrawContext& ctx) {
    rebuild();
    const Mat4& model = transform().localToWorldMatrix();
    // All runs share one mesh and matrix and differ in texture and index range.
    for (const Run& r : runs_) {
        DrawMaterial m;
        m.baseColor = color;
        m.texture = r.page;
        m.transparent = true;
        m.unlit = true;
        m.doubleSided = true;
        ctx.draw(mesh_, model, m, r.firstIndex, r.indexCount);
    }
}

// These are plain fields without setters; a written value is noticed by the comparison in the next
// rebuild.
void TextMesh::reflect(Reflect<TextMesh>& r) {
    reflectBase(r);
    r.field("text", &TextMesh::text)
        .field("font", &TextMesh::font)
        .field("fontSize", &TextMesh::fontSize)
        .field("fontStyle", &TextMesh::fontStyle)
        .field("characterSize", &TextMesh::characterSize)
        .field("lineSpacing", &TextMesh::lineSpacing)
        .field("anchor", &TextMesh::anchor)
        .field("alignment", &TextMesh::alignment)
        .field("color", &TextMesh::color);
}

}  // namespace hn
