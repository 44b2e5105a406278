// Far meshes of the school's props: the simplifier keeps the silhouette within its error, the glTF they
// ship in reads back as written, and the shipped files are what the baker makes of today's models.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/model/model.h"
#include "engine/render/lod_group.h"
#include "game/render/room_school_render_chunks.h"
#include "tests/game/render/render_rig.h"
#include "tools/bake/far_mesh.h"

namespace hn::test {
namespace {

namespace fs = std::filesystem;

// Adds two helpers to the rig: boxes() builds source meshes from placed cubes, and
// atSourceCorner() tells whether a simplified vertex still sits on one of the source's. The tests
// need no model file for the small cases, so their expected triangle counts can be worked out by
// hand at 12 triangles a box.
struct FarMesh : RenderRig {
    /// Unit-cube pieces put together into one mesh, each moved by its matrix, each face its own colour.
    std::shared_ptr<Mesh> boxes(const std::vector<Mat4>& places) {
        // Works on a copy, because the loaded cube is a shared asset and setColors would otherwise
        // recolour it for everyone who loads it.
        auto cube = std::make_shared<Mesh>(*Assets::load<Mesh>("prim:cube"));
        std::vector<Color> colours;
        // The integer division gives four vertices in a row the same colour: vertex 9 is in group
        // 2, so its red is 0.4 and its blue 0.6. Neighbouring faces then differ in colour as well
        // as in normal.
        for (int i = 0; i < cube->vertexCount(); ++i) colours.push_back({float(i / 4) / 5, 0.5f, 1 - float(i / 4) / 5, 1});
        cube->setColors(colours);
        std::vector<CombineInstance> entries;
        for (const Mat4& m : places) entries.push_back({cube, 0, m});
        auto out = std::make_shared<Mesh>();
        std::string error;
        // A failed combine is reported here but does not stop the caller, which still gets the
        // mesh as it stands.
        EXPECT_TRUE(out->combineMeshes(entries, true, true, false, error)) << error;
        return out;
    }
    // Tries every source vertex, with a micrometre of slack for rounding. That is slow for large
    // meshes but fine for a handful of boxes.
    static bool atSourceCorner(const Mesh& source, Vec3 p) {
        for (const Vec3& q : source.vertices())
            if (distance(p, q) < 1e-6f) return true;
        return false;
    }
};

TEST_F(FarMesh, FewerTrianglesWithinTheSourcesBoundsAndError) {
    struct Case {
        const char* what;
        std::vector<Mat4> pieces;
        // The exact counts follow from 12 triangles a box. The slab case keeps 12 for the body and
        // two faces of 2 triangles each, which makes 16; the body with two legs keeps all of 3 x
        // 12 = 36.
        int triangles;  // expected after simplifying; -1: fewer than the source
    };
    // Spans x -0.6 to 0.6, y 0 to 1 and z -0.3 to 0.3. The other pieces are placed against these
    // limits: the legs hang from y 0 down to -0.6, and the slab floats from 1.098 to 1.102.
    const Mat4 body = Mat4::trs({0, 0.5f, 0}, {}, {1.2f, 1, 0.6f});
    const Case cases[] = {
        {"a plain box is already minimal", {body}, 12},
        {"a 4 mm slab on a box flattens to its two faces", {body, Mat4::trs({0, 1.1f, 0}, {}, {0.6f, 0.004f, 0.3f})}, 16},
        {"legs and panels thicker than the error keep their shape",
         {body, Mat4::trs({0.5f, -0.3f, 0}, {}, {0.04f, 0.6f, 0.04f}), Mat4::trs({-0.5f, -0.3f, 0}, {}, {0.04f, 0.6f, 0.04f})},
         36},
        {"a prop of thin and thick parts loses its thin ones",
         {body, Mat4::trs({0, 1.01f, 0}, {}, {0.3f, 0.002f, 0.01f}), Mat4::trs({0.3f, 1.006f, 0.1f}, {}, {0.2f, 0.01f, 0.14f}),
          Mat4::trs({0, 0.4f, 0.31f}, {}, {1.1f, 0.2f, 0.02f})},
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto source = boxes(c.pieces);
        // Starts at an impossible value, so the check for at least 0 below also proves that the
        // simplifier wrote its error.
        float error = -1;
        auto far = bake::simplifyForDistance(*source, {}, &error);
        ASSERT_TRUE(far);
        if (c.triangles >= 0) EXPECT_EQ(far->triangleCount(), c.triangles);
        else EXPECT_LT(far->triangleCount(), source->triangleCount());
        EXPECT_LE(far->triangleCount(), source->triangleCount());
        EXPECT_GE(error, 0);
        // The empty settings passed above are the defaults, so the limit is read from the same
        // defaults and follows them when they change.
        EXPECT_LE(error, bake::FarMeshSettings{}.maxError);
        const Bounds sb = source->bounds(), fb = far->bounds();
        for (int a = 0; a < 3; ++a) {
            // The far mesh may shrink but must not grow past the source on any axis, beyond
            // rounding.
            EXPECT_GE(fb.min()[a], sb.min()[a] - 1e-6f);
            EXPECT_LE(fb.max()[a], sb.max()[a] + 1e-6f);
        }
        // Corners only move onto corners, and keep a source vertex's normal and colour.
        ASSERT_EQ(far->normals().size(), size_t(far->vertexCount()));
        // Both streams must have one entry per vertex; facing() below indexes the normals by
        // vertex and relies on it.
        ASSERT_EQ(far->colors().size(), size_t(far->vertexCount()));
        for (int v = 0; v < far->vertexCount(); ++v) EXPECT_TRUE(atSourceCorner(*source, far->vertices()[v]));
        // The triangles face as the source's do: a corner's normal points the way its triangle's winding does.
        auto facing = [](const Mesh& m, size_t i) {
            // The cross product follows the winding and the dot product compares it with the
            // normal of the triangle's first corner, so only the sign matters. A triangle without
            // area gives 0.
            const auto& p = m.vertices();
            const auto& t = m.triangles();
            return dot(cross(p[t[i + 1]] - p[t[i]], p[t[i + 2]] - p[t[i]]), m.normals()[t[i]]);
        };
        // Takes the winding convention from the source's first triangle instead of assuming one.
        // Multiplying by it makes a correctly turned triangle positive under either convention,
        // and the strict comparison also fails a triangle collapsed to no area.
        const float way = facing(*source, 0) > 0 ? 1.0f : -1.0f;
        for (size_t i = 0; i + 2 < far->triangles().size(); i += 3) EXPECT_GT(facing(*far, i) * way, 0) << i;
    }
    // The locker's panels meet at their edges; the simplifier's own error, which weighs planes by their area,
    // would let some of them flatten by their whole 2 cm thickness.
    auto locker = Assets::load<Mesh>("models/locker.glb#mesh0");
    ASSERT_TRUE(locker);
    float error = -1;
    auto far = bake::simplifyForDistance(*locker, {}, &error);
    ASSERT_TRUE(far);
    // Measures the result independently of what the simplifier reports; the next check then ties
    // the reported error to that same measure.
    EXPECT_LE(bake::surfaceDeviation(*locker, *far), bake::FarMeshSettings{}.maxError);
    EXPECT_FLOAT_EQ(error, bake::surfaceDeviation(*locker, *far));

    // Works on a copy whose data is given up after upload. The simplifier must answer such a mesh
    // with null, so callers have to check the result before using it.
    Mesh unreadable(*boxes({body}));
    unreadable.uploadMeshData(true);
    EXPECT_EQ(bake::simplifyForDistance(unreadable), nullptr);
}

// A one-way distance would miss a part that only one of the meshes has. Each case is therefore
// measured in both orders and must give the same number.
TEST_F(FarMesh, SurfaceDeviationIsTheFarthestEitherWay) {
    const Mat4 box = Mat4::trs({0, 0, 0}, {}, {1, 1, 1});
    struct Case {
        const char* what;
        std::vector<Mat4> a, b;
        float deviation;
    };
    // In the last case the small cube ends at x 2.1 and the nearest face of the big box is at 0.5,
    // which gives 1.6. Measured only from the lone box the distance would be 0, since its whole
    // surface is in the other mesh too.
    const Case cases[] = {
        {"the same surface", {box}, {box}, 0},
        {"moved by 3 cm", {box}, {Mat4::trs({0.03f, 0, 0}, {}, {1, 1, 1})}, 0.03f},
        {"a 0.2 m cube more on one side", {box}, {box, Mat4::trs({2, 0, 0}, {}, {0.2f, 0.2f, 0.2f})}, 1.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto a = boxes(c.a), b = boxes(c.b);
        EXPECT_NEAR(bake::surfaceDeviation(*a, *b), c.deviation, 1e-4f);
        EXPECT_NEAR(bake::surfaceDeviation(*b, *a), c.deviation, 1e-4f);
    }
}

TEST_F(FarMesh, TheGltfReadsBackAsWritten) {
    // The turn and the uneven scale give positions and normals that are not round numbers, which a
    // lossy writer would change.
    auto a = boxes({Mat4::trs({1, 2, 3}, Quat::euler({0, 30, 0}), {1, 2, 0.5f})});
    // The second mesh comes out of the simplifier, so the round trip also covers the kind of mesh
    // that the baker really writes.
    auto b = bake::simplifyForDistance(*boxes({Mat4{}, Mat4::trs({0, 0.55f, 0}, {}, {0.5f, 0.002f, 0.5f})}));
    ASSERT_TRUE(a && b);
    const std::string bytes = bake::farMeshGlb({a, b});
    EXPECT_EQ(bytes, bake::farMeshGlb({a, b}));  // deterministic
    std::string err;
    auto model = Model::fromBytes("models/far/test.glb", bytes, "", err);
    ASSERT_TRUE(model) << err;
    ASSERT_EQ(model->meshes.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        // Mesh 0 of the file must be a and mesh 1 must be b: order is part of the format, because
        // nodes refer to meshes by index.
        const Mesh& wrote = *(k ? b : a);
        const Mesh& read = *model->meshes[size_t(k)];
        // Stops the test on a mismatch, since the loop below indexes both meshes with the same v.
        ASSERT_EQ(read.vertexCount(), wrote.vertexCount());
        EXPECT_EQ(read.triangles(), wrote.triangles());
        for (int v = 0; v < read.vertexCount(); ++v) {
            EXPECT_EQ(read.vertices()[v], wrote.vertices()[v]);
            EXPECT_EQ(read.normals()[v], wrote.normals()[v]);
            EXPECT_EQ(read.colors()[v], wrote.colors()[v]);
        }
    }
}

TEST_F(FarMesh, ShippedFarMeshesAreTheBakersOfTodaysModels) {
    // Reads the source tree directly, because the comparison needs the raw bytes on disk and not a
    // loaded model.
    const fs::path dir = fs::path(HN_SOURCE_DIR) / "assets/models/far";
    ASSERT_TRUE(fs::is_directory(dir));
    // Counts the files compared, so that a folder without any .glb fails at the end instead of
    // passing with nothing checked.
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().extension() != ".glb") continue;
        ++files;
        const std::string name = e.path().filename().string();
        SCOPED_TRACE(name);
        std::string err;
        // A far file is paired with its model by file name alone: far/x.glb belongs to
        // models/x.glb. Renaming or removing a model without its far file stops the test here.
        auto near = Assets::load<Model>("models/" + name, err);
        ASSERT_TRUE(near) << err;
        std::vector<std::shared_ptr<Mesh>> remade;
        for (const auto& m : near->meshes) remade.push_back(bake::simplifyForDistance(*m));
        std::ifstream f(e.path(), std::ios::binary);
        std::stringstream shipped;
        shipped << f.rdbuf();
        // Compares inside EXPECT_TRUE so that a mismatch prints the hint and not two binary files.
        // Any change to the model, the simplifier's defaults or the writer that alters a byte
        // fails here until the files are baked again.
        EXPECT_TRUE(shipped.str() == bake::farMeshGlb(remade, near.get()))
            << "re-bake with tools/bake/bake_scenes.sh after changing the model";
        auto far = Assets::load<Model>("models/far/" + name, err);
        ASSERT_TRUE(far) << err;
        ASSERT_EQ(far->meshes.size(), near->meshes.size());
        for (size_t i = 0; i < far->meshes.size(); ++i)
            EXPECT_LE(far->meshes[i]->triangleCount(), near->meshes[i]->triangleCount());
        // The model's own node tree: its far level reads as the model does.
        ASSERT_EQ(far->nodes.size(), near->nodes.size());
        // Roots, children and mesh numbers are compared as plain indices, so even a reordering of
        // equal nodes counts as a difference.
        EXPECT_EQ(far->roots, near->roots);
        for (size_t i = 0; i < far->nodes.size(); ++i) {
            const Model::Node &f = far->nodes[i], &n = near->nodes[i];
            EXPECT_EQ(f.path, n.path);
            EXPECT_EQ(f.mesh, n.mesh);
            EXPECT_EQ(f.children, n.children);
            EXPECT_LT(distance(f.position, n.position), 1e-6f) << f.path;
            // A quaternion and its negative are the same rotation, so the sign of the dot product
            // is dropped; equal rotations give 1.
            EXPECT_GT(std::abs(dot(f.rotation, n.rotation)), 1 - 1e-6f) << f.path;
            EXPECT_EQ(f.scale, n.scale) << f.path;
        }
    }
    EXPECT_GT(files, 0);
}

TEST_F(FarMesh, TheSchoolsChunksDrawFarMeshesAndNoLevelOfAModelWithLevels) {
    loadScene(1);
    auto* c = engine.findObjectOfType<RoomSchoolRenderChunks>(true);
    ASSERT_TRUE(c);
    int distinct = 0;
    for (const auto& chunk : c->chunks)
        for (const auto& s : chunk.sources) {
            // Stops at a source with a missing mesh or a dead renderer, because the lines below
            // dereference all three.
            ASSERT_TRUE(s.nearMesh && s.farMesh && s.renderer.get());
            SCOPED_TRACE(Assets::nameOf(s.nearMesh.get()));
            // A level of an LOD group draws only when the group picks it; combined, every level would draw.
            EXPECT_EQ(s.renderer.get()->gameObject().getComponentInParent<LODGroup>(), nullptr);
            // A source whose far mesh is its near mesh has no simplified version, so the checks on
            // names and triangle counts do not apply.
            if (s.farMesh == s.nearMesh) continue;
            ++distinct;
            // A lightmapped prop's far mesh names the simplified mesh after a bar and carries lightmap uvs too.
            std::string far = Assets::nameOf(s.farMesh.get());
            // Without a bar find() returns npos, and adding 1 wraps it to 0, so the whole name is
            // kept. With one, "a|models/far/b.glb" becomes "models/far/b.glb".
            far = far.substr(far.find('|') + 1);
            EXPECT_EQ(far.rfind("models/far/", 0), 0u);
            // Either both meshes have lightmap coordinates or neither has; a prop must not lose
            // its baked light when it switches to the far mesh.
            EXPECT_EQ(s.farMesh->uv2().empty(), s.nearMesh->uv2().empty());
            EXPECT_LT(s.farMesh->triangleCount(), s.nearMesh->triangleCount());
        }
    // Without this the test would pass even if every source fell back to its near mesh.
    EXPECT_GT(distinct, 0);
}

}  // namespace
}  // namespace hn::test
