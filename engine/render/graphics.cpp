/*
 * Forwards immediate draws to the current engine's RenderModule, which does the queueing or
 * drawing. Without a current engine or a mesh a call does nothing, and the instanced form then
 * returns 0. The material is handed on unchecked, so a null one reaches the module.
 */
#include "engine/render/graphics.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_module.h"

namespace hn {

void Graphics::drawMesh(std::shared_ptr<Mesh> mesh, const Mat4& matrix,
                        std::shared_ptr<MaterialAsset> material, int layer, Camera* camera,
                        int submeshIndex) {
    Engine* e = Engine::current();
    if (!e || !mesh) return;
    e->module<RenderModule>().submit(mesh, matrix, material, layer, camera, submeshIndex);
}

void Graphics::drawMesh(std::shared_ptr<Mesh> mesh, Vec3 position, Quat rotation,
                        std::shared_ptr<MaterialAsset> material, int layer, Camera* camera,
                        int submeshIndex) {
    drawMesh(std::move(mesh), Mat4::trs(position, rotation, Vec3::one()), std::move(material), layer, camera,
             submeshIndex);
}

int Graphics::renderMeshInstanced(std::shared_ptr<Mesh> mesh, int submeshIndex,
                                  std::shared_ptr<MaterialAsset> material, std::span<const Mat4> matrices,
                                  int layer, Camera* camera) {
    Engine* e = Engine::current();
    if (!e || !mesh) return 0;
    if (matrices.size() > static_cast<size_t>(kMaxInstances)) {
        static bool warned = false;
        if (!warned) Log::warning("an instanced call draws at most 1023 instances; the rest are left out");
        warned = true;
        // Narrows the view without copying matrices: 1500 become the first 1023, and 1023 is what
        // the caller gets back. The warning above is logged once per run, but the cut is made on
        // each call.
        matrices = matrices.first(static_cast<size_t>(kMaxInstances));
    }
    e->module<RenderModule>().submitInstanced(mesh, matrices, material, layer, camera, submeshIndex);
    return static_cast<int>(matrices.size());
}

void Graphics::drawMeshInstanced(std::shared_ptr<Mesh> mesh, int submeshIndex,
                                 std::shared_ptr<MaterialAsset> material, std::span<const Mat4> matrices,
                                 int layer, Camera* camera) {
    Engine* e = Engine::current();
    if (!e || !mesh) return;
    RenderModule& m = e->module<RenderModule>();
    // Mesh and material are passed without std::move because each iteration needs them again. No
    // instance limit applies here, since every matrix is its own submission.
    for (const Mat4& matrix : matrices) m.submit(mesh, matrix, material, layer, camera, submeshIndex);
}

}  // namespace hn
