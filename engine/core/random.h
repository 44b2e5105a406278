#pragma once
// The one seedable random source of the engine.

#include <cstdint>
#include <random>

namespace hn {

class Random {
public:
    static void seed(uint64_t s);
    /// Integer in [lo, hi); an empty range (hi <= lo) gives lo.
    static int range(int lo, int hi);
    /// Float in [lo, hi], both ends included.
    static float range(float lo, float hi);
    /// Float in [0, 1].
    static float value() { return range(0.0f, 1.0f); }

    /// Test hook: every draw first takes the next queued value (ints for the int range, floats for the float
    /// range) while any are queued; a queued int outside its range is clamped into it.
    static void queueInts(std::initializer_list<int> values);
    static void queueFloats(std::initializer_list<float> values);
    static void clearQueues();

private:
    static std::mt19937_64& engine();
};

}  // namespace hn
