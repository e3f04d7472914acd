/*
 * Describes each sheet of the game asset once, as a list of typed columns, and builds the table
 * class from these lists. A list is expanded into the fields of a row type here and into that
 * row's reader beside Load, so a column added to a list appears in both. Load fills the public
 * vectors, one for each sheet, and the lookups then find rows by key. Nothing in the class itself
 * blocks later writes to the vectors; GameInfo gets that by holding the table as a pointer to
 * const.
 */
#pragma once

// The game table asset ("System/Game.asset" in bundle "system"): worlds, equipment, enhancement and
// mix rules, characters, monsters, stages and their rewards, reward boards, servers, sounds, damage
// formulas, tooltips and the infinite-tower floors. Read-only after loading.

#include <string>
#include <string_view>
#include <vector>

#include "core/sound_sheet.h"
#include "core/table_reader.h"

namespace quor {

// clang-format off
#define QUOR_CLASS_COLUMNS(X) \
    X(Int, Sorcerer) X(Int, Warrior) X(Int, Archer) X(Int, Spellblade) X(Int, Warlord) \
    X(Int, Conjurer) X(Int, Brawler) X(Int, Lancer) X(Int, Runecaster) X(Int, Reaver)
// clang-format on

// clang-format off
#define QUOR_WORLD_COLUMNS(X) X(Int, ID) X(Int, Name) X(Text, IP) X(Int, Port)
// clang-format on

// clang-format off
#define QUOR_MOBILE_EQUIPMENT_INFO_COLUMNS(X)                                                      \
    X(Int, ID) X(Int, Type) X(Int, ItemIndex) X(Int, ItemSlot) QUOR_CLASS_COLUMNS(X) X(Text, Name) \
    X(Int, Grade) X(Int, Itemlevel) X(Int, DamMin) X(Int, DamMax) X(Int, Defence)                 \
    X(Int, CriticalDamageRate) X(Int, SuperiorDamageRate) X(Int, DoubleDamageRate)                \
    X(Int, IgnoreDefenseRate) X(Int, AddCriticalDamage) X(Int, AddSuperiorDamage)                 \
    X(Int, AddDoubleDamage) X(Int, AddAttackDamagePercent) X(Int, DacAttackDamage)                \
    X(Int, DacAttackDamagePercent) X(Int, AbsorbAttackDamagePercent)
// clang-format on

// clang-format off
#define QUOR_MOBILE_ITEM_ENCHANT_COLUMNS(X)                                                    \
    X(Int, ID) X(Int, Type) X(Int, ItemIndex) X(Text, Name) X(Int, Grade) X(Int, EnchantMinLevel) \
    X(Int, EnchantMaxLevel) X(Int, MaterialItemType) X(Int, MaterialItemIndex) X(Int, Count)
// clang-format on

// clang-format off
#define QUOR_MOBILE_MIX_COLUMNS(X)                                                                   \
    X(Int, ID) X(Text, Name) X(Int, TargetItemType) X(Int, TargetItemIndex) X(Int, TargetItemLevel) \
    X(Int, TargetItemCount) QUOR_CLASS_COLUMNS(X) X(Int, ResultItemType) X(Int, ResultItemIndex)    \
    X(Int, ResultItemLevel) X(Int, MixProbability) X(Int, MixBookInType) X(Int, MixBookIndex)       \
    X(Int, MixBookLevel) X(Int, MixBookCount) X(Int, RecipeItemType2) X(Int, RecipeItemIndex2)      \
    X(Int, RecipeItemLevel2) X(Int, RecipeItemCount2) X(Int, RecipeItemType3)                       \
    X(Int, RecipeItemIndex3) X(Int, RecipeItemLevel3) X(Int, RecipeItemCount3)                      \
    X(Int, RecipeItemType4) X(Int, RecipeItemIndex4) X(Int, RecipeItemLevel4)                       \
    X(Int, RecipeItemCount4)
// clang-format on

// clang-format off
#define QUOR_CHARACTER_COLUMNS(X)                                                          \
    X(Int, ID) X(Int, Name) X(Int, Desc) X(Text, Path) X(Text, File) X(Int, SkillID_00) \
    X(Int, SkillID_01) X(Int, SkillID_02)
// clang-format on

// clang-format off
#define QUOR_GAME_MONSTER_COLUMNS(X)                                                               \
    X(Int, ID) X(Int, Name) X(Int, Desc) X(Text, Path) X(Text, File) X(Int, Type) X(Int, MonsterIndex) \
    X(Text, DeathSFX) X(Text, NormalAttackSFX)
// clang-format on

// clang-format off
#define QUOR_STAGE_COLUMNS(X)                                                                      \
    X(Int, ID) X(Text, SceneName) X(Int, BattleAreaManager) X(Int, BattleAreaNumber)              \
    X(Int, StageRewardEXP) X(Int, ClearTime) X(Int, HealingPotion) X(Int, ManaPotion)             \
    X(Int, ScrollOfDamage) X(Int, ScrollOfDefense) X(Text, BackMusicName) X(Text, BackEnvName)
// clang-format on

// clang-format off
#define QUOR_STAGE_REWARD_COLUMNS(X) X(Int, ID) X(Int, StageLevel) X(Text, TextureFileName) X(Int, Etc)
// clang-format on

// clang-format off
#define QUOR_STAGE_REWARD_VIEW_COLUMNS(X)                                                       \
    X(Int, ID) X(Int, ClearInfo) X(Int, BattleAreaManager) X(Int, RewardGroup)                 \
    X(Int, MobileItemInfo) X(Int, Class) X(Int, ClassInfoA) X(Int, ClassInfoB) X(Int, ItemType) \
    X(Int, ItemIndex) X(Int, Set) X(Int, Number) X(Int, Rate) X(Int, Mark)
// clang-format on

// clang-format off
#define QUOR_REWARD_BOARD_COLUMNS(X) \
    X(Int, ID) X(Int, Type) X(Text, Icon) X(Text, Text) X(Int, Num) X(Text, ItemType)
// clang-format on

// clang-format off
#define QUOR_SERVER_LIST_COLUMNS(X) \
    X(Int, ID) X(Text, Name) X(Text, ServerColor) X(Int, ServerIndex) X(Int, TextIndex)
// clang-format on

// clang-format off
// clang-format on

// clang-format off
#define QUOR_FORMULA_DATA_COLUMNS(X)                                                          \
    X(Int, ID) X(Int, Index) X(Text, Formula) X(Int, SkillIndex) X(Text, Class) X(Text, SkillName) \
    X(Text, MaxMin)
// clang-format on

// clang-format off
#define QUOR_ITEM_TOOLTIP_COLUMNS(X)                                                              \
    X(Int, ID) X(Int, ItemType) X(Int, ItemIndex) X(Text, Name) X(Int, NameColor) X(Int, Bold)   \
    X(Int, SellBan) X(Int, HighValue) X(Int, ItemLevelShow) X(Int, ItemNameLvIdx)                \
    X(Int, Desc1Idx) X(Int, Color1) X(Int, Bold1) X(Int, Desc2Idx) X(Int, Color2) X(Int, Bold2) \
    X(Int, Desc3Idx) X(Int, Color3) X(Int, Bold3) X(Int, Desc4Idx) X(Int, Color4) X(Int, Bold4) \
    X(Int, Desc5Idx) X(Int, Color5) X(Int, Bold5) X(Int, Desc6Idx) X(Int, Color6) X(Int, Bold6) \
    X(Int, Desc7Idx) X(Int, Color7) X(Int, Bold7) X(Int, Desc8Idx) X(Int, Color8) X(Int, Bold8) \
    X(Int, Desc9Idx) X(Int, Color9) X(Int, Bold9) X(Int, Desc10Idx) X(Int, Color10)              \
    X(Int, Bold10) X(Int, Desc11Idx) X(Int, Color11) X(Int, Bold11) X(Int, Desc12Idx)           \
    X(Int, Color12) X(Int, Bold12)
// clang-format on

// clang-format off
#define QUOR_ITEM_TOOLTIP_TEXT_COLUMNS(X) X(Int, ID) X(Int, TextIndex) X(Text, Text) X(Int, VariableType)
// clang-format on

// clang-format off
#define QUOR_INFINITE_STAGE_REWARD_COLUMNS(X)                                                    \
    X(Int, MinStage) X(Int, MaxStage) X(Int, Priority) X(Int, ItemType) X(Int, ItemIndex)       \
    X(Int, MinCount) X(Int, MaxCount) X(Int, Rate) X(Text, Name)
// clang-format on

// clang-format off
#define QUOR_INFINITE_STAGE_COLUMNS(X)                                                               \
    X(Int, ID) X(Int, MissionType) X(Int, MissionInfo) X(Int, SpawnGroup1) X(Int, DelayTime1)       \
    X(Int, SpawnGroup2) X(Int, DelayTime2) X(Int, SpawnGroup3) X(Int, DelayTime3) X(Int, SpawnGroup4) \
    X(Int, DelayTime4) X(Int, SpawnGroup5) X(Int, DelayTime5) X(Int, SpawnGroup6) X(Int, DelayTime6)
// clang-format on

// clang-format off
#define QUOR_INFINITE_MONSTER_GROUP_COLUMNS(X) \
    X(Int, ID) X(Int, MonsterID) X(Int, MonsterType) X(Int, FixedPos) X(Int, Count)
// clang-format on

class GameTable {
public:
    // Identifies the asset to a table source and is also the default name in Load's errors. A
    // source that goes by the last path component looks for "Game.asset".
    static constexpr std::string_view AssetPath = "System/Game.asset";
    // Load passes this to OpenAsset as the type it expects, so it has to stay in step with the
    // type recorded in the asset.
    static constexpr std::string_view TypeName = "GameTable";
    // The designers' workbook the asset is made from (for the asset tool; not read at run time).
    static constexpr std::string_view filePath = "Assets/QUOR_Resources/Tables/Client/Global/Game.xlsx";

