#pragma once
// Shared by the backend tests and benchmark: an offscreen GL window, simple meshes, and a demo scene.

#include <memory>
#include <string>

#include "engine/backend/gl_renderer.h"
#include "engine/backend/window.h"
#include "engine/render/font.h"
#include "engine/render/render_frame.h"

namespace hn::testing {

/// A hidden window under SDL's offscreen driver and a renderer in its context. `error` says why not.
struct OffscreenGl {
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    std::string error;
    explicit operator bool() const { return window && renderer; }
    static OffscreenGl open(int width, int height);
};

/// Unit cube centred on the origin, outward normals, uv (0, 0) at each face's top-left.
MeshData makeCube();
/// Unit quad in the XY plane facing -Z (towards a camera at negative z looking down +Z).
MeshData makeQuad();

/// Sets `pass` to cover the whole screen from `eye` looking along `rotation`'s +Z, 60 degree vertical field
/// of view, colour clear, no ambient light.
void setupPass(CameraPass& pass, Vec3 eye, Quat rotation, float aspect, Color background);

/// Appends a UI quad (pixels, y down) and its batch.
void addUiQuad(RenderFrame& frame, Rect rect, Color color, const TextureData* texture = nullptr,
               Vec2 uvMin = {0, 0}, Vec2 uvMax = {1, 1});
/// Appends laid-out text as UI quads, one batch per run of quads on the same atlas page.
void addUiText(RenderFrame& frame, const TextLayout& text, Color color);

/// A dark room for screenshots and the frame benchmark: a floor, a grid of cubes, a flashlight, fog, a
/// glass pane, and UI text.
class DemoScene {
public:
    /// False when the font cannot be loaded (the assets folder is missing).
    bool init(std::string& error);
    /// Fills `frame` for a screen of width x height with `cubes` cubes in a grid.
    void build(RenderFrame& frame, int width, int height, int cubes);

private:
    MeshData cube_ = makeCube();
    MeshData quad_ = makeQuad();
    TextureData checker_;
    std::unique_ptr<Font> font_;
    TextLayout text_;
};

/// Path of a shipped asset (the tests run from the repository root; HN_SOURCE_DIR when defined).
std::string assetPath(const std::string& relative);

}  // namespace hn::testing
