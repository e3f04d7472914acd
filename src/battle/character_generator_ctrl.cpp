#include "battle/character_generator_ctrl.h"

#include <algorithm>

#include "data/game_info.h"
#include "data/skill_table.h"
#include "skills/projectiles/g_missile_base_types.h"
#include "skills/skill_info.h"

namespace quor {

namespace {

// Stands in for a skill class the skills have not registered.
class PlainSkill : public SkillInfo {
public:
    void ExcuteSkill() override {}
};

CharacterGeneratorCtrl::SkillMaker& Maker() {
    static CharacterGeneratorCtrl::SkillMaker maker;
    return maker;
}

template <class Map>
auto ByName(const Map& map, const std::string& text, typename Map::mapped_type fallback) {
    const auto it = map.find(text);
    return it == map.end() ? fallback : it->second;
}

void Fill(SkillInfo& s, const SkillTable::QUOR_SKILL::Param& row, eCLASS_TYPE classType, engine::Object* owner) {
    using Types = SkillInfoTypes;
    s.ParentObject(owner);
    s.ClassType = classType;
    s.ValueList({row.Etc1, row.Etc2, row.Etc3, row.Etc4, row.Etc5, row.Etc6, row.Etc7, row.Etc8});
    s.AttackRating = 0;
    s.SkillIndex = row.SkillIndex == 0 ? -1 : row.SkillIndex;
    s.SkillIcon = row.SkillIcon;
    s.name = row.SkillName;
    s.skillType = ByName(Types::StrToEnumDic(), row.SkillType, Types::SkillType::ACTIVE);
    s.ActionState = ByName(CharacterActionStateTypes::StrToStateEnumDic(), row.ActionState,
                           CharacterActionStateTypes::State::Walking);
    s.CoolTime = s.MaxCoolTime = row.CoolTime == 0.0 ? 2.0f : static_cast<float>(row.CoolTime);
    s.AttackDistance = row.AttackDistance == 0.0 ? 5.0f : static_cast<float>(row.AttackDistance);
    s.AnimationFileName = row.ModelFileName;
    s.ClassBType = row.ClassBType;
    s.AttackKindValue = row.AttackKind.empty() ? "Normal" : row.AttackKind;
    s.HitPosition = ByName(Types::HitPositionToEnum(), row.HitPosition, Types::eHitPosition::CENTER);
    s.KnockBack = row.KnockBack;
    s.HitDelay = static_cast<float>(row.HitDelay);
    s.AttackDash = row.AttackDash;
    s.DestroyTime = row.DestroyTime == 0.0 ? -1.0f : static_cast<float>(row.DestroyTime);
    s.AttackRayDistance = row.AttackRayDistance == 0.0 ? 10.0f : static_cast<float>(row.AttackRayDistance);
    s.MultiHitNum = row.MultiHitNum == 0 ? 1 : row.MultiHitNum;
    s.MultiHitTerm = static_cast<float>(row.MultiHitTerm);
    s.BonusHitRate = row.BonusHitRate;
    s.LaunchSpeed = static_cast<float>(row.LaunchSpeed);
    s.LaunchPoint = ByName(Types::StrToLauchPointDic(), row.LaunchPoint, Types::eLaunchPoint::NONE);
    s.LaunchAngle = static_cast<float>(row.LaunchAngle);
    s.LaunchMode = ByName(Types::StrToLauchModeDic(), row.LaunchMode, Types::eLaunchMode::NONE);
    s.LaunchNum = row.LaunchNum == 0 ? 1 : row.LaunchNum;
    s.LaunchTermType = ByName(Types::StrToLauchTermTypeDic(), row.LaunchTermType, Types::eLaunchTermType::NONE);
    s.LaunchTerm = static_cast<float>(row.LaunchTerm);
    s.LaunchPennetration = row.LaunchPennetration;
    s.LaunchOffset = static_cast<float>(row.LaunchOffset);
    s.LaunchLockPos = row.LaunchLockPos.empty() ? "none" : row.LaunchLockPos;
    s.LaunchDuration = static_cast<float>(row.LaunchDuration);
    s.MaxNumHitSkill = row.MaxNumHitSkill;
    s.CameraShakeTime = static_cast<float>(row.CameraShakeTime);
    s.CameraShakeDelay = static_cast<float>(row.CameraShakeDelay);
    s.UseEP = row.UseEP;
    s.UseMana = row.UseMana;
    s.Scope = row.Scope == 0.0 ? 5.0f : static_cast<float>(row.Scope);
    s.AnimateSpeed = static_cast<float>(row.AnimateSpeed);
    s.AttackType = ByName(GMissileBaseTypes::AttackTypeToEnumDic(), row.AttackType,
                          GMissileBaseTypes::eAttackType::SPLASH);
    s.SFX1 = row.SFX_START;
    s.SFX2 = row.SFX_END;
}

}  // namespace

void CharacterGeneratorCtrl::SetSkillMaker(SkillMaker maker) { Maker() = std::move(maker); }

const std::map<eCLASS_TYPE, std::string>& CharacterGeneratorCtrl::ClassTypeToColumnNameDic() {
    static const std::map<eCLASS_TYPE, std::string> dic = {
        {eCLASS_TYPE::CLASS_Sorcerer, "Sorcerer"},     {eCLASS_TYPE::CLASS_Warrior, "Warrior"},
        {eCLASS_TYPE::CLASS_Archer, "Archer"},         {eCLASS_TYPE::CLASS_Spellblade, "Spellblade"},
        {eCLASS_TYPE::CLASS_Warlord, "Warlord"},       {eCLASS_TYPE::CLASS_Conjurer, "Conjurer"},
        {eCLASS_TYPE::CLASS_Brawler, "Brawler"},       {eCLASS_TYPE::CLASS_Lancer, "Lancer"},
        {eCLASS_TYPE::CLASS_Runecaster, "Runecaster"}, {eCLASS_TYPE::CLASS_Reaver, "Reaver"},
        {eCLASS_TYPE::CLASS_All, "ALL"},
    };
    return dic;
}

const std::map<eCLASS_TYPE, std::string>& CharacterGeneratorCtrl::ClassTypeToTemplateNameDic() {
    return ClassTypeToColumnNameDic();
}

void CharacterGeneratorCtrl::PushSkillList_GameTable(SkillList& list, eCLASS_TYPE classType,
                                                     engine::Object* character, const std::string& characterName,
                                                     const SkillTable* table) {
    if (!table) {
        GameInfo* info = GameInfo::InstanceIfExists();
        table = info ? info->SkillTableData() : nullptr;
    }
    if (!table) return;
    const auto& names = ClassTypeToColumnNameDic();
    const auto named = names.find(classType);
    const std::string className = named == names.end() ? characterName : named->second;
    for (const auto& row : table->QUOR_SKILLs) {
        if (row.Class != className) continue;
        const std::int32_t index = row.SkillIndex == 0 ? -1 : row.SkillIndex;
        const auto held = std::find_if(list.begin(), list.end(), [index](const auto& s) {
            return s && s->SkillIndex == index;
        });
        if (held != list.end()) {
            Fill(**held, row, classType, character);
            continue;
        }
        const SkillKind kind = ChooseSkillKind(
            ByName(SkillInfoTypes::StrToEnumDic(), row.SkillType, SkillInfoTypes::SkillType::ACTIVE), index,
            SkillRowSource::GameTable);
        std::unique_ptr<SkillInfo> skill = Maker() ? Maker()(kind) : nullptr;
        if (!skill) skill = std::make_unique<PlainSkill>();
        Fill(*skill, row, classType, character);
        list.push_back(std::move(skill));
    }
}

}  // namespace quor
