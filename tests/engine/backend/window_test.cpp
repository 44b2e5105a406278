/*
 * Checks the window layer from SDL's side: the scancode mapping, the error text when no display
 * can be opened, and the translation of SDL events into WindowEvents. The event tests share a
 * fixture that opens an offscreen window, puts handmade events into SDL's queue and compares what
 * pollEvents returns. They are skipped where no GL context can be made. Environment variables
 * belong to the whole process, so the test without a display puts them back for the tests that run
 * after it.
 */
#include "engine/backend/window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "test_scene.h"

namespace hn {
namespace {

/// Sets environment variables for one scope and puts the old values back.
class ScopedEnv {
public:
    // A null value unsets the variable. The old value is copied before the change, because setenv
    // may invalidate the pointer from getenv; nullopt records that the variable was unset, which
    // differs from being empty.
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // Restores in reverse so that a variable set twice ends at its first value: going from 1 to 2
    // to 3 saves 1 and 2, then puts back 2 and finally 1.
    ~ScopedEnv() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(WindowKeys, ScancodesMapToTheGameKeys) {
    struct Case {
        SDL_Scancode code;
        Key key;
    };
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, Key::Escape},
        {SDL_SCANCODE_AC_BACK, Key::Back},
        {SDL_SCANCODE_W, Key::W},
        {SDL_SCANCODE_A, Key::A},
        {SDL_SCANCODE_S, Key::S},
        {SDL_SCANCODE_D, Key::D},
        {SDL_SCANCODE_E, Key::E},
        {SDL_SCANCODE_F, Key::F},
        {SDL_SCANCODE_Q, Key::Q},
        {SDL_SCANCODE_R, Key::R},
        {SDL_SCANCODE_SPACE, Key::Space},
        {SDL_SCANCODE_LSHIFT, Key::LeftShift},
        {SDL_SCANCODE_UP, Key::Up},
        {SDL_SCANCODE_LEFT, Key::Left},
        {SDL_SCANCODE_RETURN, Key::Return},
        {SDL_SCANCODE_KP_ENTER, Key::Return},
        {SDL_SCANCODE_TAB, Key::Tab},
        {SDL_SCANCODE_1, Key::Alpha1},
        {SDL_SCANCODE_9, Key::Alpha9},
        {SDL_SCANCODE_0, Key::Alpha0},
        {SDL_SCANCODE_C, Key::C},
        {SDL_SCANCODE_Z, Key::Z},
        {SDL_SCANCODE_RSHIFT, Key::RightShift},
        {SDL_SCANCODE_LCTRL, Key::LeftControl},
        {SDL_SCANCODE_DOWN, Key::Down},
        {SDL_SCANCODE_RIGHT, Key::Right},
        {SDL_SCANCODE_BACKSPACE, Key::Backspace},
        {SDL_SCANCODE_F5, Key::None},
    };
    // A mismatch does not stop the loop, so the scancode's name is printed to tell which row
    // failed. The table also covers two scancodes sharing one key (both Enter keys) and one
    // without a game key (F5).
    for (const Case& c : cases) EXPECT_EQ(keyFromScancode(c.code), c.key) << SDL_GetScancodeName(c.code);
    EXPECT_STREQ(keyName(Key::Alpha0), "0");
    EXPECT_STREQ(keyName(Key::Mouse1), "Mouse1");
}

TEST(WindowCreate, NoDisplaySaysHowToRunWithoutOne) {
    // An X display that is not there (asked for by name, or found by SDL's own search), and none at all.
    struct Case {
        const char* driver;
        const char* display;
    };
    for (const Case& c : {Case{"x11", ":97531"}, Case{nullptr, ":97531"}, Case{nullptr, nullptr}}) {
        // Made anew for each case, so the destructor restores the environment before the next one
        // begins.
        ScopedEnv env;
        // A null driver has to unset the variable: OffscreenGl::open leaves it at "offscreen" for
        // the rest of the process, and with that SDL would need no display.
        env.set("SDL_VIDEODRIVER", c.driver);
        env.set("DISPLAY", c.display);
        // Otherwise SDL's own search could find the developer's Wayland session and open a real
        // window.
        env.set("WAYLAND_DISPLAY", nullptr);
        std::string error;
        EXPECT_EQ(Window::create({}, error), nullptr);
        EXPECT_EQ(error, "no display: run with --headless, or set SDL_VIDEODRIVER=offscreen")
            << (c.driver ? c.driver : "default") << " " << (c.display ? c.display : "no DISPLAY");
    }
}

class WindowEvents : public ::testing::Test {
protected:
    // Skipping here also keeps the test body from running, so the tests use gl.window without a
    // null check. The queue is drained because they compare exact event counts.
    void SetUp() override {
        gl = testing::OffscreenGl::open(320, 200);
        if (!gl) GTEST_SKIP() << "no GL context: " << gl.error;
        gl.window->pollEvents();  // whatever the window's creation queued
    }
    // Copies each event, since the list's elements are const and SDL_PushEvent takes a non-const
    // pointer. Finish reading the returned list before polling again.
    const std::vector<WindowEvent>& push(std::initializer_list<SDL_Event> events) {
        for (SDL_Event e : events) SDL_PushEvent(&e);
        return gl.window->pollEvents();
    }
    testing::OffscreenGl gl;
};

TEST_F(WindowEvents, WindowOpensAtTheRequestedSizeWithGl33) {
    EXPECT_EQ(gl.window->width(), 320);
    EXPECT_EQ(gl.window->height(), 200);
    EXPECT_EQ(gl.window->driver(), "offscreen");
    EXPECT_FALSE(gl.window->glDescription().empty());
}

TEST_F(WindowEvents, InputBecomesNeutralEvents) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_W;
    SDL_Event repeat = key;
    repeat.key.repeat = 1;
    SDL_Event up = key;
    up.type = SDL_KEYUP;
    SDL_Event unused = key;
    unused.key.keysym.scancode = SDL_SCANCODE_F12;
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_RIGHT;
    click.button.x = 30;
    click.button.y = 40;
    SDL_Event fromTouch = click;
    // SDL puts this id on mouse events that it makes itself from touches.
    fromTouch.button.which = SDL_TOUCH_MOUSEID;
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 5;
    move.motion.y = 6;
    move.motion.xrel = -2;
    move.motion.yrel = 3;
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    SDL_Event slide = finger;
    slide.type = SDL_FINGERMOTION;
    slide.tfinger.dx = 0.1f;
    SDL_Event quit{};
    quit.type = SDL_QUIT;

