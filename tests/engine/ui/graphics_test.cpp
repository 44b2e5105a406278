// What canvases draw: fill geometry and clamping, text quads (Cyrillic included), draw order, batching,
// canvas-group alpha, transition tints and the generated sprites.

#include <cmath>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_module.h"
#include "engine/render/render_module.h"
#include <functional>
#include "tests/engine/ui/ui_test_util.h"

namespace hn::test {
namespace {

// Reads the built UI geometry instead of rendered pixels: drawn() runs a frame and fetches it,
// area() and bounds() measure it.
class GraphicsTest : public UiTest {
protected:
    // Returns a reference to the module's frame. Copy whatever has to be compared with a later
    // frame.
    const RenderFrame& drawn() {
        step();
        return engine.module<UiModule>().frame();
    }
    /// Area covered by the frame's UI triangles, pixels squared.
    static float area(const RenderFrame& f) {
        float sum = 0;
        // Written as i + 2 < size because size() - 2 would wrap around for an empty list.
        for (size_t i = 0; i + 2 < f.uiIndices.size(); i += 3) {
            Vec2 a = f.uiVertices[f.uiIndices[i]].position, b = f.uiVertices[f.uiIndices[i + 1]].position,
                 c = f.uiVertices[f.uiIndices[i + 2]].position;
            // Half the cross product of two edges. fabs makes the winding irrelevant, so mirrored
            // triangles still add up. A 100 x 100 quad gives 5000 + 5000. Overlapping triangles
            // count twice.
            sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        return sum;
    }
    /// Bounds of the frame's UI vertices in pixels, origin top-left.
    static Rect bounds(const RenderFrame& f) {
        // The limits start inside out, so the first vertex replaces both. The frame needs at least
        // one vertex: without any, the width and height come out negative.
        Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (const UiVertex& v : f.uiVertices) {
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
        }
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
};

// The range 0 to 1 holds for both ways of writing the value, the setter and the reflected field
// that scene loading uses.
TEST_F(GraphicsTest, FillAmountIsClampedOnEveryWrite) {
    GameObject* canvas = makeCanvas("Canvas");
    auto* image = makeBoxAt("Bar", canvas, {100, 100}, {100, 100})->getComponent<Image>();
    const FieldInfo* field = Reflection::find("Image")->findField("fillAmount");
    ASSERT_NE(field, nullptr);
    struct Case {
        float written, read;
    };
    for (Case c : {Case{-1, 0}, Case{0, 0}, Case{0.5f, 0.5f}, Case{1, 1}, Case{2, 1}}) {
        // Moves the value away from the last result first. 0.3 is in no row, so a write that did
        // nothing would show.
        image->setFillAmount(0.3f);
        image->setFillAmount(c.written);
        EXPECT_EQ(image->fillAmount(), c.read) << "set " << c.written;
        // Scene data goes through the reflected field.
        LoadContext ctx("test");
        std::string err;
        // A failed read returns false. The context and the error text are what a scene load would
        // pass in.
        ASSERT_TRUE(field->read(*image, json(c.written), ctx, err));
        EXPECT_EQ(image->fillAmount(), c.read) << "loaded " << c.written;
    }
}

TEST_F(GraphicsTest, FilledImagesCoverTheirShareOfTheRect) {
    GameObject* canvas = makeCanvas("Canvas");
    // 100x100 px, top-left at (50, 570) in frame pixels (y down).
    auto* image = makeBoxAt("Fill", canvas, {100, 100}, {100, 100})->getComponent<Image>();
    image->type = ImageType::Filled;
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        Rect frameBounds;  // pixels, origin top-left; width 0 = nothing drawn
    };
    // Horizontal origin 0 fills from the left and 1 from the right; vertical 0 from the bottom and
    // 1 from the top. Radial origin 0 starts at the bottom and 2 at the top. With a screen 720
    // high, a box whose top is at y 150 starts at 720 - 150 = 570 in the frame.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0, {0, 0, 0, 0}},
        {FillMethod::Horizontal, 0, 0.25f, {50, 570, 25, 100}},
        {FillMethod::Horizontal, 1, 0.25f, {125, 570, 25, 100}},
        {FillMethod::Vertical, 0, 0.5f, {50, 620, 100, 50}},
        {FillMethod::Vertical, 1, 0.5f, {50, 570, 100, 50}},
        {FillMethod::Vertical, 1, 1, {50, 570, 100, 100}},
        // Clockwise from the bottom: the lower-left quarter first.
        {FillMethod::Radial360, 0, 0.25f, {50, 620, 50, 50}},
        {FillMethod::Radial360, 2, 0.5f, {100, 570, 50, 100}},  // from the top, clockwise: the right half
        {FillMethod::Radial360, 0, 0.125f, {50, 620, 50, 50}},
        {FillMethod::Radial360, 1, 0.75f, {50, 570, 100, 100}},
        {FillMethod::Radial360, 3, 1, {50, 570, 100, 100}},
    };
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->setFillAmount(c.amount);
        const RenderFrame& f = drawn();
        std::string what = "method " + std::to_string(static_cast<int>(c.method)) + " origin " +
                           std::to_string(c.origin) + " amount " + std::to_string(c.amount);
        // Bounds alone cannot tell all the rows apart: radial 0.125 and 0.25 share the same 50 x
        // 50 bounds, but cover 1250 and 2500 square pixels.
        EXPECT_NEAR(area(f), 10000 * c.amount, 0.5f) << what;
        // An empty fill must give no vertices at all, and bounds() has no meaning for it.
        if (c.frameBounds.width == 0) {
            EXPECT_TRUE(f.uiVertices.empty()) << what;
            continue;
        }
        Rect b = bounds(f);
        EXPECT_NEAR(b.x, c.frameBounds.x, 0.01f) << what;
        EXPECT_NEAR(b.y, c.frameBounds.y, 0.01f) << what;
        EXPECT_NEAR(b.width, c.frameBounds.width, 0.01f) << what;
        EXPECT_NEAR(b.height, c.frameBounds.height, 0.01f) << what;
    }
    // Counter-clockwise from the bottom: the lower-right quarter.
    image->fillMethod = FillMethod::Radial360;
    image->fillOrigin = 0;
    image->fillClockwise = false;
    image->setFillAmount(0.25f);
    Rect b = bounds(drawn());
    // The clockwise quarter starts at x 50, this one at x 100: the same origin, filled the other
    // way round.
    EXPECT_NEAR(b.x, 100, 0.01f);
    EXPECT_NEAR(b.y, 620, 0.01f);
}

TEST_F(GraphicsTest, CyrillicTextProducesQuads) {
    GameObject* canvas = makeCanvas("Canvas");
    // Stretched over the whole canvas, without an Image, so the vertices counted below belong to
    // the text alone.
    auto* text = makeBox("Label", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0}, false)->addComponent<Text>();
    text->text = "Привет, мир";
    text->fontSize = 32;
    Font* font = text->resolvedFont();
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->hasGlyph(U'П'));
    EXPECT_TRUE(font->hasGlyph(U'ж'));
    const RenderFrame& f = drawn();
    EXPECT_EQ(text->cachedLayout().quads.size(), 10u);  // every letter and the comma; no quad for the space
    // Four vertices for each of the 10 quads.
    EXPECT_EQ(f.uiVertices.size(), 40u);
    // The glyphs share one texture, so they fit in one batch.
    ASSERT_EQ(f.uiBatches.size(), 1u);
    EXPECT_NE(f.uiBatches[0].texture, nullptr);  // the atlas page
    // Upper-left alignment: the block starts at the top-left corner.
    Rect b = bounds(f);
    EXPECT_LT(b.x, 5);
    EXPECT_LT(b.y, 12);
    text->alignment = TextAnchor::LowerRight;
    b = bounds(drawn());
    // The frame is 1280 x 720, so the block now ends within 10 pixels of the right and bottom
    // edges.
    EXPECT_GT(b.x + b.width, 1270);
    EXPECT_GT(b.y + b.height, 710);
}

