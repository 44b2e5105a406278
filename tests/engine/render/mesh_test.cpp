/*
 * Checks mesh data from its three sources: built-in "prim:" shapes, arrays set by code and OBJ
 * text. One parameterised test walks each shape's triangles to prove that winding, normals and
 * bounds agree. The array tests cover the rules between vertices, submesh index ranges and index
 * format, where a refused edit must leave the data and its version as they were. The OBJ tests
 * call readObj() on strings, then load a file by asset name through a temporarily changed asset
 * root.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/render/mesh.h"
#include "engine/render/obj_reader.h"
#include "engine/render/primitives.h"
#include "engine/render/register_render.h"
#include "engine/scene/assets.h"

using namespace hn;

namespace {

struct PrimitiveCase {
    const char* name;
    Vec3 extents;
    // A closed shape surrounds the origin, so a triangle's own centroid gives its outward
    // direction; an open one has no inside and uses faceNormal.
    bool closed;
    Vec3 faceNormal;  // for open shapes: the way every face points
};

struct Primitive : ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(Primitive, BoundsAndOutwardCounterClockwiseFaces) {
    registerRenderTypes();
    const PrimitiveCase& c = GetParam();
    auto mesh = Assets::load<Mesh>(std::string("prim:") + c.name);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(Assets::load<Mesh>(std::string("prim:") + c.name), mesh) << "one shared mesh per name";
    const Bounds& b = mesh->bounds();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.center[i], 0, 1e-5) << c.name;
        EXPECT_NEAR(b.extents[i], c.extents[i], 1e-5) << c.name << " axis " << i;
    }
    const MeshData& d = mesh->data();
    ASSERT_EQ(d.normals.size(), d.positions.size());
    ASSERT_EQ(d.uvs.size(), d.positions.size());
    ASSERT_EQ(d.indices.size() % 3, 0u);
    ASSERT_GT(d.indices.size(), 0u);
    for (size_t i = 0; i < d.positions.size(); ++i) {
        EXPECT_NEAR(d.normals[i].length(), 1, 1e-4);
        EXPECT_TRUE(d.uvs[i].x >= 0 && d.uvs[i].x <= 1 && d.uvs[i].y >= 0 && d.uvs[i].y <= 1);
    }
    for (size_t t = 0; t < d.indices.size(); t += 3) {
        uint32_t i0 = d.indices[t], i1 = d.indices[t + 1], i2 = d.indices[t + 2];
        // Checked before the positions are read, which would otherwise run past the array.
        ASSERT_LT(std::max({i0, i1, i2}), d.positions.size());
        Vec3 a = d.positions[i0], bb = d.positions[i1], cc = d.positions[i2];
        // The cross product points to the side the triangle faces and is twice its area long, so
        // zero length means a collapsed triangle, such as one a sphere could produce at its poles.
        Vec3 face = cross(bb - a, cc - a);
        ASSERT_GT(face.length(), 0) << "degenerate triangle";
        Vec3 out = c.closed ? (a + bb + cc) / 3 : c.faceNormal;
        EXPECT_GT(dot(face, out), 0) << c.name << " triangle " << t / 3 << " is wound inwards";
        EXPECT_GT(dot(face, d.normals[i0]), 0) << c.name << " normal disagrees with winding";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, Primitive,
                         ::testing::Values(PrimitiveCase{"cube", {0.5f, 0.5f, 0.5f}, true, {}},
                                           PrimitiveCase{"sphere", {0.5f, 0.5f, 0.5f}, true, {}},
                                           PrimitiveCase{"capsule", {0.5f, 1, 0.5f}, true, {}},
                                           PrimitiveCase{"cylinder", {0.5f, 1, 0.5f}, true, {}},
                                           PrimitiveCase{"plane", {5, 0, 5}, false, {0, 1, 0}},
                                           PrimitiveCase{"quad", {0.5f, 0.5f, 0}, false, {0, 0, -1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Primitives, UnknownNameIsAnError) {
    registerRenderTypes();
    std::string err;
    EXPECT_FALSE(Assets::load<Mesh>("prim:teapot", err));
    EXPECT_NE(err.find("teapot"), std::string::npos);
}

// Rows of 300 vertices and no triangles: vertex 301 lands at (1, 1, 0). Tests add the indices they
// need.
Mesh grid(int verts) {
    Mesh m;
    std::vector<Vec3> p(static_cast<size_t>(verts));
    for (int i = 0; i < verts; ++i)
        p[static_cast<size_t>(i)] = {static_cast<float>(i % 300), static_cast<float>(i / 300), 0};
    m.setVertices(std::move(p));
    return m;
}

TEST(MeshArrays, SubmeshesAreRangesOfOneIndexArray) {
    Mesh m = grid(6);
    m.setSubMeshCount(2);
    ASSERT_TRUE(m.setTriangles({0, 1, 2}, 0));
    ASSERT_TRUE(m.setTriangles({3, 4, 5, 0, 2, 4}, 1));
    // Submesh 1 starts where submesh 0's three indices end.
    EXPECT_EQ(m.getSubMesh(1).indexStart, 3u);
    // Growing submesh 0 moves submesh 1 along without touching its indices.
    ASSERT_TRUE(m.setTriangles({0, 1, 2, 2, 1, 3}, 0));
    EXPECT_EQ(m.getSubMesh(1).indexStart, 6u);
    EXPECT_EQ(m.getTriangles(1), (std::vector<uint32_t>{3, 4, 5, 0, 2, 4}));
    EXPECT_EQ(m.triangles().size(), 12u);
    EXPECT_EQ(m.triangleCount(), 4);
    // Dropping submesh 1 also cuts its six indices off the shared array.
    m.setSubMeshCount(1);
    EXPECT_EQ(m.triangles(), (std::vector<uint32_t>{0, 1, 2, 2, 1, 3}));
}

TEST(MeshArrays, BadInputIsRefusedAndLogged) {
    Mesh m = grid(4);
    m.name = "bad";
    struct Case {
        std::vector<uint32_t> indices;
        int submesh;
        const char* message;
    };
    // Each entry breaks one rule: two indices make no triangle, index 4 is past vertices 0 to 3,
    // and submesh 3 does not exist.
    const Case cases[] = {
        {{0, 1}, 0, "multiple of 3"},
        {{0, 1, 4}, 0, "past the 4 vertices"},
        {{0, 1, 2}, 3, "out of range"},
    };
    uint32_t version = m.data().version;
    for (const Case& c : cases) {
        // A new capture per case, so a message logged by an earlier one cannot satisfy the check.
        LogCapture log;
        EXPECT_FALSE(m.setTriangles(c.indices, c.submesh));
        EXPECT_TRUE(log.contains(c.message)) << c.message;
    }
    LogCapture log;
    EXPECT_FALSE(m.setNormals({{0, 1, 0}}));
    EXPECT_TRUE(log.contains("normals has 1 entries for 4 vertices"));
    EXPECT_TRUE(m.triangles().empty());
    EXPECT_EQ(m.data().version, version) << "a refused edit must not make the backend re-upload";
}

TEST(MeshArrays, SixteenBitIndicesStopAt65535) {
    // Having 70000 vertices is allowed with 16-bit indices; an index that does not fit, 69999
    // here, is what gets refused.
    Mesh big = grid(70000);
    EXPECT_EQ(big.indexFormat(), IndexFormat::UInt16);
    LogCapture log;
    EXPECT_FALSE(big.setTriangles({0, 1, 69999}));
    EXPECT_TRUE(log.contains("32-bit"));
    // Refused even while the index array is still empty, since the triangles above were not
    // accepted.
    EXPECT_FALSE(big.setIndexFormat(IndexFormat::UInt16));
    ASSERT_TRUE(big.setIndexFormat(IndexFormat::UInt32));
    ASSERT_TRUE(big.setTriangles({0, 1, 69999}));
    EXPECT_FALSE(big.setIndexFormat(IndexFormat::UInt16));

    Mesh small = grid(300);
    std::vector<uint32_t> idx(300);
    for (uint32_t i = 0; i < 300; ++i) idx[i] = i;
    ASSERT_TRUE(small.setTriangles(idx));
    size_t bytes16 = small.runtimeMemorySize();
    ASSERT_TRUE(small.setIndexFormat(IndexFormat::UInt32));
    // Each of the 300 indices grows from 2 to 4 bytes, 600 bytes in all.
    EXPECT_EQ(small.runtimeMemorySize() - bytes16, 300u * 2);
}

TEST(MeshArrays, VerticesBoundsNormalsAndCopies) {
    Mesh m;
    m.setVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}});
    EXPECT_EQ(m.bounds().center, (Vec3{0.5f, 0, 0.5f}));
    ASSERT_TRUE(m.setTriangles({0, 1, 2, 2, 1, 3}));
    // For 0, 1, 2 the edges are (0, 0, 1) and (1, 0, 0), whose cross product is (0, 1, 0): up.
    m.recalculateNormals();
    for (Vec3 n : m.normals()) EXPECT_NEAR(n.y, 1, 1e-6) << "counter-clockwise seen from above faces up";
    ASSERT_TRUE(m.setUVs({{0, 0}, {0, 1}, {1, 0}, {1, 1}}));

    Mesh copy(m);
    EXPECT_NE(copy.data().id, m.data().id);
    EXPECT_EQ(copy.triangles(), m.triangles());

    // Fewer vertices: arrays of the old length and triangles pointing past the end go.
    m.setVertices({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}});
    EXPECT_TRUE(m.normals().empty());
    EXPECT_TRUE(m.uv().empty());
    // Triangle 2, 1, 3 reaches past the three vertices left, and the still valid 0, 1, 2 goes with
    // it.
    EXPECT_TRUE(m.triangles().empty());
    EXPECT_EQ(m.bounds().extents, (Vec3{1, 1, 0}));
}

TEST(MeshArrays, UploadWithoutReadbackKeepsDrawingData) {
    Mesh m(Primitives::cube());
    m.name = "crate";
    uint32_t version = m.data().version;
    // Passing true gives up reading back: vertices() then returns nothing and setVertices() is
    // refused with a log entry that names the mesh.
    m.uploadMeshData(true);
    EXPECT_GT(m.data().version, version);
    EXPECT_EQ(m.uploadCount(), 1);
    EXPECT_FALSE(m.isReadable());
    LogCapture log;
    EXPECT_TRUE(m.vertices().empty());
    m.setVertices({{0, 0, 0}});
    EXPECT_TRUE(log.contains("crate"));
    // 24 is four corners for each of the cube's six faces; the refused single vertex did not
    // replace them.
    EXPECT_EQ(m.data().positions.size(), 24u) << "the backend still has the arrays to draw";
}

TEST(ObjFiles, FacesIndicesAndMaterialsBecomeTrianglesAndSubmeshes) {
    // Each quad splits into two triangles, six indices. Negative numbers count back from the
    // latest vertex: with six read so far, -5 is vertex 2 at (1, 0, 0) and -2 is vertex 5 at (2,
    // 0, 0).
    const char* text = R"(# two quads sharing an edge, second one under another material
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
v 2 0 0
v 2 1 0
vt 0 0
vt 1 1
vn 0 0 1
usemtl wood
f 1/1/1 2/1/1 3/2/1 4/2/1
usemtl metal
f -5//1 -2//1 -1//1 -4//1
)";
    std::string err;
    auto m = readObj(text, err);
    ASSERT_TRUE(m) << err;
    EXPECT_EQ(m->subMeshCount(), 2);
    EXPECT_EQ(m->getTriangles(0).size(), 6u);
    EXPECT_EQ(m->getTriangles(1).size(), 6u);
    EXPECT_EQ(m->data().uvs[0].y, 1) << "OBJ v runs bottom-up; ours top-down";
    EXPECT_EQ(m->bounds().extents, (Vec3{1, 0.5f, 0}));
    auto t = m->getTriangles(1);
    const auto& p = m->data().positions;
    EXPECT_EQ(p[t[0]], (Vec3{1, 0, 0}));
    EXPECT_EQ(p[t[1]], (Vec3{2, 0, 0}));

    auto noNormals = readObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", err);
    ASSERT_TRUE(noNormals) << err;
    // There are no vn lines, so the normal comes from the winding: (1, 0, 0) x (0, 1, 0) is +z.
    EXPECT_NEAR(noNormals->data().normals[0].z, 1, 1e-6);

    struct Bad {
        const char* text;
        const char* message;
    };
    for (Bad b : {Bad{"v 0 0\n", "line 1"}, Bad{"v 0 0 0\nv 1 0 0\nf 1 2 9\n", "line 3"},
                  Bad{"v 0 0 x\n", "bad number"}, Bad{"v 0 0 0\nf 1 1\n", "3 corners"},
                  Bad{"# empty\n", "no faces"}}) {
        err.clear();
        EXPECT_FALSE(readObj(b.text, err));
        EXPECT_NE(err.find(b.message), std::string::npos) << err;
    }
}

TEST(ObjFiles, LoadedByAssetName) {
    registerRenderTypes();
    auto dir = std::filesystem::temp_directory_path() / ("hn_obj_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "meshes");
    std::ofstream(dir / "meshes" / "tri.obj") << "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    std::string root = Assets::root();
    Assets::setRoot(dir.string());
    std::string err;
    auto m = Assets::load<Mesh>("meshes/tri.obj", err);
    auto missing = Assets::load<Mesh>("meshes/none.obj", err);
    // Root and folder are put back before the asserts, since a failing ASSERT returns at once and
    // would leave the changed root to later tests.
    Assets::setRoot(root);
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->vertexCount(), 3);
    EXPECT_EQ(m->name, "meshes/tri.obj");
    EXPECT_FALSE(missing);
    EXPECT_NE(err.find("none.obj"), std::string::npos);
}

}  // namespace
