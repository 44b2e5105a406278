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
    /// The fields a layout reads, as copies; compared in place against the component, so a check allocates
    /// nothing.
    struct LayoutInputs {
        std::string text;
        int fontSize = 0, minSize = 0, maxSize = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        float lineSpacing = 0;
        HorizontalWrapMode overflow = HorizontalWrapMode::Wrap;
        bool bestFit = false;
    };
    bool sameLayoutInputs(const LayoutInputs& k) const;
    void noteLayoutInputs(LayoutInputs& k) const;

    /// What the last emit read: its own copies, since the layout below is kept only for non-empty text.
    struct MeshInputs {
        LayoutInputs layout;
        std::string font;
        FontStyle fontStyle = FontStyle::Normal;
    };
    MeshInputs noted_;

    /// Re-lays out when any input changed since the last call.
    void refreshLayout(Font& f, float pixelScale, Vec2 pixelSize, Vec2 origin);

    TextLayout layout_;
    LayoutInputs laidOut_;
    Font* cachedFont_ = nullptr;
    float cachedScale_ = -1;
    Vec2 cachedSize_, cachedOrigin_;
    float shownSize_ = 0;
};

}  // namespace hn

HN_ENUM_NAMES(hn::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
              "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");
HN_ENUM_NAMES(hn::HorizontalWrapMode, "Wrap", "Overflow");
HN_ENUM_NAMES(hn::FontStyle, "Normal", "Bold");
