/*
 * Declares the row types of four sheets and the table that owns their rows. Each column list is a
 * macro that takes another macro, X, so one list yields both the struct fields here and the column
 * descriptions in the source file. Load fills the vectors once, and the lookups then hand out
 * pointers into them. Such pointers last only as long as the table lives and its vectors are not
 * resized.
 */
#pragma once

// The data taken over from the PC game the accounts come from ("System/ZyrOnlineData.asset" in
// bundle "system"): items, monsters, classic skills and the monster strength per stage.

#include <string>
#include <string_view>
#include <vector>

#include "core/table_reader.h"
#include "data/game_table.h"

namespace quor {

// clang-format off
#define QUOR_ITEM_COLUMNS(X)                                                                     \
    X(Int, ID) X(Int, Type) X(Int, ItemIndex) X(Int, ItemSlot) X(Int, SkillType) X(Int, x)      \
    X(Int, y) X(Int, sirial) X(Int, option) X(Int, drop) X(Text, Name) X(Int, level)            \
    X(Int, DamMin) X(Int, DamMax) X(Int, Speed) X(Int, Dur) X(Int, MagicDur) X(Int, MagicPW)   \
    X(Int, NLvl) X(Int, Str) X(Int, Dex) X(Int, Eng) X(Int, Hea) X(Int, Cha) X(Int, SetAttr)    \
    QUOR_CLASS_COLUMNS(X) X(Int, ItemCategory) X(Text, ModelPath) X(Text, ModelFile) X(Int, Out) \
    X(Int, Deal) X(Int, Store) X(Int, Storange) X(Int, NPCSell) X(Int, Repair) X(Int, ItemKindA) \
    X(Int, ItemKindB) X(Int, Overlap) X(Text, Description)
// clang-format on

// clang-format off
#define QUOR_ZYR_MONSTER_COLUMNS(X)                                                                \
    X(Int, ID) X(Int, index) X(Int, rate) X(Text, name) X(Int, Level) X(Int, HP) X(Int, MP)       \
    X(Int, damagemin) X(Int, damagemax) X(Int, defence) X(Int, magicdefence) X(Int, attackrating) \
    X(Int, successfulbloking) X(Int, moverange) X(Int, attacktype) X(Int, attackrange)            \
    X(Int, viewrange) X(Int, movespeed) X(Int, attackspeed) X(Int, regentime) X(Int, attribute)   \
    X(Int, itemrate) X(Int, moneyrate) X(Int, maxItemlevel) X(Int, skill) X(Int, Ice)             \
    X(Int, Poison) X(Int, Thunder) X(Int, Fire) X(Int, Attr) X(Int, AttrPattern)                  \
    X(Int, AttrDefense) X(Int, MonsterExpLevel)
// clang-format on

// clang-format off
#define QUOR_SKILL_KOR_COLUMNS(X)                                                                  \
    X(Int, ID) X(Int, SkillIndex) X(Text, Name) X(Int, Level) X(Int, Damage) X(Int, Mana)         \
    X(Int, Ability) X(Int, Distance) X(Int, Delay) X(Int, ReqEng) X(Int, ReqStr) X(Int, ReqDex)   \
    X(Int, ReqCha) X(Int, Attr1) X(Int, Attr2) X(Int, SkilluseType) X(Int, SkillBrand)            \
    X(Int, KillCout) X(Int, GuildMaster) X(Int, SecondGuildMaster) X(Int, WarCaptain)             \
    X(Int, Sorcerer) X(Int, Warrior) X(Int, Archer) X(Int, Spellblade) X(Int, Warlord)            \
    X(Int, Conjurer) X(Int, Brawler) X(Int, Lancer) X(Int, SkillRank) X(Int, SkillGroup)          \
    X(Int, NeedMasterLevelPoint) X(Int, ConsumeHp) X(Int, UseGP) X(Int, Time) X(Int, IconIndex)   \
    X(Int, SkillType) X(Int, WeaponSkill) X(Int, DamageKind) X(Int, BuffIndex)                    \
    X(Int, TargetObject) X(Int, TargetArea) X(Int, SightBlock) X(Int, TargetChasing)              \
    X(Int, Vehicle) X(Int, Equipment) X(Int, DamageStat1) X(Int, StatDivision1)                   \
    X(Int, DamageStat2) X(Int, StatDivision2) X(Int, AttrAddEngrave) X(Int, AddDamageEffect)
// clang-format on

// clang-format off
#define QUOR_MONSTER_STAT_COLUMNS(X)                                                          \
    X(Int, ID) X(Int, Stage_level) X(Int, Level) X(Int, HP) X(Int, damagemin) X(Int, damagemax) \
    X(Int, defence) X(Int, attackrating) X(Int, successfulbloking)
// clang-format on

class ZyrOnlineDataTable {
public:
    // Doubles as the default asset name given to Load.
    static constexpr std::string_view AssetPath = "System/ZyrOnlineData.asset";
    // Load passes this to OpenAsset together with the asset name.
    static constexpr std::string_view TypeName = "ZyrOnlineDataTable";
    // Names the workbook. Load does not open it and works only on the JSON text it is given.
    static constexpr std::string_view filePath =
        "Assets/QUOR_Resources/Tables/Client/Global/ZyrOnlineData.xlsx";

    // The outer struct is only a scope, which lets each sheet call its row type Param.
    struct Item {
        struct Param {
            // Field names are the second arguments of the list, which is where the `Type` and
            // `ItemIndex` compared by FindItem come from. The first argument selects the field's
            // type.
            QUOR_ROW_FIELDS(QUOR_ITEM_COLUMNS)
        };
    };
    struct Monster {
        struct Param {
            // The listed spelling and case become the member names, so `index` and `Level` must be
            // written just so by readers.
            QUOR_ROW_FIELDS(QUOR_ZYR_MONSTER_COLUMNS)
        };
    };
    struct Skill_kor {
        struct Param {
            // Each listed class has an integer column of its own in the same row, so a skill
            // shared by several classes needs no second row.
            QUOR_ROW_FIELDS(QUOR_SKILL_KOR_COLUMNS)
        };
    };
    struct MonsterStat {
        struct Param {
            // `Stage_level` and `Level` are separate columns, and neither is the key: the lookup
            // by key takes `ID`.
            QUOR_ROW_FIELDS(QUOR_MONSTER_STAT_COLUMNS)
        };
    };

    // These four members carry the sheet names that Load asks for. Rows keep the sheet's order,
    // which decides the match when FindItem meets duplicates.
    std::vector<Item::Param> Items;
    std::vector<Monster::Param> Monsters;
    std::vector<Skill_kor::Param> Skill_kors;
    std::vector<MonsterStat::Param> MonsterStats;

    // On success the result owns the table. On failure the table stays unset and the result's
    // error holds the reason, so check before use.
    static TableLoadResult<ZyrOnlineDataTable> Load(std::string_view json,
                                                    std::string assetName = std::string(AssetPath));

    // All keyed by `ID`.
    QUOR_SHEET_LOOKUPS(Item)
    QUOR_SHEET_LOOKUPS(Monster)
    QUOR_SHEET_LOOKUPS(Skill_kor)
    QUOR_SHEET_LOOKUPS(MonsterStat)

    // The first `Item` row of an item type and index (how every reader finds an item's row).
    const Item::Param* FindItem(int type, int index) const;
};

}  // namespace quor
