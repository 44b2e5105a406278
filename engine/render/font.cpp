/*
 * Turns UTF-8 text into positioned, textured quads, with FreeType drawing glyphs on demand into
 * atlas pages. Text is decoded into codePoints_, breakLines() splits it into index ranges in
 * lines_, and layout() walks those ranges to emit quads, while measure() needs only the line
 * widths. Both buffers are overwritten by each such call. glyph() caches by code point and raster
 * size, and rasterise() and kerning() share one FreeType face whose present pixel size is tracked
 * in currentFtSize_.
 */
#include "engine/render/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace hn {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr int kPad = 1;  // empty texels around each glyph so linear filtering never bleeds

bool isSpace(char32_t c) { return c == ' ' || c == '\t'; }

}  // namespace

void decodeUtf8(std::string_view s, std::u32string& out) {
    out.clear();
    // Each byte yields at most one code point, so this reserve is enough for any input.
    out.reserve(s.size());
    size_t i = 0, n = s.size();
    while (i < n) {
        auto b0 = static_cast<unsigned char>(s[i]);
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        int len = 0;
        char32_t cp = 0, minCp = 0;
        // Stray continuation bytes and lead bytes that cannot start a valid sequence match no
        // branch and leave len at 0, which counts as an error below.
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            len = 2, cp = b0 & 0x1F, minCp = 0x80;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            len = 3, cp = b0 & 0x0F, minCp = 0x800;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            len = 4, cp = b0 & 0x07, minCp = 0x10000;
        }
        bool ok = len > 0 && i + len <= n;
        for (int k = 1; ok && k < len; ++k) {
            auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80) ok = false;
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29
            // = 0xE9.
            cp = (cp << 6) | (b & 0x3F);
        }
        // Rejects overlong forms, values beyond Unicode and surrogates. E0 80 AF decodes to 0x2F,
        // below the 0x800 minimum for three bytes.
        if (ok && (cp < minCp || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (ok) {
            out.push_back(cp);
            i += len;
        } else {
            out.push_back(kReplacement);
            // Only one byte is skipped after an error, so a valid character right behind a broken
            // sequence is still decoded.
            ++i;
        }
    }
}

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    decodeUtf8(text, out);
    return out;
}

// Owns the FreeType handles. The face is released before the library it belongs to, and the null
// checks let load() drop a half-opened instance on failure.
struct Font::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

std::unique_ptr<Font> Font::load(const std::string& path, float pixelSize, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<Font> {
        if (error) *error = "font " + path + ": " + why;
        return nullptr;
    };
    auto face = std::make_unique<Face>();
    if (FT_Init_FreeType(&face->library) != 0) return fail("FreeType failed to start");
    if (FT_New_Face(face->library, path.c_str(), 0, &face->face) != 0) return fail("cannot open or parse");
    if (!FT_IS_SCALABLE(face->face)) return fail("not a scalable font");
    FT_Select_Charmap(face->face, FT_ENCODING_UNICODE);
    std::unique_ptr<Font> font(new Font());
    font->face_ = std::move(face);
    // This size also stands in wherever a later call passes a size of 0 or less.
    font->pixelSize_ = pixelSize > 0 ? pixelSize : 16;
    return font;
}

Font::~Font() = default;

float Font::lineHeight(float size) const {
    if (size <= 0) size = pixelSize_;
    FT_Face f = face_->face;
    // Font units are scaled by size over units per em: a height of 2400 at 2000 units per em and
    // size 20 gives 24 pixels.
    return static_cast<float>(f->height) * size / static_cast<float>(f->units_per_EM);
}

float Font::ascent(float size) const {
    if (size <= 0) size = pixelSize_;
    FT_Face f = face_->face;
    return static_cast<float>(f->ascender) * size / static_cast<float>(f->units_per_EM);
}

bool Font::hasGlyph(char32_t codePoint) const { return FT_Get_Char_Index(face_->face, codePoint) != 0; }

