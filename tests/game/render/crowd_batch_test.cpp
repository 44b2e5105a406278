// Crowd skin batch: the merged mesh against the sources skinned on the CPU under random poses (a mirrored
// source included), the refusals, the size limits, the warm-up, and the hand-over in both directions.
#include <random>
#include <set>
#include <tuple>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/render/room_crowd_skin_batch.h"
#include "tests/game/render/render_rig.h"

namespace hn::test {
namespace {

/// Linear-blend skinning of `d` by `bones` (world) and `bindposes`, world positions and normals.
void skin(const MeshData& d, const std::vector<Mat4>& bindposes, const std::vector<Ref<Transform>>& bones,
          std::vector<Vec3>& pos, std::vector<Vec3>& nrm) {
    // Both outputs are emptied first, so a caller can pass the same vectors for one source after
    // another without mixing their vertices.
    pos.clear();
    nrm.clear();
    for (size_t v = 0; v < d.positions.size(); ++v) {
        Vec3 p{}, n{};
        const BoneWeight& w = d.boneWeights[v];
        for (int k = 0; k < 4; ++k) {
            // A slot with no weight is skipped before its bone is looked up, so an unused slot's
            // index never has to be valid.
            if (w.weight[k] == 0) continue;
            // The bind pose takes the vertex from mesh space into the bone's space, and the bone's
            // world matrix takes it on to the world. The renderer's own transform plays no part,
            // so sources and merged mesh can be compared directly wherever their objects stand.
            const Mat4 m = bones[w.boneIndex[k]].get()->localToWorldMatrix() * bindposes[w.boneIndex[k]];
            p = p + m.transformPoint(d.positions[v]) * w.weight[k];
            // Normals go through the same matrix as positions. That holds here because the
            // characters are only rotated, moved or scaled by 1 or -1; an uneven scale would need
            // the inverse transpose.
            n = n + m.transformVector(d.normals[v]) * w.weight[k];
        }
        pos.push_back(p);
        nrm.push_back(n.normalized());
    }
}

// Builds the characters, the batch and a camera for the cases below. Each character gets its own
// mesh and bones but shares skinMat, so the plain ones can merge and a case spoils just the one
// property it is about.
struct Crowd : RenderRig {
    std::shared_ptr<MaterialAsset> skinMat;
    Camera* cam = nullptr;
    GameObject* crowdRoot = nullptr;
    RoomCrowdSkinBatch* batch = nullptr;

