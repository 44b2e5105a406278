#pragma once
// A small render fixture: an engine with the render types registered, the process-wide callback signals
// and pipeline choice reset around each case, and helpers to build cameras and mesh objects.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/register_render.h"
#include "engine/render/render_module.h"
#include "engine/render/render_pipeline.h"
#include "engine/scene/assets.h"

namespace hn::test {

inline void resetRenderStatics() {
    Camera::onPreCull.clear();
    Camera::onPostRender.clear();
    RenderPipelineManager::beginCameraRendering.clear();
    RenderPipelineManager::endCameraRendering.clear();
    GraphicsSettings::currentRenderPipeline.clear();
}

struct RenderFixture : ::testing::Test {
    Engine engine;

    RenderFixture() {
        registerRenderTypes();
        resetRenderStatics();
        engine.input().setScreenSize(800, 600);
    }
    ~RenderFixture() override { resetRenderStatics(); }

    RenderModule& module() { return engine.module<RenderModule>(); }
    void step() { engine.frame(1.0 / 60); }
    const CameraDrawRecord& record(const Camera* c) {
        const CameraDrawRecord* r = module().drawRecord(*c);
        static const CameraDrawRecord kNone;
        return r ? *r : kNone;
    }

    /// A camera at `position` looking along +Z (or as `rotation` turns it).
    Camera* makeCamera(const std::string& name, Vec3 position = {0, 0, -10}, Quat rotation = {}) {
        GameObject* o = engine.createObject(name);
        o->transform().setPositionAndRotation(position, rotation);
        return o->addComponent<Camera>();
    }
    /// A unit cube at `position` drawn with `material` (white when empty).
    MeshRenderer* makeCube(const std::string& name, Vec3 position = {},
                           const std::string& material = "mat:#ffffff", Transform* parent = nullptr) {
        GameObject* o = engine.createObject(name, parent);
        o->transform().setPosition(position);
        o->addComponent<MeshFilter>()->sharedMesh = Assets::load<Mesh>("prim:cube");
        auto* r = o->addComponent<MeshRenderer>();
        if (!material.empty()) r->sharedMaterials = {Assets::load<MaterialAsset>(material)};
        return r;
    }
};

}  // namespace hn::test
