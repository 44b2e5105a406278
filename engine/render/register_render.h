#pragma once
// Registers the render model's component types with reflection and its asset loaders (Mesh, MaterialAsset,
// Texture, RenderTexture) with the asset registry.

namespace hn {

void registerRenderTypes();

}  // namespace hn
