#pragma once
// Hides, for cameras that render from a few fixed places (the night room's seat views), the renderers that
// were found ahead of time to be invisible from there, while the blockers are present, drawn and unmoved.
// Every change is undone once the camera has rendered, so the next camera sees the scene as authored.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/reflect.h"
#include "game/render/render_hook.h"

namespace hn {

class RoomFixedCameraVisibility : public Component {
public:
    struct View {
        Ref<Camera> camera;
        Vec3 bakedPosition;               ///< world, where the camera stood when its set was baked
        std::vector<int> hiddenIndices;   ///< into visuals
        static void reflect(Record<View>& r) {
            r.field("camera", &View::camera)
                .field("bakedPosition", &View::bakedPosition)
                .field("hiddenIndices", &View::hiddenIndices);
        }
    };
    struct HiddenVisual {
        Ref<Renderer> renderer;
        Mat4 bakedTransform;  ///< its local-to-world matrix when baked
        static void reflect(Record<HiddenVisual>& r) {
            r.field("renderer", &HiddenVisual::renderer).field("bakedTransform", &HiddenVisual::bakedTransform);
        }
    };

    std::vector<View> views;
    std::vector<HiddenVisual> visuals;
    std::vector<HiddenVisual> blockers;

    /// Renderers forced off for the camera now rendering.
    const std::vector<Ref<Renderer>>& changed() const { return changed_; }

    void onEnable() override;
    void onDisable() override;

    void Begin(Camera& camera) { Apply(&camera); }
    void End(Camera&) { Restore(); }
    /// Undo, then hide what the camera's view calls for.
    void Apply(Camera* camera);
    /// Undoes every change recorded.
    void Restore();
    /// The visual's renderer is where bakedTransform says.
    static bool Unmoved(const HiddenVisual& visual);

    static void reflect(Reflect<RoomFixedCameraVisibility>& r);

private:
    std::vector<Ref<Renderer>> changed_;
    CameraHook hook_;
};

}  // namespace hn