    void SetUp() override {
        RenderRig::SetUp();
        skinMat = Assets::load<MaterialAsset>("mat:#c08060");
        cam = camera("Cam", {0, 1, -12});
        crowdRoot = engine.createObject("Crowd");
        // The batch's object stands off the origin, so a merge that confused its local space with
        // the world would shift the vertices.
        crowdRoot->transform().setPosition({0.5f, 0, 0.25f});
    }
    /// A sheet of `vertices` points (10 a row, facing +z by its normals and winding) on a chain of `boneCount`
    /// bones, each vertex weighted 0.7 / 0.3 on two neighbouring bones, with an Animator on its object.
    SkinnedMeshRenderer* character(const std::string& name, Vec3 at, int vertices = 40, int boneCount = 4,
                                   Vec3 scale = Vec3::one()) {
        GameObject* o = engine.createObject(name);
        o->transform().setPosition(at);
        o->transform().setLocalScale(scale);
        // The mode is set explicitly so that the hand-over case can see the batch change it and
        // later put it back.
        o->addComponent<Animator>()->cullingMode = AnimatorCullingMode::CullUpdateTransforms;
        auto* r = o->addComponent<SkinnedMeshRenderer>();
        std::vector<Ref<Transform>> bones;
        std::vector<Mat4> bindposes;
        Transform* parent = &o->transform();
        for (int b = 0; b < boneCount; ++b) {
            GameObject* bone = engine.createObject(name + "Bone" + std::to_string(b), parent);
            // Bones stack 0.1 apart from the second on, so bone 3 rests at height 0.3 above the
            // object.
            bone->transform().setLocalPosition({0, b == 0 ? 0.0f : 0.1f, 0});
            bones.emplace_back(&bone->transform());
            // The inverse of the bone's rest position: bone 3 at 0.3 gets -0.3. The two cancel at
            // rest, and the sheet keeps its authored shape.
            bindposes.push_back(Mat4::trs({0, -0.1f * b, 0}, {}, Vec3::one()));
            parent = &bone->transform();
        }
        std::vector<Vec3> pos, nrm;
        std::vector<Vec2> uv;
        std::vector<BoneWeight> w;
        std::vector<uint32_t> tris;
        for (int i = 0; i < vertices; ++i) {
            pos.push_back({(i % 10) * 0.1f, (i / 10) * 0.1f, 0});
            nrm.push_back({0, 0, 1});
            uv.push_back({(i % 10) * 0.1f, (i / 10) * 0.1f});
            BoneWeight bw;
            // The indices wrap round the chain: with 4 bones, vertex 3 is weighted on bones 3 and
            // 0.
            bw.boneIndex[0] = static_cast<uint16_t>(i % boneCount);
            bw.boneIndex[1] = static_cast<uint16_t>((i + 1) % boneCount);
            bw.weight[0] = 0.7f;
            bw.weight[1] = 0.3f;
            w.push_back(bw);
            // One triangle per grid cell, leaving out the last column and last row, which have no
            // neighbour to join. 40 vertices give 9 x 3 = 27 triangles. The first is 0, 1, 10: its
            // edges run along +x and +y, so it faces +z like the normals.
            if (i % 10 < 9 && i + 10 < vertices) tris.insert(tris.end(), {uint32_t(i), uint32_t(i + 1), uint32_t(i + 10)});
        }
        auto mesh = std::make_shared<Mesh>();
        mesh->setIndexFormat(IndexFormat::UInt32);
        mesh->setVertices(pos);
        mesh->setNormals(nrm);
        mesh->setUVs(uv);
        mesh->setBoneWeights(w);
        mesh->setBindposes(bindposes);
        mesh->setTriangles(tris, 0);
        r->sharedMesh = mesh;
        r->bones = bones;
        r->rootBone = bones[0];
        r->sharedMaterials = {skinMat};
        return r;
    }
    RoomCrowdSkinBatch* makeBatch(std::vector<SkinnedMeshRenderer*> sources, int warmup = 0) {
        batch = crowdRoot->addComponent<RoomCrowdSkinBatch>();
        // The component stays off while its sources and warm-up are filled in, so the enabling at
        // the end starts from the complete list.
        batch->setEnabled(false);
        for (auto* s : sources) batch->sources.emplace_back(s);
        batch->warmupFrames = warmup;
        batch->setEnabled(true);
        return batch;
    }
};

TEST_F(Crowd, MergedMeshPosesLikeItsSourcesUnderRandomPosesAMirroredOneIncluded) {
    std::vector<SkinnedMeshRenderer*> s = {character("A", {-2, 0, 0}), character("B", {0, 0, 1}),
                                           character("C", {2, 0, 0}, 40, 4, {-1, 1, 1})};
    // One source is turned as well, so the merge has to cope with differing rotations besides the
    // mirrored scale.
    s[1]->transform().setRotation(Quat::euler({0, 40, 0}));
    makeBatch(s);
    frame();
    frame();
    SkinnedMeshRenderer* merged = batch->combined();
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->gameObject().name(), "Combined crowd visual");
    EXPECT_EQ(batch->mesh()->name, "Transient crowd skin batch");
    EXPECT_FALSE(batch->mesh()->isReadable());
    // Three sources of four bones each: the bone lists are joined, not shared.
    EXPECT_EQ(merged->bones.size(), 12u);
    {
        // Facing, at the bind pose: every merged triangle's winding agrees with its vertex normals, the
        // mirrored source's too (its own triangles face away once mirrored).
        std::vector<Vec3> got, gotN;
        // data() still gives the test the vertices although the mesh reports itself unreadable.
        skin(batch->mesh()->data(), batch->mesh()->bindposes(), merged->bones, got, gotN);
        const auto& t = batch->mesh()->data().indices;
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            // In the mirrored source, triangle 0, 1, 10 has its first edge along -x, so its cross
            // product points to -z while the normals stay at +z. The dot product is positive only
            // if the merge reversed that source's winding.
            const Vec3 face = cross(got[t[i + 1]] - got[t[i]], got[t[i + 2]] - got[t[i]]);
            ASSERT_GT(dot(face, gotN[t[i]] + gotN[t[i + 1]] + gotN[t[i + 2]]), 0) << "triangle " << i / 3;
        }
    }
    // A fixed seed gives the same poses on each run, so a failing round can be repeated.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> angle(-60, 60);
    for (int round = 0; round < 5; ++round) {
        for (auto* c : s)
            for (const Ref<Transform>& b : c->bones) b.get()->setLocalRotation(Quat::euler({angle(rng), angle(rng), angle(rng)}));
        // The angle range is reused as a distance: 60 * 0.01 moves the object by up to 0.6 either
        // way. The expected positions don't change, as the bones are not under it.
        crowdRoot->transform().setPosition({angle(rng) * 0.01f, 0, 0});  // the batch's own object may move
        std::vector<Vec3> want, wantN, p, n, got, gotN;
        // The sources are appended in batch order because the comparison goes index by index:
        // merged vertex 40 must be the first vertex of B.
        for (auto* c : s) {
            skin(c->sharedMesh->data(), c->sharedMesh->bindposes(), c->bones, p, n);
            want.insert(want.end(), p.begin(), p.end());
            wantN.insert(wantN.end(), n.begin(), n.end());
        }
        skin(batch->mesh()->data(), batch->mesh()->bindposes(), merged->bones, got, gotN);
        // Sizes are asserted before the loop, which indexes both lists by the same number.
        ASSERT_EQ(got.size(), want.size());
        for (size_t v = 0; v < got.size(); ++v) {
            ASSERT_LT((got[v] - want[v]).length(), 1e-3f) << "round " << round << " vertex " << v;
            ASSERT_LT((gotN[v] - wantN[v]).length(), 1e-3f) << "normal " << v;
        }
    }
}

