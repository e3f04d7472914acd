#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "proto/utf16.h"

namespace quor {

// A fixed-width text field of a wire record: Bytes bytes of UTF-16LE code units, zero-filled after
// the text, with no terminator when the text fills the field.
//
// Read from a frame, the field keeps its raw units (padding included, as the server sent them);
// Display() cuts at the first zero unit. Set() refuses a text longer than the field: it returns
// false and marks the field unwritable, so that a record holding it cannot be encoded and no
// truncated text ever leaves the client.
template <std::size_t Bytes>
class WText {
    static_assert(Bytes > 0 && Bytes % 2 == 0, "a UTF-16 field holds whole code units");

public:
    static constexpr std::size_t kBytes = Bytes;
    static constexpr std::size_t kUnits = Bytes / 2;

    constexpr WText() = default;

    // Copies the units to the start of the zero-filled field.
    [[nodiscard]] bool Set(std::u16string_view text) {
        units_.fill(0);
        if (text.size() > kUnits) {
            rejectedUnits_ = text.size();
            return false;
        }
        rejectedUnits_ = 0;
        text.copy(units_.data(), text.size());
        return true;
    }

    // Encodes UTF-8 text as UTF-16 first; malformed UTF-8 is refused like a text that is too long.
    [[nodiscard]] bool Set(std::string_view utf8) {
        auto units = Utf8ToUtf16(utf8);
        if (!units) {
            units_.fill(0);
            rejectedUnits_ = kUnits + 1;
            return false;
        }
        return Set(std::u16string_view(*units));
    }
    [[nodiscard]] bool Set(const char* utf8) { return Set(std::string_view(utf8)); }

    void Clear() {
        units_.fill(0);
        rejectedUnits_ = 0;
    }

    // Every unit of the field, trailing zeros included.
    std::u16string_view Raw() const { return {units_.data(), kUnits}; }
    // The text up to its first zero unit (the whole field when it has none).
    std::u16string_view Display() const { return Raw().substr(0, Raw().find(u'\0')); }
    std::string DisplayUtf8() const { return Utf16ToUtf8(Display()); }
    bool Empty() const { return units_[0] == 0; }

    // Read from a frame: the units were just overwritten with the field's bytes.
    void ClearRejection() { rejectedUnits_ = 0; }

    // False after a Set() that did not fit; the writer refuses such a field.
    bool Writable() const { return rejectedUnits_ == 0; }
    std::size_t RejectedUnits() const { return rejectedUnits_; }

    std::array<char16_t, kUnits>& Units() { return units_; }
    const std::array<char16_t, kUnits>& Units() const { return units_; }

    friend bool operator==(const WText&, const WText&) = default;

private:
    std::array<char16_t, kUnits> units_{};
    std::size_t rejectedUnits_ = 0;
};

}  // namespace quor
