/*
 * Registers a light with the RenderModule for its lifetime and snapshots it into a LightItem for a
 * pass. A light built with no current engine keeps a null module_, so its destructor skips the
 * removal.
 */
#include "engine/render/light.h"

#include "engine/core/engine.h"
#include "engine/render/render_module.h"

namespace hn {

Light::Light() {
    if (Engine* e = Engine::current()) e->module<RenderModule>().addLight(this);
}

Light::~Light() {
    if (module_) module_->removeLight(this);
}

LightItem Light::toItem() const {
    LightItem l;
    l.type = type;
    l.position = transform().position();
    l.direction = transform().forward();
    l.color = color;
    l.intensity = intensity;
    l.range = range;
    l.spotAngle = spotAngle;
    // True for Mixed as well as Baked, so this flag alone cannot tell the two apart.
    l.baked = lightmapBakeType != LightmapBakeType::Realtime;
    return l;
}

void Light::reflect(Reflect<Light>& r) {
    // "type" is taken by the component's own type name in scene files.
    r.field("lightType", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle)
        .field("shadows", &Light::shadows)
        .field("lightmapBakeType", &Light::lightmapBakeType);
}

}  // namespace hn