TEST_F(GraphicsTest, BestFitPicksTheLargestSizeThatFits) {
    GameObject* canvas = makeCanvas("Canvas");
    // The box brings an Image. The Text goes onto the same object, so that both use its 200 x 60
    // rect.
    auto* text = makeBoxAt("Label", canvas, {300, 300}, {200, 60})
                     ->getComponent<Image>()
                     ->gameObject()
                     .addComponent<Text>();
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 8;
    text->resizeTextMaxSize = 40;
    text->text = "OK";
    drawn();
    // Short text fits at every size tried, so the maximum limits it.
    EXPECT_EQ(text->shownFontSize(), 40);
    text->text = "Не удалось загрузить рекламу, попробуйте позже";
    drawn();
    float fitted = text->shownFontSize();
    EXPECT_LT(fitted, 40);
    EXPECT_GE(fitted, 8);
    // Half a pixel of tolerance over the rect's height of 60.
    EXPECT_LE(text->cachedLayout().size.y, 60.5f);
    // One size larger would not fit.
    Font* font = text->resolvedFont();
    // Lays out the same text in the same rect one size up. It has to be too tall, otherwise a
    // smaller size than necessary was picked.
    TextLayout bigger = font->layout(text->text, fitted + 1, {0, 0, 200, 60});
    EXPECT_GT(bigger.size.y, 60.5f);
}

