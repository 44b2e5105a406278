// School render chunks: the per-camera choice, preparation and building over frames, and the cache.
#include "game/render/room_school_render_chunks.h"
#include "tests/game/render/render_rig.h"

namespace hn::test {
namespace {

using Chunks = RoomSchoolRenderChunks;

struct ChunkRig : RenderRig {
    Camera* cam = nullptr;
    Chunks* chunks = nullptr;
    std::shared_ptr<MaterialAsset> mat;
    std::shared_ptr<Mesh> cubeMesh, farMesh;

    void SetUp() override {
        RenderRig::SetUp();
        cam = camera("Cam", {0, 0, 0});
        mat = Assets::load<MaterialAsset>("mat:#ffffff");
        cubeMesh = Assets::load<Mesh>("prim:cube");
        farMesh = std::make_shared<Mesh>(*cubeMesh);
        chunks = engine.createObject("Chunks")->addComponent<Chunks>();
        chunks->chunks.reserve(16);  // the cases hold references to chunks while adding more
    }
    /// A chunk of props at these places (z ahead of the camera), each with a distinct far mesh when asked.
    Chunks::Chunk& addChunk(std::vector<Vec3> places, bool distinctFar = false) {
        Chunks::Chunk c;
        c.material = mat;
        for (size_t i = 0; i < places.size(); ++i) {
            MeshRenderer* r = cube("P" + std::to_string(chunks->chunks.size()) + "_" + std::to_string(i), places[i]);
            r->sharedMaterials = {mat};
            Chunks::Source s;
            s.renderer = r;
            s.nearMesh = cubeMesh;
            s.farMesh = distinctFar ? farMesh : cubeMesh;
            s.matrix = r->transform().localToWorldMatrix();
            c.sources.push_back(s);
        }
        chunks->chunks.push_back(c);
        return chunks->chunks.back();
    }
    void noRestoreLeft() {
        for (auto& c : chunks->chunks) {
            for (auto& s : c.sources) EXPECT_FALSE(s.renderer.get()->forceRenderingOff);
            if (auto* v = c.nearRenderer.get()) EXPECT_TRUE(v->forceRenderingOff);
            if (auto* v = c.farRenderer.get()) EXPECT_TRUE(v->forceRenderingOff);
        }
    }
};

TEST_F(ChunkRig, RequestedInOneFrameBuiltInTheNextThenDrawnCombined) {
    Chunks::Chunk& c = addChunk({{-2, 0, 5}, {-1, 0, 5}, {0, 0, 5}, {1, 0, 5}, {2, 0, 5}});
    frame();  // prepared, then asked for by the camera
    EXPECT_TRUE(c.ready);
    EXPECT_EQ(draws(cam), 5);
    EXPECT_EQ(c.requestedAt, Time::frameCount());
    EXPECT_FALSE(c.requestFar);
    frame();  // built by this frame's step, drawn combined by its camera
    ASSERT_TRUE(c.nearRenderer.get());
    EXPECT_EQ(c.nearRenderer.get()->gameObject().name(), "School chunk near");
    EXPECT_EQ(draws(cam), 1);
    EXPECT_EQ(chunks->LastCombinedSources, 5);
    EXPECT_EQ(chunks->LastDrawnChunks, 1);
    EXPECT_EQ(module().drawRecord(*cam)->triangleCount, 5 * cubeMesh->triangleCount());
    EXPECT_FALSE(c.nearCombined->isReadable());
    EXPECT_GT(chunks->CachedMeshBytes, Chunks::ProjectedBytes(c, false) - 1);
    EXPECT_GE(chunks->PreparationMilliseconds, 0);
    noRestoreLeft();
    // A scene view swaps nothing and reads zero.
    cam->cameraType = CameraType::SceneView;
    frame();
    EXPECT_EQ(draws(cam), 5);
    EXPECT_EQ(chunks->LastCombinedSources, 0);
    EXPECT_EQ(chunks->LastDrawnChunks, 0);
}

TEST_F(ChunkRig, NonCandidates) {
    Chunks::Chunk& mixed = addChunk({{0, 0, 10}, {0, 0, 20.5f}}, true);      // one near, one far
    Chunks::Chunk& single = addChunk({{3, 0, 5}});                             // one source
    Chunks::Chunk& mirrored = addChunk({{-3, 0, 5}, {-4, 0, 5}});              // a mirrored prop
    mirrored.sources[1].matrix = Mat4::trs({-4, 0, 5}, {}, {-1, 1, 1});
    mirrored.sources[1].renderer.get()->transform().setLocalScale({-1, 1, 1});
    Chunks::Chunk& moved = addChunk({{5, 0, 5}, {6, 0, 5}});
    Chunks::Chunk& hiddenOne = addChunk({{-5, 0, 30}, {-6, 0, 30}}, true);    // both far
    moved.sources[0].renderer.get()->transform().setPosition({5.01f, 0, 5});
    hiddenOne.sources[0].renderer.get()->forceRenderingOff = true;  // hidden for this camera by another
    for (int i = 0; i < 6; ++i) frame();
    EXPECT_EQ(chunks->ReadyChunks, 5);
    EXPECT_EQ(moved.nearRenderer.get(), nullptr);
    EXPECT_EQ(mixed.nearRenderer.get(), nullptr);
    EXPECT_EQ(mixed.farRenderer.get(), nullptr);
    EXPECT_EQ(single.nearRenderer.get(), nullptr);
    EXPECT_EQ(mirrored.nearRenderer.get(), nullptr);
    EXPECT_EQ(hiddenOne.farRenderer.get(), nullptr);
    EXPECT_EQ(chunks->LastDrawnChunks, 0);
    // The far prop of the mixed chunk and the visible far prop of the half-hidden one are swapped.
    EXPECT_EQ(chunks->LastIndividualFarSources, 2);
    EXPECT_FALSE(drew(cam, mixed.sources[1].renderer.get()));
    EXPECT_TRUE(drew(cam, mixed.sources[1].distantRenderer.get()));
    EXPECT_EQ(mixed.sources[1].distantRenderer.get()->gameObject().name(), "Shared distant school prop");
    EXPECT_TRUE(drew(cam, mixed.sources[0].renderer.get()));
    EXPECT_EQ(single.sources[0].distantRenderer.get(), nullptr);  // far mesh is the near one
    hiddenOne.sources[0].renderer.get()->forceRenderingOff = false;
    noRestoreLeft();
}

TEST_F(ChunkRig, SixteenMetresFromTheBoundsIsFar) {
    Chunks::Chunk& c = addChunk({{0, 0, 16.5f}, {1, 0, 16.5f}});  // box faces exactly 16 m away
    frame();
    EXPECT_TRUE(c.sources[0].useFar);
    EXPECT_TRUE(c.requestFar);
    frame();
    EXPECT_TRUE(c.farRenderer.get());
    EXPECT_EQ(c.farRenderer.get()->gameObject().name(), "School chunk far");
    chunks->nearDistance = 16.01f;
    frame();
    EXPECT_FALSE(c.sources[0].useFar);
}

TEST_F(ChunkRig, FarChunksDrawTheFarMeshesAndNearChunksTheFullOnes) {
    auto sphere = Assets::load<Mesh>("prim:sphere");
    Chunks::Chunk& c = addChunk({{-1, 0, 5}, {0, 0, 5}, {1, 0, 5}}, true);
    for (auto& s : c.sources) {
        s.nearMesh = sphere;
        s.renderer.get()->gameObject().getComponent<MeshFilter>()->sharedMesh = sphere;
    }
    const int nearTris = sphere->triangleCount(), farTris = farMesh->triangleCount();
    ASSERT_LT(farTris, nearTris);
    auto triangles = [&] { return module().drawRecord(*cam)->triangleCount; };
    frame();  // asked for near, drawn as authored
    EXPECT_EQ(triangles(), 3 * nearTris);
    frame();  // drawn combined: the full meshes
    EXPECT_EQ(draws(cam), 1);
    EXPECT_EQ(triangles(), 3 * nearTris);
    ASSERT_TRUE(c.nearCombined);
    EXPECT_EQ(c.nearCombined->triangleCount(), 3 * nearTris);
    cam->transform().setPosition({0, 0, -30});  // every prop now far
    frame();  // the far mesh is not built yet: each prop draws its distant visual
    EXPECT_EQ(chunks->LastIndividualFarSources, 3);
    EXPECT_EQ(draws(cam), 3);
    EXPECT_EQ(triangles(), 3 * farTris);
    frame();  // drawn combined: the far meshes
    EXPECT_EQ(draws(cam), 1);
    EXPECT_EQ(chunks->LastDrawnChunks, 1);
    EXPECT_EQ(triangles(), 3 * farTris);
    ASSERT_TRUE(c.farCombined);
    EXPECT_EQ(c.farCombined->triangleCount(), 3 * farTris);
    // The cache charges each kind by its own meshes.
    EXPECT_LT(Chunks::ProjectedBytes(c, true), Chunks::ProjectedBytes(c, false));
    EXPECT_GE(c.farBytes, Chunks::ProjectedBytes(c, true));
    EXPECT_LT(c.farBytes, c.nearBytes);
    EXPECT_EQ(chunks->CachedMeshBytes, c.nearBytes + c.farBytes);
    noRestoreLeft();
}

TEST_F(ChunkRig, PreparesTwoChunksAFrameAndBuildsOnlyRecentRequests) {
    for (int i = 0; i < 10; ++i) addChunk({{static_cast<float>(i), 100, 5}, {static_cast<float>(i), 101, 5}});
    int ready[] = {2, 4, 6, 8, 10};
    for (int r : ready) {
        chunks->update();
        EXPECT_EQ(chunks->ReadyChunks, r);
    }
    // A request made while frame N rendered is built by the step of N + 1 or N + 2, not N + 3.
    Chunks::Chunk& c = chunks->chunks[0];
    int64_t n = Time::frameCount();
    c.requestedAt = static_cast<int32_t>(n - 3);
    chunks->update();
    EXPECT_FALSE(c.nearCombined);
    c.requestedAt = static_cast<int32_t>(n - 2);
    chunks->update();
    EXPECT_TRUE(c.nearCombined);
}

TEST_F(ChunkRig, CacheFiguresAndLeastRecentlyUsedEviction) {
    MeshData d;
    d.positions.resize(1000);
    d.indices.resize(3000, 0);
    auto m = std::make_shared<Mesh>(std::move(d));
    Chunks::Chunk three;
    for (int i = 0; i < 3; ++i) three.sources.push_back({Ref<MeshRenderer>(), m, m, {}, {}});
    EXPECT_EQ(Chunks::ProjectedBytes(three, false), 324000);
    EXPECT_EQ(chunks->budgetBytes(), 8388608);
    EXPECT_FALSE(chunks->MakeSpace(9000000));

    Chunks::Chunk& a = addChunk({{0, 50, 5}, {1, 50, 5}});
    Chunks::Chunk& b = addChunk({{0, 60, 5}, {1, 60, 5}});
    a.nearCombined = std::make_shared<Mesh>();
    a.nearBytes = 4000000;
    a.nearUsedAt = 100;
    b.farCombined = std::make_shared<Mesh>();
    b.farBytes = 4000000;
    b.farUsedAt = 98;
    chunks->CachedMeshBytes = 8000000;
    Time::state().frameCount = 103;
    EXPECT_TRUE(chunks->MakeSpace(1000000));  // B's far mesh goes (98 < 100), A's stays (100 is not below 100)
    EXPECT_FALSE(b.farCombined);
    EXPECT_TRUE(a.nearCombined);
    EXPECT_EQ(chunks->CachedMeshBytes, 4000000);
    EXPECT_FALSE(chunks->MakeSpace(5000000));  // would need A's: refused
    EXPECT_TRUE(a.nearCombined);
    // Refused in the build step: retried six frames later.
    a.requestedAt = 103;
    a.ready = true;
    a.nearRenderer.reset();
    a.nearCombined.reset();
    chunks->CachedMeshBytes = 8388000;
    b.farBytes = 8388000;
    b.farCombined = std::make_shared<Mesh>();
    b.farUsedAt = 102;
    chunks->update();
    EXPECT_EQ(a.retryAfter, 109);
}

TEST_F(ChunkRig, ACombineErrorWarnsOnceAndKeepsTheProps) {
    Chunks::Chunk& c = addChunk({{0, 0, 5}, {1, 0, 5}});
    c.sources[1].nearMesh.reset();  // a missing mesh is the build's error path
    for (int i = 0; i < 4; ++i) frame();
    int warnings = 0;
    for (auto& l : log.lines()) warnings += l.text.rfind("School chunk kept individual visuals: ", 0) == 0;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(c.retryAfter, 2147483647);
    EXPECT_EQ(chunks->CachedMeshBytes, 0);
    EXPECT_EQ(draws(cam), 2);
}

TEST_F(ChunkRig, TooManyVerticesForSixteenBitIndicesIsAnError) {
    MeshData d;
    for (int i = 0; i < 40000; ++i) d.positions.push_back({0, 0, 0});
    d.indices = {0, 1, 2};
    auto big = std::make_shared<Mesh>(std::move(d));
    Chunks::Chunk& c = addChunk({{0, 0, 5}, {1, 0, 5}});
    for (auto& s : c.sources) s.nearMesh = big;
    chunks->cacheMegabytes = 16;
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_TRUE(log.contains("School chunk kept individual visuals: "));
    EXPECT_EQ(c.retryAfter, 2147483647);
}

TEST_F(ChunkRig, DestroyingReleasesEveryMeshAndVisual) {
    for (int i = 0; i < 3; ++i)
        addChunk({{static_cast<float>(i * 3), 0, 10}, {static_cast<float>(i * 3 + 1), 0, 10}}, true);
    for (int i = 0; i < 6; ++i) frame();
    int cached = 0;
    for (auto& c : chunks->chunks) cached += c.nearCombined != nullptr;
    EXPECT_EQ(cached, 3);
    EXPECT_GT(chunks->CachedMeshBytes, 0);
    EXPECT_LE(chunks->peakCachedBytes(), chunks->budgetBytes());
    Ref<MeshRenderer> visual = chunks->chunks[0].nearRenderer, distant = chunks->chunks[0].sources[0].distantRenderer;
    ASSERT_TRUE(visual.get() && distant.get());
    destroyImmediate(&chunks->gameObject());
    frame();
    EXPECT_FALSE(visual.get());
    EXPECT_FALSE(distant.get());
}

}  // namespace
}  // namespace hn::test
