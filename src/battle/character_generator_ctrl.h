#pragma once

// The stage's generator of the player's character (made from the current character record at the
// scene's "PlayerStartPoint" when the scene starts) and the skill factory: the static operations
// that build a character's skill list from the skill rows of its class (or of its name), with
// the skill class chosen by the row's skill type and skill index and the column defaults applied.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "battle/skill_kind.h"
#include "data/class_type.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Object;
}

namespace quor {

class SkillInfo;
class SkillTable;

class CharacterGeneratorCtrl : public engine::Cloneable<CharacterGeneratorCtrl> {
public:
    using SkillList = std::vector<std::unique_ptr<SkillInfo>>;
    // Makes a new skill object of a kind; the skills register their classes. Without a maker
    // (or when it makes nothing) a plain skill object stands in for the kind.
    using SkillMaker = std::function<std::unique_ptr<SkillInfo>(SkillKind kind)>;
    static void SetSkillMaker(SkillMaker maker);

    // Class -> the Class value of its skill rows ("ALL" for CLASS_All); the promoted classes have
    // no entry.
    static const std::map<eCLASS_TYPE, std::string>& ClassTypeToColumnNameDic();
    // Class -> the file name of its character template (the same names).
    static const std::map<eCLASS_TYPE, std::string>& ClassTypeToTemplateNameDic();

    // The skill rows of the class (the character's name when the class has no entry) from the
    // skill table's QUOR_SKILL sheet, in table order. A row whose skill index the list holds
    // refreshes that skill in place; others append a new skill. The hit effect pool of each
    // skill is topped up, then the passive objects of every skill are read. `table` nullptr: the current
    // game information's skill table; without one the list is left unchanged.
    static void PushSkillList_GameTable(SkillList& list, eCLASS_TYPE classType, engine::Object* character,
                                        const std::string& characterName, const SkillTable* table = nullptr);

    // The passive objects of the first skill with the index, from the PASSIVE_OBJECT_INFO sheet:
    // both lists replaced, OBJECT rows into sendPassiveObjectArray, others into
    // passiveObjectArray; each template pooled (PassiveObject, its index), 2 x LaunchNum copies
    // when LaunchNum is 2 or more, else 1.
    static void PushPassiveObjectSkill_GameTable(SkillList& list, std::int32_t skillIndex,
                                                 engine::Object* character,
                                                 const SkillTable* table = nullptr);
    // The same from the skill database's QUOR_SKILL table (bound class name): database order, the
    // first row of a skill index kept, defaults only for empty or unreadable cells, only the
    // non-empty Etc columns as values, and no FierceAttackSkill (294 is a CustomActiveSkill). The
    // hit effects come from the database's HIT_EFFECT table (same top-up), the passive objects
    // from PushPassiveObjectSkill2. A query without a result leaves the list unchanged.
    static void PushSkillList2(SkillList& list, eCLASS_TYPE classType, engine::Object* character,
                               const std::string& characterName);
    // The passive objects of the first skill with the index from the passive-object database:
    // appended to the lists (not emptied first), OBJECT rows into sendPassiveObjectArray; each
    // template pooled with LaunchNum copies when LaunchNum is 2 or more, else 1. Empty or
    // unreadable indices read as 0, a type that names no launch type as NORMAL.
    static void PushPassiveObjectSkill2(SkillList& list, std::int32_t skillIndex, engine::Object* character);
    // The source the configuration's UseSqlite switch chooses.
    static void PushSkillList(SkillList& list, eCLASS_TYPE classType, engine::Object* character,
                              const std::string& characterName);

    // The character template of a class: "character/battle/Player" + its template name + the
    // template extension, in the bundle "character" (empty for a class without a name). The
    // class models of class_character/ carry the looks; the battle character is built on them.
    static constexpr const char* kPlayerTemplateFolder = "character/battle/Player";
    static constexpr const char* kPlayerStartPointName = "PlayerStartPoint";
    static std::string PlayerTemplatePath(eCLASS_TYPE classType);

    // The scene's start points, the player's start point, then the player's character unless the
    // scene holds one already (a character with an enabled player controller).
    void OnBegin() override;
    // The player's character of the current character record (the test character of classT_
    // when there is none) at playerStartPoint, dressed, with its class, skills and statistics;
    // nullptr (logged) for a class without a template or a template that does not load.
    engine::Object* CreateMyControlCharacter();
    // Creates the player's character when no object tagged "Player" exists.
    void Generate();

    std::int32_t maxEnemy = 2;
    std::int32_t maxPlayer = 2;
    eCLASS_TYPE classT_ = eCLASS_TYPE::CLASS_Sorcerer;
    std::int32_t STAGE_LEVEL = 1;
    std::vector<glm::vec3> startPoints;
    glm::vec3 playerStartPoint{0.0f};
    engine::Ref<engine::Object> SelfCtrl;
};

}  // namespace quor
