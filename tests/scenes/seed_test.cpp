// Where a run's random numbers start: every window launch from the system's entropy, so each plays its own
// night; --seed fixes them in the window and headless alike.

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <optional>

#include "app/options.h"
#include "app/register_all.h"
#include "app/runner.h"
#include "engine/core/random.h"

namespace fs = std::filesystem;

namespace {

/// Starts a run on the menu scene as a fresh process would (the source at the engine's fixed start) and
/// returns the first draw after the start.
int firstDraw(bool window, std::optional<uint64_t> seed) {
    static bool registered = false;
    if (!registered) {
        hn::app::registerAllTypes();
        registered = true;
    }
    hn::app::Options o;
    o.headless = !window;
    o.seed = seed;
    // A store of its own: a window run without one would open the player's.
    o.prefsPath = (fs::temp_directory_path() / ("hn_seed_" + std::to_string(::getpid()) + ".json")).string();
    hn::Random::seed(0x5eed);
    int draw = -1;
    {
        hn::app::Runner runner(o, {});
        std::string error;
        EXPECT_TRUE(runner.start(error)) << error;
        draw = hn::Random::range(0, INT_MAX);
    }
    fs::remove(o.prefsPath);
    return draw;
}

TEST(RunSeed, EachWindowLaunchRollsItsOwnNight) {
    int a = firstDraw(true, std::nullopt), b = firstDraw(true, std::nullopt),
        c = firstDraw(true, std::nullopt);
    EXPECT_FALSE(a == b && b == c) << "three window launches drew the same";
}

TEST(RunSeed, SeedPlaysTheSameNightInTheWindowAndHeadless) {
    int window = firstDraw(true, 7);
    EXPECT_EQ(firstDraw(true, 7), window);
    EXPECT_EQ(firstDraw(false, 7), window);
    EXPECT_NE(firstDraw(false, 8), window);
}

TEST(RunSeed, HeadlessRunsKeepTheSourceAsTheyFindIt) {
    // Without --seed a headless run starts from the engine's fixed seed, so scripted play repeats.
    EXPECT_EQ(firstDraw(false, std::nullopt), firstDraw(false, std::nullopt));
}

}  // namespace
