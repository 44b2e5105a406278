// 3D text labels: glyph meshes that read left to right from a camera facing them, anchors, size, and the
// draw items the render model records.

#include "engine/ui/text_mesh.h"
#include "engine/render/camera.h"
#include "engine/render/render_module.h"
#include "tests/engine/ui/ui_test_util.h"

namespace hn::test {
namespace {

class TextMeshTest : public UiTest {
protected:
    Camera* camera = nullptr;
    TextMesh* label = nullptr;

    void SetUp() override {
        UiTest::SetUp();
        GameObject* cam = createObject("Camera");
        cam->setTag("MainCamera");
        camera = cam->addComponent<Camera>();
        GameObject* o = createObject("Sign");
        o->transform().setPosition({0, 0, 5});  // in front of the camera, facing it
        label = o->addComponent<TextMesh>();
    }
    /// Screen x of the centre of glyph quad `i`.
    float screenX(size_t i) {
        const MeshData& m = label->mesh();
        Vec3 c = (m.positions[i * 4] + m.positions[i * 4 + 2]) * 0.5f;
        return camera->worldToScreenPoint(label->transform().transformPoint(c)).x;
    }
};

TEST_F(TextMeshTest, CyrillicLabelReadsLeftToRightFacingTheCamera) {
    label->text = "Дверь 3";
    const MeshData& m = label->mesh();
    ASSERT_EQ(m.positions.size(), 6u * 4);  // six glyphs, no quad for the space
    EXPECT_EQ(m.indices.size(), 6u * 6);
    for (size_t i = 0; i + 1 < 6; ++i) EXPECT_LT(screenX(i), screenX(i + 1)) << "glyph " << i;
    step();
    const CameraDrawRecord* rec = engine.module<RenderModule>().drawRecord(*camera);
    ASSERT_NE(rec, nullptr);
    EXPECT_TRUE(rec->drew(label));
    EXPECT_EQ(rec->drawCount, 1);  // every glyph on one atlas page
    EXPECT_EQ(rec->triangleCount, 12);
}

TEST_F(TextMeshTest, AnchorAndCharacterSizePlaceTheBlock) {
    label->text = "12:00";
    label->fontSize = 20;
    label->anchor = TextAnchor::UpperLeft;
    Bounds upper = label->localBounds();
    // Upper-left: the block hangs below the origin and reads away from it.
    EXPECT_LT(upper.max().y, 0.01f);
    EXPECT_LT(screenX(0), screenX(4));
    label->anchor = TextAnchor::MiddleCenter;
    Bounds centre = label->localBounds();
    EXPECT_NEAR(centre.center.x, 0, 0.05f * centre.extents.x + 1e-3f);
    EXPECT_LT(std::fabs(centre.center.y), upper.extents.y);
    // Size scales with characterSize: 20 px at characterSize 1 is a 2 m em.
    label->characterSize = 0.5f;
    Bounds half = label->localBounds();
    EXPECT_NEAR(half.extents.x, centre.extents.x * 0.5f, 1e-4f);
    EXPECT_GT(centre.extents.y * 2, 1.0f);
    EXPECT_LT(centre.extents.y * 2, 2.5f);
    label->text.clear();
    EXPECT_TRUE(label->mesh().positions.empty());
}

}  // namespace
}  // namespace hn::test
