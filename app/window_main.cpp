/*
 * Runs the game in a window: each turn of the loop feeds window events to the engine's input,
 * steps the runner by the elapsed time, adds the advert overlay to the frame the step produced,
 * then draws and swaps it. In screenshot mode the same loop uses a fixed time step and no audio
 * output, and ends once the picture is written. The helpers above the loop append plain quads and
 * glyphs to the frame's UI lists, so the overlay goes through the renderer like any other UI.
 */
#include "app/window_main.h"

#include <chrono>
#include <cstdio>

#include "engine/audio/audio_module.h"
#include "engine/backend/audio_output.h"
#include "engine/backend/gl_check.h"
#include "engine/backend/gl_renderer.h"
#include "engine/backend/window.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/render_module.h"
#include "engine/services/ads.h"
#include "engine/services/application.h"
#include "engine/ui/ui_fonts.h"
#include "engine/ui/ui_module.h"

namespace hn::app {

namespace {

// Engine touches and the mouse use pixels with the origin at the bottom left.
Vec2 toEngine(Vec2 p, int height) { return {p.x, static_cast<float>(height) - p.y}; }

// Appends four corners and two triangles, 0 1 2 and 0 2 3, as a batch of their own. The indices
// stay relative to this quad because baseVertex carries the offset: with 8 vertices already in the
// frame, base is 8 and index 2 means vertex 10. Storing absolute indices as well would count the
// offset twice.
void addQuad(RenderFrame& f, Rect r, Color c, const TextureData* tex = nullptr, Vec2 uv0 = {}, Vec2 uv1 = {1, 1}) {
    uint32_t base = static_cast<uint32_t>(f.uiVertices.size());
    f.uiVertices.push_back({{r.x, r.y}, {uv0.x, uv0.y}, c});
    f.uiVertices.push_back({{r.x + r.width, r.y}, {uv1.x, uv0.y}, c});
    f.uiVertices.push_back({{r.x + r.width, r.y + r.height}, {uv1.x, uv1.y}, c});
    f.uiVertices.push_back({{r.x, r.y + r.height}, {uv0.x, uv1.y}, c});
    uint32_t first = static_cast<uint32_t>(f.uiIndices.size());
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) f.uiIndices.push_back(i);
    UiBatch b;
    b.texture = tex;
    b.firstIndex = first;
    b.indexCount = 6;
    b.baseVertex = base;
    f.uiBatches.push_back(b);
}

// Without a font the text is left out and the rest of the overlay still draws. Each laid-out glyph
// becomes one quad, its min and max corners turned into a position and size, with the texture the
// layout names for it.
void addText(RenderFrame& f, const std::string& text, float size, Rect r, Color c) {
    Font* font = uiFont("", true);
    if (!font) return;
    TextLayoutOptions opt;
    opt.alignH = TextAlignH::Center;
    opt.alignV = TextAlignV::Middle;
    TextLayout layout = font->layout(text, size, r, opt);
    for (const GlyphQuad& q : layout.quads)
        addQuad(f, {q.min.x, q.min.y, q.max.x - q.min.x, q.max.y - q.min.y}, c, q.texture, q.uvMin, q.uvMax);
}

/// The advertising stand-in's full-screen placeholder over the game.
void drawAdPlaceholder(RenderFrame& f) {
    if (!Ads::showing()) return;
    float w = static_cast<float>(f.screenWidth), h = static_cast<float>(f.screenHeight);
    // The cover is added before the texts, so they follow it in the batch list.
    addQuad(f, {0, 0, w, h}, {0.02f, 0.02f, 0.03f, 0.97f});
    bool rewarded = Ads::showingType() == kAdRewardedVideo;
    addText(f, rewarded ? "Rewarded video" : "Advertisement", h * 0.07f, {0, h * 0.3f, w, h * 0.15f}, {0.9f, 0.9f, 0.9f, 1});
    char line[64];
    // Adding 0.999 before the cut to int rounds part seconds up: 4.2 shows 5, while exactly 5
    // stays 5.
    std::snprintf(line, sizeof line, "%d", static_cast<int>(Ads::remaining() + 0.999));
    addText(f, line, h * 0.12f, {0, h * 0.5f, w, h * 0.2f}, {0.8f, 0.15f, 0.1f, 1});
}

}  // namespace

