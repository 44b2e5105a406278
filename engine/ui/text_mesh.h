#pragma once
// A text label in the world (a sign, a number over a door): glyph quads in the object's XY plane, +Y up,
// reading left to right (along local +X) for a camera that looks at it along the object's +Z, drawn unlit,
// blended and double-sided with the font's atlas. The mesh is rebuilt only
// when the text or its settings change. Size: one font pixel is characterSize / 10 metres at fontSize.

#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/ui/text.h"

namespace hn {

/// How the lines of a multi-line label align with each other.
enum class TextAlignment { Left, Center, Right };

class TextMesh : public Renderer {
public:
    std::string text;
    std::string font = kDefaultFontName;  ///< asset name of the face
    int fontSize = 0;                     ///< font pixels per em; 0: 16
    FontStyle fontStyle = FontStyle::Normal;
    float characterSize = 1;  ///< a font pixel is characterSize / 10 metres
    float lineSpacing = 1;
    TextAnchor anchor = TextAnchor::UpperLeft;  ///< which point of the text block sits at the object
    TextAlignment alignment = TextAlignment::Left;
    Color color = Color::white();

    /// The glyph mesh for the current settings (model space, metres).
    const MeshData& mesh() const;

    void emitDrawItems(DrawContext& ctx) override;
    static void reflect(Reflect<TextMesh>& r);

protected:
    Bounds computeLocalBounds() const override;

private:
    /// Glyphs of one atlas page: a range of the mesh's indices.
    struct Run {
        const TextureData* page;
        uint32_t firstIndex, indexCount;
    };
    void rebuild() const;

    mutable MeshData mesh_;
    mutable std::vector<Run> runs_;
    mutable Bounds bounds_;
    mutable std::string builtText_;
    mutable std::string builtFont_;
    mutable int builtSize_ = -1;
    mutable FontStyle builtStyle_ = FontStyle::Normal;
    mutable float builtCharacterSize_ = 0, builtLineSpacing_ = 0;
    mutable TextAnchor builtAnchor_ = TextAnchor::UpperLeft;
    mutable TextAlignment builtAlignment_ = TextAlignment::Left;
    mutable TextLayout scratch_;
};

}  // namespace hn

HN_ENUM_NAMES(hn::TextAlignment, "Left", "Center", "Right");
