// Skinned meshes: the posed vertices of a bent two-bone strip, bounds, the draw items the GPU takes, and
// how an Animator's culling mode treats a character no camera sees.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/register_anim.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "tests/engine/render/render_test_util.h"

namespace hn::test {
namespace {

void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f) << "x";
    EXPECT_NEAR(a.y, b.y, 1e-5f) << "y";
    EXPECT_NEAR(a.z, b.z, 1e-5f) << "z";
}

struct SkinningTest : RenderFixture {
    GameObject* root = nullptr;
    Transform* bone0 = nullptr;
    Transform* bone1 = nullptr;
    SkinnedMeshRenderer* skin = nullptr;

    /// A strip along +X from 0 to 2 m, 0.1 m tall: the left column follows bone 0 (at the origin), the
    /// middle one both halves, the right one bone 1 (the joint at x = 1).
    void makeStrip() {
        root = engine.createObject("Strip");
        bone0 = &engine.createObject("Bone0", &root->transform())->transform();
        bone1 = &engine.createObject("Bone1", bone0)->transform();
        bone1->setLocalPosition({1, 0, 0});
        auto mesh = std::make_shared<Mesh>();
        mesh->setIndexFormat(IndexFormat::UInt32);
        mesh->setVertices({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0.1f, 0}, {1, 0.1f, 0}, {2, 0.1f, 0}});
        mesh->setTriangles({0, 4, 1, 0, 3, 4, 1, 5, 2, 1, 4, 5});
        std::vector<BoneWeight> w(6);
        for (int i = 0; i < 6; ++i) {
            int column = i % 3;
            w[i].boneIndex[0] = 0;
            w[i].boneIndex[1] = 1;
            w[i].weight[0] = column == 0 ? 1.0f : column == 1 ? 0.5f : 0.0f;
            w[i].weight[1] = 1 - w[i].weight[0];
        }
        mesh->setBoneWeights(w);
        mesh->setBindposes({Mat4::identity(), Mat4::trs({-1, 0, 0}, {}, {1, 1, 1})});
        GameObject* body = engine.createObject("Body", &root->transform());
        skin = body->addComponent<SkinnedMeshRenderer>();
        skin->sharedMesh = mesh;
        skin->bones = {bone0, bone1};
        skin->rootBone = bone0;
        skin->setSharedMaterial(Assets::load<MaterialAsset>("mat:#ffffff"));
    }
    std::vector<Vec3> posed() {
        std::vector<Vec3> p;
        skin->skinnedVertices(p);
        return p;
    }
};

TEST_F(SkinningTest, TwoBoneStripBendsByItsWeights) {
    makeStrip();
    auto rest = posed();
    ASSERT_EQ(rest.size(), 6u);
    expectNear(rest[2], {2, 0, 0});  // bind pose: nothing moves

    bone1->setLocalRotation(Quat::euler({0, 0, 90}));  // the outer half turns up about the joint
    root->transform().setLocalPosition({5, 0, 0});     // and the whole strip moves with its bones
    auto p = posed();
    expectNear(p[0], {5, 0, 0});
    expectNear(p[1], {6, 0, 0});  // the joint: both bones agree
    expectNear(p[2], {6, 1, 0});  // the tip, all bone 1
    expectNear(p[3], {5, 0.1f, 0});
    expectNear(p[4], {5.95f, 0.05f, 0});  // half of (6, 0.1) and half of (5.9, 0): blended, not rotated
    expectNear(p[5], {5.9f, 1, 0});

    // The renderer's own transform does not move a skinned mesh; bakeMesh gives its local space.
    skin->transform().setLocalPosition({0, 3, 0});
    expectNear(posed()[2], {6, 1, 0});
    Mesh baked;
    skin->bakeMesh(baked);
    ASSERT_EQ(baked.vertexCount(), 6);
    expectNear(baked.vertices()[2], {1, -2, 0});
    EXPECT_EQ(baked.triangles().size(), 12u);
}

TEST_F(SkinningTest, MissingBonesAndBadWeightsFallBackSafely) {
    makeStrip();
    bone1->setLocalRotation(Quat::euler({0, 0, 90}));
    skin->bones = {bone0};  // bone 1 missing: its vertices stay with the renderer's object
    expectNear(posed()[2], {2, 0, 0});

    // A weight naming a bone the mesh has no bind pose for: drawn rigid, never read out of range.
    skin->bones = {bone0, bone1};
    auto w = skin->sharedMesh->boneWeights();
    w[2].boneIndex[1] = 7;
    skin->sharedMesh->setBoneWeights(w);
    expectNear(posed()[2], {2, 0, 0});
}