TEST_F(Crowd, OneDrawWhileUnchangedAndTheSourcesBackTheFrameOneChanges) {
    std::vector<SkinnedMeshRenderer*> s;
    for (int i = 0; i < 5; ++i) s.push_back(character("P" + std::to_string(i), {i - 2.0f, 0, 0}));
    s[3]->forceRenderingOff = false;
    frame();
    EXPECT_EQ(draws(cam), 5);
    makeBatch(s);
    frame();
    frame();
    EXPECT_TRUE(batch->Shown());
    EXPECT_EQ(draws(cam), 1);
    for (auto* c : s) {
        EXPECT_TRUE(c->forceRenderingOff);
        // The merged mesh follows the sources' own bones, so their animators must keep posing them
        // while the sources themselves are not drawn.
        EXPECT_EQ(c->getComponent<Animator>()->cullingMode, AnimatorCullingMode::AlwaysAnimate);
    }
    // Each change makes one source differ from what was merged, and its undo must bring the merged
    // draw back.
    struct Change {
        const char* what;
        std::function<void()> make, undo;
    } changes[] = {
        {"deactivated", [&] { s[2]->gameObject().setActive(false); }, [&] { s[2]->gameObject().setActive(true); }},
        {"disabled", [&] { s[1]->setEnabled(false); }, [&] { s[1]->setEnabled(true); }},
        {"other mesh", [&] { s[0]->sharedMesh = std::make_shared<Mesh>(*s[0]->sharedMesh); }, [] {}},
    };
    // The original pointer is kept for the mesh change, whose undo is empty; the loop restores it
    // instead. The replacement is an identical copy, so the batch must notice a different mesh
    // object, not different contents.
    auto mesh0 = s[0]->sharedMesh;
    for (const Change& c : changes) {
        c.make();
        frame();
        EXPECT_FALSE(batch->Shown()) << c.what;
        // Source 4 is touched by none of the changes, so its return shows that the whole batch
        // steps aside, not just the changed source.
        EXPECT_FALSE(s[4]->forceRenderingOff) << c.what;
        EXPECT_EQ(s[4]->getComponent<Animator>()->cullingMode, AnimatorCullingMode::CullUpdateTransforms);
        // Four draws remain when a source is deactivated or disabled, five when it only has
        // another mesh.
        EXPECT_GE(draws(cam), 4) << c.what;
        c.undo();
        if (std::string(c.what) == "other mesh") s[0]->sharedMesh = mesh0;
        frame();
        EXPECT_TRUE(batch->Shown()) << c.what;
        EXPECT_EQ(draws(cam), 1) << c.what;
    }
    batch->setEnabled(false);  // sources and animators back, the merged object gone
    frame();
    for (auto* c : s) {
        EXPECT_FALSE(c->forceRenderingOff);
        EXPECT_EQ(c->getComponent<Animator>()->cullingMode, AnimatorCullingMode::CullUpdateTransforms);
    }
    EXPECT_FALSE(batch->combined());
    EXPECT_EQ(draws(cam), 5);
    EXPECT_FALSE(engine.find("Combined crowd visual"));
}

