/*
 * Gives static access to the live ambient and fog values and copies a scene's stored ones over
 * them. Accessors go through values(), which finds the current engine's render module, and camera
 * passes read their settings from there.
 */
#include "engine/render/render_settings.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/render_module.h"
#include "engine/render/texture.h"

namespace hn {

// With no current engine, reads and writes share one static fallback, whose values are not carried
// over to an engine made later.
RenderSettingsValues& RenderSettings::values() {
    if (Engine* e = Engine::current()) return e->module<RenderModule>().settings();
    static RenderSettingsValues fallback;
    return fallback;
}

Color RenderSettings::ambientLight() { return values().ambientLight; }
void RenderSettings::setAmbientLight(Color c) { values().ambientLight = c; }
bool RenderSettings::fog() { return values().fog; }
void RenderSettings::setFog(bool on) { values().fog = on; }
Color RenderSettings::fogColor() { return values().fogColor; }
void RenderSettings::setFogColor(Color c) { values().fogColor = c; }
float RenderSettings::fogDensity() { return values().fogDensity; }
// A negative density is stored as 0; apply() does the same.
void RenderSettings::setFogDensity(float d) { values().fogDensity = std::max(d, 0.0f); }

void RenderSettings::apply() {
    RenderSettingsValues& v = values();
    v.ambientLight = sceneAmbientLight;
    v.fog = sceneFog;
    v.fogColor = sceneFogColor;
    v.fogDensity = std::max(sceneFogDensity, 0.0f);
    v.lightmaps = sceneLightmaps;
    // Lightmaps sample their full-size level only: a smaller one would blend neighbouring charts.
    for (const auto& t : v.lightmaps)
        if (t) t->setMipmaps(false);
}

// Binds the names to the scene fields, so loaded values go live only once apply() runs.
void RenderSettings::reflect(Reflect<RenderSettings>& r) {
    r.field("ambientLight", &RenderSettings::sceneAmbientLight)
        .field("fog", &RenderSettings::sceneFog)
        .field("fogColor", &RenderSettings::sceneFogColor)
        .field("fogDensity", &RenderSettings::sceneFogDensity)
        .field("lightmaps", &RenderSettings::sceneLightmaps)
        .method("apply", &RenderSettings::apply);
}

}  // namespace hn
