#pragma once
// Deadlines of waiting routines, bucketed by time so a frame touches only what is due.
//
// Deadlines are kept in double precision; buckets only decide where an entry waits. A wheel of 1,024
// buckets of 1/128 s covers the next 8 s; later deadlines wait in a heap and move into the wheel as it
// turns. Taking what is due and adding both cost O(1) per entry (the heap: O(log n) for long waits).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hn {

class TimerWheel {
public:
    /// Files `id` to be due once the clock reaches `deadline` (seconds).
    void insert(double deadline, uint64_t id);
    /// Appends the ids of every entry with deadline <= `now` and removes them. Buckets keep the order
    /// entries were filed in.
    void collect(double now, std::vector<uint64_t>& out);
    size_t size() const { return count_; }
    void clear();

private:
    struct Item {
        double deadline;
        uint64_t id;
    };
    static constexpr int64_t kBuckets = 1024;
    static constexpr double kBucketsPerSecond = 128;
    static int64_t keyOf(double t);
    void place(const Item& item);
    void rebuild(int64_t cursor);

    std::vector<std::vector<Item>> buckets_ = std::vector<std::vector<Item>>(kBuckets);
    std::vector<Item> later_;  // min-heap by deadline: beyond the wheel's span
    int64_t cursor_ = 0;       // key of the earliest bucket not yet swept past
    size_t count_ = 0;
};

}  // namespace hn
