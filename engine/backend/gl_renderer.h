#pragma once
// Draws a RenderFrame with OpenGL 3.3 core into the current context: camera passes (lit opaque meshes,
// then transparent ones back to front), render-target passes, then the screen UI. GPU copies of meshes
// and textures are cached by resource id and version; ids the frame lists as released, and ids not drawn
// for a while, are dropped. A frame that repeats the last one is copied from a retained image instead of
// drawn (its camera passes alone when only the UI changed); the picture is the same either way.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/render_frame.h"

namespace hn {

class GlRenderer {
public:
    /// Most lights applied in one pass; the rest are left out (directional lights first, then those
    /// that reach closest to the camera).
    static constexpr int kMaxLights = 8;

    struct Stats {
        int drawCalls = 0;       ///< last frame, meshes and UI batches
        int meshUploads = 0;     ///< last frame
        int textureUploads = 0;  ///< last frame
        size_t cachedMeshes = 0;
        size_t cachedTextures = 0;
        size_t renderTargets = 0;
        bool passesReused = false;  ///< last frame: the camera passes repeated and were copied, not drawn
        bool screenReused = false;  ///< last frame: the whole screen repeated and was copied
    };

    /// Compiles the shaders in the current GL 3.3 context. Returns null and fills `error` on failure.
    static std::unique_ptr<GlRenderer> create(std::string& error);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Draws the frame into the default framebuffer (and the passes' render targets). Does not present.
    void render(const RenderFrame& frame);

    /// The screen as drawn by the last render(): RGB bytes, rows top first, screenWidth x screenHeight.
    std::vector<uint8_t> readPixels() const;
    /// Writes readPixels() as an RGB PNG. False when there is no frame or the file cannot be written.
    bool writePng(const std::string& path) const;

    /// Copying the last picture when a frame repeats the last one (by value, id and version), default on.
    /// Off, every frame is drawn in full (benchmarks of drawing).
    void setFrameReuse(bool on);
    /// Frames a cached mesh, texture or render target survives without being used (default 300).
    void setCacheLifetime(int frames);
    const Stats& stats() const { return stats_; }
    /// Problems met in frames (bad index ranges, wrong pixel counts), each reported once.
    const std::vector<std::string>& warnings() const { return warnings_; }

private:
    struct Impl;
    GlRenderer();
    void warn(const std::string& text);
    void finishFrame();
    void keepCached(const RenderFrame& frame);

    std::unique_ptr<Impl> impl_;
    Stats stats_;
    std::vector<std::string> warnings_;
};

}  // namespace hn
