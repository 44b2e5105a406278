/*
 * Turns an image's rect into textured quads or a triangle fan. populateMesh picks the texture, may
 * shrink the rect to the sprite's aspect, builds a UV map for the result and passes it on by type.
 * Cropped fills keep the UV map of the full rect, so the picture is cut off and not squeezed.
 * meshInputs gathers the image and sprite fields this reads, which lets Graphic::appendMesh decide
 * whether the kept triangles still match.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/ui/ui_mesh_builder.h"

namespace hn {

namespace {

/// The largest rect of `aspect` (width / height) inside `r`, placed around r's pivot.
Rect fitAspect(const Rect& r, float aspect) {
    // An empty rect or a non-positive aspect comes back unchanged; the divisions below need all
    // three above zero.
    if (r.width <= 0 || r.height <= 0 || aspect <= 0) return r;
    // Local rects have their pivot at 0, so the offset gives the fraction back: x = -50 with width
    // 200 is pivot 0.25.
    Vec2 pivot{-r.x / r.width, -r.y / r.height};
    Rect out = r;
    // Only one side shrinks. A 200 x 100 rect with aspect 1 keeps its height and gets width 100;
    // with a centred pivot x moves from -100 to -50.
    if (aspect > r.width / r.height) {
        out.height = r.width / aspect;
        out.y = r.y + (r.height - out.height) * pivot.y;
    } else {
        out.width = r.height * aspect;
        out.x = r.x + (r.width - out.width) * pivot.x;
    }
    return out;
}

/// Where a ray from the rect's centre at `degrees` leaves it, treating the rect as a square so the
/// diagonals meet the corners (how a radial wipe reads on a non-square image).
Vec2 edgePoint(const Rect& r, float degrees) {
    float a = degrees * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
    // Dividing by the larger component stretches the unit circle to a square: at 45 degrees both
    // ratios are 1, the top-right corner. The two are never both zero, so m is not either.
    float m = std::max(std::fabs(cs), std::fabs(sn));
    return {r.x + r.width * 0.5f * (1 + cs / m), r.y + r.height * 0.5f * (1 + sn / m)};
}

}  // namespace

void Image::populateMesh(UiMeshBuilder& b, const UiLayout& layout, Color c) {
    b.setTexture(sprite ? sprite->textureData() : nullptr);
    Rect r = layout.rect;
    if (preserveAspect && sprite && type != ImageType::Sliced) r = fitAspect(r, sprite->aspect());
    UvMap uv{r};
    if (sprite) uv = {r, sprite->uvBottomLeft(), sprite->uvTopRight()};
    switch (type) {
        case ImageType::Simple:
            b.quad(r, uv, c);
            break;
        case ImageType::Sliced:
            if (sprite && sprite->hasBorder())
                drawSliced(b, r, c);
            else
                b.quad(r, uv, c);
            break;
        case ImageType::Filled:
            drawFilled(b, r, uv, c);
            break;
    }
}

void Image::drawSliced(UiMeshBuilder& b, const Rect& r, Color c) const {
    const Sprite& s = *sprite;
    float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 1;
    // Borders in canvas units, shrunk evenly when the rect is smaller than both borders together.
    float left = s.border.x / ppu, bottom = s.border.y / ppu, right = s.border.z / ppu,
          top = s.border.w / ppu;
    // Both borders scale by one ratio taken before either changes. Borders of 30 and 10 in a width
    // of 20 become 15 and 5, leaving a middle column of width 0.
    if (float sum = left + right; sum > r.width && sum > 0) left *= r.width / sum, right *= r.width / sum;
    if (float sum = bottom + top; sum > r.height && sum > 0) bottom *= r.height / sum, top *= r.height / sum;
    std::array<float, 4> xs{r.x, r.x + left, r.x + r.width - right, r.x + r.width};
    std::array<float, 4> ys{r.y, r.y + bottom, r.y + r.height - top, r.y + r.height};
    Vec2 uvBl = s.uvBottomLeft(), uvTr = s.uvTopRight();
    float tw = s.texture && s.texture->width() > 0 ? static_cast<float>(s.texture->width()) : 1;
    float th = s.texture && s.texture->height() > 0 ? static_cast<float>(s.texture->height()) : 1;
    // UVs use the full border in texels, not the shrunk one, so a squeezed corner still shows all
    // of its art.
    std::array<float, 4> us{uvBl.x, uvBl.x + s.border.x / tw, uvTr.x - s.border.z / tw, uvTr.x};
    // v falls going up the rect because textures store their top row first, hence minus for the
    // bottom border and plus for the top.
    std::array<float, 4> vs{uvBl.y, uvBl.y - s.border.y / th, uvTr.y + s.border.w / th, uvTr.y};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            b.quad(cell, UvMap{cell, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}}, c);
        }
}

void Image::drawFilled(UiMeshBuilder& b, const Rect& r, const UvMap& uv, Color c) const {
    // Read through the clamping getter, since reflection writes fillAmount_ directly and skips the
    // setter.
    float f = fillAmount();
    if (f <= 0) return;
    if (fillMethod == FillMethod::Horizontal) {
        Rect part = r;
        part.width = r.width * f;
        // Moves the crop to the right edge; any origin other than 1 fills from the left.
        if (fillOrigin == 1) part.x = r.x + r.width - part.width;
        b.quad(part, uv, c);
        return;
    }
    if (fillMethod == FillMethod::Vertical) {
        Rect part = r;
        part.height = r.height * f;
        if (fillOrigin == 1) part.y = r.y + r.height - part.height;
        b.quad(part, uv, c);
        return;
    }
    if (f >= 1) {
        b.quad(r, uv, c);
        return;
    }
    // Radial 360: a fan around the centre from the origin edge, through every corner the sweep passes.
    constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    float start = kStart[std::clamp(fillOrigin, 0, 3)];
    float dir = fillClockwise ? -1.0f : 1.0f, total = f * 360.0f;
    // Room for the start, at most four corners and the end.
    std::array<float, 6> sweep{};
    int n = 0;
    sweep[n++] = 0;
    for (int k = 0; k < 4; ++k) {
        float corner = 45.0f + 90.0f * static_cast<float>(k);
        // Degrees swept before reaching this corner; adding 720 keeps fmod's operand positive.
        // Clockwise from the bottom (-90) with half filled, the corners at 135 and 225 give 135
        // and 45, both under the total of 180. They are found in that order, so they need the sort
        // below.
        float d = std::fmod((dir > 0 ? corner - start : start - corner) + 720.0f, 360.0f);
        if (d > 0 && d < total) sweep[n++] = d;
    }
    for (int i = 2; i < n; ++i)  // at most four corners: an insertion sort
        for (int j = i; j > 1 && sweep[j] < sweep[j - 1]; --j) std::swap(sweep[j], sweep[j - 1]);
    sweep[n++] = total;
    Vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    // The centre vertex is shared by the whole fan; each rim point after the first closes a
    // triangle with the one before it.
    uint32_t ci = b.vertex(centre, uv.at(centre), c);
    uint32_t prev = 0;
    for (int i = 0; i < n; ++i) {
        Vec2 p = edgePoint(r, start + dir * sweep[i]);
        uint32_t vi = b.vertex(p, uv.at(p), c);
        if (i > 0) b.triangle(ci, prev, vi);
        prev = vi;
    }
}

Image::MeshInputs Image::meshInputs() const {
    // Without a sprite its fields keep their defaults, so adding or removing one makes the
    // comparison fail.
    MeshInputs m;
    if (const Sprite* s = sprite.get()) {
        m.sprite = s;
        m.texture = s->textureData();
        if (s->texture) m.textureWidth = s->texture->width(), m.textureHeight = s->texture->height();
        m.rect = s->rect;
        m.border = s->border;
        m.pixelsPerUnit = s->pixelsPerUnit;
    }
    m.type = type;
    m.fillMethod = fillMethod;
    m.fillOrigin = fillOrigin;
    m.fillClockwise = fillClockwise;
    m.preserveAspect = preserveAspect;
    m.fillAmount = fillAmount_;
    return m;
}

bool Image::sameMeshInputs() const { return meshInputs() == noted_; }

void Image::noteMeshInputs() { noted_ = meshInputs(); }

void Image::reflect(Reflect<Image>& r) {
    reflectBase(r);
    r.field("sprite", &Image::sprite)
        .field("imageType", &Image::type)  // "type" names the component in scene data
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("fillAmount", &Image::fillAmount_)
        .field("preserveAspect", &Image::preserveAspect);
}

}  // namespace hn
