#pragma once
// Text rasterised through FreeType into glyph atlas pages, on demand per code point and pixel size. Pure
// CPU: usable headless for measuring, and the pages are TextureData the GL backend uploads like any
// texture (their version goes up whenever glyphs are added). Pages never move glyphs once placed, so
// quads laid out earlier in a frame stay valid when later text adds glyphs.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_frame.h"

namespace hn {

/// Decodes UTF-8 into code points. Each invalid, overlong, surrogate or truncated sequence becomes one
/// U+FFFD per offending byte, and decoding resumes at the next byte.
void decodeUtf8(std::string_view text, std::u32string& out);
std::u32string decodeUtf8(std::string_view text);

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

struct TextLayoutOptions {
    TextAlignH alignH = TextAlignH::Left;
    TextAlignV alignV = TextAlignV::Top;
    bool wrap = true;          ///< break lines at spaces to fit the rect's width (a longer word is split)
    float lineSpacing = 1.0f;  ///< multiplies the font's line height between baselines
};

/// One glyph's screen quad. Positions are pixels with y down, like UiVertex.
struct GlyphQuad {
    Vec2 min;                              ///< top-left, pixels
    Vec2 max;                              ///< bottom-right, pixels
    Vec2 uvMin;                            ///< at min
    Vec2 uvMax;                            ///< at max
    const TextureData* texture = nullptr;  ///< the atlas page holding the glyph
};

/// The result of laying out a string in a rect.
struct TextLayout {
    std::vector<GlyphQuad> quads;
    Vec2 size;  ///< extent of the text block, pixels (widest line by lines' height)
    int lineCount = 0;
    void clear() {
        quads.clear();
        size = {};
        lineCount = 0;
    }
};

/// A rasterised glyph in an atlas page.
struct Glyph {
    int page = -1;              ///< atlas page index; -1 when the glyph has no ink (space)
    int x = 0, y = 0;           ///< top-left in the page, pixels
    int width = 0, height = 0;  ///< bitmap size, pixels at the raster size
    int bearingX = 0;           ///< pen to bitmap left, pixels
    int bearingY = 0;           ///< baseline to bitmap top (up is positive), pixels
    float advance = 0;          ///< pen advance, pixels at the raster size
    int rasterSize = 0;         ///< pixel size it was rasterised at
    uint32_t index = 0;         ///< glyph index in the face (kerning)
};

class Font {
public:
    /// Side of a square atlas page, pixels.
    static constexpr int kPageSize = 1024;
    /// Sizes above this are drawn scaled up from a raster of this size, pixels.
    static constexpr int kMaxRasterSize = 256;

    /// Loads a TrueType/OpenType file. `pixelSize` is used where a call passes a size of 0 or less.
    /// Returns null and fills `error` (when given) if the file cannot be read or parsed.
    static std::unique_ptr<Font> load(const std::string& path, float pixelSize, std::string* error = nullptr);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    float pixelSize() const { return pixelSize_; }
    /// Distance between baselines at lineSpacing 1, pixels.
    float lineHeight(float size) const;
    /// Baseline below the top of a line, pixels.
    float ascent(float size) const;
    /// True when the face maps the code point to a real glyph.
    bool hasGlyph(char32_t codePoint) const;

    /// The glyph for a code point at a size, rasterised on first use. Missing code points fall back to
    /// U+FFFD (or '?'). Returns null only when FreeType cannot render anything for it.
    const Glyph* glyph(char32_t codePoint, float size);

    /// Size of the text without wrapping ('\n' breaks lines), pixels.
    Vec2 measure(std::string_view utf8, float size);
    /// Lays the text out in `rect` (pixels, y down); quads may overflow the rect when the text does not fit.
    void layout(std::string_view utf8, float size, const Rect& rect, const TextLayoutOptions& options,
                TextLayout& out);
    TextLayout layout(std::string_view utf8, float size, const Rect& rect,
                      const TextLayoutOptions& options = {});

    /// The atlas pages (RGBA: white, coverage in alpha). Pointers stay valid for the font's lifetime.
    const std::vector<std::unique_ptr<TextureData>>& pages() const { return pages_; }

private:
    struct Line {
        size_t begin = 0, end = 0;  // code point range, trailing spaces excluded
        float width = 0;            // pixels
    };
    struct Face;
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };

    Font() = default;
    int rasterSizeFor(float size) const;
    float kerning(const Glyph* left, const Glyph* right, int rasterSize);
    const Glyph* rasterise(char32_t codePoint, int rasterSize);
    bool place(int w, int h, int& page, int& x, int& y);
    void breakLines(float size, float maxWidth, bool wrap);

    std::unique_ptr<Face> face_;
    float pixelSize_ = 16;
    int currentFtSize_ = 0;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::vector<std::unique_ptr<TextureData>> pages_;
    std::vector<Shelf> shelves_;  // of the last page only: earlier pages are full
    std::u32string codePoints_;   // scratch, reused between calls
    std::vector<Line> lines_;     // scratch
};

}  // namespace hn
