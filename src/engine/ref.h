#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/handle.h"

namespace engine {

// A generation-checked handle to an Object or a Component (or a subclass). It reads as gone
// (Get() == nullptr, false in a test) once the target is destroyed, and, unless it was taken by
// the target's own tree, once the target is handed out again by a pool (see Handled for the
// rule). Keep these across frames instead of raw pointers.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {  // NOLINT: implicit on purpose, `Ref<Foo> r = foo;`
        if (p) {
            const Handled* h = p;
            index_ = h->HandleIndex();
            generation_ = h->HandleGeneration();
            life_ = handles::TakenFromOwnTree(h) ? 0 : h->Life();
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other)  // NOLINT
        : index_(other.index_), generation_(other.generation_), life_(other.life_) {}

    // A reference that follows the target across its pooled lives (gone only once it is
    // destroyed), whoever takes it: for the engine's own bookkeeping and for records an object
    // owns.
    static Ref Lasting(T* p) {
        Ref r;
        if (p) {
            const Handled* h = p;
            r.index_ = h->HandleIndex();
            r.generation_ = h->HandleGeneration();
        }
        return r;
    }

    T* Get() const { return static_cast<T*>(handles::Lookup(index_, generation_, life_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsGone() const { return Get() == nullptr; }
    // For a live target `p`: whether Get() == p, without looking the handle up.
    bool Refers(const T* p) const {
        const Handled* h = p;
        return h && h->HandleIndex() == index_ && h->HandleGeneration() == generation_ &&
               (life_ == 0 || h->Life() == life_);
    }
    // The target's slot and generation, whatever life it is in: the same for every reference to
    // one target.
    std::uint64_t Key() const { return (static_cast<std::uint64_t>(index_) << 32) | generation_; }
    static std::uint64_t KeyOf(const T* p) {
        const Handled* h = p;
        return h ? (static_cast<std::uint64_t>(h->HandleIndex()) << 32) | h->HandleGeneration() : 0;
    }
    // Whether this reference follows its target across pooled lives.
    bool IsLasting() const { return index_ != 0 && life_ == 0; }
    // The target's life this reference holds to (0: it follows every life).
    std::uint32_t HeldLife() const { return life_; }
    void Reset() { index_ = generation_ = life_ = 0; }

    // Same target (whatever the lives each reference follows).
    bool operator==(const Ref& o) const { return index_ == o.index_ && generation_ == o.generation_; }
    bool operator!=(const Ref& o) const { return !(*this == o); }

private:
    template <class U>
    friend class Ref;

    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
    std::uint32_t life_ = 0;  // 0: follows the target's lives
};

}  // namespace engine
