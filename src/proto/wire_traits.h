#pragma once

// The field-list convention of wire records and the compile-time machinery built on it.
//
// A record lists its members once, in wire order, with QUOR_WIRE_RECORD(Type, fields...). The
// writer, the reader, the wire size and the text checks all walk that one list; no record has
// offset arithmetic of its own. A field is an integer of 8, 16 or 32 bits, a WText<N>, a
// std::array of fields, or another record (held inline).

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "proto/wire_runs.h"
#include "proto/wire_text.h"

#define QUOR_WIRE_RECORD(Type, ...)                      \
    static constexpr std::string_view kWireName = #Type; \
    template <class V>                                   \
    constexpr void Fields(V&& visit) {                   \
        visit(__VA_ARGS__);                              \
    }                                                    \
    template <class V>                                   \
    constexpr void Fields(V&& visit) const {             \
        visit(__VA_ARGS__);                              \
    }                                                    \
    friend bool operator==(const Type&, const Type&) = default;

namespace quor {
namespace wire {

template <class T>
inline constexpr bool kIsText = false;
template <std::size_t N>
inline constexpr bool kIsText<WText<N>> = true;

template <class T>
inline constexpr bool kIsArray = false;
template <class T, std::size_t N>
inline constexpr bool kIsArray<std::array<T, N>> = true;

template <class T>
concept Integer = std::is_integral_v<T> && !std::is_same_v<T, bool> && sizeof(T) <= 4;

template <class T>
concept Record = requires(T& t) {
    t.Fields([](auto&...) {});
};

template <class T>
inline constexpr bool kAlwaysFalse = false;

template <class T>
consteval std::size_t SizeOf() {
    if constexpr (Integer<T>) {
        return sizeof(T);
    } else if constexpr (kIsText<T>) {
        return T::kBytes;
    } else if constexpr (kIsArray<T>) {
        return std::tuple_size_v<T> * SizeOf<typename T::value_type>();
    } else if constexpr (Record<T>) {
        std::size_t n = 0;
        T t{};
        t.Fields(
            [&](auto&... f) { n = (std::size_t{0} + ... + SizeOf<std::remove_cvref_t<decltype(f)>>()); });
        return n;
    } else {
        static_assert(kAlwaysFalse<T>, "not a wire field type");
        return 0;
    }
}

template <class T>
consteval bool HasText() {
    if constexpr (kIsText<T>) {
        return true;
    } else if constexpr (kIsArray<T>) {
        return HasText<typename T::value_type>();
    } else if constexpr (Record<T>) {
        bool any = false;
        T t{};
        t.Fields([&](auto&... f) { any = (false || ... || HasText<std::remove_cvref_t<decltype(f)>>()); });
        return any;
    } else {
        return false;
    }
}

template <class T>
std::uint8_t* StoreRun(const T* items, std::size_t n, std::uint8_t* p);
template <class T>
const std::uint8_t* LoadRun(T* items, std::size_t n, const std::uint8_t* p);

// Evaluated once per type.
template <class T>
inline constexpr std::size_t kSize = SizeOf<T>();
template <class T>
inline constexpr bool kHasText = HasText<T>();

// Unchecked stores and loads: the caller has checked the room for the whole value first.
template <class T>
inline std::uint8_t* Store(const T& v, std::uint8_t* p) {
    if constexpr (Integer<T>) {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(p, &v, sizeof(T));
        } else {
            using U = std::make_unsigned_t<T>;
            const U u = static_cast<U>(v);
            for (std::size_t i = 0; i < sizeof(T); ++i) p[i] = static_cast<std::uint8_t>(u >> (8 * i));
        }
        return p + sizeof(T);
    } else if constexpr (kIsText<T>) {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(p, v.Units().data(), T::kBytes);
            return p + T::kBytes;
        } else {
            for (char16_t u : v.Units()) p = Store(static_cast<std::uint16_t>(u), p);
            return p;
        }
    } else if constexpr (kIsArray<T>) {
        return StoreRun(v.data(), v.size(), p);
    } else {
        v.Fields([&p](const auto&... f) { ((p = Store(f, p)), ...); });
        return p;
    }
}

template <class T>
inline const std::uint8_t* Load(T& v, const std::uint8_t* p) {
    if constexpr (Integer<T>) {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&v, p, sizeof(T));
        } else {
            using U = std::make_unsigned_t<T>;
            U u = 0;
            for (std::size_t i = 0; i < sizeof(T); ++i) u |= static_cast<U>(static_cast<U>(p[i]) << (8 * i));
            v = static_cast<T>(u);
        }
        return p + sizeof(T);
    } else if constexpr (kIsText<T>) {
        v.ClearRejection();
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(v.Units().data(), p, T::kBytes);
            return p + T::kBytes;
        } else {
            for (char16_t& u : v.Units()) {
                std::uint16_t x = 0;
                p = Load(x, p);
                u = static_cast<char16_t>(x);
            }
            return p;
        }
    } else if constexpr (kIsArray<T>) {
        return LoadRun(v.data(), v.size(), p);
    } else {
        v.Fields([&p](auto&... f) { ((p = Load(f, p)), ...); });
        return p;
    }
}