TEST_F(SkinningTest, DrawItemsCarryBonesAndBoundsFollowThePose) {
    makeStrip();
    Camera* cam = makeCamera("Cam", {1, 0, -10});
    bone1->setLocalRotation(Quat::euler({0, 0, 90}));
    step();
    const CameraPass& pass = module().frame().passes.at(0);
    ASSERT_EQ(pass.items.size(), 1u);
    const DrawItem& item = pass.items[0];
    EXPECT_EQ(item.boneCount, 2u);
    ASSERT_EQ(pass.bones.size(), 2u);
    // Model space is the root bone's; bone 1's matrix takes the tip from the mesh to there.
    Vec3 tip = item.model.transformPoint(pass.bones[item.firstBone + 1].transformPoint({2, 0, 0}));
    expectNear(tip, {1, 1, 0});
    EXPECT_EQ(record(cam).renderers.size(), 1u);

    // Bind-pose bounds move with the root bone; posed bounds follow the vertices.
    Bounds bind = skin->bounds();
    EXPECT_NEAR(bind.max().x, 2, 1e-5f);
    skin->updateWhenOffscreen = true;
    Bounds live = skin->bounds();
    EXPECT_NEAR(live.max().x, 1, 1e-5f);
    EXPECT_NEAR(live.max().y, 1, 1e-5f);
    bone0->setLocalPosition({0, 0, 50});
    EXPECT_NEAR(skin->bounds().center.z, 50, 1e-4f);
}

// ------------------------------------------------------------------ culling modes

TEST_F(SkinningTest, CullingModesWhileNoCameraSeesTheCharacter) {
    registerAnimTypes();
    Animator::visibilityQuery = [](const GameObject& o) { return Renderer::anyVisibleUnder(o); };
    std::string err;
    auto clip = AnimationClip::fromJson(nlohmann::json::parse(R"({"loop": true, "length": 1,
            "tracks": [{"path": "Bone0/Bone1", "property": "rotation.z", "keys": [[0, 0], [1, 90]]}]})"),
                                        "bend", err);
    ASSERT_TRUE(clip) << err;
    Assets::put<AnimationClip>("bend", clip);
    auto ctrl = AnimatorController::fromJson(
        nlohmann::json::parse(R"({"states": [{"name": "Bend", "clip": "bend"}]})"), "test", err);
    ASSERT_TRUE(ctrl) << err;

    struct Case {
        AnimatorCullingMode mode;
        bool posedWhileHidden;  // the bone keeps turning while no camera sees the strip
        bool clockWhileHidden;  // the state's time keeps running
    };
    for (Case c : {Case{AnimatorCullingMode::AlwaysAnimate, true, true},
                   Case{AnimatorCullingMode::CullUpdateTransforms, false, true},
                   Case{AnimatorCullingMode::CullCompletely, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        makeStrip();
        Camera* cam = makeCamera("Cam", {1, 0, -10});
        auto* anim = root->addComponent<Animator>();
        anim->cullingMode = c.mode;
        anim->setRuntimeAnimatorController(ctrl);
        for (int i = 0; i < 6; ++i) step();  // seen: every mode animates
        EXPECT_GT(bone1->localEulerAngles().z, 1);

        cam->transform().setLocalRotation(Quat::euler({0, 180, 0}));  // looks away
        step();  // the animator still goes by the last frame, which saw the strip
        float seen = bone1->localEulerAngles().z;
        float t0 = anim->getCurrentAnimatorStateInfo(0).normalizedTime;
        for (int i = 0; i < 12; ++i) step();
        float hidden = bone1->localEulerAngles().z;
        float t1 = anim->getCurrentAnimatorStateInfo(0).normalizedTime;
        EXPECT_EQ(hidden != seen, c.posedWhileHidden) << seen << " -> " << hidden;
        EXPECT_EQ(t1 > t0 + 0.1f, c.clockWhileHidden) << t0 << " -> " << t1;

        cam->transform().setLocalRotation({});  // seen again: the pose catches up at once
        step();
        step();
        EXPECT_NE(bone1->localEulerAngles().z, hidden);
        engine.destroyImmediate(root);
        engine.destroyImmediate(&cam->gameObject());
    }
    Animator::visibilityQuery = nullptr;
}

}  // namespace
}  // namespace hn::test
