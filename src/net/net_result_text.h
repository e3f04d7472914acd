#pragma once

// The text ids the answers' result codes are shown with. nullopt: the result has no text of its
// own (the popup keeps what it showed before, or the answer shows none).

#include <cstdint>
#include <optional>

#include "core/config_types.h"

namespace quor {

struct NetResultText {
    // 1004 character list: 2 -> 5136, any other failure -> 5135.
    static std::optional<int32_t> CharacterList(int result);
    // 1006 registration: 3 -> 5041, 2 -> 5043.
    static std::optional<int32_t> RegCharacter(int result);
    // 10002 login: 0 -> 5021, 2 -> 5022, 3 -> 5023, 5 -> 5024, 14 -> 5025, 17 -> 5026, 18 -> 5027,
    // 255 -> 1983.
    static std::optional<int32_t> Login(int result);
    // 10006 character: 2 -> 5132, 3 -> 5134, any other failure -> 5131.
    static std::optional<int32_t> Character(int result);
    // 10008 and 10036 enter: any failure -> 11007.
    static std::optional<int32_t> Enter(int result);
    // 10025 wear: any failure -> 1947.
    static std::optional<int32_t> Wear(int result);
    // 10027 destroy: 0 -> 1948, any other failure -> 1949.
    static std::optional<int32_t> Destroy(int result);
    // 10029 enhance: 0 -> 1947, 2 and 3 -> 1943, 255 -> 1946.
    static std::optional<int32_t> Enchant(int result);

    // 10031 mix: the result label and the description label.
    struct MixTexts {
        int32_t result;
        std::optional<int32_t> desc;  // none: the description is emptied
    };
    // 3 -> 1951, 2 -> 1931, 0 -> 1934 with 1935 (dungeon game type) or 1957 (tower game type),
    // 255 -> 1946.
    static std::optional<MixTexts> Mix(int result, eGameType gameType);

    // A wear or destroy answer too short to read.
    static constexpr int32_t kWearUnreadable = 1947;
    static constexpr int32_t kDestroyUnreadable = 1949;

    // Success results (1) have no text; the accessors above return nullopt for them.
    static constexpr int kSuccess = 1;
};

}  // namespace quor
