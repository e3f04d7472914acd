#pragma once

#include <cstdint>

namespace engine {

// Base of everything a Ref can point at (objects and components). Each live instance owns one slot
// in a process-wide table; the slot's generation moves on when the instance dies or is renewed, so
// handles taken earlier read as gone. Main thread only.
class Handled {
public:
    Handled();
    Handled(const Handled&);             // a copy gets a slot of its own
    Handled& operator=(const Handled&);  // keeps this instance's slot
    virtual ~Handled();

    std::uint32_t HandleIndex() const { return index_; }
    std::uint32_t HandleGeneration() const { return generation_; }

protected:
    // Every handle taken so far reads as gone; the instance stays usable under a fresh generation.
    void RenewHandle();

private:
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

namespace handles {
// The instance in a slot if the generation still matches, else nullptr.
Handled* Lookup(std::uint32_t index, std::uint32_t generation);
// Number of slots in use (for tests of leaks).
std::uint32_t LiveCount();
}  // namespace handles

}  // namespace engine
