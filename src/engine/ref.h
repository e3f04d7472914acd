#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/handle.h"

namespace engine {

// A generation-checked handle to an Object or a Component (or a subclass). It reads as gone
// (Get() == nullptr, false in a test) once the target is destroyed or renewed by a pool.
// Keep these across frames instead of raw pointers.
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
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT

    T* Get() const {
        Handled* h = handles::Lookup(index_, generation_);
        return h ? static_cast<T*>(h) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsGone() const { return Get() == nullptr; }
    void Reset() { index_ = generation_ = 0; }

    bool operator==(const Ref& o) const { return index_ == o.index_ && generation_ == o.generation_; }
    bool operator!=(const Ref& o) const { return !(*this == o); }

private:
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
