/*
 * Builds what the backend tests and benchmark draw: a GL context without a visible window, two
 * unit meshes, and a RenderFrame filled by hand. DemoScene::init has to succeed before build,
 * which lays out text with the loaded font. build clears the frame, fills one pass with items and
 * lights, then appends the UI through addUiText and addUiQuad, which grow the frame's shared
 * vertex, index and batch lists. Draw items point at the scene's own meshes and texture, so the
 * DemoScene must outlive any use of the frame.
 */
#include "test_scene.h"

#include <cstdlib>

namespace hn::testing {

// The window is made first because the renderer works in its GL context. If the renderer fails,
// the window is dropped too, so the result holds both or neither, and error keeps the reason.
OffscreenGl OffscreenGl::open(int width, int height) {
    OffscreenGl gl;
    // Tests never open a visible window, whatever display the developer has.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowConfig config;
    config.title = "test";
    config.width = width;
    config.height = height;
    config.vsync = false;
    config.frameRateCap = 0;
    gl.window = Window::create(config, gl.error);
    if (!gl.window) return gl;
    gl.renderer = GlRenderer::create(gl.error);
    if (!gl.renderer) gl.window.reset();
    return gl;
}

MeshData makeCube() {
    MeshData m;
    struct Face {
        Vec3 n, u, v;
    };
    // u x v = n keeps each face counter-clockwise seen from outside.
    const Face faces[] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                          {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                          {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
    // Corners are not shared between faces, because each face needs its own normal and uvs: 6
    // faces give 24 vertices and 36 indices.
    for (const Face& f : faces) {
        auto base = static_cast<uint32_t>(m.positions.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            // The sum has 1 or -1 on each axis and the half brings it to the unit cube. On the +X
            // face, corner (-1, -1) gives (1, -1, 1) * 0.5 = (0.5, -0.5, 0.5).
            m.positions.push_back((f.n + f.u * c[0] + f.v * c[1]) * 0.5f);
            m.normals.push_back(f.n);
            // The second coordinate is flipped so that v grows downwards: corner (-1, 1) gets uv
            // (0, 0) and corner (-1, -1) gets (0, 1).
            m.uvs.push_back({(c[0] + 1) * 0.5f, (1 - c[1]) * 0.5f});
        }
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
    }
    return m;
}

MeshData makeQuad() {
    MeshData m;
    // Seen from -Z, +X is on the left: corners run counter-clockwise from the viewer's bottom-left.
    m.positions = {{0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
    m.normals.assign(4, Vec3{0, 0, -1});
    m.uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

void setupPass(CameraPass& p, Vec3 eye, Quat rotation, float aspect, Color background) {
    p.view = Mat4::view(eye, rotation);
    p.projection = Mat4::perspective(60, aspect, 0.1f, 100);
    p.cameraPosition = eye;
    p.clear = ClearMode::Color;
    p.background = background;
    p.ambient = Color::black();
}

void addUiQuad(RenderFrame& frame, Rect rect, Color color, const TextureData* texture, Vec2 uvMin,
               Vec2 uvMax) {
    // Both sizes are read before anything is appended, since indices count from the start of the
    // shared lists. A second quad has base 4 and first 6, and appends 4, 5, 6, 4, 6, 7.
    auto base = static_cast<uint32_t>(frame.uiVertices.size());
    auto first = static_cast<uint32_t>(frame.uiIndices.size());
    frame.uiVertices.push_back({{rect.x, rect.y}, uvMin, color});
    frame.uiVertices.push_back({{rect.x + rect.width, rect.y}, {uvMax.x, uvMin.y}, color});
    frame.uiVertices.push_back({{rect.x + rect.width, rect.y + rect.height}, uvMax, color});
    frame.uiVertices.push_back({{rect.x, rect.y + rect.height}, {uvMin.x, uvMax.y}, color});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) frame.uiIndices.push_back(base + i);
    UiBatch b;
    b.texture = texture;
    b.firstIndex = first;
    b.indexCount = 6;
    frame.uiBatches.push_back(b);
}

// addUiQuad opens a batch for each glyph, which is then folded into the batch before it where
// possible. The first glyph can also join a batch that was in the frame before this call. A layout
// without quads adds nothing.
void addUiText(RenderFrame& frame, const TextLayout& text, Color color) {
    for (const GlyphQuad& q : text.quads) {
        addUiQuad(frame, {q.min.x, q.min.y, q.max.x - q.min.x, q.max.y - q.min.y}, color, q.texture, q.uvMin,
                  q.uvMax);
        // Quads of one page share a batch.
        if (frame.uiBatches.size() >= 2) {
            UiBatch& prev = frame.uiBatches[frame.uiBatches.size() - 2];
            const UiBatch& last = frame.uiBatches.back();
            // One batch is one contiguous index range, so the ranges must touch: first 0, count 6
            // followed by first 6 becomes count 12. A batch with a scissor is left alone, or the
            // new glyph would be clipped by it.
            if (prev.texture == last.texture && !prev.scissor &&
                prev.firstIndex + prev.indexCount == last.firstIndex) {
                prev.indexCount += last.indexCount;
                frame.uiBatches.pop_back();
            }
        }
    }
}

std::string assetPath(const std::string& relative) {
#ifdef HN_SOURCE_DIR
    return std::string(HN_SOURCE_DIR) + "/" + relative;
#else
    return relative;
#endif
}

bool DemoScene::init(std::string& error) {
    font_ = Font::load(assetPath("assets/fonts/DejaVuSans.ttf"), 32, &error);
    if (!font_) return false;
    checker_.width = checker_.height = 8;
    checker_.filter = TextureFilter::Nearest;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Gives 64 opaque grey RGBA texels, row by row: 90 where x + y is even, 150 where it
            // is odd.
            uint8_t v = ((x + y) % 2) ? 150 : 90;
            checker_.pixels.insert(checker_.pixels.end(), {v, v, v, 255});
        }
    return true;
}

// The height must not be zero, as it divides the aspect ratio. With no cubes the floor, glass,
// lights and UI are still added.
void DemoScene::build(RenderFrame& frame, int width, int height, int cubes) {
    frame.clear();
    frame.screenWidth = width;
    frame.screenHeight = height;
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    Vec3 eye{0, 2.2f, -7};
    Quat look = Quat::euler({14, 0, 0});
    CameraPass& pass = frame.addPass();
    setupPass(pass, eye, look, aspect, {0.02f, 0.02f, 0.05f});
    // Must follow setupPass, which resets the ambient light to black.
    pass.ambient = {0.08f, 0.08f, 0.12f};
    pass.fog = true;
    pass.fogColor = {0.02f, 0.02f, 0.05f};
    pass.fogDensity = 0.06f;

    DrawItem floor;
    floor.mesh = &cube_;
    // The cube is squashed to a slab 0.1 thick and lowered by half of that, so its top lies at y =
    // 0. It spans x from -15 to 15 and z from -7 to 23.
    floor.model = Mat4::trs({0, -0.05f, 8}, {}, {30, 0.1f, 30});
    floor.material.texture = &checker_;
    floor.material.uvScale = {30, 30};
    pass.items.push_back(floor);

    int columns = 25;
    for (int i = 0; i < cubes; ++i) {
        int col = i % columns, row = i / columns;
        DrawItem item;
        item.mesh = &cube_;
        // Centres the 25 columns on x = 0, from -13.2 to 13.2. Cube 30 is column 5 of row 1, at x
        // = (5 - 12) * 1.1 = -7.7 and z = 1.4.
        float x = (static_cast<float>(col) - (columns - 1) * 0.5f) * 1.1f;
        float z = static_cast<float>(row) * 1.4f;
        // A cube of side 0.8 centred at y = 0.4 rests on the floor. The yaw is worked out in
        // integers and varies without randomness, so each build gives the same picture: cube 6
        // turns 102 % 90 = 12 degrees.
        item.model =
            Mat4::trs({x, 0.4f, z}, Quat::euler({0, static_cast<float>(i * 17 % 90), 0}), {0.8f, 0.8f, 0.8f});
        // Runs from 0 to 1 in seven steps; cube 3 has t = 0.5 and the colour (0.55, 0.45, 0.5).
        float t = static_cast<float>(i % 7) / 6.0f;
        item.material.baseColor = {0.8f - 0.5f * t, 0.3f + 0.3f * t, 0.25f + 0.5f * t};
        if (i % 11 == 5) item.material.emission = {0.6f, 0.05f, 0.02f};
        pass.items.push_back(item);
    }

    DrawItem glass;
    glass.mesh = &quad_;
    // Stands between the camera at z = -7 and the first row of cubes at z = 0, so there is
    // something to see through it.
    glass.model = Mat4::trs({1.5f, 1.2f, -3.5f}, Quat::euler({0, -20, 0}), {1.6f, 1.6f, 1});
    glass.material.baseColor = {0.6f, 0.9f, 1.0f, 0.35f};
    glass.material.transparent = true;
    glass.material.doubleSided = true;
    pass.items.push_back(glass);

    LightItem moon;
    moon.type = LightType::Directional;
    moon.direction = Vec3{0.3f, -1, 0.6f}.normalized();
    moon.color = {0.4f, 0.45f, 0.7f};
    moon.intensity = 0.5f;
    pass.lights.push_back(moon);
    LightItem flashlight;
    flashlight.type = LightType::Spot;
    flashlight.position = eye + Vec3{0.3f, -0.3f, 0};
    // The direction is given relative to the camera and turned by look, so the beam follows the
    // camera's pitch, slightly off its centre.
    flashlight.direction = look * Vec3{0.05f, -0.05f, 1};
    flashlight.color = {1, 0.95f, 0.8f};
    flashlight.intensity = 3;
    flashlight.range = 25;
    flashlight.spotAngle = 40;
    pass.lights.push_back(flashlight);
    LightItem lamp;
    lamp.type = LightType::Point;
    lamp.position = {-4, 2, 3};
    lamp.color = {1, 0.5f, 0.2f};
    lamp.intensity = 2;
    lamp.range = 8;
    pass.lights.push_back(lamp);

    // UI sizes are written for a screen 720 pixels high; at 1080, s is 1.5 and the 48 pixel text
    // becomes 72.
    float s = static_cast<float>(height) / 720.0f;
    // Both strings share text_ as scratch space, so each layout has to be added to the frame
    // before the next one is made.
    font_->layout("Ночь 1", 48 * s, {24 * s, 16 * s, 400 * s, 60 * s}, {}, text_);
    addUiText(frame, text_, {0.9f, 0.1f, 0.1f});
    font_->layout("12:00 AM", 28 * s, {0, 16 * s, static_cast<float>(width) - 24 * s, 40 * s},
                  {TextAlignH::Right, TextAlignV::Top, false, 1}, text_);
    addUiText(frame, text_, Color::white());
    // A half-full energy bar.
    addUiQuad(frame, {24 * s, static_cast<float>(height) - 48 * s, 300 * s, 20 * s}, {0, 0, 0, 0.6f});
    addUiQuad(frame, {24 * s, static_cast<float>(height) - 48 * s, 150 * s, 20 * s},
              {0.9f, 0.8f, 0.1f, 0.9f});
}

}  // namespace hn::testing
