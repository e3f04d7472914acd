/*
 * Splits a server class byte into base class and promotion step, and maps classes to text ids.
 * Both public conversions run the same Convert and take one half of its result, so the two halves
 * fit each other for any byte. An unknown base or step yields CLASS_Sorcerer twice, with no sign
 * to the caller that the byte was rejected.
 */
#include "data/zyr_data_convert.h"

namespace quor {

namespace {

struct Converted {
    eCLASS_TYPE base;
    eCLASS_TYPE full;
};

// Accepted steps: classes with a second class take 0, 1, 3, 7; Spellblade, Warlord, Brawler and
// Lancer take 0, 2, 6. Third class of base b is 17 + b, fourth 27 + b.
Converted Convert(std::uint8_t code) {
    constexpr Converted kRejected{eCLASS_TYPE::CLASS_Sorcerer, eCLASS_TYPE::CLASS_Sorcerer};
    // The high four bits can reach 15, but only 0 to 9 are bases. 0x83 is base 8, step 3, and
    // gives full class 25.
    const int base = code >> 4;
    const int step = code & 0x0F;
    if (base > 9) return kRejected;
    const auto cls = [](int v) { return static_cast<eCLASS_TYPE>(v); };
    // Stays -1 for bases 3, 4, 6 and 7, which sends them to the second step table below.
    int second = -1;
    switch (base) {
        case 0:
            second = 11;
            break;
        case 1:
            second = 12;
            break;
        case 2:
            second = 13;
            break;
        case 5:
            second = 14;
            break;
        case 8:
            second = 15;
            break;
        case 9:
            second = 16;
            break;
        default:
            break;
    }
    if (second >= 0) {
        switch (step) {
            case 0:
                return {cls(base), cls(base)};
            case 1:
                return {cls(base), cls(second)};
            case 3:
                return {cls(base), cls(17 + base)};
            case 7:
                return {cls(base), cls(27 + base)};
            default:
                return kRejected;
        }
    }
    // Step 1 is rejected here because these bases have no second class. 0x32 gives 20 and 0x36
    // gives 30.
    switch (step) {
        case 0:
            return {cls(base), cls(base)};
        case 2:
            return {cls(base), cls(17 + base)};
        case 6:
            return {cls(base), cls(27 + base)};
        default:
            return kRejected;
    }
}

}  // namespace

eCLASS_TYPE ZyrDataConvert::ClassConvertBase(std::uint8_t code) { return Convert(code).base; }

eCLASS_TYPE ZyrDataConvert::ClassConvert(std::uint8_t code) { return Convert(code).full; }

const std::map<eCLASS_TYPE, int>& ZyrDataConvert::ClassTypeToStringIndex() {
    static const std::map<eCLASS_TYPE, int> map = [] {
        std::map<eCLASS_TYPE, int> m;
        // Covers each class value Convert can produce. There is no entry for 10, so look up with
        // find.
        const int ids[][2] = {{0, 101},  {1, 102},  {2, 103},  {3, 104},  {4, 105},  {5, 106},
                              {6, 107},  {7, 108},  {8, 130},  {9, 144},  {11, 109}, {12, 110},
                              {13, 111}, {14, 112}, {15, 131}, {16, 145}, {17, 113}, {18, 114},
                              {19, 115}, {20, 116}, {21, 117}, {22, 118}, {23, 119}, {24, 120},
                              {25, 132}, {26, 147}, {27, 121}, {28, 122}, {29, 123}, {30, 124},
                              {31, 125}, {32, 126}, {33, 127}, {34, 128}, {35, 133}, {36, 151}};
        for (const auto& [c, id] : ids) m.emplace(static_cast<eCLASS_TYPE>(c), id);
        return m;
    }();
    return map;
}

}  // namespace quor
