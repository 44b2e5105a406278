#pragma once
// A text label in the rect: UTF-8 (Latin and Cyrillic with the default face), nine alignments, wrapping or
// overflowing horizontally, and optional best fit (the largest size between min and max that fits).
// The layout is cached and redone only when the text, its size, the rect or the options change.

#include <string>

#include "engine/render/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_fonts.h"

namespace hn {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class FontStyle { Normal, Bold };

/// The font's alignments for an anchor.
TextAlignH textAlignH(TextAnchor a);
TextAlignV textAlignV(TextAnchor a);

class Text : public Graphic {
public:
    std::string text;
    std::string font = kDefaultFontName;  ///< asset name of the face
    int fontSize = 14;                    ///< canvas units
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;  ///< multiplies the line height
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;  ///< canvas units
    int resizeTextMaxSize = 40;  ///< canvas units

    /// The face used (null when it cannot be loaded).
    Font* resolvedFont() const;
    /// Size of the text block on one unwrapped line per '\n', canvas units (at fontSize).
    Vec2 preferredSize() const;
    /// The size (canvas units) the last layout used: fontSize, or the best fit.
    float shownFontSize() const { return shownSize_; }
    /// The last layout (pixels, y down, relative to the layout origin); for tests and tools.
    const TextLayout& cachedLayout() const { return layout_; }

    void populateMesh(UiMeshBuilder& builder, const UiLayout& layout, Color vertexColor) override;
    static void reflect(Reflect<Text>& r);

protected:
    bool sameMeshInputs() const override;
    void noteMeshInputs() override;

private:
    /// What the last emit read (its own copies: the layout cache above keeps the last non-empty layout).
    struct MeshInputs {
        std::string text, font;
        int fontSize = 0;
        FontStyle fontStyle = FontStyle::Normal;
        TextAnchor alignment = TextAnchor::UpperLeft;
        float lineSpacing = 0;
        HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
        bool bestFit = false;
        int minSize = 0, maxSize = 0;
    };
    MeshInputs noted_;

    /// Re-lays out when any input changed since the last call.
    void refreshLayout(Font& f, float pixelScale, Vec2 pixelSize, Vec2 origin);

    TextLayout layout_;
    std::string cachedText_;
    Font* cachedFont_ = nullptr;
    float cachedScale_ = -1, cachedLineSpacing_ = 0;
    Vec2 cachedSize_, cachedOrigin_;
    int cachedFontSize_ = 0, cachedMin_ = 0, cachedMax_ = 0;
    TextAnchor cachedAlign_ = TextAnchor::UpperLeft;
    HorizontalWrapMode cachedWrap_ = HorizontalWrapMode::Wrap;
    bool cachedBestFit_ = false;
    float shownSize_ = 0;
};

}  // namespace hn

HN_ENUM_NAMES(hn::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
              "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");
HN_ENUM_NAMES(hn::HorizontalWrapMode, "Wrap", "Overflow");
HN_ENUM_NAMES(hn::FontStyle, "Normal", "Bold");