TEST_F(GraphicsTest, CanvasesDrawBySortingOrderParentsFirstWithGroupAlphaAndTints) {
    makeEventSystem();
    // Created first but sorted above Menu, so Top is drawn last in spite of its place in the
    // hierarchy.
    GameObject* hud = makeCanvas("Hud", 1);
    GameObject* menu = makeCanvas("Menu", 0);
    auto* top = makeBoxAt("Top", hud, {100, 100}, {10, 10})->getComponent<Image>();
    GameObject* panel = makeBoxAt("Panel", menu, {300, 300}, {100, 100});
    auto* child = makeBoxAt("Child", panel, {10, 10}, {10, 10})->getComponent<Image>();
    child->color = {1, 0, 0, 0.8f};
    // Applies to Panel and all its children, Label's image and text included.
    panel->addComponent<CanvasGroup>()->alpha = 0.5f;
    auto* label = makeBoxAt("Label", panel, {50, 50}, {100, 40})
                      ->getComponent<Image>()
                      ->gameObject()
                      .addComponent<Text>();
    label->text = "Hi";
    const RenderFrame& f = drawn();
    std::string order;
    for (const auto& e : engine.module<UiModule>().drawList()) order += e.graphic->gameObject().name() + " ";
    EXPECT_EQ(order, "Panel Child Label Label Top ");  // Label holds an image and a text
    // Batches: solid quads, the font page, solid again.
    ASSERT_EQ(f.uiBatches.size(), 3u);
    EXPECT_EQ(f.uiBatches[0].texture, nullptr);
    EXPECT_NE(f.uiBatches[1].texture, nullptr);
    EXPECT_EQ(f.uiBatches[2].texture, nullptr);
    // Three quads of 6 indices each.
    EXPECT_EQ(f.uiBatches[0].indexCount, 18u);  // Panel, Child, Label's image
    // The child's vertices: its colour times the group's alpha.
    const UiVertex& v = f.uiVertices[4];
    EXPECT_FLOAT_EQ(v.color.r, 1);
    EXPECT_FLOAT_EQ(v.color.g, 0);
    EXPECT_NEAR(v.color.a, 0.4f, 1e-6f);
    // A disabled button tints its graphic with the disabled colour.
    auto* button = top->gameObject().addComponent<Button>();
    button->interactable = false;
    const RenderFrame& g = drawn();
    // Top is drawn last, so the last vertex of the frame is one of its corners.
    const UiVertex& t = g.uiVertices.back();
    EXPECT_NEAR(t.color.r, button->disabledColor.r, 1e-6f);
    EXPECT_NEAR(t.color.a, button->disabledColor.a, 1e-6f);
    // An alpha of zero draws nothing at all.
    panel->getComponent<CanvasGroup>()->alpha = 0;
    // Just Top's quad remains: the group takes Panel, Child and both graphics of Label out of the
    // frame.
    EXPECT_EQ(drawn().uiVertices.size(), 4u);
}