    const auto& ev = push({key, repeat, up, unused, click, fromTouch, move, finger, slide, quit});
    // Ten events go in and eight come out, so later indices shift: click, pushed fifth, is ev[3],
    // and move, pushed seventh, is ev[4]. The ASSERT stops the test before a short list is indexed
    // past its end.
    ASSERT_EQ(ev.size(), 8u);
    EXPECT_EQ(ev[0].type, WindowEventType::KeyDown);
    EXPECT_EQ(ev[0].key, Key::W);
    EXPECT_FALSE(ev[0].repeat);
    EXPECT_TRUE(ev[1].repeat);
    EXPECT_EQ(ev[2].type, WindowEventType::KeyUp);
    // F12 is not a game key; the touch-made click is dropped (touches arrive as touches).
    EXPECT_EQ(ev[3].type, WindowEventType::MouseDown);
    // Buttons are renumbered: SDL's right button is 3, while here it is 1, in line with
    // Key::Mouse1.
    EXPECT_EQ(ev[3].button, 1);
    EXPECT_EQ(ev[3].key, Key::Mouse1);
    EXPECT_EQ(ev[3].position, (Vec2{30, 40}));
    EXPECT_EQ(ev[4].type, WindowEventType::MouseMove);
    EXPECT_EQ(ev[4].delta, (Vec2{-2, 3}));
    EXPECT_EQ(ev[5].type, WindowEventType::TouchDown);
    EXPECT_EQ(ev[5].finger, 7);
    // SDL gives finger positions as fractions of the window: 0.5 * 320 = 160 and 0.25 * 200 = 50.
    // Deltas scale the same way, so 0.1 becomes 32 below.
    EXPECT_EQ(ev[5].position, (Vec2{160, 50})) << "fingers are scaled to pixels";
    EXPECT_EQ(ev[6].type, WindowEventType::TouchMove);
    EXPECT_FLOAT_EQ(ev[6].delta.x, 32);
    EXPECT_EQ(ev[7].type, WindowEventType::Quit);
    EXPECT_TRUE(gl.window->pollEvents().empty()) << "events are per frame";
}

TEST_F(WindowEvents, FocusAndMinimiseTrackState) {
    // The window id stays 0, so the test relies on pollEvents taking window events without
    // matching their id.
    auto windowEvent = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    };
    const auto& ev = push({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_MINIMIZED)});
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].type, WindowEventType::FocusLost);
    EXPECT_EQ(ev[1].type, WindowEventType::Minimized);
    EXPECT_FALSE(gl.window->focused());
    EXPECT_TRUE(gl.window->minimized());
    // Undoes the two states in the opposite order, as focus and minimising are tracked separately.
    // ev is not read after this second poll.
    const auto& back =
        push({windowEvent(SDL_WINDOWEVENT_RESTORED), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].type, WindowEventType::Restored);
    EXPECT_EQ(back[1].type, WindowEventType::FocusGained);
    EXPECT_TRUE(gl.window->focused());
    EXPECT_FALSE(gl.window->minimized());
}

}  // namespace
}  // namespace hn
