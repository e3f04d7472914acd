/*
 * Integer powers with clamping, splitting numbers into decimal digits, and asset paths for digit
 * and roulette pictures. Digits relies on iNumSpace when the caller gives no width.
 */
#include "core/kz_utils.h"

#include <limits>

#include "engine/format.h"

namespace quor {

int32_t KzUtils::square(int32_t num, int32_t power) {
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    if (power <= 0) return 1;
    if (num == 0 || num == 1) return num;
    // 0, 1 and -1 never leave the 32-bit range, so the loop would run power times for them; any
    // other base leaves it within 32 rounds.
    if (num == -1) return power % 2 == 0 ? 1 : -1;
    int64_t result = 1;
    for (int32_t i = 0; i < power; ++i) {
        // |result| and |num| are at most 2^31 here, so the product fits in 64 bits.
        result *= num;
        if (result > kMax || result < kMin) {
            // Clamp towards the sign of the full power.
            const bool negative = num < 0 && power % 2 != 0;
            // (-10)^11 leaves the range at the tenth factor, where the product is positive, yet
            // the full power is negative, so the minimum is returned.
            return static_cast<int32_t>(negative ? kMin : kMax);
        }
    }
    return static_cast<int32_t>(result);
}

int32_t KzUtils::iNumSpace(int64_t num) {
    // Work on the negated magnitude so that the smallest value has no overflow.
    int64_t n = num > 0 ? -num : num;
    int32_t count = 1;
    // 1234 goes -1234, -123, -12, -1: three divisions, so 4 digits.
    while (n <= -10) {
        n /= 10;
        ++count;
    }
    return count;
}

std::vector<int> KzUtils::Digits(int64_t number, int32_t digits) {
    if (number < 0 || digits < 0 || digits > kMaxDigits) return {};
    const int32_t count = digits == 0 ? iNumSpace(number) : digits;
    std::vector<int> out(static_cast<size_t>(count), 0);
    int64_t n = number;
    // Fills from the right: 7 with width 3 gives 0, 0, 7, while 1234 with width 2 keeps only 3, 4.
    // Zero skips the loop and keeps the prefilled 0.
    for (int32_t i = count - 1; i >= 0 && n > 0; --i) {
        out[static_cast<size_t>(i)] = static_cast<int>(n % 10);
        n /= 10;
    }
    return out;
}

std::string KzUtils::SpriteNumPath(int digit) {
    return "UI/Icon/Roulette/" + engine::Format("tem_num_{0:D2}.png", digit);
}

std::optional<std::string> KzUtils::RouletteIconPath(int index) {
    static const char* const kIcons[] = {
        "UI/Icon/Roulette/ScrollofDamage.png", "UI/Icon/Roulette/ScrollofDefense.png",
        "UI/Icon/Roulette/HealingPotion.png", "UI/Icon/Roulette/ManaPotion.png"};
    // The upper bound must match the four entries of kIcons.
    if (index < 0 || index > 3) return std::nullopt;
    return std::string(kIcons[index]);
}

}  // namespace quor