// The merged object is built but stays hidden, since showing it would reveal a source that
// something else had turned off. That flag is left as found, and the other source goes on drawing
// itself.
TEST_F(Crowd, ASourceForcedOffBeforeTheMergeKeepsTheBatchHidden) {
    auto* a = character("A", {-1, 0, 0});
    auto* b = character("B", {1, 0, 0});
    b->forceRenderingOff = true;
    makeBatch({a, b});
    run(0.1);
    ASSERT_TRUE(batch->combined());
    EXPECT_FALSE(batch->Shown());
    EXPECT_TRUE(b->forceRenderingOff);
    EXPECT_FALSE(a->forceRenderingOff);
}

// The totals decide: 60,000 vertices with 120 bones merge and 90,000 vertices do not; 128 bones
// merge and 130 do not. A lone source is left as it is.
TEST_F(Crowd, SizeLimitsAndRefusedSourcesMergeNothing) {
    struct Case {
        const char* what;
        int count, vertices, bones;
        bool merged;
    } cases[] = {
        {"2 x 30,000 vertices, 60 bones", 2, 30000, 60, true},
        {"3 x 30,000 vertices", 3, 30000, 60, false},
        {"2 x 64 bones", 2, 40, 64, true},
        {"2 x 65 bones", 2, 40, 65, false},
        {"one source", 1, 40, 4, false},
    };
    for (const Case& c : cases) {
        std::vector<SkinnedMeshRenderer*> s;
        for (int i = 0; i < c.count; ++i) s.push_back(character(c.what + std::to_string(i), {0, 0, 0}, c.vertices, c.bones));
        makeBatch(s);
        frame();
        frame();
        EXPECT_EQ(batch->combined() != nullptr, c.merged) << c.what;
        // crowdRoot outlives the cases, so each batch is removed before the next is added, and
        // before the sources it refers to are destroyed.
        engine.destroyImmediate(batch);
        for (auto* x : s) destroyImmediate(&x->gameObject());
    }
    using Spoil = std::function<void(SkinnedMeshRenderer&)>;
    // Only the second source is spoiled, before the batch exists. The first stays mergeable, yet
    // both must remain visible with nothing built.
    struct Refusal {
        const char* what;
        Spoil spoil;
    } refusals[] = {
        {"two submeshes", [](SkinnedMeshRenderer& r) {
             auto m = std::make_shared<Mesh>(*r.sharedMesh);
             auto t = m->getTriangles(0);
             m->setSubMeshCount(2);
             // The second submesh reuses the first triangle's indices, so the mesh stays valid and
             // only the submesh count is at odds.
             m->setTriangles({t.begin(), t.begin() + 3}, 1);
             r.sharedMesh = m;
         }},
        {"two materials", [this](SkinnedMeshRenderer& r) { r.sharedMaterials = {skinMat, skinMat}; }},
        {"another material", [](SkinnedMeshRenderer& r) { r.sharedMaterials = {Assets::load<MaterialAsset>("mat:#00ff00")}; }},
        {"unreadable", [](SkinnedMeshRenderer& r) {
             auto m = std::make_shared<Mesh>(*r.sharedMesh);
             m->uploadMeshData(true);
             r.sharedMesh = m;
         }},
        {"a bind pose short of the bones", [](SkinnedMeshRenderer& r) {
             auto m = std::make_shared<Mesh>(*r.sharedMesh);
             auto b = m->bindposes();
             // Leaves three bind poses for four bones.
             b.pop_back();
             m->setBindposes(b);
             r.sharedMesh = m;
         }},
        {"a bone index out of range", [](SkinnedMeshRenderer& r) {
             auto m = std::make_shared<Mesh>(*r.sharedMesh);
             auto w = m->boneWeights();
             // The character has bones 0 to 3, so 4 is the first index outside. This slot carries
             // weight 0.3, so the bad index is really in use.
             w[5].boneIndex[1] = 4;
             m->setBoneWeights(w);
             r.sharedMesh = m;
         }},
        {"no uvs", [](SkinnedMeshRenderer& r) {
             auto m = std::make_shared<Mesh>(*r.sharedMesh);
             m->setUVs({});
             r.sharedMesh = m;
         }},
    };
    for (const Refusal& c : refusals) {
        auto* a = character("A", {-1, 0, 0});
        auto* b = character("B", {1, 0, 0});
        c.spoil(*b);
        makeBatch({a, b});
        frame();
        frame();
        EXPECT_FALSE(batch->combined()) << c.what;
        EXPECT_FALSE(a->forceRenderingOff || b->forceRenderingOff) << c.what;
        engine.destroyImmediate(batch);
        destroyImmediate(&a->gameObject());
        destroyImmediate(&b->gameObject());
    }
}

