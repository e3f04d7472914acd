/*
 * Describes the four sheets of the table once, as column lists, and builds everything else from
 * them. Each list takes a macro X and applies it to a column type and name; QUOR_ROW_FIELDS uses
 * the list for the members of a Param struct. Load fills one vector per sheet, and the lookup
 * macros at the end of the class search these vectors. A column is therefore added or renamed in
 * its list, not in the struct.
 */
#pragma once

// The skill table asset ("System/skill.asset" in bundle "system"): monster AI rules, hit effects,
// skills and the passive objects skills spawn.

#include <string>
#include <string_view>
#include <vector>

#include "core/table_reader.h"

namespace quor {

// clang-format off
#define QUOR_AI_COLUMNS(X)                                                                     \
    X(Int, ID) X(Int, SkillIndex) X(Text, SkillName) X(Text, ActionState) X(Text, CharacterName) \
    X(Int, HpCondition) X(Int, Rate) X(Int, UseNum) X(Int, Importance) X(Int, MonsterID)
// clang-format on

// clang-format off
#define QUOR_HIT_EFFECT_COLUMNS(X) \
    X(Int, ID) X(Int, hitIndex) X(Text, path) X(Text, objectName) X(Text, attackKind)
// clang-format on

// clang-format off
#define QUOR_QUOR_SKILL_COLUMNS(X)                                                                  \
    X(Int, ID) X(Int, SkillIndex) X(Text, SkillIcon) X(Text, SkillName) X(Text, HanSkillName)       \
    X(Int, UseMana) X(Text, ActionState) X(Text, Class) X(Text, SkillType) X(Real, CoolTime)        \
    X(Real, AnimateSpeed) X(Real, AttackDistance) X(Real, Scope) X(Text, AttackKind)                \
    X(Int, AttackKindPoolCount) X(Text, AttackType) X(Text, HitPosition) X(Int, KnockBack)          \
    X(Real, HitDelay) X(Int, AttackDash) X(Real, DestroyTime) X(Real, AttackRayDistance)            \
    X(Int, MultiHitNum) X(Real, MultiHitTerm) X(Int, BonusHitRate) X(Real, LaunchSpeed)             \
    X(Text, LaunchPoint) X(Real, LaunchAngle) X(Text, LaunchMode) X(Int, LaunchNum)                 \
    X(Text, LaunchTermType) X(Real, LaunchTerm) X(Int, LaunchPennetration) X(Real, LaunchOffset)    \
    X(Text, LaunchLockPos) X(Real, LaunchDuration) X(Int, MaxNumHitSkill) X(Real, CameraShakeTime) \
    X(Real, CameraShakeDelay) X(Int, UseEP) X(Int, ClassBType) X(Text, ModelFileName)               \
    X(Text, ModelFileName2) X(Int, Etc1) X(Int, Etc2) X(Int, Etc3) X(Int, Etc4) X(Int, Etc5)        \
    X(Int, Etc6) X(Int, Etc7) X(Int, Etc8) X(Text, SFX_START) X(Text, SFX_START2) X(Text, SFX_END)
// clang-format on

// clang-format off
#define QUOR_PASSIVE_OBJECT_INFO_COLUMNS(X)                                                      \
    X(Int, ID) X(Int, PassiveObjectIndex) X(Int, SkillIndex) X(Text, ObjectName)                \
    X(Text, SkillName) X(Text, HanSkillName) X(Text, SkillType) X(Text, Type) X(Text, Class)    \
    X(Text, Path) X(Int, SpawnObjectIndex) X(Text, ModelFile) X(Int, Etc1)
// clang-format on

class SkillTable {
public:
    static constexpr std::string_view AssetPath = "System/skill.asset";
    // Load passes this name on when it opens the asset.
    static constexpr std::string_view TypeName = "SkillTable";
    static constexpr std::string_view filePath = "Assets/QUOR_Resources/Tables/Client/Global/Skill.xlsx";

    // The row type sits inside a struct named after the sheet, so one macro argument such as AI
    // can name both the row type and its lookups.
    struct AI {
        struct Param {
            QUOR_ROW_FIELDS(QUOR_AI_COLUMNS)
        };
    };
    // SqliteTest joins path and objectName with a slash to name the effect of an attackKind.
    struct HIT_EFFECT {
        struct Param {
            QUOR_ROW_FIELDS(QUOR_HIT_EFFECT_COLUMNS)
        };
    };
    // SqliteTest::SkillQuery derives its select list from the columns of this row, so a change
    // here can reach the database query too.
    struct QUOR_SKILL {
        struct Param {
            QUOR_ROW_FIELDS(QUOR_QUOR_SKILL_COLUMNS)
        };
    };
    // ID is the lookup key; PassiveObjectIndex and SkillIndex are separate columns, and a search
    // by them needs a condition of its own.
    struct PASSIVE_OBJECT_INFO {
        struct Param {
            QUOR_ROW_FIELDS(QUOR_PASSIVE_OBJECT_INFO_COLUMNS)
        };
    };

    // Load reads the sheets in this order.
    std::vector<AI::Param> AIs;
    std::vector<HIT_EFFECT::Param> HIT_EFFECTs;
    std::vector<QUOR_SKILL::Param> QUOR_SKILLs;
    std::vector<PASSIVE_OBJECT_INFO::Param> PASSIVE_OBJECT_INFOs;

    // On failure the result has no table and its error tells why; assetName defaults to AssetPath.
    static TableLoadResult<SkillTable> Load(std::string_view json,
                                            std::string assetName = std::string(AssetPath));

    // All keyed by `ID`.
    QUOR_SHEET_LOOKUPS(AI)
    QUOR_SHEET_LOOKUPS(HIT_EFFECT)
    QUOR_SHEET_LOOKUPS(QUOR_SKILL)
    QUOR_SHEET_LOOKUPS(PASSIVE_OBJECT_INFO)
};

}  // namespace quor
