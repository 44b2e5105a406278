/*
 * Checks UTF-8 decoding and a Font loaded from a TrueType file: glyph rasters, the atlas pages
 * that hold them, measuring and layout. Each fixture test gets a fresh Font loaded at size 24, so
 * its atlas state comes from that test's own calls. Asking for a glyph, directly or through
 * measure and layout, can add a raster to a page and raise that page's version. Layout tests then
 * compare the quads with measured widths, line heights and glyph rects instead of fixed pixel
 * values.
 */
#include "engine/render/font.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace hn {
namespace {

std::string fontPath() { return std::string(HN_SOURCE_DIR) + "/assets/fonts/DejaVuSans.ttf"; }

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        font = Font::load(fontPath(), 24, &error);
        // A fatal failure here makes gtest skip the test body, so the tests can use font without a
        // null check.
        ASSERT_TRUE(font) << error;
    }
    /// Total alpha of a glyph's bitmap in its atlas page.
    int ink(const Glyph& g) {
        // A glyph with no bitmap, such as the space, has page -1; the cast below would turn that
        // into a huge index.
        if (g.page < 0) return 0;
        const TextureData& page = *font->pages()[static_cast<size_t>(g.page)];
        // Pixels are four bytes each with alpha last, hence the + 3. The int casts to size_t
        // before the row product.
        int sum = 0;
        for (int y = g.y; y < g.y + g.height; ++y)
            for (int x = g.x; x < g.x + g.width; ++x)
                sum += page.pixels[(static_cast<size_t>(y) * page.width + x) * 4 + 3];
        return sum;
    }
    std::unique_ptr<Font> font;
};

TEST(Utf8, DecodesAndReplacesInvalidBytes) {
    struct Case {
        const char* name;
        std::string in;
        std::u32string out;
    };
    // Some literals are split in two because a hex escape takes every hex digit that follows:
    // "\x80b" would be read as one escape. Bad input gives one U+FFFD per rejected byte, so the
    // three bytes of an encoded surrogate give three, and decoding goes on at the next byte that
    // can start a character.
    const Case cases[] = {
        {"ascii", "Ab 1", U"Ab 1"},
        {"two-byte cyrillic", "Ночь", U"Ночь"},
        {"three-byte", "\xE2\x82\xAC", U"\u20AC"},
        {"four-byte", "\xF0\x9F\x92\x80", U"\U0001F480"},
        {"stray continuation",
         "a\x80"
         "b",
         U"a\uFFFDb"},
        {"truncated at end", "a\xD0", U"a\uFFFD"},
        {"bad continuation resumes at next byte",
         "\xD0"
         "A",
         U"\uFFFDA"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"overlong three-byte", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.in), c.out) << c.name;
}

TEST(FontLoad, MissingFileReportsThePath) {
    std::string error;
    EXPECT_EQ(Font::load("/nonexistent/font.ttf", 16, &error), nullptr);
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos) << error;
}

TEST_F(FontTest, LatinAndCyrillicGlyphsHaveInk) {
    for (char32_t c : std::u32string(U"AzWgНочьЖЁяй19")) {
        EXPECT_TRUE(font->hasGlyph(c)) << static_cast<uint32_t>(c);
        const Glyph* g = font->glyph(c, 24);
        ASSERT_NE(g, nullptr);
        EXPECT_GT(g->advance, 0) << static_cast<uint32_t>(c);
        // 2550 is the alpha of ten fully opaque pixels, enough to tell a drawn shape from an empty
        // or nearly empty bitmap.
        EXPECT_GT(ink(*g), 255 * 10) << static_cast<uint32_t>(c);
    }
    const Glyph* space = font->glyph(U' ', 24);
    ASSERT_NE(space, nullptr);
    // A space only moves the pen: it has an advance but no place in the atlas.
    EXPECT_EQ(space->page, -1);
    EXPECT_GT(space->advance, 0);
}

