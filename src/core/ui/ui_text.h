#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace quor {

// Where the screens read their texts by text id: the localised text table (LocalizeString) unless
// another source is set (tests set their own).
class UIText {
public:
    using Source = std::function<std::optional<std::string>(int32_t id)>;
    static void SetSource(Source source);
    // nullopt when the id has no text.
    static std::optional<std::string> Get(int32_t id);
    // The text, or the empty text when the id has none.
    static std::string GetOrEmpty(int32_t id) { return Get(id).value_or(std::string()); }
};

}  // namespace quor
