/*
 * Converts points between world, viewport and screen space, builds the matrices for that, and
 * answers queries over the render module's camera list. Sizes flow from targetSize() through
 * pixelRect() to aspect() and on into projectionMatrix(), so a change of target or viewport shows
 * up in the next conversion with nothing cached. Screen conversions are layered on the viewport
 * ones. A camera joins the module's list on construction if an engine is current, and leaves it on
 * destruction.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/render_module.h"
#include "engine/render/render_texture.h"

namespace hn {

namespace {
RenderModule* currentModule() {
    Engine* e = Engine::current();
    return e ? e->findModule<RenderModule>() : nullptr;
}
}  // namespace

Camera::Camera() {
    if (Engine* e = Engine::current()) e->module<RenderModule>().addCamera(this);
}

Camera::~Camera() {
    if (module_) module_->removeCamera(this);
}

Vec2 Camera::targetSize() const {
    if (const RenderTexture* t = targetTexture.get())
        return {static_cast<float>(t->width()), static_cast<float>(t->height())};
    return {static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight())};
}

Rect Camera::pixelRect() const {
    Vec2 size = targetSize();
    // Each edge is clamped separately, so the part of the viewport outside the target is cut off
    // and not shifted inwards. With x -0.25 and width 0.75 on an 800 pixel wide target, the edges
    // become 0 and 0.5, giving x 0 and width 400.
    float x0 = clamp01(rect.x), y0 = clamp01(rect.y);
    float x1 = clamp01(rect.x + rect.width), y1 = clamp01(rect.y + rect.height);
    return {x0 * size.x, y0 * size.y, std::max(x1 - x0, 0.0f) * size.x, std::max(y1 - y0, 0.0f) * size.y};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
    if (aspect_ > 0) return aspect_;
    Rect px = pixelRect();
    // An empty viewport yields 1, which keeps a zero or a division by zero out of the projection
    // matrix.
    return px.width > 0 && px.height > 0 ? px.width / px.height : 1.0f;
}

Mat4 Camera::worldToCameraMatrix() const {
    return Mat4::view(transform().position(), transform().rotation());
}

Mat4 Camera::projectionMatrix() const {
    float n = std::max(nearClipPlane, 1e-4f);
    // Far is pushed beyond near so that swapped or equal planes do not collapse the depth range:
    // near 0.3 with far 0.1 gives far 0.301.
    float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) return Mat4::orthographic(orthographicSize, aspect(), n, f);
    return Mat4::perspective(std::clamp(fieldOfView, 1e-3f, 179.0f), aspect(), n, f);
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    Mat4 view = worldToCameraMatrix();
    Vec4 clip = projectionMatrix() * (view * Vec4(world, 1));
    // Camera space looks down -Z, so the sign is flipped to make depth positive in front of the
    // camera.
    float depth = -(view * Vec4(world, 1)).z;
    // In perspective, w approaches 0 for points level with the camera; the tiny substitute avoids
    // a division by zero.
    float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, depth};
}

Vec3 Camera::viewportToScreenPoint(Vec3 v) const {
    Rect px = pixelRect();
    return {px.x + v.x * px.width, px.y + v.y * px.height, v.z};
}

Vec3 Camera::screenToViewportPoint(Vec3 s) const {
    Rect px = pixelRect();
    // An empty viewport has no meaningful position, so that axis returns 0 and is not divided by a
    // zero size.
    return {px.width > 0 ? (s.x - px.x) / px.width : 0, px.height > 0 ? (s.y - px.y) / px.height : 0, s.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    return viewportToScreenPoint(worldToViewportPoint(world));
}

Ray Camera::viewportPointToRay(Vec2 v) const {
    Mat4 inv = (projectionMatrix() * worldToCameraMatrix()).inverse();
    // Viewport 0..1 becomes clip range -1..1, so 0.5 maps to the centre at 0. Unprojecting the
    // same x and y at both depth ends gives two points on the ray, which works for perspective and
    // orthographic cameras alike.
    float x = v.x * 2 - 1, y = v.y * 2 - 1;
    Vec3 nearP = inv.transformPoint({x, y, -1});
    Vec3 farP = inv.transformPoint({x, y, 1});
    return {nearP, (farP - nearP).normalized()};
}

Ray Camera::screenPointToRay(Vec2 s) const {
    Vec3 v = screenToViewportPoint({s.x, s.y, 0});
    return viewportPointToRay({v.x, v.y});
}

Vec3 Camera::viewportToWorldPoint(Vec3 v) const {
    Ray r = viewportPointToRay({v.x, v.y});
    float along = dot(r.direction, transform().forward());
    if (std::fabs(along) < 1e-9f) return r.origin;
    // The ray starts on the near plane and is slanted off-centre, so the remaining forward
    // distance is divided by its forward share. With near 0.3, depth 10 and along 0.97, the point
    // lies 9.7 / 0.97 = 10 metres along the ray. The near limit must match the one in
    // projectionMatrix().
    return r.at((v.z - std::max(nearClipPlane, 1e-4f)) / along);
}

Vec3 Camera::screenToWorldPoint(Vec3 s) const { return viewportToWorldPoint(screenToViewportPoint(s)); }

Camera* Camera::main() {
    RenderModule* m = currentModule();
    if (!m) return nullptr;
    // The first match in the module's list order wins; depth plays no part here.
    for (Camera* c : m->cameras())
        if (c->isActiveAndEnabled() && c->gameObject().compareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    if (RenderModule* m = currentModule())
        for (Camera* c : m->cameras())
            if (c->isActiveAndEnabled()) out.push_back(c);
    std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        // std::sort does not preserve the order of equal elements, so cameras sharing a depth are
        // ordered by serial() to keep the result stable between calls.
        return a->depth != b->depth ? a->depth < b->depth : a->serial() < b->serial();
    });
    return out;
}

int Camera::allCamerasCount() {
    int n = 0;
    if (RenderModule* m = currentModule())
        for (Camera* c : m->cameras()) n += c->isActiveAndEnabled() ? 1 : 0;
    return n;
}

Camera* Camera::current() {
    RenderModule* m = currentModule();
    return m ? m->currentCamera() : nullptr;
}

void Camera::reflect(Reflect<Camera>& r) {
    r.field("depth", &Camera::depth)
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("aspect", &Camera::aspect_)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("rect", &Camera::rect)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("cullingMask", &Camera::cullingMask)
        .field("targetTexture", &Camera::targetTexture)
        .field("stereoEnabled", &Camera::stereoEnabled)
        .field("usePhysicalProperties", &Camera::usePhysicalProperties)
        .field("cameraType", &Camera::cameraType);
}

}  // namespace hn