TEST_F(FontTest, AtlasVersionMovesOnlyWhenGlyphsAreAdded) {
    font->measure("Ночь", 24);
    // One page must exist before its version is read, and with a single page any new glyph shows
    // up in that page's version.
    ASSERT_EQ(font->pages().size(), 1u);
    uint32_t v = font->pages()[0]->version;
    font->measure("Ночь", 24);
    EXPECT_EQ(font->pages()[0]->version, v) << "cached glyphs must not re-upload the atlas";
    // Q is not among the letters measured so far, so it needs a raster of its own.
    font->measure("Q", 24);
    EXPECT_GT(font->pages()[0]->version, v);
    // A new size is a new raster.
    v = font->pages()[0]->version;
    font->measure("Ночь", 40);
    EXPECT_GT(font->pages()[0]->version, v);
}

TEST_F(FontTest, ManySizesSpillOntoNewPagesWithoutMovingOldGlyphs) {
    // Copied by value, so the later comparison is with the position from before the atlas grew.
    const Glyph first = *font->glyph(U'Ж', 24);
    // 36 sizes of 29 letters make 1044 separate rasters, more than one page takes.
    for (int size = 60; size <= 200; size += 4)
        font->measure("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЭЮЯ", static_cast<float>(size));
    EXPECT_GT(font->pages().size(), 1u);
    const Glyph* again = font->glyph(U'Ж', 24);
    EXPECT_EQ(again->page, first.page);
    EXPECT_EQ(again->x, first.x);
    EXPECT_EQ(again->y, first.y);
    EXPECT_EQ(ink(*again), ink(first));
}

TEST_F(FontTest, MeasureGrowsWithLengthAndCountsLines) {
    Vec2 a = font->measure("Н", 24), b = font->measure("Ночь", 24), c = font->measure("Ночь 1", 24);
    EXPECT_GT(a.x, 0);
    EXPECT_LT(a.x, b.x);
    EXPECT_LT(b.x, c.x);
    EXPECT_FLOAT_EQ(c.y, font->lineHeight(24));
    // The second line is narrower than the first, so the width must equal that of the first line
    // alone.
    Vec2 two = font->measure("Ночь\n1", 24);
    EXPECT_FLOAT_EQ(two.y, 2 * font->lineHeight(24));
    EXPECT_FLOAT_EQ(two.x, b.x) << "the widest line sets the width";
    // Measures scale with the size, within hinting error.
    EXPECT_NEAR(font->measure("Ночь 1", 48).x, 2 * c.x, 2.0f);
    EXPECT_EQ(font->measure("", 24).x, 0);
}

TEST_F(FontTest, WrapSplitsAtSpacesAndKeepsLinesInTheRect) {
    const std::string text = "Ночь Ночь  Ночь";
    float wordWidth = font->measure("Ночь", 24).x;
    // Four pixels of slack let one word fit but not two, which forces a line per word.
    Rect rect{10, 20, wordWidth + 4, 200};
    TextLayout wrapped = font->layout(text, 24, rect);
    EXPECT_EQ(wrapped.lineCount, 3);
    // Three words of four letters give 12 quads; the single and the double space add none.
    ASSERT_EQ(wrapped.quads.size(), 12u) << "spaces leave no quads";
    for (const GlyphQuad& q : wrapped.quads) {
        EXPECT_GE(q.min.x, rect.x - 2);
        EXPECT_LE(q.max.x, rect.x + rect.width + 1);
    }
    // Lines go down the rect one line height apart, each starting at the rect's left (spaces dropped).
    for (int line = 0; line < 3; ++line) {
        const GlyphQuad& first = wrapped.quads[static_cast<size_t>(line) * 4];
        EXPECT_NEAR(first.min.y - wrapped.quads[0].min.y, static_cast<float>(line) * font->lineHeight(24),
                    1.01f);
        EXPECT_FLOAT_EQ(first.min.x, wrapped.quads[0].min.x);
    }

    TextLayoutOptions noWrap;
    noWrap.wrap = false;
    EXPECT_EQ(font->layout(text, 24, rect, noWrap).lineCount, 1);

    // A word wider than the rect is split rather than left to overflow.
    TextLayout split = font->layout("Ночьночьночь", 24, {0, 0, wordWidth, 200});
    EXPECT_GE(split.lineCount, 2);
    for (const GlyphQuad& q : split.quads) EXPECT_LE(q.max.x, wordWidth + 1);
}

