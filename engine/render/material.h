#pragma once
// Material asset: a shader name plus named colours, textures (with tiling), floats and keywords, the render
// queue and a few flags. Renderers hold shared materials; Renderer::material() makes the renderer's own copy
// on first access. Copy one with std::make_shared<MaterialAsset>(other).
//
// Loaded by name: "materials/<name>.json", or generated from a compact name: "mat:#rrggbb(aa)" followed by
// any of ":transparent", ":unlit", ":emissive" (emission = the colour), ":doubleSided", and last
// ":tex=<texture name>" (e.g. "mat:#ffffff:unlit:tex=gen:noise:7").
//
// Property names follow the usual shader conventions: "_Color" is the base colour, "_MainTex" the base
// texture, "_EmissionColor" the emission (used while the "_EMISSION" keyword is on).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_frame.h"

namespace hn {

class Texture;


class MaterialAsset {
public:
    static constexpr int kGeometryQueue = 2000;
    static constexpr int kTransparentQueue = 3000;
    /// Queues above this draw blended, after opaque items.
    static constexpr int kTransparentFrom = 2501;

    MaterialAsset();
    explicit MaterialAsset(std::string shader);
    MaterialAsset(const MaterialAsset&) = default;
    MaterialAsset& operator=(const MaterialAsset&) = default;

    std::string name;
    /// Data for the backend's instanced path; draws come out the same either way.
    bool enableInstancing = false;

    const std::string& shader() const { return shader_; }
    /// "Unlit/...", "UI/..." and "Sprites/..." shaders draw unlit; names containing "Transparent" default to
    /// the transparent queue.
    void setShader(std::string shader);

    // --- colours ---
    /// "_Color".
    Color color() const { return getColor("_Color"); }
    void setColor(Color c) { setColor("_Color", c); }
    /// Clear black when the material has no such colour.
    Color getColor(std::string_view property) const;
    void setColor(std::string_view property, Color c);

    // --- textures ---
    /// "_MainTex" (null samples as white).
    std::shared_ptr<Texture> mainTexture() const { return getTexture("_MainTex"); }
    void setMainTexture(std::shared_ptr<Texture> t) { setTexture("_MainTex", std::move(t)); }
    std::shared_ptr<Texture> getTexture(std::string_view property) const;
    void setTexture(std::string_view property, std::shared_ptr<Texture> t);
    Vec2 mainTextureScale() const { return getTextureScale("_MainTex"); }
    void setMainTextureScale(Vec2 s) { setTextureScale("_MainTex", s); }
    Vec2 mainTextureOffset() const { return getTextureOffset("_MainTex"); }
    void setMainTextureOffset(Vec2 o) { setTextureOffset("_MainTex", o); }
    /// Tiling of a texture property ({1, 1} by default).
    Vec2 getTextureScale(std::string_view property) const;
    void setTextureScale(std::string_view property, Vec2 s);
    Vec2 getTextureOffset(std::string_view property) const;
    void setTextureOffset(std::string_view property, Vec2 o);

    // --- numbers ---
    /// 0 when the material has no such float.
    float getFloat(std::string_view property) const;
    void setFloat(std::string_view property, float v);
    int getInt(std::string_view property) const { return static_cast<int>(getFloat(property)); }
    void setInt(std::string_view property, int v) { setFloat(property, static_cast<float>(v)); }
    /// Any colour, texture or float of this name.
    bool hasProperty(std::string_view property) const;

    // --- keywords ---
    void enableKeyword(std::string_view keyword);
    void disableKeyword(std::string_view keyword);
    bool isKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& shaderKeywords() const { return keywords_; }

    // --- queue and flags ---
    /// Explicit queue, or the shader's (2000, or 3000 for transparent shaders).
    int renderQueue() const;
    /// -1 returns to the shader's queue.
    void setRenderQueue(int queue);
    /// Drawn alpha blended (queue above 2500).
    bool transparent() const { return renderQueue() >= kTransparentFrom; }
    void setTransparent(bool t) { setRenderQueue(t ? kTransparentQueue : kGeometryQueue); }
    /// "_EmissionColor" while "_EMISSION" is on, else black.
    Color emissionColor() const;
    /// Sets "_EmissionColor" and turns "_EMISSION" on (off for black).
    void setEmissionColor(Color c);
    bool unlit() const;
    void setUnlit(bool u);
    bool doubleSided() const { return doubleSided_; }
    void setDoubleSided(bool d);

    /// Bumped on every change.
    uint32_t version() const { return version_; }
    /// The per-draw form the frame carries (cached until the next change).
    const DrawMaterial& drawMaterial() const;

    /// Asset loader: "mat:..." compact names or "materials/<name>.json".
    static std::shared_ptr<MaterialAsset> load(const std::string& name, std::string& err);
    /// A material from JSON text (the format of materials/*.json). Null with `err` set on bad data.
    static std::shared_ptr<MaterialAsset> fromJson(std::string_view text, std::string& err);
    /// A material from a compact "mat:" name.
    static std::shared_ptr<MaterialAsset> fromCompactName(const std::string& name, std::string& err);

private:
    struct ColorProp {
        std::string name;
        Color value;
    };
    struct FloatProp {
        std::string name;
        float value = 0;
    };
    struct TextureProp {
        std::string name;
        std::shared_ptr<Texture> texture;
        Vec2 scale{1, 1};
        Vec2 offset{0, 0};
    };
    TextureProp* findTexture(std::string_view property);
    const TextureProp* findTexture(std::string_view property) const;
    TextureProp& textureSlot(std::string_view property);
    void changed() { ++version_; }

    std::string shader_ = "Standard";
    std::vector<ColorProp> colors_;
    std::vector<FloatProp> floats_;
    std::vector<TextureProp> textures_;
    std::vector<std::string> keywords_;
    int renderQueue_ = -1;
    bool unlit_ = false;
    bool doubleSided_ = false;
    uint32_t version_ = 1;
    mutable DrawMaterial cached_;
    mutable uint32_t cachedVersion_ = 0;
};

/// Scene code and data call the material asset simply "Material".
using Material = MaterialAsset;

}  // namespace hn
