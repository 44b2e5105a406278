#pragma once
// Scene-wide render settings: ambient light and fog. Read and set through the static accessors (they act on
// the current engine's render module); a RenderSettings component in a scene applies its values when it is
// enabled, or when apply() is called.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/scene/reflect.h"

namespace hn {

class Texture;

/// The values every camera pass gets.
struct RenderSettingsValues {
    Color ambientLight{0.2f, 0.2f, 0.2f, 1};
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    /// Per metre: visibility = exp(-density * distance).
    float fogDensity = 0.01f;
    /// Baked lightmaps, addressed by Renderer::lightmapIndex (LightmapSettings).
    std::vector<std::shared_ptr<Texture>> lightmaps;
};

class RenderSettings : public Component {
public:
    // --- the current engine's settings ---
    static Color ambientLight();
    static void setAmbientLight(Color c);
    static bool fog();
    static void setFog(bool on);
    static Color fogColor();
    static void setFogColor(Color c);
    static float fogDensity();
    static void setFogDensity(float d);
    /// All of them at once (defaults when no engine is current).
    static RenderSettingsValues& values();

    // --- scene data, reflected as ambientLight, fog, fogColor and fogDensity (the static accessors above
    // take the plain names) ---
    Color sceneAmbientLight = RenderSettingsValues{}.ambientLight;
    bool sceneFog = RenderSettingsValues{}.fog;
    Color sceneFogColor = RenderSettingsValues{}.fogColor;
    float sceneFogDensity = RenderSettingsValues{}.fogDensity;  ///< per metre
    /// The scene's baked lightmaps (reflected as lightmaps; replaces the current list when applied).
    std::vector<std::shared_ptr<Texture>> sceneLightmaps;

    void onEnable() override { apply(); }
    /// Makes this component's values the current ones.
    void apply();

    static void reflect(Reflect<RenderSettings>& r);
};

/// The current scene's lightmaps. A renderer with lightmapIndex i in range (and a texture there) draws its
/// static light from lightmaps()[i], sampled at its lightmap uvs (the mesh's uv2, else its uvs) moved by its
/// lightmapScaleOffset; that light takes the place of the ambient term and real-time lights still add.
class LightmapSettings {
public:
    static std::vector<std::shared_ptr<Texture>>& lightmaps() { return RenderSettings::values().lightmaps; }
};

}  // namespace hn
