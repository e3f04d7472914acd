/*
 * Declares the effect rows, their loader and their lookups by ID. One column list,
 * QUOR_EFFECT_COLUMNS, produces both the fields of a row here and the column mapping in the source
 * file, so a column is added or removed in that list alone.
 */
#pragma once

// The character-effect table asset ("System/Effect.asset" in bundle "system"): effects played at
// animation points.

#include <string>
#include <string_view>
#include <vector>

#include "core/table_reader.h"

namespace quor {

// clang-format off
#define QUOR_EFFECT_COLUMNS(X)                                                                  \
    X(Int, ID) X(Int, tableId) X(Text, character) X(Text, clipname) X(Text, tag)               \
    X(Int, effectIndex) X(Int, condition) X(Text, path) X(Text, effectName) X(Int, effectLifeTime) \
    X(Real, startDelayRate) X(Text, animatorName) X(Real, posX) X(Real, posY) X(Real, posZ)   \
    X(Real, rotX) X(Real, rotY) X(Real, rotZ) X(Text, attachBone)
// clang-format on

class EffectTable {
public:
    // GameInfo passes this path to its asset source and to Load, where it is also the default
    // asset name.
    static constexpr std::string_view AssetPath = "System/Effect.asset";
    static constexpr std::string_view TypeName = "EffectTable";
    static constexpr std::string_view filePath = "Assets/QUOR_Resources/Tables/Effect.csv";

    struct Effect {
        struct Param {
            QUOR_ROW_FIELDS(QUOR_EFFECT_COLUMNS)
        };
    };

    std::vector<Effect::Param> Effects;

    static TableLoadResult<EffectTable> Load(std::string_view json,
                                             std::string assetName = std::string(AssetPath));

    // Keyed by `ID`.
    QUOR_SHEET_LOOKUPS(Effect)
};

}  // namespace quor