    // The pattern of all sheets: the outer struct gives the sheet a name for the lookup macros,
    // and Param is one row. In this sheet Name is a number, while IP is text.
    struct World {
        struct Param {
            QUOR_ROW_FIELDS(QUOR_WORLD_COLUMNS)
        };
    };
    // The ten class columns sit between ItemSlot and Name, one number for each class.
    // TestAccountCharData picks the rows with Reaver 1 and Itemlevel 15 and builds item numbers
    // from Type and ItemIndex.
    struct MobileEquipmentInfo {
        struct Param {
            QUOR_ROW_FIELDS(QUOR_MOBILE_EQUIPMENT_INFO_COLUMNS)
        };
    };
    // A row names an item by type and index, a range of enhancement levels, and one material with
    // its count. An item that needs two materials therefore cannot be described by a single row.
    struct MobileItemEnchant {
        struct Param {
            QUOR_ROW_FIELDS(QUOR_MOBILE_ITEM_ENCHANT_COLUMNS)
        };
    };
    // The target item, the ten class columns, the result and the book are followed by recipe items
    // numbered 2 to 4, each with type, index, level and count. There is no recipe group 1, so code
    // that walks the groups starts at 2.
    struct MobileMix {
        struct Param {
            QUOR_ROW_FIELDS(QUOR_MOBILE_MIX_COLUMNS)
        };
    };
    // Name and Desc are numbers, unlike the text columns Path and File. The three skill columns
    // are separate fields and not an array, so each is read by its own name.
    struct Character {
        struct Param {
            QUOR_ROW_FIELDS(QUOR_CHARACTER_COLUMNS)
        };
    };
    // Name and Desc are numbers here too. MonsterIndex is a column of its own beside ID, and the
    // lookups go by ID.
    struct Monster {
        struct Param {
            QUOR_ROW_FIELDS(QUOR_GAME_MONSTER_COLUMNS)
        };
    };
    // The potion and scroll columns are numbers; the scene, the music and the environment sound
    // are given by name as text.
    struct Stage {
        struct Param {
            QUOR_ROW_FIELDS(QUOR_STAGE_COLUMNS)
        };
    };
    // StageLevel is an ordinary column: looking a row up by its stage level means searching the
    // rows, since the key is ID.
    struct StageReward {
        struct Param {
            QUOR_ROW_FIELDS(QUOR_STAGE_REWARD_COLUMNS)
        };
    };
    // All fourteen columns are numbers, Class included, whereas FormulaData keeps its Class as
    // text. The two cannot be compared directly.
    struct StageRewardView {
        struct Param {
            QUOR_ROW_FIELDS(QUOR_STAGE_REWARD_VIEW_COLUMNS)
        };
    };
    // ItemType is text in this sheet but a number in StageRewardView, ItemTooltip and
    // InfiniteStageReward.
    struct RewardBoard {
        struct Param {
            QUOR_ROW_FIELDS(QUOR_REWARD_BOARD_COLUMNS)
        };
    };
    // ServerIndex and TextIndex are separate from ID; the lookups take the ID.
    struct ServerList {
        struct Param {
            QUOR_ROW_FIELDS(QUOR_SERVER_LIST_COLUMNS)
        };
    };
    // The alias gives this sheet the same Sound::Param form as the others, so the lookup macros
    // work on it although its columns are not listed here.
    struct Sound {
        using Param = SoundRow;
    };
    // The formula is kept as text; loading the table does not evaluate it. Class and SkillName are
    // text as well, while SkillIndex is a number.
    struct FormulaData {
        struct Param {
            QUOR_ROW_FIELDS(QUOR_FORMULA_DATA_COLUMNS)
        };
    };
    // Ten general columns are followed by twelve description lines of three columns each: text
    // index, colour and bold. That makes 46 columns, and one more line would take three new ones
    // in the list and in the asset.
    struct ItemTooltip {
        struct Param {
            QUOR_ROW_FIELDS(QUOR_ITEM_TOOLTIP_COLUMNS)
        };
    };
    // Has both an ID and a TextIndex. The lookups use ID, so a TextIndex must not be passed to
    // them in its place.
    struct ItemTooltipText {
        struct Param {
            QUOR_ROW_FIELDS(QUOR_ITEM_TOOLTIP_TEXT_COLUMNS)
        };
    };
    // The one row type without an ID column. MinStage is its key; MaxStage is not part of it.
    struct InfiniteStageReward {
        struct Param {
            QUOR_ROW_FIELDS(QUOR_INFINITE_STAGE_REWARD_COLUMNS)
        };
    };
    // Six pairs of a spawn group and a delay, numbered 1 to 6, follow the ID and the two mission
    // columns. The pair number is part of the field name, so a loop over the waves needs its own
    // list of fields.
    struct InfiniteStage {
        struct Param {
            QUOR_ROW_FIELDS(QUOR_INFINITE_STAGE_COLUMNS)
        };
    };
    // A row holds one MonsterID with its type, position and count.
    struct InfiniteMonsterGroup {
        struct Param {
            QUOR_ROW_FIELDS(QUOR_INFINITE_MONSTER_GROUP_COLUMNS)
        };
    };

