#pragma once
// What the graphics device supports, as game code asks it. Answers match the GL 3.3 backend (and the null
// renderer behaves the same).

namespace hn {

class SystemInfo {
public:
    static bool supportsInstancing();
    /// Pretends a device without (or with) instancing, for tests of the fallback paths.
    static void setInstancingSupported(bool on);
    static bool supportsRenderTextures();
    /// Pixels along one side.
    static int maxTextureSize();
};

}  // namespace hn
