#pragma once
// Which per-camera callback pair acts. With a render pipeline named in GraphicsSettings, the pipeline pair
// (RenderPipelineManager::beginCameraRendering / endCameraRendering) brackets each camera; with none (the
// default) the built-in pair (Camera::onPreCull / Camera::onPostRender) does. Never both.

#include <string>

#include "engine/core/engine.h"

namespace hn {

class Camera;

class GraphicsSettings {
public:
    /// Name of the active render pipeline; empty: the built-in one.
    static inline std::string currentRenderPipeline;
    static bool usesRenderPipeline() { return !currentRenderPipeline.empty(); }
};

class RenderPipelineManager {
public:
    /// Before a camera is culled and drawn.
    static inline Signal<Camera&> beginCameraRendering;
    /// After it was drawn.
    static inline Signal<Camera&> endCameraRendering;
};

}  // namespace hn
