/*
 * Maps numeric result codes to text numbers, with nullopt meaning there is no text to show. Some
 * methods test kSuccess first and give every other code a text, so an unknown code still reports a
 * failure. The others list the codes they know and return nullopt for the rest, so their nullopt
 * does not prove success. No state is kept between calls.
 */
#include "net/net_result_text.h"

namespace quor {

std::optional<int32_t> NetResultText::CharacterList(int result) {
    if (result == kSuccess) return std::nullopt;
    return result == 2 ? 5136 : 5135;
}

std::optional<int32_t> NetResultText::RegCharacter(int result) {
    switch (result) {
        case 3:
            return 5041;
        case 2:
            return 5043;
        default:
            return std::nullopt;
    }
}

// Code 0 has a text here, 5021, while an unlisted code such as 4 gives none.
std::optional<int32_t> NetResultText::Login(int result) {
    switch (result) {
        case 0:
            return 5021;
        case 2:
            return 5022;
        case 3:
            return 5023;
        case 5:
            return 5024;
        case 14:
            return 5025;
        case 17:
            return 5026;
        case 18:
            return 5027;
        case 255:
            return 1983;
        default:
            return std::nullopt;
    }
}

std::optional<int32_t> NetResultText::Character(int result) {
    if (result == kSuccess) return std::nullopt;
    switch (result) {
        case 2:
            return 5132;
        case 3:
            return 5134;
        default:
            return 5131;
    }
}

std::optional<int32_t> NetResultText::Enter(int result) {
    if (result == kSuccess) return std::nullopt;
    return 11007;
}

std::optional<int32_t> NetResultText::Wear(int result) {
    if (result == kSuccess) return std::nullopt;
    return 1947;
}

// Code 0 gives 1948; any other failing code gives 1949.
std::optional<int32_t> NetResultText::Destroy(int result) {
    if (result == kSuccess) return std::nullopt;
    return result == 0 ? 1948 : 1949;
}

std::optional<int32_t> NetResultText::Enchant(int result) {
    switch (result) {
        case 0:
            return 1947;
        case 2:
        case 3:
            return 1943;
        case 255:
            return 1946;
        default:
            return std::nullopt;
    }
}

std::optional<NetResultText::MixTexts> NetResultText::Mix(int result, eGameType gameType) {
    switch (result) {
        case 3:
            return MixTexts{1951, std::nullopt};
        case 2:
            return MixTexts{1931, std::nullopt};
        case 0:
            // The one case with a second text, chosen by game type: 1934 with 1957 in
            // DivazudeDevud, 1934 with 1935 elsewhere.
            return MixTexts{1934, gameType == eGameType::DivazudeDevud ? 1957 : 1935};
        case 255:
            return MixTexts{1946, std::nullopt};
        default:
            return std::nullopt;
    }
}

}  // namespace quor
