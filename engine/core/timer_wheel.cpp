/*
 * Sorts waiting ids into a ring of time buckets and hands back those whose deadline the clock has
 * reached. An insert goes through place, which picks a ring slot or the heap by how far the
 * deadline's key lies ahead of cursor_. collect empties the slots the clock has passed, moves
 * cursor_ to the current key, then pulls in heap entries the ring can now hold. A key maps to a
 * slot by its low ten bits, so ring entries must lie less than 1,024 keys ahead of cursor_.
 */
#include "engine/core/timer_wheel.h"

#include <algorithm>
#include <cmath>

namespace hn {

namespace {
// The standard heap functions keep the greatest element in front; the reversed comparison puts the
// earliest deadline there.
bool later(const auto& a, const auto& b) { return a.deadline > b.deadline; }
}  // namespace

int64_t TimerWheel::keyOf(double t) {
    // Far outside any game's clock (or not a number): parked at the end, never due before the clock gets there.
    constexpr double kLimit = 4.0e18;
    double k = std::floor(t * kBucketsPerSecond);
    // The negated test also catches NaN, for which any comparison is false, before it can reach
    // the integer cast.
    if (!(k < kLimit)) return static_cast<int64_t>(kLimit);
    if (k < -kLimit) return static_cast<int64_t>(-kLimit);
    return static_cast<int64_t>(k);
}

void TimerWheel::append(Bucket& b, const Item& item) {
    uint32_t n;
    if (free_ != kNone) {
        n = free_;
        free_ = nodes_[n].next;
        nodes_[n] = {item, kNone};
    } else {
        n = static_cast<uint32_t>(nodes_.size());
        nodes_.push_back({item, kNone});
    }
    if (b.tail == kNone)
        b.head = n;
    else
        nodes_[b.tail].next = n;
    b.tail = n;
}

void TimerWheel::release(uint32_t node) {
    nodes_[node].next = free_;
    free_ = node;
}

void TimerWheel::takeDue(Bucket& b, double now, bool all, std::vector<uint64_t>& out) {
    uint32_t kept = kNone, keptTail = kNone;
    for (uint32_t n = b.head; n != kNone;) {
        // Read first, because release and the relinking below both overwrite this node's link.
        const uint32_t next = nodes_[n].next;
        if (all || nodes_[n].item.deadline <= now) {
            out.push_back(nodes_[n].item.id);
            --count_;
            release(n);
        } else {
            nodes_[n].next = kNone;
            if (keptTail == kNone)
                kept = n;
            else
                nodes_[keptTail].next = n;
            keptTail = n;
        }
        n = next;
    }
    b.head = kept;
    b.tail = keptTail;
}

void TimerWheel::place(const Item& item) {
    // A deadline already passed goes into the cursor's own slot, where the next sweep starts. With
    // cursor_ at 0, 0.5 s has key 64 and takes slot 64, while 9 s has key 1,152 and waits in the
    // heap.
    int64_t k = std::max(keyOf(item.deadline), cursor_);
    if (k - cursor_ < kBuckets) {
        append(buckets_[static_cast<size_t>(k & (kBuckets - 1))], item);
    } else {
        later_.push_back(item);
        std::push_heap(later_.begin(), later_.end(), later<Item, Item>);
    }
}

void TimerWheel::insert(double deadline, uint64_t id) {
    place({deadline, id});
    ++count_;
}

void TimerWheel::rebuild(int64_t cursor) {
    // The clock went back (a test setting it): file everything again from the new position.
    std::vector<Item> all;
    all.reserve(count_);
    for (Bucket& b : buckets_) {
        for (uint32_t n = b.head; n != kNone; n = nodes_[n].next) all.push_back(nodes_[n].item);
        b = {};
    }
    all.insert(all.end(), later_.begin(), later_.end());
    later_.clear();
    // Safe to drop the pool here only because the entries were copied out above and the buckets no
    // longer point into it.
    nodes_.clear();
    free_ = kNone;
    cursor_ = cursor;
    for (const Item& i : all) place(i);
}

void TimerWheel::collect(double now, std::vector<uint64_t>& out) {
    const int64_t nowKey = keyOf(now);
    if (count_ == 0) {
        cursor_ = nowKey;
        return;
    }
    if (nowKey < cursor_) rebuild(nowKey);
    if (nowKey - cursor_ >= kBuckets) {
        for (Bucket& b : buckets_) takeDue(b, now, false, out);
    } else {
        // Every bucket before the one `now` falls in holds only deadlines before `now`.
        for (int64_t k = cursor_; k < nowKey; ++k) takeDue(buckets_[static_cast<size_t>(k & (kBuckets - 1))], now, true, out);
        takeDue(buckets_[static_cast<size_t>(nowKey & (kBuckets - 1))], now, false, out);
    }
    cursor_ = nowKey;
    // Runs after cursor_ has moved, since both this test and place measure from it. An entry may
    // have come due while still in the heap after a long jump of the clock, so it is checked
    // before being filed.
    while (!later_.empty() && keyOf(later_.front().deadline) - cursor_ < kBuckets) {
        std::pop_heap(later_.begin(), later_.end(), later<Item, Item>);
        Item i = later_.back();
        later_.pop_back();
        if (i.deadline <= now) {
            out.push_back(i.id);
            --count_;
        } else {
            place(i);
        }
    }
}

void TimerWheel::clear() {
    for (Bucket& b : buckets_) b = {};
    nodes_.clear();
    free_ = kNone;
    later_.clear();
    count_ = 0;
}

}  // namespace hn
