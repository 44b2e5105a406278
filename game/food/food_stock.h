#pragma once
// The night's food stock: pieces per food kind (0 fried pie, 1 dumplings, 2 sandwich, 3 cup of tea,
// 4 gingerbread). The room's inventory and the kitchen each hold one; the room change hands the array itself
// across, so once shared both sides read and write the very same counts.
//
// Copying a stock (instantiate, plain assignment) copies the counts into the target's own array, so a copied
// component never aliases its original by accident; only share() makes two stocks one.

#include <climits>
#include <memory>
#include <vector>

#include "engine/scene/reflect.h"

namespace hn {

class FoodStock {
public:
    FoodStock() : data_(std::make_shared<std::vector<int>>()) {}
    FoodStock(std::initializer_list<int> counts) : data_(std::make_shared<std::vector<int>>(counts)) {}
    FoodStock(const FoodStock& o) : data_(std::make_shared<std::vector<int>>(*o.data_)) {}
    FoodStock& operator=(const FoodStock& o) {
        if (data_ != o.data_) *data_ = *o.data_;
        return *this;
    }

    /// From now on this stock is `other`'s array (the same one, not a copy).
    void share(const FoodStock& other) { data_ = other.data_; }
    /// Both name the same array.
    bool sameArray(const FoodStock& other) const { return data_ == other.data_; }

    /// Number of slots.
    int size() const { return static_cast<int>(data_->size()); }
    bool has(int slot) const { return slot >= 0 && slot < size(); }
    /// Pieces in `slot`; 0 for a slot that does not exist.
    int get(int slot) const { return has(slot) ? (*data_)[static_cast<size_t>(slot)] : 0; }
    void set(int slot, int pieces) {
        if (has(slot)) (*data_)[static_cast<size_t>(slot)] = pieces;
    }
    /// Adds `pieces` (negative takes away), saturating at the int range; false for a missing slot.
    bool add(int slot, int pieces) {
        if (!has(slot)) return false;
        long long v = static_cast<long long>(get(slot)) + pieces;
        set(slot, static_cast<int>(v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : v)));
        return true;
    }
    std::vector<int>& values() { return *data_; }
    const std::vector<int>& values() const { return *data_; }

private:
    std::shared_ptr<std::vector<int>> data_;
};

/// Scene files write a stock as a plain array of counts.
template <>
struct Codec<FoodStock> {
    static bool read(const json& j, FoodStock& v, LoadContext& ctx, std::string& e) {
        return Codec<std::vector<int>>::read(j, v.values(), ctx, e);
    }
    static json write(const FoodStock& v) { return Codec<std::vector<int>>::write(v.values()); }
    static void remap(FoodStock&, const RefMap&) {}
};

}  // namespace hn
