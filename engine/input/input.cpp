#include "engine/input/input.h"

#include <algorithm>
#include <cctype>

#include "engine/core/engine.h"

namespace hn {

namespace {
bool g_mobile = false;
Input* cur() {
    Engine* e = Engine::current();
    return e ? &e->input() : nullptr;
}
constexpr std::pair<std::string_view, Key> kNames[] = {
    {"escape", Key::Escape}, {"back", Key::Back}, {"e", Key::E}, {"w", Key::W}, {"a", Key::A},
    {"s", Key::S}, {"d", Key::D}, {"q", Key::Q}, {"r", Key::R}, {"f", Key::F}, {"space", Key::Space},
    {"leftshift", Key::LeftShift}, {"shift", Key::LeftShift}, {"return", Key::Return}, {"enter", Key::Return},
    {"tab", Key::Tab}, {"up", Key::Up}, {"down", Key::Down}, {"left", Key::Left}, {"right", Key::Right},
    {"0", Key::Alpha0}, {"1", Key::Alpha1}, {"2", Key::Alpha2}, {"3", Key::Alpha3}, {"4", Key::Alpha4},
    {"5", Key::Alpha5}, {"6", Key::Alpha6}, {"7", Key::Alpha7}, {"8", Key::Alpha8}, {"9", Key::Alpha9},
    {"mouse0", Key::Mouse0}, {"mouse1", Key::Mouse1}, {"c", Key::C},
};
}  // namespace

Key keyFromName(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (auto& [n, k] : kNames)
        if (n == lower) return k;
    return Key::None;
}

int Input::touchCount() {
    Input* i = cur();
    return i ? static_cast<int>(i->touches_.size()) : 0;
}
Touch Input::getTouch(int idx) {
    Input* i = cur();
    if (!i || idx < 0 || idx >= static_cast<int>(i->touches_.size())) return {};
    return i->touches_[idx];
}
bool Input::getKey(Key k) { return cur() && cur()->keyHeld(k); }
bool Input::getKeyDown(Key k) { return cur() && cur()->keyDown(k); }
bool Input::getKeyUp(Key k) { return cur() && cur()->keyUp(k); }
bool Input::getMouseButton(int b) { return getKey(b == 0 ? Key::Mouse0 : Key::Mouse1); }
bool Input::getMouseButtonDown(int b) { return getKeyDown(b == 0 ? Key::Mouse0 : Key::Mouse1); }
bool Input::getMouseButtonUp(int b) { return getKeyUp(b == 0 ? Key::Mouse0 : Key::Mouse1); }
Vec2 Input::mousePosition() { return cur() ? cur()->mouse_ : Vec2{}; }
bool Input::isMobile() { return g_mobile; }
void Input::setMobile(bool m) { g_mobile = m; }
int Input::screenWidth() { return cur() ? cur()->width_ : 1280; }
int Input::screenHeight() { return cur() ? cur()->height_ : 720; }

void Input::injectKey(Key k, bool down) { queue_.push_back({Event::KeyEv, static_cast<int>(k), down, {}}); }
void Input::injectTouch(int fingerId, TouchPhase phase, Vec2 position) {
    queue_.push_back({Event::TouchEv, fingerId, static_cast<int>(phase), position});
}
void Input::injectMouseMove(Vec2 position) { queue_.push_back({Event::MouseMove, 0, 0, position}); }
void Input::injectMouseButton(int button, bool down) {
    injectKey(button == 0 ? Key::Mouse0 : Key::Mouse1, down);
}

void Input::beginFrame() {
    down_.fill(false);
    up_.fill(false);
    // Touches that ended last frame are gone; the rest are stationary until an event moves them.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    for (const Event& e : queue_) {
        switch (e.kind) {
            case Event::KeyEv: {
                if (e.a <= 0 || e.a >= kKeys) break;
                bool d = e.b != 0;
                if (d && !held_[e.a]) down_[e.a] = true;
                if (!d && held_[e.a]) up_[e.a] = true;
                held_[e.a] = d;
                break;
            }
            case Event::TouchEv: {
                auto phase = static_cast<TouchPhase>(e.b);
                auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.a; });
                if (phase == TouchPhase::Began) {
                    if (it == touches_.end()) touches_.push_back({e.a, e.pos, {}, TouchPhase::Began});
                    else *it = {e.a, e.pos, {}, TouchPhase::Began};
                } else if (it != touches_.end()) {
                    it->deltaPosition += e.pos - it->position;
                    it->position = e.pos;
                    // A touch that began this frame keeps Began even if it also moved.
                    if (phase == TouchPhase::Moved && it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
                    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) it->phase = phase;
                }
                break;
            }
            case Event::MouseMove: mouse_ = e.pos; break;
        }
    }
    queue_.clear();
}


}  // namespace hn
