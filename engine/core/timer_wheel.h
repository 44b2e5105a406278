#pragma once
// Deadlines of waiting routines, bucketed by time so a frame touches only what is due.
//
// Deadlines are kept in double precision; buckets only decide where an entry waits. A wheel of 1,024
// buckets of 1/128 s covers the next 8 s; later deadlines wait in a heap and move into the wheel as it
// turns. Taking what is due and adding both cost O(1) per entry (the heap: O(log n) for long waits).
// Bucket entries are nodes of one pool linked in filing order, so once the pool has reached the most entries
// ever waiting at once, filing allocates nothing (a bucket of its own vector would allocate on first use).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hn {

class TimerWheel {
public:
    TimerWheel() { nodes_.reserve(1024); }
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
    static constexpr uint32_t kNone = UINT32_MAX;
    struct Node {
        Item item;
        uint32_t next;
    };
    struct Bucket {
        uint32_t head = kNone, tail = kNone;
    };
    static constexpr int64_t kBuckets = 1024;
    static constexpr double kBucketsPerSecond = 128;
    static int64_t keyOf(double t);
    void place(const Item& item);
    void rebuild(int64_t cursor);
    void append(Bucket& b, const Item& item);
    void release(uint32_t node);
    // Moves every entry of `b` with deadline <= `now` (all of them when `all`) to `out`, in filing order.
    void takeDue(Bucket& b, double now, bool all, std::vector<uint64_t>& out);

    std::vector<Bucket> buckets_ = std::vector<Bucket>(kBuckets);
    std::vector<Node> nodes_;
    uint32_t free_ = kNone;    // first free node; free nodes link through `next`
    std::vector<Item> later_;  // min-heap by deadline: beyond the wheel's span
    int64_t cursor_ = 0;       // key of the earliest bucket not yet swept past
    size_t count_ = 0;
};

}  // namespace hn
