#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context (GL calls go through libepoxy). It turns SDL's
// events into the neutral WindowEvent list below, once per frame; nothing SDL leaks out of this header.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input.h"

namespace hn {

// Keys are the engine's own (engine/input/input.h), mapped from physical key positions (scancodes), so
// WASD stays put on any keyboard layout, a Russian one included.

/// The engine key at an SDL scancode (SDL_Scancode as an int); Key::None for keys the game does not use.
Key keyFromScancode(int scancode);

enum class WindowEventType : uint8_t {
    Quit,     ///< the window was closed (or the OS asked the app to end)
    Resized,  ///< width, height: new drawable size, pixels
    FocusGained,
    FocusLost,
    Minimized,
    Restored,
    KeyDown,     ///< key, repeat
    KeyUp,       ///< key
    MouseDown,   ///< button, key (Mouse0/Mouse1 or Unknown), position
    MouseUp,     ///< button, key, position
    MouseMove,   ///< position, delta
    MouseWheel,  ///< delta (x right, y away from the user), notches
    TouchDown,   ///< finger, position
    TouchMove,   ///< finger, position, delta
    TouchUp,     ///< finger, position
};

/// One input or window event. Positions are pixels from the top-left of the window, y down.
struct WindowEvent {
    WindowEventType type = WindowEventType::Quit;
    Key key = Key::None;
    bool repeat = false;  ///< key held down: the OS's auto-repeat
    int button = 0;       ///< mouse: 0 left, 1 right, 2 middle
    int64_t finger = 0;   ///< touch: stable id while the finger is down
    Vec2 position;        ///< pixels
    Vec2 delta;           ///< pixels (wheel: notches)
    int width = 0;        ///< Resized: pixels
    int height = 0;
};

struct WindowConfig {
    std::string title = "Hungry Nights";
    int width = 1280;  ///< pixels (ignored when fullscreen)
    int height = 720;
    bool fullscreen = false;  ///< borderless at the desktop's resolution
    bool resizable = true;
    bool vsync = true;
    int frameRateCap = 60;  ///< frames per second; 0 lets frames run as fast as they can
};

class Window {
public:
    /// Opens the window and makes its GL 3.3 core context current. On failure returns null and fills
    /// `error` with one line; with no display it says how to run without one.
    static std::unique_ptr<Window> create(const WindowConfig& config, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Drains the OS queue and returns this frame's events (valid until the next call).
    const std::vector<WindowEvent>& pollEvents();
    /// Presents the frame, then sleeps as needed to hold the frame-rate cap.
    void swap();

    void setVsync(bool on);
    void setFrameRateCap(int fps);
    void setTitle(const std::string& title);
    /// Shows or hides the mouse pointer and confines it to the window (first-person look on desktop).
    void setRelativeMouse(bool on);

    /// Drawable size, pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    bool focused() const { return focused_; }
    bool minimized() const { return minimized_; }
    /// The SDL video driver in use ("x11", "wayland", "offscreen").
    const std::string& driver() const { return driver_; }
    /// GL_VERSION and GL_RENDERER of the context.
    const std::string& glDescription() const { return glDescription_; }

private:
    struct Impl;
    Window() = default;
    void translate(const void* sdlEvent);

    std::unique_ptr<Impl> impl_;
    std::vector<WindowEvent> events_;
    int width_ = 0, height_ = 0;
    bool focused_ = true, minimized_ = false;
    int frameRateCap_ = 0;
    bool vsync_ = false, vsyncSet_ = false;  // swap interval last asked of the driver
    double nextFrameAt_ = 0;                 // seconds on the performance counter
    std::string driver_, glDescription_;
};

}  // namespace hn