int Font::rasterSizeFor(float size) const {
    if (size <= 0) size = pixelSize_;
    // Glyphs are drawn at whole pixel sizes only and callers scale the difference: size 15.6 uses
    // raster size 16 with scale 0.975. Sizes over the limit enlarge the biggest raster.
    return std::clamp(static_cast<int>(std::lround(size)), 1, kMaxRasterSize);
}

const Glyph* Font::glyph(char32_t codePoint, float size) {
    int rs = rasterSizeFor(size);
    // Substitution happens before the key is built, so all missing characters share one cached
    // glyph per raster size. Control characters are left as they are for rasterise() to handle.
    if (codePoint >= 0x20 && !hasGlyph(codePoint)) codePoint = hasGlyph(kReplacement) ? kReplacement : U'?';
    // The raster size fills the low 16 bits and must fit there; 'A' at 16 gives 0x410010.
    // rasterise() has to build the same key.
    uint64_t key = (static_cast<uint64_t>(codePoint) << 16) | static_cast<uint64_t>(rs);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return &it->second;
    return rasterise(codePoint, rs);
}

const Glyph* Font::rasterise(char32_t codePoint, int rs) {
    uint64_t key = (static_cast<uint64_t>(codePoint) << 16) | static_cast<uint64_t>(rs);
    Glyph g;
    g.rasterSize = rs;
    if (codePoint < 0x20) return &(glyphs_[key] = g);  // control characters take no room
    FT_Face f = face_->face;
    if (currentFtSize_ != rs) {
        if (FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(rs)) != 0) return nullptr;
        currentFtSize_ = rs;
    }
    g.index = FT_Get_Char_Index(f, codePoint);
    // Failures return before the cache is written, so a later request for the glyph tries again.
    if (FT_Load_Glyph(f, g.index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return nullptr;
    FT_GlyphSlot slot = f->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    // Unhinted advances keep measurements proportional across sizes.
    g.advance = static_cast<float>(slot->linearHoriAdvance) / 65536.0f;
    g.bearingX = slot->bitmap_left;
    g.bearingY = slot->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    // Glyphs without pixels, such as the space, keep their advance but take no atlas room.
    if (g.width > 0 && g.height > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
        if (!place(g.width, g.height, g.page, g.x, g.y)) return nullptr;
        TextureData& page = *pages_[static_cast<size_t>(g.page)];
        for (int row = 0; row < g.height; ++row) {
            // Pitch is the signed byte step between rows and can differ from the width, hence the
            // signed arithmetic.
            const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
            uint8_t* dst = page.pixels.data() + (static_cast<size_t>(g.y + row) * kPageSize + g.x) * 4;
            // Coverage goes into alpha only; the colour bytes keep the white that place() filled
            // in.
            for (int col = 0; col < g.width; ++col) dst[col * 4 + 3] = src[col];
        }
        page.touch();
    } else {
        g.width = g.height = 0;
    }
    return &(glyphs_[key] = g);
}

// Packs glyphs in rows, called shelves, on the newest page; older pages are not searched again. If
// the first attempt finds no room, it adds a page and the second attempt uses that. On a fresh
// page a 10 by 12 glyph lands at 1, 1, the next on its shelf starts at x 12, and a second shelf
// would start at y 14.
bool Font::place(int w, int h, int& page, int& x, int& y) {
    int pw = w + kPad, ph = h + kPad;
    if (pw > kPageSize || ph > kPageSize) return false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!pages_.empty()) {
            // Best-fitting shelf that still has room on its row.
            Shelf* best = nullptr;
            for (Shelf& s : shelves_)
                if (s.height >= ph && s.x + pw <= kPageSize && (!best || s.height < best->height)) best = &s;
            // Start a new shelf when the best one would waste more than half its height.
            int bottom = shelves_.empty() ? kPad : shelves_.back().y + shelves_.back().height;
            // For a padded height of 13, a shelf taller than 26 is passed over while a new one
            // still fits below; otherwise the tall shelf is used after all.
            if ((!best || best->height > ph * 2) && bottom + ph <= kPageSize) {
                shelves_.push_back({bottom, ph, kPad});
                best = &shelves_.back();
            }
            if (best) {
                page = static_cast<int>(pages_.size()) - 1;
                x = best->x;
                y = best->y;
                best->x += pw;
                return true;
            }
        }
        auto tex = std::make_unique<TextureData>();
        tex->width = tex->height = kPageSize;
        tex->pixels.assign(static_cast<size_t>(kPageSize) * kPageSize * 4, 255);
        // Empty texels are white with zero alpha, so filtering at glyph edges blends alpha without
        // darkening the colour.
        for (size_t i = 3; i < tex->pixels.size(); i += 4) tex->pixels[i] = 0;
        tex->filter = TextureFilter::Linear;
        tex->wrap = TextureWrap::Clamp;
        pages_.push_back(std::move(tex));
        // The shelves describe the newest page only.
        shelves_.clear();
    }
    return false;
}

