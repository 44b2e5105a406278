// The school's shipped lightmaps agree with the scene: every lightmapped renderer names a page that exists,
// its rectangle lies inside the page on whole texels and overlaps no other, its mesh (and its far mesh)
// carries lightmap uvs, and the render chunks group only renderers of one page with their scale-offsets.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/register_all.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/texture.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene_loader.h"
#include "engine/services/player_prefs.h"
#include "game/render/room_school_render_chunks.h"

using namespace hn;

// Loads scene 1 through the build table and checks its lightmap data in passes that build on each
// other. The first pass turns each lightmapped renderer's scale-offset into a texel rectangle and
// collects it; the second sorts the rectangles and looks for overlaps. The render chunks are then
// compared with the renderers they refer to, and finally the lights are counted. No window or
// renderer is needed, since only loaded data is read.
TEST(ShippedLightmaps, TheSchoolsRectanglesFitTheirPagesApart) {
    app::registerAllTypes();
    const std::string root = HN_SOURCE_DIR "/assets";
    Engine engine;
    PrefStore prefs;
    PlayerPrefs::setStore(&prefs);
    engine.setAssetsRoot(root);
    Assets::setRoot(root);
    engine.setBuildTable(SceneLoader::readBuildTable(root));
    ASSERT_TRUE(engine.loadSceneNow(1));
    const auto& pages = LightmapSettings::lightmaps();
    ASSERT_FALSE(pages.empty());
    for (const auto& p : pages) {
        ASSERT_TRUE(p);
        // Pages must be square because the rectangles below are scaled by the width on both axes.
        EXPECT_EQ(p->width(), p->height());
        EXPECT_LE(p->width(), 2048);  // a phone holds a few of these
    }
    struct Rect {
        int page, x, y, w, h;
        std::string name;
    };
    std::vector<Rect> rects;
    for (const MeshRenderer* r : engine.findObjectsOfType<MeshRenderer>(true)) {
        if (r->lightmapIndex < 0) continue;
        const std::string name = r->gameObject().name();
        // Negative indices were skipped above, so the cast to an unsigned type cannot wrap.
        ASSERT_LT(static_cast<size_t>(r->lightmapIndex), pages.size()) << name;
        const float size = static_cast<float>(pages[static_cast<size_t>(r->lightmapIndex)]->width());
        const Vec4 st = r->lightmapScaleOffset;
        // x and y hold the size and z and w the offset, as fractions of the page. On a 1024 page,
        // (0.125, 0.0625, 0.5, 0.25) is a rectangle 128 wide and 64 high at (512, 256).
        const float v[4] = {st.x * size, st.y * size, st.z * size, st.w * size};
        for (float t : v) EXPECT_NEAR(t, std::round(t), 1e-3f) << name << ": not on whole texels";
        // Rounding removes the float error allowed above, so the edge and overlap comparisons work
        // on exact integers.
        Rect rect{r->lightmapIndex, static_cast<int>(std::lround(v[2])), static_cast<int>(std::lround(v[3])),
                  static_cast<int>(std::lround(v[0])), static_cast<int>(std::lround(v[1])), name};
        EXPECT_GT(rect.w, 0) << name;
        EXPECT_GT(rect.h, 0) << name;
        EXPECT_GE(rect.x, 0) << name;
        EXPECT_GE(rect.y, 0) << name;
        EXPECT_LE(rect.x + rect.w, static_cast<int>(size)) << name;
        EXPECT_LE(rect.y + rect.h, static_cast<int>(size)) << name;
        rects.push_back(rect);
        const MeshFilter* f = r->gameObject().getComponent<MeshFilter>();
        ASSERT_TRUE(f && f->sharedMesh) << name;
        const Mesh& m = *f->sharedMesh;
        // The count is checked first because an empty uv2 list would pass the loop below without
        // testing anything.
        ASSERT_EQ(m.uv2().size(), static_cast<size_t>(m.vertexCount())) << name << " has no lightmap uvs";
        for (Vec2 p : m.uv2()) {
            // The bounds are strict: scaled and offset, such a uv lands inside the renderer's own
            // rectangle and never on its border.
            ASSERT_TRUE(p.x > 0 && p.x < 1 && p.y > 0 && p.y < 1) << name << ": uv2 " << p.x << "," << p.y;
        }
    }
    // Guards against a scene whose renderers were nearly all skipped, which would make the other
    // checks pass on almost nothing.
    EXPECT_GE(rects.size(), 500u);  // the school's static renderers
    std::sort(rects.begin(), rects.end(), [](const Rect& a, const Rect& b) {
        return std::tie(a.page, a.x, a.y) < std::tie(b.page, b.x, b.y);
    });
    // With the list sorted by page and then x, the inner loop can stop at the first rectangle on
    // another page or starting at or past the right edge of a: for x 0 and width 64, one at x 64
    // ends it. Those reached share a's columns, so they must be apart in y. Touching edges are
    // allowed.
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size() && rects[j].page == rects[i].page && rects[j].x < rects[i].x + rects[i].w; ++j) {
            const Rect &a = rects[i], &b = rects[j];
            const bool apart = b.y >= a.y + a.h || a.y >= b.y + b.h;
            EXPECT_TRUE(apart) << a.name << " and " << b.name << " overlap on page " << a.page;
        }

    auto* chunks = engine.findObjectOfType<RoomSchoolRenderChunks>(true);
    ASSERT_TRUE(chunks);
    for (const auto& c : chunks->chunks)
        for (const auto& s : c.sources) {
            const MeshRenderer* r = s.renderer.get();
            ASSERT_TRUE(r);
            EXPECT_EQ(r->lightmapIndex, c.lightmapIndex) << r->gameObject().name();
            // Compared without a tolerance: the chunk must hold the same scale-offset as its
            // renderer, not a recomputed one.
            EXPECT_EQ(s.lightmapST, r->lightmapScaleOffset) << r->gameObject().name();
            // A far mesh draws into the same rectangle, so its uvs stay inside it too.
            if (r->lightmapIndex >= 0 && s.farMesh && s.farMesh != s.nearMesh) {
                ASSERT_EQ(s.farMesh->uv2().size(), static_cast<size_t>(s.farMesh->vertexCount()))
                    << Assets::nameOf(s.farMesh.get());
                for (Vec2 p : s.farMesh->uv2())
                    ASSERT_TRUE(p.x > 0 && p.x < 1 && p.y > 0 && p.y < 1) << Assets::nameOf(s.farMesh.get());
            }
        }
    int baked = 0;
    // Mixed and Baked lights both count; at least one is required.
    for (const Light* l : engine.findObjectsOfType<Light>(true)) baked += l->lightmapBakeType != LightmapBakeType::Realtime;
    EXPECT_GT(baked, 0);
    PlayerPrefs::setStore(nullptr);
}
