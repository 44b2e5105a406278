#include "engine/core/timer_wheel.h"

#include <algorithm>
#include <cmath>

namespace hn {

namespace {
bool later(const auto& a, const auto& b) { return a.deadline > b.deadline; }
}  // namespace

int64_t TimerWheel::keyOf(double t) {
    // Far outside any game's clock (or not a number): parked at the end, never due before the clock gets there.
    constexpr double kLimit = 4.0e18;
    double k = std::floor(t * kBucketsPerSecond);
    if (!(k < kLimit)) return static_cast<int64_t>(kLimit);
    if (k < -kLimit) return static_cast<int64_t>(-kLimit);
    return static_cast<int64_t>(k);
}

void TimerWheel::place(const Item& item) {
    int64_t k = std::max(keyOf(item.deadline), cursor_);
    if (k - cursor_ < kBuckets) {
        buckets_[static_cast<size_t>(k & (kBuckets - 1))].push_back(item);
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
    for (auto& b : buckets_) {
        all.insert(all.end(), b.begin(), b.end());
        b.clear();
    }
    all.insert(all.end(), later_.begin(), later_.end());
    later_.clear();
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
    auto takeDue = [&](std::vector<Item>& b) {
        size_t w = 0;
        for (const Item& i : b) {
            if (i.deadline <= now)
                out.push_back(i.id);
            else
                b[w++] = i;
        }
        count_ -= b.size() - w;
        b.resize(w);
    };
    if (nowKey - cursor_ >= kBuckets) {
        for (auto& b : buckets_) takeDue(b);
    } else {
        // Every bucket before the one `now` falls in holds only deadlines before `now`.
        for (int64_t k = cursor_; k < nowKey; ++k) {
            auto& b = buckets_[static_cast<size_t>(k & (kBuckets - 1))];
            for (const Item& i : b) out.push_back(i.id);
            count_ -= b.size();
            b.clear();
        }
        takeDue(buckets_[static_cast<size_t>(nowKey & (kBuckets - 1))]);
    }
    cursor_ = nowKey;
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
    for (auto& b : buckets_) b.clear();
    later_.clear();
    count_ = 0;
}

}  // namespace hn
