#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "proto/wire_traits.h"

namespace quor {

// Writes wire values one after another into a caller's buffer, little-endian and packed.
//
// Every Write checks the room for the whole value first; a value that does not fit, or a record
// holding a text that was refused by WText::Set, fails: nothing of it is written, the writer keeps
// the error and every later Write fails too. A failed writer's bytes must not be sent.
class WireWriter {
public:
    explicit WireWriter(std::span<std::uint8_t> out)
        : begin_(out.data()), pos_(out.data()), end_(out.data() + out.size()) {}

    // A record, a sub-record, a text, an integer or a fixed array.
    template <class T>
    bool Write(const T& value) {
        if (!ok_) return false;
        constexpr std::size_t need = WireSize<T>;
        if (static_cast<std::size_t>(end_ - pos_) < need) return Fail(wire::NameOf<T>(), need);
        if constexpr (wire::kHasText<T>) {
            if (std::size_t units = wire::RejectedText(value)) return FailText(wire::NameOf<T>(), units);
        }
        pos_ = wire::Store(value, pos_);
        return true;
    }

    // A run of sub-records, one after another.
    template <class T>
    bool WriteRun(std::span<const T> items) {
        if (!ok_) return false;
        constexpr std::size_t each = WireSize<T>;
        if (items.size() > static_cast<std::size_t>(end_ - pos_) / each)
            return Fail(wire::NameOf<T>(), items.size() > SIZE_MAX / each ? SIZE_MAX : each * items.size());
        if constexpr (wire::kHasText<T>) {
            for (const T& item : items)
                if (std::size_t units = wire::RejectedText(item)) return FailText(wire::NameOf<T>(), units);
        }
        pos_ = wire::StoreRun(items.data(), items.size(), pos_);
        return true;
    }
    template <class T>
    bool WriteRun(const std::vector<T>& items) {
        return WriteRun(std::span<const T>(items));
    }

    // Puts the number of bytes written into the frame's leading Size field and returns it; 0 when
    // the writer has failed or holds less than a frame header (Size and Code).
    std::size_t FinishFrame();

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    std::size_t size() const { return static_cast<std::size_t>(pos_ - begin_); }
    std::span<const std::uint8_t> bytes() const { return {begin_, size()}; }

private:
    bool Fail(std::string_view what, std::size_t need);
    bool FailText(std::string_view what, std::size_t units);

    std::uint8_t* begin_;
    std::uint8_t* pos_;
    std::uint8_t* end_;
    bool ok_ = true;
    std::string error_;
};

}  // namespace quor