TEST_F(FontTest, AlignmentPlacesTheBlockInTheRect) {
    const Rect rect{100, 50, 400, 300};
    float w = font->measure("Ночь 1", 24).x;
    struct Case {
        TextAlignH h;
        TextAlignV v;
        float left, top;  // expected block origin
    };
    float lh = font->lineHeight(24);
    // The left and top values are the rect's origin plus the free space: none, half or all of it.
    // For Right and Bottom that is 100 + 400 - w and 50 + 300 - lh.
    const Case cases[] = {
        {TextAlignH::Left, TextAlignV::Top, 100, 50},
        {TextAlignH::Center, TextAlignV::Middle, 100 + (400 - w) / 2, 50 + (300 - lh) / 2},
        {TextAlignH::Right, TextAlignV::Bottom, 500 - w, 350 - lh},
    };
    // Laid out from the origin, this gives the first glyph's own offset inside the block;
    // subtracting it from a placed quad leaves the block's origin.
    TextLayout ref = font->layout("Ночь 1", 24, {0, 0, 1000, 1000});
    for (const Case& c : cases) {
        TextLayoutOptions o;
        o.alignH = c.h;
        o.alignV = c.v;
        TextLayout t = font->layout("Ночь 1", 24, rect, o);
        ASSERT_EQ(t.quads.size(), ref.quads.size());
        // Same shape, shifted to the expected origin (within pixel snapping).
        EXPECT_NEAR(t.quads[0].min.x - ref.quads[0].min.x, c.left, 1.01f);
        EXPECT_NEAR(t.quads[0].min.y - ref.quads[0].min.y, c.top, 1.01f);
    }
}

TEST_F(FontTest, QuadsPointAtTheirGlyphInTheAtlas) {
    TextLayout t = font->layout("Ж", 24, {0, 0, 100, 100});
    ASSERT_EQ(t.quads.size(), 1u);
    const GlyphQuad& q = t.quads[0];
    const Glyph* g = font->glyph(U'Ж', 24);
    ASSERT_EQ(q.texture, font->pages()[static_cast<size_t>(g->page)].get());
    // UVs are fractions of the page, so multiplying by the page size gives back atlas pixels.
    EXPECT_FLOAT_EQ(q.uvMin.x * Font::kPageSize, static_cast<float>(g->x));
    EXPECT_FLOAT_EQ(q.uvMax.y * Font::kPageSize, static_cast<float>(g->y + g->height));
    // At a size that is rasterised directly, one atlas pixel covers one screen pixel.
    EXPECT_FLOAT_EQ(q.max.x - q.min.x, static_cast<float>(g->width));
    EXPECT_GT(ink(*g), 0);
    // Sizes past the largest raster are drawn scaled up from it.
    TextLayout big = font->layout("Ж", 2.0f * Font::kMaxRasterSize, {0, 0, 2000, 2000});
    // Layout at twice the largest raster size must reuse this glyph, so its quad is twice as wide
    // as the bitmap.
    const Glyph* top = font->glyph(U'Ж', Font::kMaxRasterSize);
    EXPECT_NEAR(big.quads[0].max.x - big.quads[0].min.x, 2.0f * static_cast<float>(top->width), 0.01f);
}

TEST_F(FontTest, UnknownAndInvalidCharactersStillDraw) {
    // A code point the font lacks and a broken byte both fall back to a visible replacement glyph.
    TextLayout t = font->layout(
        "a\xFF"
        "b\U000E0100",
        24, {0, 0, 500, 100});
    // One quad each for a, the bad byte, b and the code point without a glyph.
    EXPECT_EQ(t.quads.size(), 4u);
}

}  // namespace
}  // namespace hn
