#pragma once
// A texture a camera renders into (Camera::targetTexture) that materials and UI images can then sample. It
// has a size but no CPU pixels: the backend keeps the image on the GPU under the texture's id.

#include <memory>
#include <string>

#include "engine/render/texture.h"

namespace hn {

class RenderTexture : public Texture {
public:
    /// width x height pixels; `depth` is the depth buffer's bits (0, 16 or 24), kept for the backend.
    RenderTexture(int width, int height, int depth = 24);

    bool isRenderTexture() const override { return true; }
    int depth() const { return depth_; }
    /// Changes the size (the GPU image is made anew).
    void setSize(int width, int height);

    /// Asset loader for "rt:<w>x<h>" and "rt:<w>x<h>:<tag>" (the tag makes distinct textures of one size).
    static std::shared_ptr<RenderTexture> load(const std::string& name, std::string& err);

private:
    int depth_;
};

}  // namespace hn
