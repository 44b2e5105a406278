/*
 * Builds cameras and cubes in the test engine, steps it by a sixtieth of a second and reads back
 * what each camera drew. A test places its objects after SetUp, calls frame() and then asks
 * draws() or drew(), which both look up the render module's record for that one camera. Fixtures
 * that override SetUp must call this one first.
 */
#pragma once
// Small scenes for the per-camera visibility components: cameras, cubes and a frame that renders.

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_module.h"
#include "engine/render/render_pipeline.h"
#include "tests/game/game_fixture.h"

namespace hn::test {

struct RenderRig : GameTest {
    void SetUp() override {
        GameTest::SetUp();
        // The setting is static and outlives a test, so a name left by an earlier one is cleared
        // here.
        GraphicsSettings::currentRenderPipeline.clear();
        engine.input().setScreenSize(1280, 720);
        module().setBuildEveryFrame(true);  // as the window does: every frame is drawn
    }
    Camera* camera(const std::string& name, Vec3 position = {0, 0, 0}, Quat rotation = {}) {
        GameObject* o = engine.createObject(name);
        o->transform().setPositionAndRotation(position, rotation);
        return o->addComponent<Camera>();
    }
    MeshRenderer* cube(const std::string& name, Vec3 position, const std::string& material = "mat:#ffffff",
                       Transform* parent = nullptr) {
        GameObject* o = engine.createObject(name, parent);
        o->transform().setPosition(position);
        o->addComponent<MeshFilter>()->sharedMesh = Assets::load<Mesh>("prim:cube");
        auto* r = o->addComponent<MeshRenderer>();
        r->sharedMaterials = {Assets::load<MaterialAsset>(material)};
        return r;
    }
    void frame() { engine.frame(1.0 / 60); }
    RenderModule& module() { return engine.module<RenderModule>(); }
    // Gives -1 when the camera has no record, which keeps "never rendered" apart from "drew
    // nothing".
    int draws(const Camera* c) {
        const CameraDrawRecord* r = module().drawRecord(*c);
        return r ? r->drawCount : -1;
    }
    // Also false when the camera has no record, so a negative answer proves hiding only for a
    // camera that did render.
    bool drew(const Camera* c, const Renderer* r) {
        const CameraDrawRecord* rec = module().drawRecord(*c);
        return rec && rec->drew(r);
    }
};

}  // namespace hn::test
