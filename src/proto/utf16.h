#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quor {

// UTF-8 to UTF-16 code units. Fails on malformed UTF-8 (overlong forms, surrogates, values above
// U+10FFFF, truncated sequences). Characters outside the basic plane become surrogate pairs.
std::optional<std::u16string> Utf8ToUtf16(std::string_view utf8);

// UTF-16 code units to UTF-8. Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace quor
