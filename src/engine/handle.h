#pragma once

#include <cstdint>

namespace engine {

// Base of everything a Ref can point at (objects and components). Main thread only.
//
// Identity and lives. Each live instance owns one slot in a process-wide table; the slot's
// generation moves on only when the instance dies, so a handle never reaches a later occupant of
// the slot. An object that a pool hands out again keeps its identity but starts a new life
// (Object::BeginNewLife): its life number, and that of its descendants and their components,
// moves on.
//
// Which references survive a new life. A Ref taken while code of the target's own object tree
// runs (a callback, routine, delayed call or message handler of a component in the same life
// domain, see LifeDomain) belongs to that tree: it follows the target across its lives, so the
// handlers that an object's own components wire to themselves, and the records they own, keep
// working after reuse. Any other Ref (taken by another object, or outside component code) holds
// the life it saw: it reads as gone once the target starts a new life, as it does once the
// target is destroyed. Code that builds records on an object's behalf from outside (a factory
// filling a monster's skill list) runs under RunningAs(object) to make them the object's own.
class Handled {
public:
    Handled();
    Handled(const Handled&);             // a copy gets a slot of its own
    Handled& operator=(const Handled&);  // keeps this instance's slot
    virtual ~Handled();

    std::uint32_t HandleIndex() const { return index_; }
    std::uint32_t HandleGeneration() const { return generation_; }
    // The current life (never 0); moves on with each pooled reuse. The slot keeps a copy beside
    // the generation, so that a reference is checked without reading the target.
    std::uint32_t Life() const { return life_; }

    // The instance whose life the references to this one share: for an object, its nearest
    // ancestor (itself included) that started lives of its own, else its root; for a component,
    // its object's domain.
    virtual const Handled* LifeDomain() const { return this; }

private:
    friend class Object;  // starts the lives of its tree (Object::BeginNewLife)
    // Every handle taken outside this instance's own tree reads as gone from now on.
    void NewLife();

    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
    std::uint32_t life_ = 1;
};

// While alive, code runs as `subject`'s (a component or an object): references taken now into
// the subject's own life domain follow their targets across pooled lives. Scopes nest. The
// engine opens one around every component callback, routine step, delayed call and message
// handler.
class RunningAs {
public:
    inline explicit RunningAs(const Handled* subject);
    inline ~RunningAs();
    RunningAs(const RunningAs&) = delete;
    RunningAs& operator=(const RunningAs&) = delete;

private:
    const Handled* previous_;
};

namespace handles {
namespace detail {
// A free slot holds no instance (ptr nullptr) and a generation no live reference holds.
struct Slot {
    Handled* ptr = nullptr;
    std::uint32_t generation = 1;
    std::uint32_t life = 1;  // the instance's Life()
};
// The table's slots as they stand (kept by the table as it grows), for the inline lookup; before
// the table is made, a lone slot 0. The table never shrinks, so every index a reference holds
// (0, or one handed out) has its slot.
extern const Slot* g_slots;
// The subject of the innermost RunningAs (read inline on every callback and reference taken).
extern thread_local constinit const Handled* g_running;
extern thread_local constinit std::uint64_t g_switch_stamp;
}  // namespace detail
// The instance in a slot if the generation still matches and, unless `life` is 0, the life too;
// else nullptr. `index` is a reference's. Slot 0 is never handed out and its generation is no
// reference's (index 0 and generation 0: no handle), so it needs no test of its own; a free
// slot's ptr is nullptr.
inline Handled* Lookup(std::uint32_t index, std::uint32_t generation, std::uint32_t life) {
    const detail::Slot& s = detail::g_slots[index];
    if (s.generation != generation || (life != 0 && s.life != life)) return nullptr;
    return s.ptr;
}
// Number of slots in use (for tests of leaks).
std::uint32_t LiveCount();
// The subject of the innermost RunningAs, or nullptr.
inline const Handled* Running() { return detail::g_running; }
// A number that moves on whenever an object or a component is made, switched on or off (an
// object's activity in the hierarchy included), gains a component, moves in a hierarchy, starts
// being destroyed or begins a new life, and whenever a collider joins or leaves its physics
// world: what was read of those switches still holds while the number stands. Never 0.
inline std::uint64_t SwitchStamp() { return detail::g_switch_stamp; }
inline void MoveSwitchStamp() { ++detail::g_switch_stamp; }
// Whether a reference to `target` taken now belongs to the target's own tree.
inline bool TakenFromOwnTree(const Handled* target) {
    const Handled* running = detail::g_running;
    return running && target && running->LifeDomain() == target->LifeDomain();
}
}  // namespace handles

inline RunningAs::RunningAs(const Handled* subject) : previous_(handles::detail::g_running) {
    handles::detail::g_running = subject;
}
RunningAs::~RunningAs() { handles::detail::g_running = previous_; }

}  // namespace engine
