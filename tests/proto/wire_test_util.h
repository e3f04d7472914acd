#pragma once

// Helpers of the wire tests: random filling of records and a buffer that ends at a guard page.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <span>
#include <vector>

#include "proto/wire_traits.h"

namespace quor::testwire {

// Gives every field of a record a random value (texts get random units, zeros and surrogates
// included), so that a round trip exercises every byte.
class RandomFiller {
public:
    explicit RandomFiller(std::uint32_t seed) : rng_(seed) {}

    template <class T>
    void Fill(T& v) {
        if constexpr (wire::Integer<T>) {
            v = static_cast<T>(rng_());
        } else if constexpr (wire::kIsText<T>) {
            for (auto& u : v.Units()) u = static_cast<char16_t>(rng_());
        } else if constexpr (wire::kIsArray<T>) {
            for (auto& e : v) Fill(e);
        } else {
            v.Fields([this](auto&... f) { (Fill(f), ...); });
        }
    }

private:
    std::mt19937 rng_;
};

// Bytes placed so that the last one is followed by an inaccessible page: any read past the end
// faults at once, with or without the address sanitizer.
class GuardedBytes {
public:
    explicit GuardedBytes(std::span<const std::uint8_t> bytes) {
        page_ = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        pages_ = (bytes.size() + page_ - 1) / page_ + 1;
        void* m = mmap(nullptr, pages_ * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        base_ = static_cast<std::uint8_t*>(m);
        mprotect(base_ + (pages_ - 1) * page_, page_, PROT_NONE);
        data_ = base_ + (pages_ - 1) * page_ - bytes.size();
        if (!bytes.empty()) std::memcpy(data_, bytes.data(), bytes.size());
        size_ = bytes.size();
    }
    ~GuardedBytes() { munmap(base_, pages_ * page_); }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    std::span<const std::uint8_t> span() const { return {data_, size_}; }

private:
    std::size_t page_ = 0, pages_ = 0, size_ = 0;
    std::uint8_t* base_ = nullptr;
    std::uint8_t* data_ = nullptr;
};

}  // namespace quor::testwire
