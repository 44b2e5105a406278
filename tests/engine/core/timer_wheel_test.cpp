#include "engine/core/timer_wheel.h"

#include <gtest/gtest.h>

#include <vector>

namespace hn {
namespace {

std::vector<uint64_t> due(TimerWheel& w, double now) {
    std::vector<uint64_t> out;
    w.collect(now, out);
    return out;
}

// Entries come back in filing order within a bucket, also when a partial take leaves some behind and
// freed nodes are filed again; long waits come back through the heap; the clock may go back.
TEST(TimerWheel, HandsBackWhatIsDueInFilingOrder) {
    TimerWheel w;
    const double bucket = 1.0 / 128;
    w.insert(0.5 * bucket, 1);
    w.insert(0.9 * bucket, 2);
    w.insert(0.2 * bucket, 3);
    w.insert(0.7 * bucket, 4);
    EXPECT_EQ(due(w, 0.6 * bucket), (std::vector<uint64_t>{1, 3}));
    w.insert(0.65 * bucket, 5);  // reuses a freed node, still files after 2 and 4
    EXPECT_EQ(due(w, bucket), (std::vector<uint64_t>{2, 4, 5}));
    EXPECT_EQ(w.size(), 0u);

    w.insert(100.0, 6);  // beyond the wheel's span
    w.insert(2.0, 7);
    EXPECT_TRUE(due(w, 1.99).empty());
    EXPECT_EQ(due(w, 50.0), (std::vector<uint64_t>{7}));
    EXPECT_EQ(due(w, 100.0), (std::vector<uint64_t>{6}));

    w.insert(10.0, 8);
    w.insert(3.0, 9);
    EXPECT_TRUE(due(w, 1.0).empty());  // the clock went back: everything is filed again
    EXPECT_EQ(due(w, 3.0), (std::vector<uint64_t>{9}));
    EXPECT_EQ(due(w, 10.0), (std::vector<uint64_t>{8}));
    EXPECT_EQ(w.size(), 0u);
}

}  // namespace
}  // namespace hn
