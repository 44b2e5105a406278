// Counts heap allocations around Mixer::mix: the output path runs every 20 ms and must not allocate.
// Every unaligned form of new and delete is replaced so that allocations and frees always pair up.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/audio/clip_generator.h"
#include "engine/audio/mixer.h"

// new and delete below both go to malloc and free; GCC cannot see through the replacement and warns.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t n) {
    if (counting) ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (counting) ++allocations;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace hn {
namespace {

TEST(MixerAllocations, SteadyStateMixAllocatesNothing) {
    Mixer m(32, 16);
    const auto mono = makeTone(220, 0.05f),
               stereo = std::make_shared<const AudioClip>("st", 48000, 2, std::vector<float>(4800, 0.1f));
    const auto shot = makeNoise(0.02f);
    for (int i = 0; i < 8; ++i) {
        m.play(
            mono,
            {.pitch = 0.7f + 0.1f * float(i), .loop = true, .spatialBlend = 1, .position = {float(i), 0, 2}});
        m.play(stereo, {.loop = true, .spatialBlend = 0.5f});
    }
    std::vector<float> out(960 * 2);
    m.mix(out.data(), 960, 48000);  // warm up

    allocations = 0;
    counting = true;
    for (int i = 0; i < 200; ++i) {
        if (i % 10 == 0) m.playOneShot(shot, 0.5f);  // one-shots start and end (and fill the log) meanwhile
        m.listener().position = {0, 0, float(i) * 0.01f};
        m.mix(out.data(), 960, 48000);
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_GT(m.eventTotal(), 16u);  // the bounded log wrapped while counting
}

}  // namespace
}  // namespace hn
