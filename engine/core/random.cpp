/*
 * Draws numbers from one shared engine, unless queued values are waiting, which are used up first
 * in the order they were added.
 */
#include "engine/core/random.h"

#include <algorithm>
#include <deque>

namespace hn {

namespace {
std::deque<int> g_ints;
std::deque<float> g_floats;
}  // namespace

std::mt19937_64& Random::engine() {
    // The fixed default seed repeats the same sequence every run until seed() is called.
    static std::mt19937_64 e(0x5eed);
    return e;
}

void Random::seed(uint64_t s) { engine().seed(s); }

int Random::range(int lo, int hi) {
    // Returns before the queue is touched, whereas the float version takes a queued value even for
    // an empty range.
    if (hi <= lo) return lo;
    if (!g_ints.empty()) {
        int v = g_ints.front();
        g_ints.pop_front();
        // hi is exclusive, so a queued 9 for range(0, 5) becomes 4.
        return std::clamp(v, lo, hi - 1);
    }
    std::uniform_int_distribution<int> d(lo, hi - 1);
    return d(engine());
}

float Random::range(float lo, float hi) {
    if (!g_floats.empty()) {
        float v = g_floats.front();
        g_floats.pop_front();
        return std::clamp(v, std::min(lo, hi), std::max(lo, hi));
    }
    if (hi <= lo) return lo;
    // 24 random bits over [0, 2^24] inclusive so both ends can come out.
    std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
    float t = static_cast<float>(d(engine())) / static_cast<float>(1u << 24);
    return lo + (hi - lo) * t;
}

void Random::queueInts(std::initializer_list<int> values) { g_ints.insert(g_ints.end(), values); }
void Random::queueFloats(std::initializer_list<float> values) { g_floats.insert(g_floats.end(), values); }
void Random::clearQueues() {
    g_ints.clear();
    g_floats.clear();
}

}  // namespace hn
