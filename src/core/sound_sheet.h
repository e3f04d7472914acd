#pragma once

// The sound list of the game table asset ("System/Game.asset", sheet "Sounds"): a sound's name
// and its clip's file in the "sound" bundle. The game table reads the sheet with this row; the
// sound manager reads only this sheet for its preload.

#include <string>
#include <string_view>
#include <vector>

#include "core/table_reader.h"

namespace quor {

#define QUOR_SOUND_COLUMNS(X) X(Int, ID) X(Text, Name) X(Text, File)

struct SoundRow {
    QUOR_ROW_FIELDS(QUOR_SOUND_COLUMNS)
};

struct SoundSheet {
    static constexpr std::string_view AssetPath = "System/Game.asset";
    static constexpr std::string_view TypeName = "GameTable";

    // The sheets of the game table asset: the sound list is read from it as the game table reads
    // it, the other sheets are the game table's.
    static constexpr const char* kGameSheets[] = {"Worlds",
                                                  "MobileEquipmentInfos",
                                                  "MobileItemEnchants",
                                                  "MobileMixs",
                                                  "Characters",
                                                  "Monsters",
                                                  "Stages",
                                                  "StageRewards",
                                                  "StageRewardViews",
                                                  "RewardBoards",
                                                  "ServerLists",
                                                  "Sounds",
                                                  "FormulaDatas",
                                                  "ItemTooltips",
                                                  "ItemTooltipTexts",
                                                  "InfiniteStageRewards",
                                                  "InfiniteStages",
                                                  "InfiniteMonsterGroups"};

    std::vector<SoundRow> Sounds;

    static TableLoadResult<SoundSheet> Load(std::string_view json,
                                            std::string assetName = std::string(AssetPath));
};

}  // namespace quor