// With a warm-up of 3, frames 1 to 3 pass without a merged object and frame 4 has it, with no
// build left running.
TEST_F(Crowd, WarmUpFramesDelayTheBuild) {
    auto* a = character("A", {-1, 0, 0});
    auto* b = character("B", {1, 0, 0});
    makeBatch({a, b}, 3);
    for (int f = 1; f <= 4; ++f) {
        frame();
        EXPECT_EQ(batch->combined() != nullptr, f == 4) << "frame " << f;
    }
    EXPECT_FALSE(batch->building());
}

}  // namespace
}  // namespace hn::test

namespace hn::test {
namespace {

// Runs on the game's own scene, without the fixture's generated characters.
struct HallCrowd : GameTest {};

TEST_F(HallCrowd, TheSchoolHallsPupilsShowAsOneMergedMesh) {
    loadScene(1);
    run(0.3);
    auto* batch = engine.findObjectOfType<RoomCrowdSkinBatch>();
    ASSERT_TRUE(batch);
    ASSERT_TRUE(batch->combined()) << "every pupil's body has the one material the merge takes";
    EXPECT_TRUE(batch->Shown());
    EXPECT_EQ(batch->sources.size(), 6u);
    for (const auto& s : batch->sources) EXPECT_TRUE(s.get() && s.get()->forceRenderingOff);
    // The one-material body: a single submesh tinted by the model's material colours, none lost.
    const Mesh& body = *batch->sources[0].get()->sharedMesh;
    EXPECT_EQ(body.subMeshCount(), 1);
    auto original = Assets::load<Mesh>("models/pupil_c.glb#mesh0.skin0");
    // Equal index counts show that joining the model's parts into one submesh dropped no triangle.
    EXPECT_EQ(body.triangles().size(), original->triangles().size());
    // Vertex colours are gathered as distinct values. A single one would mean that the separate
    // material colours had been flattened into one.
    std::set<std::tuple<float, float, float>> tints;
    for (const Color& c : body.colors()) tints.insert({c.r, c.g, c.b});
    EXPECT_GE(tints.size(), 2u);
    // One pupil leaving is enough to hide the merged mesh and let the next pupil draw itself
    // again.
    batch->sources[0].get()->gameObject().setActive(false);
    run(0.05);
    EXPECT_FALSE(batch->Shown());
    EXPECT_FALSE(batch->sources[1].get()->forceRenderingOff);
}

}  // namespace
}  // namespace hn::test