// True when T's memory image starts with its exact wire image: a little-endian host, no text
// field (so every member is a wire field), and every field found at its wire offset. Then the
// padding after the wire image is the only other content of T, and T can be copied as bytes.
// Found once per type by loading a pattern through the field list and comparing the memory.
template <class T>
bool DetectImage() {
    constexpr std::size_t w = kSize<T>;
    if constexpr (std::endian::native != std::endian::little || !std::is_trivially_copyable_v<T> ||
                  kHasText<T> || sizeof(T) < w || sizeof(T) > 2 * w) {
        return false;
    } else {
        std::array<std::uint8_t, w> pattern;
        for (std::size_t i = 0; i < w; ++i) pattern[i] = static_cast<std::uint8_t>(i % 251 + 1);
        T t{};
        Load(t, pattern.data());
        std::array<std::uint8_t, sizeof(T)> image;
        std::memcpy(image.data(), &t, sizeof(T));
        return std::memcmp(image.data(), pattern.data(), w) == 0;
    }
}

template <class T>
inline bool IsImage() {
    if constexpr (std::endian::native != std::endian::little || Integer<T> || kHasText<T>) {
        return false;
    } else {
        static const bool image = DetectImage<T>();
        return image;
    }
}

// Runs of n values one after another. Byte images go as one copy when T has no padding, else
// as one sizeof(T) copy per value: each copy's bytes past the wire size land on the next value's
// place and are overwritten by it; the last value copies its wire size only.
template <class T>
inline std::uint8_t* StoreRun(const T* items, std::size_t n, std::uint8_t* p) {
    constexpr std::size_t w = kSize<T>;
    if constexpr (Integer<T>) {
        if constexpr (std::endian::native == std::endian::little) {
            if (n) std::memcpy(p, items, n * w);
            return p + n * w;
        }
    }
    if (n != 0 && IsImage<T>()) {
        if constexpr (sizeof(T) == w) {
            std::memcpy(p, items, n * w);
        } else {
            std::size_t i = 0;
            if constexpr (sizeof(T) == 8 && w == 7) {
                i = StoreRuns8x7(items, n, p);
                if (i == n) return p + n * w;
            }
            for (; i + 4 < n; i += 4) {
                std::memcpy(p + i * w, static_cast<const void*>(items + i), sizeof(T));
                std::memcpy(p + (i + 1) * w, static_cast<const void*>(items + i + 1), sizeof(T));
                std::memcpy(p + (i + 2) * w, static_cast<const void*>(items + i + 2), sizeof(T));
                std::memcpy(p + (i + 3) * w, static_cast<const void*>(items + i + 3), sizeof(T));
            }
            for (; i + 1 < n; ++i) std::memcpy(p + i * w, static_cast<const void*>(items + i), sizeof(T));
            std::memcpy(p + (n - 1) * w, static_cast<const void*>(items + n - 1), w);
        }
        return p + n * w;
    }
    for (std::size_t i = 0; i < n; ++i) p = Store(items[i], p);
    return p;
}

template <class T>
inline const std::uint8_t* LoadRun(T* items, std::size_t n, const std::uint8_t* p) {
    constexpr std::size_t w = kSize<T>;
    if constexpr (Integer<T>) {
        if constexpr (std::endian::native == std::endian::little) {
            if (n) std::memcpy(items, p, n * w);
            return p + n * w;
        }
    }
    if (n != 0 && IsImage<T>()) {
        if constexpr (sizeof(T) == w) {
            std::memcpy(static_cast<void*>(items), p, n * w);
        } else {
            std::size_t i = 0;
            if constexpr (sizeof(T) == 8 && w == 7) {
                i = LoadRuns8x7(static_cast<void*>(items), n, p);
                if (i == n) return p + n * w;
            }
            for (; i + 4 < n; i += 4) {
                std::memcpy(static_cast<void*>(items + i), p + i * w, sizeof(T));
                std::memcpy(static_cast<void*>(items + i + 1), p + (i + 1) * w, sizeof(T));
                std::memcpy(static_cast<void*>(items + i + 2), p + (i + 2) * w, sizeof(T));
                std::memcpy(static_cast<void*>(items + i + 3), p + (i + 3) * w, sizeof(T));
            }
            for (; i + 1 < n; ++i) std::memcpy(static_cast<void*>(items + i), p + i * w, sizeof(T));
            std::memcpy(static_cast<void*>(items + n - 1), p + (n - 1) * w, w);
        }
        return p + n * w;
    }
    for (std::size_t i = 0; i < n; ++i) p = Load(items[i], p);
    return p;
}

// The first text field that cannot be written (too long or malformed), or nullptr-like 0 units.
// Returns the number of units that were refused, 0 when every text fits.
template <class T>
inline std::size_t RejectedText(const T& v) {
    if constexpr (kIsText<T>) {
        return v.RejectedUnits();
    } else if constexpr (kIsArray<T>) {
        if constexpr (kHasText<typename T::value_type>) {
            for (const auto& e : v)
                if (std::size_t r = RejectedText(e)) return r;
        }
        return 0;
    } else if constexpr (Record<T>) {
        std::size_t r = 0;
        if constexpr (kHasText<T>) {
            v.Fields([&r](const auto&... f) { ((r = r ? r : RejectedText(f)), ...); });
        }
        return r;
    } else {
        return 0;
    }
}

template <class T>
constexpr std::string_view NameOf() {
    if constexpr (requires { T::kWireName; }) {
        return T::kWireName;
    } else if constexpr (kIsText<T>) {
        return "text field";
    } else {
        return "field";
    }
}

}  // namespace wire

// The number of bytes a wire type occupies in a frame, from its field list.
template <class T>
inline constexpr std::size_t WireSize = wire::kSize<T>;

}  // namespace quor