// Returns 3 when the window or renderer can't be created, 2 when the runner doesn't start, 1 for a
// screenshot that couldn't be written or had GL errors, the runner's own code when a step failed,
// else 0.
int runWindow(const Options& options, const UiBridge& ui) {
    std::string error;
    WindowConfig wc;
    wc.width = options.width;
    wc.height = options.height;
    wc.fullscreen = options.fullscreen;
    std::unique_ptr<Window> window = Window::create(wc, error);
    if (!window) {
        std::fprintf(stderr, "hungry-nights: %s\n", error.c_str());
        return 3;
    }
    // GL calls need a current context, so the window has to exist first; as a later local, the
    // renderer is also destroyed before it.
    std::unique_ptr<GlRenderer> gl = GlRenderer::create(error);
    if (!gl) {
        std::fprintf(stderr, "hungry-nights: %s\n", error.c_str());
        return 3;
    }

    bool screenshot = !options.screenshot.empty();
    Runner runner(options, ui);
    // The placeholder adverts run for real in the window; the app opens links with the desktop's opener.
    Application::setUrlOpenerEnabled(!screenshot);
    Input::setMobile(false);
    if (!runner.start(error)) {
        std::fprintf(stderr, "hungry-nights: %s\n", error.c_str());
        return 2;
    }
    Engine& engine = runner.engine();
    engine.module<RenderModule>().setBuildEveryFrame(true);  // the window draws every frame
    engine.module<UiModule>();
    AudioModule& audio = engine.module<AudioModule>();
    std::unique_ptr<AudioOutput> out;
    if (!screenshot) {
        out = std::make_unique<AudioOutput>(audio.mixer());
        // The driver holds a reference to the local `out`, so it may be called only while this
        // function's locals are alive.
        audio.setDriver([&](double s) { out->pump(s); });
    }

    const double screenshotSeconds = options.seconds.value_or(2.0);
    const double fixedShotDt = 1.0 / 60.0;
    int width = window->width(), height = window->height();
    // Gives the engine a size before the first step, since a Resized event comes only with a
    // change.
    engine.input().setScreenSize(width, height);
    // Taken after the start-up work, so loading time doesn't end up in the first dt.
    auto last = std::chrono::steady_clock::now();
    int exitCode = 0;
    // True while the mouse holds finger 0 down. Moves send touches only then, and a release
    // without a press seen here ends no touch.
    bool mouseDown = false;
    while (true) {
        for (const WindowEvent& ev : window->pollEvents()) {
            Input& in = engine.input();
            switch (ev.type) {
                // The loop isn't left here: the other events and the step of this turn still run.
                case WindowEventType::Quit: Application::quit(); break;
                case WindowEventType::Resized:
                    // Later events of the same batch are already flipped with the new height.
                    width = ev.width;
                    height = ev.height;
                    in.setScreenSize(width, height);
                    break;
                case WindowEventType::FocusGained: engine.setFocus(true); break;
                case WindowEventType::FocusLost: engine.setFocus(false); break;
                case WindowEventType::Minimized: engine.setPaused(true); break;
                case WindowEventType::Restored: engine.setPaused(false); break;
                case WindowEventType::KeyDown:
                    // Repeats from a held key are dropped, so holding it gives one key down.
                    if (!ev.repeat) in.injectKey(ev.key, true);
                    break;
                case WindowEventType::KeyUp: in.injectKey(ev.key, false); break;
                case WindowEventType::MouseDown:
                    if (ev.button == 0 || ev.button == 1) in.injectMouseButton(ev.button, true);
                    in.injectMouseMove(toEngine(ev.position, height));
                    if (ev.button == 0) {  // the mouse is finger 0 on touch controls
                        in.injectTouch(0, TouchPhase::Began, toEngine(ev.position, height));
                        mouseDown = true;
                    }
                    break;
                case WindowEventType::MouseUp:
                    if (ev.button == 0 || ev.button == 1) in.injectMouseButton(ev.button, false);
                    if (ev.button == 0 && mouseDown) {
                        in.injectTouch(0, TouchPhase::Ended, toEngine(ev.position, height));
                        mouseDown = false;
                    }
                    break;
                case WindowEventType::MouseMove:
                    in.injectMouseMove(toEngine(ev.position, height));
                    if (mouseDown) in.injectTouch(0, TouchPhase::Moved, toEngine(ev.position, height));
                    break;
                case WindowEventType::TouchDown:
                    // Finger 0 belongs to the mouse, so real fingers are moved to 1..1000: id 0
                    // becomes 1 and id 2005 becomes 6. Down, move and up must use the same
                    // formula, or a touch would end under another number than it began with.
                    in.injectTouch(static_cast<int>(ev.finger % 1000) + 1, TouchPhase::Began, toEngine(ev.position, height));
                    break;
                case WindowEventType::TouchMove:
                    in.injectTouch(static_cast<int>(ev.finger % 1000) + 1, TouchPhase::Moved, toEngine(ev.position, height));
                    break;
                case WindowEventType::TouchUp:
                    in.injectTouch(static_cast<int>(ev.finger % 1000) + 1, TouchPhase::Ended, toEngine(ev.position, height));
                    break;
                default: break;
            }
        }
        auto now = std::chrono::steady_clock::now();
        // The fixed step makes the pictured moment depend on the number of steps, not on the
        // machine's speed: the default 2 seconds take about 120 steps.
        double dt = screenshot ? fixedShotDt : std::chrono::duration<double>(now - last).count();
        last = now;
        // False is also how a run ends normally; only failed() makes it an error, and its message
        // may be empty.
        if (!runner.step(dt, error)) {
            if (runner.failed()) {
                std::fprintf(stderr, "hungry-nights: %s\n", error.empty() ? "the run failed (see the log)" : error.c_str());
                exitCode = runner.failCode();
            }
            break;
        }
        RenderFrame& frame = engine.module<RenderModule>().frame();  // sized from the input's screen size
        drawAdPlaceholder(frame);
        gl->render(frame);
        // Adding up 1/60 many times can land just below the target; the small margin avoids taking
        // one frame too many.
        if (screenshot && engine.time().unscaledTime + 1e-9 >= screenshotSeconds) {
            std::string glErr = takeGlErrors();
            if (!glErr.empty()) std::fprintf(stderr, "hungry-nights: GL errors: %s\n", glErr.c_str());
            // The picture is written even when GL reported errors, but the exit code is then 1.
            if (!gl->writePng(options.screenshot)) {
                std::fprintf(stderr, "hungry-nights: cannot write %s\n", options.screenshot.c_str());
                exitCode = 1;
            } else if (!glErr.empty()) {
                exitCode = 1;
            }
            break;
        }
        // The frame cap follows what the game set (60 fps, vertical sync off by default).
        window->setFrameRateCap(screenshot ? 0 : std::max(0, Time::state().targetFrameRate));
        window->setVsync(!screenshot && Time::state().vSyncCount > 0);
        window->swap();
        // With --seconds given, only the time check below applies here; without it, only a quit
        // request does.
        if (!screenshot && !options.seconds && Application::quitRequested()) break;
        if (!screenshot && options.seconds && engine.time().unscaledTime >= *options.seconds) break;
    }
    // Every way out of the loop comes through here, failed steps included; the early returns above
    // do not.
    runner.finish();
    return exitCode;
}

}  // namespace hn::app
