/*
 * Ties the render types to the engine's two registries: components go to reflection under a string
 * name, and asset types get the function that loads them.
 */
#include "engine/render/register_render.h"

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/lod_group.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_texture.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/terrain.h"
#include "engine/render/texture.h"
#include "engine/scene/assets.h"
#include "engine/scene/reflect.h"

namespace hn {

// Until this has run, Primitives::createObject may get no mesh from Assets::load and builds its
// own instead.
void registerRenderTypes() {
    Reflection::add<Camera>("Camera");
    Reflection::add<MeshFilter>("MeshFilter");
    Reflection::add<MeshRenderer>("MeshRenderer");
    Reflection::add<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    Reflection::add<Light>("Light");
    Reflection::add<LODGroup>("LODGroup");
    Reflection::add<RenderSettings>("RenderSettings");
    Reflection::add<Terrain>("Terrain");

    // Loaders are keyed by asset type, one static load function each. Terrain's component is
    // registered above, while its data has a separate loader here.
    Assets::setLoader<Mesh>(&Mesh::load);
    Assets::setLoader<MaterialAsset>(&MaterialAsset::load);
    Assets::setLoader<Texture>(&Texture::load);
    Assets::setLoader<RenderTexture>(&RenderTexture::load);
    Assets::setLoader<TerrainData>(&TerrainData::load);
}

}  // namespace hn