TEST_F(GraphicsTest, GeneratedSpritesAndSlicing) {
    std::string err;
    auto circle = Assets::load<Sprite>("gen:circle", err);
    ASSERT_TRUE(circle) << err;
    const TextureData& t = circle->texture->data();
    // Pixels are stored row by row, 4 bytes each with alpha last: (0, 0) reads byte 3, and (1, 0)
    // byte 7. The cast keeps the multiplication in size_t.
    auto alphaAt = [&](int x, int y) { return t.pixels[(static_cast<size_t>(y) * t.width + x) * 4 + 3]; };
    EXPECT_EQ(alphaAt(t.width / 2, t.height / 2), 255);
    EXPECT_EQ(alphaAt(0, 0), 0);
    auto rounded = Assets::load<Sprite>("gen:rounded", err);
    ASSERT_TRUE(rounded);
    EXPECT_TRUE(rounded->hasBorder());
    auto white = Assets::load<Sprite>("gen:white", err);  // through the render model's texture loader
    ASSERT_TRUE(white) << err;
    EXPECT_GT(white->rect.width, 0);
    // An unknown name gives a null sprite and an error that names the asset.
    EXPECT_FALSE(Assets::load<Sprite>("gen:nope", err));
    EXPECT_NE(err.find("gen:nope"), std::string::npos);

    GameObject* canvas = makeCanvas("Canvas");
    auto* image = makeBoxAt("Box", canvas, {200, 200}, {300, 100})->getComponent<Image>();
    image->sprite = rounded;
    image->type = ImageType::Sliced;
    const RenderFrame& f = drawn();
    // Each cell has its own four vertices: 9 * 4 = 36.
    EXPECT_EQ(f.uiVertices.size(), 36u);  // nine cells
    // The cells cover 300 x 100 exactly, with no gap and no overlap.
    EXPECT_NEAR(area(f), 30000, 0.5f);
    EXPECT_EQ(f.uiBatches[0].texture, rounded->textureData());
    // Corners keep their size in canvas units: the first cell is 16 x 16.
    Rect corner = {f.uiVertices[0].position.x, f.uiVertices[1].position.y,
                   f.uiVertices[2].position.x - f.uiVertices[0].position.x,
                   f.uiVertices[0].position.y - f.uiVertices[1].position.y};
    // Vertices 0 and 1 share the left edge, 1 and 2 the top. Frame y points down, so the lower
    // vertex 0 has the larger y and the height comes out positive.
    EXPECT_NEAR(corner.width, 16, 1e-3f);
    EXPECT_NEAR(corner.height, 16, 1e-3f);

    image->type = ImageType::Simple;
    image->sprite = circle;
    image->preserveAspect = true;
    Rect b = bounds(drawn());
    // The height of 100 is the limit, so the circle is 100 wide and centred on x 200: from 150 to
    // 250.
    EXPECT_NEAR(b.width, 100, 1e-3f);  // a square sprite in a 300 x 100 rect
    EXPECT_NEAR(b.x, 150, 1e-3f);
}

TEST_F(GraphicsTest, RawImageShowsItsUvRect) {
    GameObject* canvas = makeCanvas("Canvas");
    auto* raw =
        makeBox("View", canvas, {0, 0}, {0, 0}, {50, 50}, {100, 100}, false)->addComponent<RawImage>();
    auto tex = std::make_shared<Texture>(4, 4);
    raw->texture = tex;
    // The rect counts v from the bottom, the vertices from the top row. v 0 to 0.5 therefore
    // becomes 1 at the bottom edge and 0.5 at the top.
    raw->uvRect = {0.5f, 0, 0.5f, 0.5f};  // the lower-right quarter
    const RenderFrame& f = drawn();
    ASSERT_EQ(f.uiVertices.size(), 4u);
    EXPECT_EQ(f.uiBatches[0].texture, &tex->data());
    // The bottom-left vertex samples u 0.5 at the texture's bottom row (v 1 with rows top first).
    EXPECT_EQ(f.uiVertices[0].uv, (Vec2{0.5f, 1}));
    // Vertex 2 is the opposite corner, the top right: u 0.5 + 0.5 = 1.
    EXPECT_EQ(f.uiVertices[2].uv, (Vec2{1, 0.5f}));
}

