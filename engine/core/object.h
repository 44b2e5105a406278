#pragma once
// Base of everything a scene holds (objects and components) and the weak handle to it.
//
// Every Object owns a slot in a process-wide table of {generation, pointer}. A Ref<T> keeps the slot index
// and the generation it saw; once the object is freed the slot's generation moves on and every Ref to it
// reads null. That keeps cross-frame references safe without reference counting.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace hn {

class Object;

/// Process-wide slot table behind Ref<T>.
class ObjectSlots {
public:
    struct Slot {
        uint32_t generation = 1;
        Object* object = nullptr;
    };
    static uint32_t acquire(Object* o, uint32_t& generationOut);
    static void release(uint32_t index);
    static Object* lookup(uint32_t index, uint32_t generation) {
        if (index >= slots().size()) return nullptr;
        const Slot& s = slots()[index];
        return s.generation == generation ? s.object : nullptr;
    }

private:
    static std::vector<Slot>& slots();
    static std::vector<uint32_t>& freeList();
};

/// Common base: identity and name.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t slotIndex() const { return slot_; }
    uint32_t slotGeneration() const { return generation_; }
    /// Unique per object for the whole run (never reused), used for stable ordering.
    uint64_t serial() const { return serial_; }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    uint64_t serial_ = 0;
};

/// Weak, generation-checked handle. Reads null once its target is destroyed; a default Ref is null.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {  // NOLINT: implicit from a live pointer is the common case
        if (p) {
            index_ = p->slotIndex();
            generation_ = p->slotGeneration();
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& o) : index_(o.rawIndex()), generation_(o.rawGeneration()) {}

    /// The target, or nullptr when it is gone.
    T* get() const { return generation_ ? static_cast<T*>(ObjectSlots::lookup(index_, generation_)) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { index_ = generation_ = 0; }

    uint32_t rawIndex() const { return index_; }
    uint32_t rawGeneration() const { return generation_; }
    /// Same target ignoring liveness (two dead refs to the same slot compare equal here).
    bool sameSlot(const Ref& o) const { return index_ == o.index_ && generation_ == o.generation_; }

    /// Downcast: null when the target is not a U.
    template <class U>
    Ref<U> as() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace hn
