#pragma once
// Light: directional, point or spot. Every enabled light on an active object reaches each camera pass;
// point and spot lights outside a camera's view by their range are left out, and a pass keeps the 8 that
// matter most (directional first, then by intensity and nearness).

#include "engine/core/component.h"
#include "engine/render/render_frame.h"
#include "engine/scene/reflect.h"

namespace hn {

class RenderModule;

enum class LightShadows { None, Hard, Soft };

/// How a light reaches the lightmaps: Realtime lights are never baked; Mixed lights are baked into the
/// lightmaps and light in real time only what draws without one; Baked lights are in the lightmaps only.
enum class LightmapBakeType { Realtime, Mixed, Baked };

class Light : public Component {
public:
    Light();
    ~Light() override;

    /// Reflected as "lightType" (scene files use "type" for the component's type).
    LightType type = LightType::Point;
    Color color = Color::white();
    /// Multiplies the colour.
    float intensity = 1;
    /// Metres the light reaches (point, spot).
    float range = 10;
    /// Full cone angle, degrees (spot).
    float spotAngle = 30;
    /// Kept as data for the backend.
    LightShadows shadows = LightShadows::None;
    LightmapBakeType lightmapBakeType = LightmapBakeType::Realtime;

    /// The light as a pass carries it: placed at the transform, shining along its forward.
    LightItem toItem() const;

    static void reflect(Reflect<Light>& r);

private:
    friend class RenderModule;
    RenderModule* module_ = nullptr;
    size_t moduleIndex_ = 0;
};

}  // namespace hn

HN_ENUM_NAMES(hn::LightType, "Directional", "Point", "Spot");
HN_ENUM_NAMES(hn::LightShadows, "None", "Hard", "Soft");
HN_ENUM_NAMES(hn::LightmapBakeType, "Realtime", "Mixed", "Baked");