// Nothing reads the frame in a headless run, so nothing is built for it; whatever changed in the frames
// nobody read shows as soon as someone does.
TEST_F(GraphicsTest, FramesNobodyReadsBuildNothingAndChangesStillShowWhenRead) {
    GameObject* canvas = makeCanvas("Canvas");
    auto* image = makeBoxAt("Bar", canvas, {100, 100}, {100, 100})->getComponent<Image>();
    GameObject* label = makeBox("Label", canvas, {0, 0}, {0, 0}, {400, 100}, {300, 60}, false);
    auto* text = label->addComponent<Text>();
    text->text = "12 AM";
    text->fontSize = 30;
    RenderModule& render = engine.module<RenderModule>();
    UiModule& ui = engine.module<UiModule>();
    const RenderFrame& first = drawn();
    // The bar is a single quad of 4 vertices, and the rest belong to the text.
    const size_t textVertices = first.uiVertices.size() - 4;
    EXPECT_GT(textVertices, 0u);
    const float fullArea = area(first);

    // These two counters show whether work was done: one counts built frames, the other rebuilt
    // draw lists.
    uint64_t builds = render.buildCount();
    const uint64_t lists = ui.drawListBuilds();
    for (int i = 0; i < 10; ++i) step();
    EXPECT_EQ(render.buildCount(), builds);
    EXPECT_EQ(ui.drawListBuilds(), lists);

    // Each row changes one thing and says how to recognise it in the next frame that is read.
    struct Change {
        const char* what;
        std::function<void()> apply;
        std::function<bool(const RenderFrame&)> shows;
    };
    // The changes add up from row to row and are not undone. The bar is drawn first, so vertex 0
    // is its own. The layout row moves its left edge from 50 to 250, past the 200 checked.
    const Change changes[] = {
        {"text", [&] { text->text = "12 AM 12 AM"; },
         [&](const RenderFrame& f) { return f.uiVertices.size() > 4 + textVertices; }},
        {"fill", [&] { image->type = ImageType::Filled, image->setFillAmount(0.5f); },
         [&](const RenderFrame& f) { return area(f) < fullArea; }},
        {"colour", [&] { image->color = Color{1, 0, 0, 1}; },
         [&](const RenderFrame& f) { return f.uiVertices[0].color.g == 0; }},
        {"activation", [&] { label->setActive(false); },
         [&](const RenderFrame& f) { return f.uiVertices.size() <= 4; }},
        {"layout", [&] { image->getComponent<RectTransform>()->anchoredPosition = {300, 300}; },
         [&](const RenderFrame& f) { return bounds(f).x > 200; }},
    };
    for (const Change& c : changes) {
        c.apply();
        // Two frames go by unread, so the change has to stay pending beyond the frame in which it
        // was made.
        step();
        step();
        EXPECT_TRUE(c.shows(engine.module<UiModule>().frame())) << c.what;
        EXPECT_EQ(render.buildCount(), builds + 1) << c.what << ": built once, when read";
        render.frame();
        EXPECT_EQ(render.buildCount(), builds + 1) << c.what << ": read again, not built again";
        // Nothing changed and nobody reads, so the count must stand still.
        for (int i = 0; i < 5; ++i) step();
        EXPECT_EQ(render.buildCount(), builds + 1) << c.what;
        builds = render.buildCount();
    }
}

