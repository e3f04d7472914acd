#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

namespace quor {

// Integer and digit helpers.
class KzUtils {
public:
    // The digit lists hold at most this many digits.
    static constexpr int kMaxDigits = 64;

    // num raised to power; 1 when power is 0 or below. A result outside the 32-bit range is
    // clamped to the nearest 32-bit value instead of overflowing.
    static int32_t square(int32_t num, int32_t power);

    // The number of decimal digits of num (of its magnitude), at least 1.
    static int32_t iNumSpace(int64_t num);

    // The decimal digits of number, most significant first. digits 0 means the number's own
    // digit count; a larger count gives leading zeros. Empty for a negative number or a count
    // outside 0..kMaxDigits.
    static std::vector<int> Digits(int64_t number, int32_t digits);

    // The asset path of a digit's texture: "UI/Icon/Roulette/tem_num_07.png" (bundle "ui").
    static std::string SpriteNumPath(int digit);
    // The icon of a roulette item (item type 17, index 0 to 3); nullopt for any other index.
    // Icons of other item types come from the item table's model file name.
    static std::optional<std::string> RouletteIconPath(int index);

    // Adds a copy of the source component to the target object and returns it; null when the
    // component type cannot be copied (it does not derive from engine::Cloneable) or an argument
    // is missing.
    template <typename T>
    static T* CopyComponent(const T* source, engine::Object* target) {
        if (!source || !target) return nullptr;
        std::unique_ptr<engine::Component> copy = source->Clone();
        if (!copy) return nullptr;
        return dynamic_cast<T*>(target->AddComponent(std::move(copy)));
    }

    // Fills list with one loaded item per digit of number (most significant first), as the
    // digit sprite and texture lists do: the list is cleared; a negative number (or a count
    // above kMaxDigits) returns 0; when the digit 0 cannot be loaded, -1 with an empty list;
    // a digit that fails to load is skipped. Returns the digit count.
    template <typename T>
    static int32_t PushNumberList(std::vector<T>& list, int64_t number, int32_t digits,
                                  const std::function<std::optional<T>(int digit)>& load) {
        list.clear();
        const std::vector<int> ds = Digits(number, digits);
        if (ds.empty()) return 0;
        if (!load || !load(0)) return -1;
        for (int d : ds)
            if (auto item = load(d)) list.push_back(std::move(*item));
        return static_cast<int32_t>(ds.size());
    }
};

}  // namespace quor
