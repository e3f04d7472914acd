#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "proto/wire_traits.h"

namespace quor {

// Reads wire values one after another from a frame, bounds-checked.
//
// Every Read checks that the whole value is present before touching a byte; a value that runs
// past the end of the frame fails, leaves its target unchanged and records an error naming the
// value, its offset and the frame's length. The failure is sticky: later reads fail too, so a
// handler may read a record and its runs and check ok() once at the end.
//
// Reading a message record from the frame's start and then its sub-records advances exactly as
// the wire layout does: the first sub-record starts at the record's wire size.
class WireReader {
public:
    explicit WireReader(std::span<const std::uint8_t> frame)
        : begin_(frame.data()), pos_(frame.data()), end_(frame.data() + frame.size()) {}

    template <class T>
    bool Read(T& value) {
        if (!ok_) return false;
        constexpr std::size_t need = WireSize<T>;
        if (static_cast<std::size_t>(end_ - pos_) < need) return Fail(wire::NameOf<T>(), need);
        pos_ = wire::Load(value, pos_);
        return true;
    }

    // count sub-records into out (resized to count).
    template <class T>
    bool ReadRun(std::vector<T>& out, std::size_t count) {
        if (!ok_) return false;
        constexpr std::size_t each = WireSize<T>;
        if (count > remaining() / each) return FailRun(wire::NameOf<T>(), each, count);
        out.resize(count);
        LoadAll(std::span<T>(out));
        return true;
    }

    // out.size() sub-records into the caller's storage.
    template <class T>
    bool ReadRun(std::span<T> out) {
        if (!ok_) return false;
        constexpr std::size_t each = WireSize<T>;
        if (out.size() > remaining() / each) return FailRun(wire::NameOf<T>(), each, out.size());
        LoadAll(out);
        return true;
    }

    bool Skip(std::size_t bytes);

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    std::size_t offset() const { return static_cast<std::size_t>(pos_ - begin_); }
    std::size_t remaining() const { return static_cast<std::size_t>(end_ - pos_); }
    std::size_t length() const { return static_cast<std::size_t>(end_ - begin_); }

private:
    template <class T>
    void LoadAll(std::span<T> out) {
        pos_ = wire::LoadRun(out.data(), out.size(), pos_);
    }
    bool Fail(std::string_view what, std::size_t need);
    bool FailRun(std::string_view what, std::size_t each, std::size_t count);

    const std::uint8_t* begin_;
    const std::uint8_t* pos_;
    const std::uint8_t* end_;
    bool ok_ = true;
    std::string error_;
};

// The value read with `r`, or nothing and `r`'s error in `error` (when given) if a read failed.
template <class T>
std::optional<T> FinishRead(WireReader& r, T&& value, std::string* error) {
    if (r.ok()) return std::forward<T>(value);
    if (error) *error = r.error();
    return std::nullopt;
}

}  // namespace quor
