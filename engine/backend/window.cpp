/*
 * Opens an SDL window with an OpenGL context, turns SDL's events into WindowEvents measured in
 * drawable pixels, and paces frames. Window::create comes first: it fills Impl, the drawable size
 * and the swap settings, or returns null with the error text set. In each frame pollEvents drains
 * SDL through translate, which also updates the stored size, scale and focus state, and swap
 * presents the picture and may sleep. Impl owns the SDL handles and the video subsystem, and gives
 * them back when the window is destroyed.
 */
#include "engine/backend/window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace hn {

namespace {

constexpr const char* kNoDisplay = "no display: run with --headless, or set SDL_VIDEODRIVER=offscreen";

// The counter starts at an arbitrary point, so only differences between two readings mean
// anything.
double nowSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

// Letters and digits are mapped by offset, so Key must keep A to Z and Alpha1 to Alpha9
// consecutive and in this order: SDL_SCANCODE_C is two past A and gives Key::A + 2. The rest go
// through the switch.
Key keyFromScancode(int scancode) {
    // SDL orders A..Z and 1..9 consecutively, with 0 after the nine.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (scancode - SDL_SCANCODE_A));
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (scancode - SDL_SCANCODE_1));
    switch (scancode) {
        case SDL_SCANCODE_0:
            return Key::Alpha0;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_AC_BACK:
            return Key::Back;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightControl;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Return;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        default:
            return Key::None;
    }
}

// Impl may exist only once SDL_InitSubSystem has succeeded, because its destructor undoes that
// call. Either handle can still be null when create gives up early, hence the checks. The context
// goes before its window, and both before the subsystem.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    float scaleX = 1, scaleY = 1;  // window coordinates to drawable pixels
    ~Impl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    // Writes the drawable size to w and h and derives the factors for mouse positions. A 1280x720
    // window with a 2560x1440 drawable gives 2, so a click at (100, 50) is reported at (200, 100).
    // A zero window size falls back to 1 instead of dividing by zero.
    void updateScale(int& w, int& h) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &w, &h);
        scaleX = ww > 0 ? static_cast<float>(w) / static_cast<float>(ww) : 1;
        scaleY = wh > 0 ? static_cast<float>(h) / static_cast<float>(wh) : 1;
    }
};

std::unique_ptr<Window> Window::create(const WindowConfig& config, std::string& error) {
    // A touch screen must not also press the mouse, nor the mouse fake touches: the game maps both itself.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Without a display server to talk to, say so before SDL's probing prints its own complaints. A
    // console driver (kmsdrm) can still be had by naming it in SDL_VIDEODRIVER.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // An empty SDL_VIDEODRIVER counts as unset here.
    if ((!asked || !*asked) && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
        error = kNoDisplay;
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = kNoDisplay;
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    w->impl_ = std::make_unique<Impl>();
    // SDL may return null, which a std::string must not be built from.
    w->driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // SDL quietly falls back to its offscreen driver when no display answers; an invisible window is
    // only wanted when asked for by name.
    if (w->driver_ == "offscreen" || w->driver_ == "dummy") {
        // A substring search, so the driver also matches inside a list such as "x11,offscreen".
        // Returning here destroys w, and Impl shuts the subsystem down again.
        if (!asked || !std::strstr(asked, w->driver_.c_str())) {
            error = kNoDisplay;
            return nullptr;
        }
    }

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Deepest buffers first; some drivers offer no stencil or only a 16-bit depth buffer.
    const int depthStencil[][2] = {{24, 8}, {24, 0}, {16, 0}};
    std::string why;
    // The attributes must be set before the window is created, since its pixel format is chosen
    // then. A failed context therefore discards the window too, and the next pair starts with a
    // new one. If all pairs fail, why holds the error of the last failure.
    for (const auto& ds : depthStencil) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, ds[0]);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, ds[1]);
        w->impl_->window =
            SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(config.width, 1), std::max(config.height, 1), flags);
        if (!w->impl_->window) {
            why = SDL_GetError();
            continue;
        }
        w->impl_->context = SDL_GL_CreateContext(w->impl_->window);
        if (w->impl_->context) break;
        why = SDL_GetError();
        SDL_DestroyWindow(w->impl_->window);
        w->impl_->window = nullptr;
    }
    if (!w->impl_->context) {
        error = "cannot create an OpenGL 3.3 core context (" + w->driver_ + "): " + why;
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->impl_->window, w->impl_->context);
    // Needs the context to be current. The version is major times ten plus minor, so 3.3 is 33,
    // and a driver at 21 is reported as "2.1".
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return nullptr;
    }
    auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    w->glDescription_ = str(GL_VERSION) + " | " + str(GL_RENDERER);
    // Fills the size now, so width() and height() are right before any resize event arrives.
    w->impl_->updateScale(w->width_, w->height_);
    w->setVsync(config.vsync);
    w->setFrameRateCap(config.frameRateCap);
    return w;
}

// Defined here because destroying impl_ needs the complete Impl, which the header only declares.
Window::~Window() = default;

