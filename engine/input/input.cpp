/*
 * Collects injected events in a queue and turns them into one stable input state per frame. The
 * inject calls only append; beginFrame replays the queue in order and is where keys, touches and
 * mouse position change. The static getters read the state of the current engine and fall back to
 * neutral values when there is none. Until beginFrame runs, a freshly injected event is invisible
 * to them.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "engine/core/engine.h"

namespace hn {

namespace {
// Shared by the whole process, not kept per engine.
bool g_mobile = false;
Input* cur() {
    Engine* e = Engine::current();
    return e ? &e->input() : nullptr;
}
// Indexed by the value of Key, so the order must follow the enum exactly. The assertion below
// checks only the count; two swapped names would still compile.
constexpr const char* kKeyNames[] = {"None",      "Escape",     "Back",        "A",
                                     "B",         "C",          "D",           "E",
                                     "F",         "G",          "H",           "I",
                                     "J",         "K",          "L",           "M",
                                     "N",         "O",          "P",           "Q",
                                     "R",         "S",          "T",           "U",
                                     "V",         "W",          "X",           "Y",
                                     "Z",         "0",          "1",           "2",
                                     "3",         "4",          "5",           "6",
                                     "7",         "8",          "9",           "Space",
                                     "LeftShift", "RightShift", "LeftControl", "RightControl",
                                     "Return",    "Tab",        "Backspace",   "Up",
                                     "Down",      "Left",       "Right",       "Mouse0",
                                     "Mouse1"};
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count));
// Other names scripts may use for the same keys.
constexpr std::pair<std::string_view, Key> kAliases[] = {
    {"shift", Key::LeftShift}, {"ctrl", Key::LeftControl}, {"control", Key::LeftControl},
    {"enter", Key::Return},    {"esc", Key::Escape},       {"arrowup", Key::Up},
    {"arrowdown", Key::Down},  {"arrowleft", Key::Left},   {"arrowright", Key::Right},
};
bool sameName(std::string_view a, std::string_view b) {
    // The casts to unsigned char matter: tolower is undefined for negative char values, which
    // non-ASCII bytes can be.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

Key keyFromName(std::string_view name) {
    // Starts at 1 to pass over "None", which ends up as Key::None anyway. Real names are tried
    // before the aliases; a bare "shift" means the left key only.
    for (size_t i = 1; i < std::size(kKeyNames); ++i)
        if (sameName(name, kKeyNames[i])) return static_cast<Key>(i);
    for (auto& [n, k] : kAliases)
        if (sameName(name, n)) return k;
    return Key::None;
}

const char* keyName(Key key) {
    auto i = static_cast<size_t>(key);
    return i < std::size(kKeyNames) ? kKeyNames[i] : "None";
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
// Buttons are read as keys: 0 is Mouse0 and any other number counts as Mouse1. injectMouseButton
// uses the same mapping, so both sides agree.
bool Input::getMouseButton(int b) { return getKey(b == 0 ? Key::Mouse0 : Key::Mouse1); }
bool Input::getMouseButtonDown(int b) { return getKeyDown(b == 0 ? Key::Mouse0 : Key::Mouse1); }
bool Input::getMouseButtonUp(int b) { return getKeyUp(b == 0 ? Key::Mouse0 : Key::Mouse1); }
Vec2 Input::mousePosition() { return cur() ? cur()->mouse_ : Vec2{}; }
bool Input::isMobile() { return g_mobile; }
void Input::setMobile(bool m) { g_mobile = m; }
// Without an engine the answer is the same 1280 by 720 that a new Input starts with.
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
    // The down and up flags last for one frame; held_ carries over from frame to frame.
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
                // Key::None and values outside the table are dropped, which keeps the array
                // accesses below in range.
                if (e.a <= 0 || e.a >= kKeys) break;
                bool d = e.b != 0;
                // Only a change of state sets a flag, so repeated down events from a held key do
                // not count as new presses. A press and a release in one batch set both flags and
                // leave the key not held.
                if (d && !held_[e.a]) down_[e.a] = true;
                if (!d && held_[e.a]) up_[e.a] = true;
                held_[e.a] = d;
                break;
            }
            case Event::TouchEv: {
                auto phase = static_cast<TouchPhase>(e.b);
                auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.a; });
                if (phase == TouchPhase::Began) {
                    // A finger that begins again while still listed restarts its entry, so a
                    // finger id appears only once.
                    if (it == touches_.end()) touches_.push_back({e.a, e.pos, {}, TouchPhase::Began});
                    else *it = {e.a, e.pos, {}, TouchPhase::Began};
                } else if (it != touches_.end()) {
                    // Deltas add up over the frame: moves from x = 10 to 14 and then to 20 give
                    // 10. Events for a finger that never began are ignored.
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
    // Each event is applied in exactly one frame.
    queue_.clear();
}


}  // namespace hn