float Font::kerning(const Glyph* left, const Glyph* right, int rs) {
    FT_Face f = face_->face;
    // The first glyph of a line has no left neighbour, and index 0 is the font's missing glyph;
    // neither gets kerning.
    if (!left || !right || !FT_HAS_KERNING(f) || left->index == 0 || right->index == 0) return 0;
    if (currentFtSize_ != rs) {
        if (FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(rs)) != 0) return 0;
        currentFtSize_ = rs;
    }
    FT_Vector d{};
    if (FT_Get_Kerning(f, left->index, right->index, FT_KERNING_UNFITTED, &d) != 0) return 0;
    // Kerning arrives in 1/64 pixel at the face's present size, so -96 means -1.5 pixels at rs.
    return static_cast<float>(d.x) / 64.0f;
}

// Fills lines greedily and stores each as a half-open index range with its width, trailing spaces
// excluded. Empty text still produces one empty line.
void Font::breakLines(float size, float maxWidth, bool wrap) {
    lines_.clear();
    if (size <= 0) size = pixelSize_;
    int rs = rasterSizeFor(size);
    float scale = size / static_cast<float>(rs);
    const std::u32string& cps = codePoints_;
    size_t n = cps.size(), i = 0;
    bool doWrap = wrap && maxWidth > 0;
    for (;;) {
        Line line;
        line.begin = i;
        float pen = 0, inkEnd = 0;
        size_t contentEnd = i, breakAt = std::u32string::npos;
        float widthAtBreak = 0;
        const Glyph* prev = nullptr;
        bool hardBreak = false;
        size_t j = i;
        for (; j < n; ++j) {
            char32_t c = cps[j];
            if (c == U'\n') {
                hardBreak = true;
                break;
            }
            bool space = isSpace(c);
            const Glyph* g = glyph(space ? U' ' : c, size);
            float adv = g ? g->advance * scale : 0;
            if (c == U'\t') adv *= 4;
            float k = kerning(prev, g, rs) * scale;
            // Requiring j > i puts at least one character on every line, so a width narrower than
            // a glyph cannot loop forever. Spaces never overflow, and the small margin absorbs
            // rounding when text exactly fits.
            if (!space && doWrap && j > i && pen + k + adv > maxWidth + 0.01f) break;
            // Only the first space of a run is recorded, with the pen before it, so the line's
            // width ends at the word.
            if (space && j > i && !isSpace(cps[j - 1])) {
                breakAt = j;
                widthAtBreak = pen;
            }
            pen += k + adv;
            if (!space && c >= 0x20) {
                contentEnd = j + 1;
                inkEnd = pen;
            }
            prev = g;
        }
        size_t next;
        if (j < n && !hardBreak) {
            // Overflow at j: break at the last space, or split the word when the line has none.
            if (breakAt != std::u32string::npos) {
                line.end = breakAt;
                line.width = widthAtBreak;
                next = breakAt;
                while (next < n && isSpace(cps[next])) ++next;
            } else {
                line.end = contentEnd;
                line.width = inkEnd;
                next = j;
            }
        } else {
            line.end = contentEnd;
            line.width = inkEnd;
            next = j + 1;
        }
        lines_.push_back(line);
        // A newline always opens another line, so "a\n" gives two lines, the second empty.
        if (!hardBreak && j >= n) break;
        i = next;
    }
}