// In the window every frame is built: each graphic appends the triangles it kept while nothing it reads
// changed, and the frame is the same, vertex for vertex and batch for batch, as one emitted afresh.
TEST_F(GraphicsTest, UnchangedGraphicsAppendTheirKeptTrianglesAndChangesReEmit) {
    RenderModule& render = engine.module<RenderModule>();
    UiModule& ui = engine.module<UiModule>();
    // Builds in each step() without a read, as the window does. Otherwise the emit counter would
    // not move until a frame was read.
    render.setBuildEveryFrame(true);
    std::string err;
    auto rounded = Assets::load<Sprite>("gen:rounded", err);
    ASSERT_TRUE(rounded) << err;
    // The scene mixes the kinds of graphic: a sliced sprite, solid quads, texts, an empty text and
    // a raw image, some of them nested under Panel.
    GameObject* canvas = makeCanvas("Canvas");
    GameObject* panel = makeBoxAt("Panel", canvas, {640, 360}, {600, 400});
    panel->getComponent<Image>()->sprite = rounded;
    panel->getComponent<Image>()->type = ImageType::Sliced;
    auto* bar = makeBoxAt("Bar", panel, {100, 100}, {100, 40})->getComponent<Image>();
    auto makeText = [&](const char* name, GameObject* parent, Vec2 at, const char* s) {
        auto* t = makeBox(name, parent, {0, 0}, {0, 0}, at, {300, 60}, false)->addComponent<Text>();
        t->text = s;
        t->fontSize = 30;
        return t;
    };
    Text* clock = makeText("Clock", panel, {300, 300}, "12 AM");
    // Draws nothing, yet it still counts as a graphic that emits, which matters for the layout row
    // below.
    makeText("Empty", panel, {300, 200}, "");
    Text* hint = makeText("Hint", canvas, {200, 600}, "Tap");
    GameObject* feed = makeBox("Feed", canvas, {0, 0}, {0, 0}, {1000, 600}, {160, 90}, false);
    feed->addComponent<RawImage>()->texture = rounded->texture;
    makeBoxAt("Solid", canvas, {1000, 100}, {50, 50});

    // The frame's UI as drawn.
    struct Ui {
        // Copies of the three lists, since the frame they come from is filled again by later
        // steps.
        std::vector<UiVertex> vertices;
        std::vector<uint32_t> indices;
        std::vector<UiBatch> batches;
    };
    auto ui_of = [](const RenderFrame& f) { return Ui{f.uiVertices, f.uiIndices, f.uiBatches}; };
    auto same = [](const Ui& a, const Ui& b) {
        // Sizes are compared first, so the loops below can index both sides. Positions, uvs and
        // colours must match exactly, without a tolerance.
        if (a.vertices.size() != b.vertices.size() || a.indices != b.indices || a.batches.size() != b.batches.size())
            return false;
        for (size_t i = 0; i < a.vertices.size(); ++i) {
            const UiVertex &x = a.vertices[i], &y = b.vertices[i];
            if (x.position != y.position || x.uv != y.uv || x.color != y.color) return false;
        }
        for (size_t i = 0; i < a.batches.size(); ++i) {
            const UiBatch &x = a.batches[i], &y = b.batches[i];
            if (x.texture != y.texture || x.firstIndex != y.firstIndex || x.indexCount != y.indexCount) return false;
        }
        return true;
    };
    // The frame as drawn, then checked against the same frame with every graphic emitting afresh.
    Ui shown;
    // Stores the current frame in shown, then draws it again twice: once with reuse off and once
    // with reuse back on. Both must equal shown. It runs two frames and makes the graphics emit,
    // so take the emit count after calling it, not before.
    auto frameMatchesAFreshEmit = [&] {
        shown = ui_of(render.frame());
        ui.setMeshReuse(false);
        step();
        bool fresh = same(ui_of(render.frame()), shown);
        // Reuse goes back on even if the comparison failed, so later checks still test reuse. The
        // step then shows that the kept triangles give the same frame.
        ui.setMeshReuse(true);
        step();
        return fresh && same(ui_of(render.frame()), shown);
    };

    step();
    ASSERT_TRUE(frameMatchesAFreshEmit());
    // Several batches are needed for the batch comparison to mean something.
    ASSERT_GT(shown.batches.size(), 2u);
    uint64_t emits = ui.meshEmits();
    for (int i = 0; i < 3; ++i) step();
    EXPECT_EQ(ui.meshEmits(), emits) << "unchanged frames emit nothing";

    struct Change {
        const char* what;
        std::function<void()> apply;
        // The exact number of emits, so it catches both a stale graphic and one that emitted
        // without need.
        uint64_t reEmitted;  // graphics that had to emit afresh
    };
    // Rows build on each other. Switching Clock off and on costs nothing, as its kept triangles
    // are still valid. Moving Panel costs 4: Panel, Bar, Clock and the empty text, while graphics
    // outside it keep theirs.
    const Change changes[] = {
        {"text", [&] { clock->text = "1 AM"; }, 1},
        {"fill", [&] { bar->type = ImageType::Filled, bar->setFillAmount(0.25f); }, 1},
        {"colour", [&] { bar->color = Color{1, 0, 0, 1}; }, 1},
        {"text colour through a group's alpha", [&] { hint->gameObject().addComponent<CanvasGroup>()->alpha = 0.5f; },
         1},
        {"deactivated", [&] { clock->gameObject().setActive(false); }, 0},
        {"reactivated as it was", [&] { clock->gameObject().setActive(true); }, 0},
        {"layout: the panel moves with its children",
         [&] { panel->getComponent<RectTransform>()->anchoredPosition = {600, 340}; }, 4},
        {"sprite", [&] { bar->sprite = rounded; }, 1},
        {"destroyed (gone at the end of its frame)",
         [&] {
             // destroy() takes effect at the end of the frame, so one step passes here and the
             // loop's own step draws the first frame without Feed.
             engine.destroy(feed);
             step();
         },
         0},
    };
    for (const Change& c : changes) {
        // Both baselines are taken after the previous row's checks, whose afresh frames raised the
        // emit count.
        const Ui before = ui_of(render.frame());
        const uint64_t emitted = ui.meshEmits();
        c.apply();
        step();
        EXPECT_EQ(ui.meshEmits() - emitted, c.reEmitted) << c.what;
        // Needed beside the counter: a row with 0 emits, such as the deactivation, must still
        // change the picture.
        EXPECT_FALSE(same(ui_of(render.frame()), before)) << c.what << ": the change shows";
        EXPECT_TRUE(frameMatchesAFreshEmit()) << c.what;
        // Count again after the comparison above, then one quiet frame shows that the change does
        // not keep causing emits.
        emits = ui.meshEmits();
        step();
        EXPECT_EQ(ui.meshEmits(), emits) << c.what << ": settled again";
    }
}

}  // namespace
}  // namespace hn::test