    // The sheets, in asset order.
    std::vector<World::Param> Worlds;
    // TestAccountCharData walks this vector from front to back, so the row order of the sheet is
    // also the order of the Reaver test items.
    std::vector<MobileEquipmentInfo::Param> MobileEquipmentInfos;
    std::vector<MobileItemEnchant::Param> MobileItemEnchants;
    // The spelling matches the sheet name that Load asks for, "MobileMixs"; that name is a
    // separate string there and does not follow a renamed member.
    std::vector<MobileMix::Param> MobileMixs;
    std::vector<Character::Param> Characters;
    std::vector<Monster::Param> Monsters;
    std::vector<Stage::Param> Stages;
    std::vector<StageReward::Param> StageRewards;
    std::vector<StageRewardView::Param> StageRewardViews;
    std::vector<RewardBoard::Param> RewardBoards;
    std::vector<ServerList::Param> ServerLists;
    // Read by the same ReadSheet step as the other sheets, so a bad sound row rejects the whole
    // game table.
    std::vector<Sound::Param> Sounds;
    std::vector<FormulaData::Param> FormulaDatas;
    std::vector<ItemTooltip::Param> ItemTooltips;
    std::vector<ItemTooltipText::Param> ItemTooltipTexts;
    // Stage ranges and their rewards. The key here is not the ID, so generic code over all sheets
    // must treat this one apart.
    std::vector<InfiniteStageReward::Param> InfiniteStageRewards;
    std::vector<InfiniteStage::Param> InfiniteStages;
    // The last sheet that Load reads: a failure here still discards all the sheets read before it.
    std::vector<InfiniteMonsterGroup::Param> InfiniteMonsterGroups;