Vec2 Font::measure(std::string_view utf8, float size) {
    if (size <= 0) size = pixelSize_;
    decodeUtf8(utf8, codePoints_);
    breakLines(size, 0, false);
    float w = 0;
    for (const Line& l : lines_) w = std::max(w, l.width);
    // Lines are stacked at plain line height, without the lineSpacing factor that layout()
    // applies.
    float h = lines_.empty() ? 0 : lineHeight(size) * static_cast<float>(lines_.size());
    return {w, h};
}

void Font::layout(std::string_view utf8, float size, const Rect& rect, const TextLayoutOptions& options,
                  TextLayout& out) {
    out.clear();
    if (size <= 0) size = pixelSize_;
    decodeUtf8(utf8, codePoints_);
    breakLines(size, rect.width, options.wrap);
    int rs = rasterSizeFor(size);
    float scale = size / static_cast<float>(rs);
    float lh = lineHeight(size), step = lh * options.lineSpacing, asc = ascent(size);
    auto count = static_cast<float>(lines_.size());
    // The last line takes its full height and the others one step each: height 20, spacing 1.5 and
    // three lines give 20 + 2 * 30 = 80.
    float total = lines_.empty() ? 0 : lh + (count - 1) * step;
    float top = rect.y;
    // y grows downwards. A block of 80 in a rectangle of 100 moves down by 10 for Middle and 20
    // for Bottom; a taller block gets a negative shift and sticks out.
    if (options.alignV == TextAlignV::Middle) top += (rect.height - total) * 0.5f;
    if (options.alignV == TextAlignV::Bottom) top += rect.height - total;
    float widest = 0;
    for (size_t li = 0; li < lines_.size(); ++li) {
        const Line& line = lines_[li];
        widest = std::max(widest, line.width);
        float x = rect.x;
        if (options.alignH == TextAlignH::Center) x += (rect.width - line.width) * 0.5f;
        if (options.alignH == TextAlignH::Right) x += rect.width - line.width;
        // Whole-pixel baselines keep glyphs at their raster size crisp.
        float baseline = std::round(top + static_cast<float>(li) * step + asc);
        float pen = x;
        const Glyph* prev = nullptr;
        for (size_t j = line.begin; j < line.end; ++j) {
            char32_t c = codePoints_[j];
            bool space = isSpace(c);
            const Glyph* g = glyph(space ? U' ' : c, size);
            if (!g) continue;
            // Kerning and the fourfold tab advance follow breakLines(); changing them in one place
            // only would make the drawn width differ from the one used for alignment.
            pen += kerning(prev, g, rs) * scale;
            if (g->page >= 0) {
                GlyphQuad q;
                float gx = pen + static_cast<float>(g->bearingX) * scale;
                // Only the quad's edge is rounded, not the pen, so rounding errors do not add up
                // along the line.
                if (scale == 1.0f) gx = std::round(gx);
                q.min = {gx, baseline - static_cast<float>(g->bearingY) * scale};
                q.max = q.min + Vec2{static_cast<float>(g->width), static_cast<float>(g->height)} * scale;
                constexpr float inv = 1.0f / static_cast<float>(kPageSize);
                q.uvMin = {static_cast<float>(g->x) * inv, static_cast<float>(g->y) * inv};
                q.uvMax = {static_cast<float>(g->x + g->width) * inv,
                           static_cast<float>(g->y + g->height) * inv};
                // The quad borrows a page owned by this font, so the font must outlive the layout.
                // Adding pages does not move existing ones.
                q.texture = pages_[static_cast<size_t>(g->page)].get();
                out.quads.push_back(q);
            }
            pen += g->advance * scale * (c == U'\t' ? 4.0f : 1.0f);
            prev = g;
        }
    }
    // The size describes the text block itself and may exceed rect.
    out.size = {widest, total};
    out.lineCount = static_cast<int>(lines_.size());
}

TextLayout Font::layout(std::string_view utf8, float size, const Rect& rect,
                        const TextLayoutOptions& options) {
    TextLayout out;
    layout(utf8, size, rect, options, out);
    return out;
}

}  // namespace hn
