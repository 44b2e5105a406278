#pragma once
// Input model: touches, keys, mouse. The window backend and the headless script inject events; the engine
// applies them at the start of the frame so every component sees one consistent state per frame.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace hn {

enum class Key : int {
    None = 0,
    Escape,
    Back,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    Return,
    Tab,
    Backspace,
    Up,
    Down,
    Left,
    Right,
    Mouse0,
    Mouse1,
    Count
};

/// Key by its script name, any case ("e", "escape", "back", "space", "shift", "enter", "mouse0", ...);
/// Key::None when unknown.
Key keyFromName(std::string_view name);
/// Name of a key for logs and input scripts ("W", "Space", "LeftShift", "0", "Mouse0"); keyFromName reads it.
const char* keyName(Key key);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;       ///< pixels, origin bottom-left (the game's screen convention)
    Vec2 deltaPosition;  ///< pixels since last frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // --- what components read (static, on the current engine) ---
    static int touchCount();
    static Touch getTouch(int i);
    static bool getKey(Key k);
    static bool getKeyDown(Key k);
    static bool getKeyUp(Key k);
    static bool getMouseButton(int b);
    static bool getMouseButtonDown(int b);
    static bool getMouseButtonUp(int b);
    static Vec2 mousePosition();
    /// Running on a phone (touch controls on). Desktop builds say false unless told otherwise.
    static bool isMobile();
    static void setMobile(bool m);
    static int screenWidth();
    static int screenHeight();

    // --- what backends and scripts write ---
    void injectKey(Key k, bool down);
    void injectTouch(int fingerId, TouchPhase phase, Vec2 position);
    void injectMouseMove(Vec2 position);
    void injectMouseButton(int button, bool down);
    void setScreenSize(int w, int h) { width_ = w, height_ = h; }
    int width() const { return width_; }
    int height() const { return height_; }

    // --- engine ---
    void beginFrame();
    const std::vector<Touch>& touches() const { return touches_; }
    bool keyHeld(Key k) const { return held_[static_cast<int>(k)]; }
    bool keyDown(Key k) const { return down_[static_cast<int>(k)]; }
    bool keyUp(Key k) const { return up_[static_cast<int>(k)]; }
    Vec2 mouse() const { return mouse_; }

private:
    struct Event {
        enum Kind { KeyEv, TouchEv, MouseMove } kind;
        int a = 0;      // key, finger or button
        int b = 0;      // down flag or phase
        Vec2 pos;
    };
    static constexpr int kKeys = static_cast<int>(Key::Count);
    std::vector<Event> queue_;
    std::vector<Touch> touches_;
    std::array<bool, kKeys> held_{}, down_{}, up_{};
    Vec2 mouse_;
    int width_ = 1280, height_ = 720;
};

}  // namespace hn