void Window::setVsync(bool on) {
    // The app re-states its wishes every frame; only a change reaches the driver.
    if (vsyncSet_ && vsync_ == on) return;
    // vsync_ starts false, so without this flag a first request for false would look unchanged and
    // never reach the driver.
    vsyncSet_ = true;
    vsync_ = on;
    // Adaptive sync first (tears instead of halving the rate on a late frame), then plain.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void Window::setFrameRateCap(int fps) {
    fps = std::max(fps, 0);
    // Restarting the schedule on every call would skip every sleep when the cap is set each frame.
    if (fps == frameRateCap_) return;
    frameRateCap_ = fps;
    // Zero means no schedule yet: the next swap starts one from its own time. Negative caps have
    // become 0 above, which turns pacing off.
    nextFrameAt_ = 0;
}

void Window::setTitle(const std::string& title) { SDL_SetWindowTitle(impl_->window, title.c_str()); }

void Window::setRelativeMouse(bool on) { SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE); }

const std::vector<WindowEvent>& Window::pollEvents() {
    // Overwrites the list handed out last time. Once the loop ends, width(), focused() and
    // minimized() show the state after the last event, while the list still holds the steps in
    // between.
    events_.clear();
    SDL_Event e;
    while (SDL_PollEvent(&e)) translate(&e);
    return events_;
}

// Takes a void pointer so the header needs no SDL types. push copies out as it stands, so the
// fields of an event must be filled in before the call.
void Window::translate(const void* sdlEvent) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    WindowEvent out;
    auto push = [&](WindowEventType t) {
        out.type = t;
        events_.push_back(out);
    };
    auto toPixels = [&](float x, float y) { return Vec2{x * impl_->scaleX, y * impl_->scaleY}; };
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            push(WindowEventType::Quit);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            focused_ = false;
            push(WindowEventType::FocusLost);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            focused_ = true;
            push(WindowEventType::FocusGained);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                // SDL sends this for any size change, whether the user or the program made it. The
                // scale is refreshed first, so mouse events later in the queue use the new one.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    impl_->updateScale(width_, height_);
                    out.width = width_;
                    out.height = height_;
                    push(WindowEventType::Resized);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    push(WindowEventType::FocusGained);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    push(WindowEventType::FocusLost);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimized_ = true;
                    push(WindowEventType::Minimized);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    // SDL also reports a restore when a maximized window returns to normal size;
                    // only the end of a minimize is passed on.
                    if (minimized_) {
                        minimized_ = false;
                        push(WindowEventType::Restored);
                    }
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out.key = keyFromScancode(e.key.keysym.scancode);
            // Keys without a mapping are dropped here, whereas mouse buttons without one are still
            // reported, by number.
            if (out.key == Key::None) break;
            out.repeat = e.key.repeat != 0;
            push(e.type == SDL_KEYDOWN ? WindowEventType::KeyDown : WindowEventType::KeyUp);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // SDL numbers left, middle and right 1, 2 and 3, so middle and right swap places here.
            // Further buttons shift down by one: SDL's 4 becomes 3.
            out.button = e.button.button == SDL_BUTTON_LEFT     ? 0
                         : e.button.button == SDL_BUTTON_RIGHT  ? 1
                         : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : e.button.button - 1;
            out.key = out.button == 0 ? Key::Mouse0 : out.button == 1 ? Key::Mouse1 : Key::None;
            out.position = toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            push(e.type == SDL_MOUSEBUTTONDOWN ? WindowEventType::MouseDown : WindowEventType::MouseUp);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            out.position = toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            out.delta = toPixels(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
            push(WindowEventType::MouseMove);
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // With flipped (natural) scrolling SDL reports the opposite sign; multiplying by -1
            // restores the usual direction. The precise values can be fractions of a notch.
            float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            out.delta = Vec2{e.wheel.preciseX, e.wheel.preciseY} * flip;
            push(WindowEventType::MouseWheel);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL reports fingers normalized to the window.
            auto w = static_cast<float>(width_), h = static_cast<float>(height_);
            // width_ and height_ are already drawable pixels, so toPixels is not applied: x = 0.5
            // on a 1280 pixel drawable is 640.
            out.finger = static_cast<int64_t>(e.tfinger.fingerId);
            out.position = {e.tfinger.x * w, e.tfinger.y * h};
            out.delta = {e.tfinger.dx * w, e.tfinger.dy * h};
            push(e.type == SDL_FINGERDOWN ? WindowEventType::TouchDown
                 : e.type == SDL_FINGERUP ? WindowEventType::TouchUp
                                          : WindowEventType::TouchMove);
            break;
        }
        default:
            break;
    }
}

void Window::swap() {
    SDL_GL_SwapWindow(impl_->window);
    if (frameRateCap_ <= 0) return;
    double period = 1.0 / frameRateCap_;
    double now = nowSeconds();
    if (nextFrameAt_ == 0) {
        nextFrameAt_ = now;
        return;
    }
    // Deadlines advance by whole periods so the average rate holds; a long stall restarts the schedule
    // rather than rushing frames to catch up.
    nextFrameAt_ += period;
    // At a cap of 60 the period is about 16.7 ms. A frame 10 ms past the old deadline sleeps about
    // 6.7 ms; one 20 ms past it skips the sleep but keeps the schedule; one more than two periods
    // past it starts afresh from now.
    if (now > nextFrameAt_ + period) {
        nextFrameAt_ = now;
    } else if (nextFrameAt_ > now) {
        std::this_thread::sleep_for(std::chrono::duration<double>(nextFrameAt_ - now));
    }
}

}  // namespace hn
