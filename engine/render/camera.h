#pragma once
// Cameras: a view of the scene drawn each frame into the screen or a RenderTexture. The camera sits at its
// transform and looks along the transform's forward (+Z). Cameras render by depth, then creation order.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/scene/reflect.h"

namespace hn {

class RenderModule;
class RenderTexture;

/// What the camera clears before drawing.
enum class CameraClearFlags {
    Skybox,      ///< no sky is drawn yet: clears to the background colour like SolidColor
    SolidColor,  ///< colour and depth
    Depth,       ///< depth only: draws over earlier cameras
    Nothing,
};

/// What the camera is for (data kept for game code; every enabled camera renders).
enum class CameraType { Game, SceneView, Preview, Reflection, VR };

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    // --- data ---
    /// Render order: lower first.
    float depth = 0;
    /// Vertical field of view, degrees.
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;  ///< metres
    float farClipPlane = 1000;   ///< metres
    bool orthographic = false;
    /// Half the view's height when orthographic, metres.
    float orthographicSize = 5;
    /// Viewport on the target, normalized, origin bottom-left.
    Rect rect{0, 0, 1, 1};
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.192f, 0.302f, 0.475f, 1};
    /// Bit per layer drawn (-1: every layer).
    int cullingMask = -1;
    /// Renders into this texture instead of the screen when set.
    std::shared_ptr<RenderTexture> targetTexture;
    bool stereoEnabled = false;
    bool usePhysicalProperties = false;
    CameraType cameraType = CameraType::Game;

    // --- aspect ---
    /// Width / height: the set value, else the viewport's on its target.
    float aspect() const;
    void setAspect(float a) { aspect_ = a; }
    /// Back to the viewport's aspect.
    void resetAspect() { aspect_ = 0; }

    // --- pixels ---
    /// Viewport in pixels of the target (screen or target texture), origin bottom-left.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    /// Size of what the camera renders into, pixels.
    Vec2 targetSize() const;

    // --- matrices ---
    /// World to camera space (GL convention: the camera looks down its -Z).
    Mat4 worldToCameraMatrix() const;
    Mat4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }
    Mat4 projectionMatrix() const;

    // --- conversions (screen: pixels, origin bottom-left; viewport: 0..1) ---
    /// x, y in pixels; z is the distance in front of the camera along its forward, metres.
    Vec3 worldToScreenPoint(Vec3 world) const;
    Vec3 worldToViewportPoint(Vec3 world) const;
    /// The point at depth `screen.z` metres in front of the camera under the pixel.
    Vec3 screenToWorldPoint(Vec3 screen) const;
    Vec3 viewportToWorldPoint(Vec3 viewport) const;
    /// From the near plane through the pixel; direction unit length.
    Ray screenPointToRay(Vec2 screen) const;
    Ray screenPointToRay(Vec3 screen) const { return screenPointToRay(Vec2{screen.x, screen.y}); }
    Ray viewportPointToRay(Vec2 viewport) const;
    Vec3 screenToViewportPoint(Vec3 screen) const;
    Vec3 viewportToScreenPoint(Vec3 viewport) const;

    // --- the scene's cameras ---
    /// The first (by creation) enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main();
    /// Enabled cameras on active objects, in render order.
    static std::vector<Camera*> allCameras();
    static int allCamerasCount();
    /// The camera being rendered (inside render callbacks), else null.
    static Camera* current();

    /// Built-in per-camera callbacks (used while GraphicsSettings::currentRenderPipeline is empty):
    /// before culling and after drawing each camera.
    static inline Signal<Camera&> onPreCull;
    static inline Signal<Camera&> onPostRender;

    static void reflect(Reflect<Camera>& r);

private:
    friend class RenderModule;
    float aspect_ = 0;  // 0 or less: from the viewport
    RenderModule* module_ = nullptr;
    size_t moduleIndex_ = 0;
};

}  // namespace hn

HN_ENUM_NAMES(hn::CameraClearFlags, "Skybox", "SolidColor", "Depth", "Nothing");
HN_ENUM_NAMES(hn::CameraType, "Game", "SceneView", "Preview", "Reflection", "VR");