    // Reads the asset text; `assetName` names the asset in errors.
    static TableLoadResult<GameTable> Load(std::string_view json,
                                           std::string assetName = std::string(AssetPath));

    // Keyed by `ID`, except InfiniteStageReward, keyed by `MinStage`.
    QUOR_SHEET_LOOKUPS(World)
    QUOR_SHEET_LOOKUPS(MobileEquipmentInfo)
    QUOR_SHEET_LOOKUPS(MobileItemEnchant)
    QUOR_SHEET_LOOKUPS(MobileMix)
    QUOR_SHEET_LOOKUPS(Character)
    QUOR_SHEET_LOOKUPS(Monster)
    QUOR_SHEET_LOOKUPS(Stage)
    QUOR_SHEET_LOOKUPS(StageReward)
    QUOR_SHEET_LOOKUPS(StageRewardView)
    QUOR_SHEET_LOOKUPS(RewardBoard)
    QUOR_SHEET_LOOKUPS(ServerList)
    QUOR_SHEET_LOOKUPS(Sound)
    QUOR_SHEET_LOOKUPS(FormulaData)
    QUOR_SHEET_LOOKUPS(ItemTooltip)
    QUOR_SHEET_LOOKUPS(ItemTooltipText)
    QUOR_SHEET_LOOKUPS(InfiniteStageReward)
    QUOR_SHEET_LOOKUPS(InfiniteStage)
    QUOR_SHEET_LOOKUPS(InfiniteMonsterGroup)
};

}  // namespace quor
