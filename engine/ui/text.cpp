/*
 * Lays out a label's text and emits it as textured glyph quads. populateMesh resolves the font,
 * converts the rect to pixels, lets refreshLayout bring layout_ up to date, then writes two
 * triangles per glyph. Two snapshots detect change: laidOut_ holds the fields layout_ was built
 * from, and noted_ those recorded for the mesh, with the font name and style added. Empty text
 * returns before the layout step, so layout_ can still describe earlier text.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_mesh_builder.h"

namespace hn {

// TextAnchor runs row by row in threes, so the column is the remainder and the row the quotient:
// LowerCenter is 7, giving 7 % 3 = 1 (centre) and 7 / 3 = 2 (bottom). Reordering the enum breaks
// both functions.
TextAlignH textAlignH(TextAnchor a) {
    switch (static_cast<int>(a) % 3) {
        case 1:
            return TextAlignH::Center;
        case 2:
            return TextAlignH::Right;
        default:
            return TextAlignH::Left;
    }
}

TextAlignV textAlignV(TextAnchor a) {
    switch (static_cast<int>(a) / 3) {
        case 1:
            return TextAlignV::Middle;
        case 2:
            return TextAlignV::Bottom;
        default:
            return TextAlignV::Top;
    }
}

Font* Text::resolvedFont() const { return uiFont(font, fontStyle == FontStyle::Bold); }

// Measures at fontSize even when best fit is on; a missing font or a size of zero or less gives a
// zero size.
Vec2 Text::preferredSize() const {
    Font* f = resolvedFont();
    if (!f || fontSize <= 0) return {};
    return f->measure(text, static_cast<float>(fontSize));
}

// The text is compared last, so a cheaper difference ends the check first. A field added to
// LayoutInputs has to go both here and in noteLayoutInputs, or changing it leaves a stale layout.
bool Text::sameLayoutInputs(const LayoutInputs& k) const {
    return k.fontSize == fontSize && k.alignment == alignment && k.lineSpacing == lineSpacing &&
           k.overflow == horizontalOverflow && k.bestFit == resizeTextForBestFit && k.minSize == resizeTextMinSize &&
           k.maxSize == resizeTextMaxSize && k.text == text;
}

void Text::noteLayoutInputs(LayoutInputs& k) const {
    k.text = text;  // keeps its capacity: no allocation unless the text outgrows it
    k.fontSize = fontSize;
    k.minSize = resizeTextMinSize;
    k.maxSize = resizeTextMaxSize;
    k.alignment = alignment;
    k.lineSpacing = lineSpacing;
    k.overflow = horizontalOverflow;
    k.bestFit = resizeTextForBestFit;
}

void Text::refreshLayout(Font& f, float pixelScale, Vec2 pixelSize, Vec2 origin) {
    // cachedFont_ starts null and can't equal the address of a real font, so the first call always
    // lays out.
    if (cachedFont_ == &f && cachedScale_ == pixelScale && cachedSize_ == pixelSize && cachedOrigin_ == origin &&
        sameLayoutInputs(laidOut_))
        return;
    cachedFont_ = &f;
    cachedScale_ = pixelScale;
    cachedSize_ = pixelSize;
    cachedOrigin_ = origin;
    noteLayoutInputs(laidOut_);

    TextLayoutOptions o;
    o.alignH = textAlignH(alignment);
    o.alignV = textAlignV(alignment);
    o.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    o.lineSpacing = lineSpacing;
    Rect box{origin.x, origin.y, pixelSize.x, pixelSize.y};
    auto layoutAt = [&](int size) { f.layout(text, static_cast<float>(size) * pixelScale, box, o, layout_); };
    if (!resizeTextForBestFit) {
        shownSize_ = static_cast<float>(fontSize);
        layoutAt(fontSize);
        return;
    }
    // The largest whole size in [min, max] whose block fits the rect; the smallest when none does.
    int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize), best = lo, laid = -1;
    constexpr float kSlack = 0.5f;  // pixels
    // Binary search, which relies on a smaller size fitting whenever a larger one does. For 10..40
    // with 17 the largest that fits, it tries 25, 17, 21, 19 and 18.
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        layoutAt(mid);
        laid = mid;
        if (layout_.size.x <= pixelSize.x + kSlack && layout_.size.y <= pixelSize.y + kSlack) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    // layout_ holds the last size tried, not always the best one: in the case above it ends on 18
    // and must be laid out again at 17.
    if (laid != best) layoutAt(best);
    shownSize_ = static_cast<float>(best);
}

void Text::populateMesh(UiMeshBuilder& b, const UiLayout& layout, Color c) {
    if (text.empty() || fontSize <= 0) return;
    Font* f = resolvedFont();
    if (!f) return;
    const Rect& r = layout.rect;
    float s = layout.scale;
    Vec2 pixelSize{r.width * s, r.height * s};
    // Unrotated, unscaled text is laid out on the screen's pixel grid (the font keeps whole-pixel
    // baselines); otherwise in the rect's own pixels, then mapped through the element's transform.
    bool straight = layout.toCanvas.isTranslation();
    Vec2 offset{}, origin{};
    // The top-left corner is split into whole pixels and a fraction: 100.3 becomes offset 100 and
    // origin 0.3. Only the fraction enters the layout; the offset is added to the vertices
    // afterwards, so it is not a reason to lay out again.
    if (straight) {
        Vec2 topLeft = b.toPixels({r.x, r.y + r.height});
        offset = {std::floor(topLeft.x), std::floor(topLeft.y)};
        origin = topLeft - offset;
    }
    refreshLayout(*f, s, pixelSize, origin);
    // Layout y runs down from the top edge in pixels, rect y runs up in canvas units: with r.y 0,
    // height 20 and s 2, p.y 10 lands at 15.
    auto local = [&](Vec2 p) { return Vec2{r.x + p.x / s, r.y + r.height - p.y / s}; };
    for (const GlyphQuad& q : layout_.quads) {
        // Set for each quad, since glyphs of one text can lie on different textures.
        b.setTexture(q.texture);
        Vec2 corners[4] = {q.min, {q.max.x, q.min.y}, q.max, {q.min.x, q.max.y}};
        Vec2 uvs[4] = {q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax, {q.uvMin.x, q.uvMax.y}};
        uint32_t i[4];
        for (int k = 0; k < 4; ++k)
            i[k] = straight ? b.vertexPixels(corners[k] + offset, uvs[k], c)
                            : b.vertex(local(corners[k]), uvs[k], c);
        b.triangle(i[0], i[1], i[2]);
        b.triangle(i[0], i[2], i[3]);
    }
}

// The face is compared by name and style, so the check needs no font lookup.
bool Text::sameMeshInputs() const {
    return noted_.fontStyle == fontStyle && noted_.font == font && sameLayoutInputs(noted_.layout);
}

// Must record every field that sameMeshInputs compares.
void Text::noteMeshInputs() {
    noteLayoutInputs(noted_.layout);
    noted_.font = font;
    noted_.fontStyle = fontStyle;
}

void Text::reflect(Reflect<Text>& r) {
    reflectBase(r);
    r.field("text", &Text::text)
        .field("font", &Text::font)
        .field("fontSize", &Text::fontSize)
        .field("fontStyle", &Text::fontStyle)
        .field("alignment", &Text::alignment)
        .field("lineSpacing", &Text::lineSpacing)
        .field("horizontalOverflow", &Text::horizontalOverflow)
        .field("resizeTextForBestFit", &Text::resizeTextForBestFit)
        .field("resizeTextMinSize", &Text::resizeTextMinSize)
        .field("resizeTextMaxSize", &Text::resizeTextMaxSize);
}

}  // namespace hn
