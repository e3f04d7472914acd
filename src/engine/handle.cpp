#include "engine/handle.h"

#include <vector>

namespace engine {

namespace handles::detail {
namespace {
constinit const Slot kNoTable[1] = {};
}  // namespace
const Slot* g_slots = kNoTable;
thread_local constinit const Handled* g_running = nullptr;
thread_local constinit std::uint64_t g_switch_stamp = 1;
}  // namespace handles::detail

namespace {

using handles::detail::Slot;

struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used: index 0 means "no handle"
    std::vector<std::uint32_t> free;
    std::uint32_t live = 0;
};

// Made on first use and never destroyed: handles are looked up on every reference read (cheaply,
// without a guarded static) and may still be released by objects that outlive static destruction.
Table* g_table = nullptr;

Table& table() {
    if (!g_table) g_table = new Table;
    return *g_table;
}

std::uint32_t Acquire(Handled* h, std::uint32_t* generation) {
    Table& t = table();
    std::uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
        handles::detail::g_slots = t.slots.data();
    }
    t.slots[index].ptr = h;
    t.slots[index].life = 1;
    *generation = t.slots[index].generation;
    ++t.live;
    return index;
}

void Release(std::uint32_t index) {
    Table& t = table();
    Slot& s = t.slots[index];
    s.ptr = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    t.free.push_back(index);
    --t.live;
}

}  // namespace

Handled::Handled() { index_ = Acquire(this, &generation_); }
Handled::Handled(const Handled&) : Handled() {}
Handled& Handled::operator=(const Handled&) { return *this; }
Handled::~Handled() { Release(index_); }

void Handled::NewLife() {
    handles::MoveSwitchStamp();
    ++life_;
    if (life_ == 0) life_ = 1;  // 0 marks a reference of the target's own tree
    table().slots[index_].life = life_;
}

namespace handles {
std::uint32_t LiveCount() { return table().live; }
}  // namespace handles

}  // namespace engine
