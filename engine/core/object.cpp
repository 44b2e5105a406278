/*
 * Backs weak handles with a slot table: constructing an Object claims a slot and a serial, and
 * destroying it clears the slot and advances its generation.
 */
#include "engine/core/object.h"

namespace hn {

namespace {
uint64_t g_nextSerial = 1;
}

// Function-local statics are built on first use, so objects created during static initialisation
// find the table ready.
std::vector<ObjectSlots::Slot>& ObjectSlots::slots() {
    static std::vector<Slot> s(1);  // slot 0 is never used, so a zero Ref is always null
    return s;
}
std::vector<uint32_t>& ObjectSlots::freeList() {
    static std::vector<uint32_t> f;
    return f;
}

uint32_t ObjectSlots::acquire(Object* o, uint32_t& generationOut) {
    auto& s = slots();
    auto& f = freeList();
    uint32_t index;
    if (!f.empty()) {
        // The most recently freed slot is reused first; its advanced generation keeps old handles
        // null.
        index = f.back();
        f.pop_back();
    } else {
        index = static_cast<uint32_t>(s.size());
        s.emplace_back();
    }
    s[index].object = o;
    generationOut = s[index].generation;
    return index;
}

void ObjectSlots::release(uint32_t index) {
    auto& s = slots();
    s[index].object = nullptr;
    if (++s[index].generation == 0) s[index].generation = 1;  // 0 marks a null Ref
    freeList().push_back(index);
}

Object::Object() : serial_(g_nextSerial++) { slot_ = ObjectSlots::acquire(this, generation_); }

Object::~Object() { ObjectSlots::release(slot_); }

}  // namespace hn
