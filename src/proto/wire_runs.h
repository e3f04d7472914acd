#pragma once

#include <cstddef>
#include <cstdint>

namespace quor::wire {

// Wide copies for runs of 8-byte memory images that carry 7 wire bytes each (padding at the end),
// eight values per vector when the processor has the instructions for it. Each returns the number
// of values done from the start of the run (a multiple of 8, or 0 when the processor lacks them);
// the caller copies the rest. Nothing is read or written outside the run's memory or wire bytes.
std::size_t StoreRuns8x7(const void* items, std::size_t n, std::uint8_t* p);
std::size_t LoadRuns8x7(void* items, std::size_t n, const std::uint8_t* p);

}  // namespace quor::wire
