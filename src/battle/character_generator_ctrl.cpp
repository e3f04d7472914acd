/*
 * Creates the player's character from its class template and fills skill lists from either the
 * game's table asset or an SQLite database. PushSkillList picks the source by configuration; both
 * routes bring a row to the same Param shape, pass it through Fill, top up the hit effect pool and
 * then attach passive objects in a second pass over the list. Character creation ends by handing
 * the new object to the stage, cameras and status display. Skill objects come from the maker given
 * to SetSkillMaker, so it should be registered before lists are filled.
 */
#include "battle/character_generator_ctrl.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include <fmt/format.h>

#include "battle/character_action_state.h"
#include "battle/character_ctrl.h"
#include "battle/character_effect_show_base.h"
#include "battle/character_move.h"
#include "battle/character_status.h"
#include "battle/dressing/switch_equipment.h"
#include "battle/follow_camera.h"
#include "battle/g_missile_base_types.h"
#include "battle/self_ctrl.h"
#include "battle/skill_info.h"
#include "battle/stage_manager.h"
#include "battle/turn_on_depth_buffer.h"
#include "core/app_mgr.h"
#include "core/asset.h"
#include "core/character_status_gui.h"
#include "core/config.h"
#include "core/log_sink.h"
#include "core/object_pool.h"
#include "core/object_pool_mgr.h"
#include "core/resource_mgr.h"
#include "core/safe_instantiate.h"
#include "data/char_data.h"
#include "data/data_set.h"
#include "data/game_info.h"
#include "data/skill_table.h"
#include "data/sqlite_test.h"
#include "engine/asset_data.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/object.h"
#include "engine/world.h"

namespace quor {

namespace {

// Stands in for a skill class the skills have not registered.
class PlainSkill : public SkillInfo {
public:
    // Empty on purpose: the record still carries its row's data, but executing it has no effect.
    void ExcuteSkill() override {}
};

CharacterGeneratorCtrl::SkillMaker& Maker() {
    static CharacterGeneratorCtrl::SkillMaker maker;
    return maker;
}

template <class Map>
auto ByName(const Map& map, const std::string& text, typename Map::mapped_type fallback) {
    // A text that is not in the map silently becomes the fallback, so a misspelt name in a row
    // raises no error.
    const auto it = map.find(text);
    return it == map.end() ? fallback : it->second;
}

// `z(value, fallback)` gives the value a column takes: the table asset replaces 0 by the
// column's default; database rows arrive with their defaults already in place.
template <class Zero>
void Fill(SkillInfo& s, const SkillTable::QUOR_SKILL::Param& row, eCLASS_TYPE classType,
          engine::Object* owner, std::vector<std::int32_t> values, Zero z) {
    using Types = SkillInfoTypes;
    s.ParentObject(owner);
    s.ClassType = classType;
    s.ValueList(values);
    s.AttackRating = 0;
    // An index of -1 means the row gave none. Both routes search their lists by this value, so it
    // has to be settled before the record is looked up.
    s.SkillIndex = z(row.SkillIndex, -1);
    s.SkillIcon = row.SkillIcon;
    s.name = row.SkillName;
    s.skillType = ByName(Types::StrToEnumDic(), row.SkillType, Types::SkillType::ACTIVE);
    // "Waiting" is not in the dictionary, so it ends as Walking just like an unknown name.
    s.ActionState = ByName(CharacterActionStateTypes::StrToStateEnumDic(), row.ActionState,
                           CharacterActionStateTypes::State::Walking);
    // Both fields take the row's value, so refilling a held record also overwrites a CoolTime that
    // has changed since.
    s.CoolTime = s.MaxCoolTime = static_cast<float>(z(row.CoolTime, 2.0));
    s.AttackDistance = static_cast<float>(z(row.AttackDistance, 5.0));
    s.AnimationFileName = row.ModelFileName;
    s.ClassBType = row.ClassBType;
    // The hit effect is looked up by this value after Fill, so a row with an empty kind gets the
    // effect of "Normal".
    s.AttackKindValue = row.AttackKind.empty() ? "Normal" : row.AttackKind;
    s.HitPosition = ByName(Types::HitPositionToEnum(), row.HitPosition, Types::eHitPosition::CENTER);
    s.KnockBack = row.KnockBack;
    s.HitDelay = static_cast<float>(row.HitDelay);
    s.AttackDash = row.AttackDash;
    s.DestroyTime = static_cast<float>(z(row.DestroyTime, -1.0));
    s.AttackRayDistance = static_cast<float>(z(row.AttackRayDistance, 10.0));
    s.MultiHitNum = z(row.MultiHitNum, 1);
    s.MultiHitTerm = static_cast<float>(row.MultiHitTerm);
    s.BonusHitRate = row.BonusHitRate;
    s.LaunchSpeed = static_cast<float>(row.LaunchSpeed);
    s.LaunchPoint = ByName(Types::StrToLauchPointDic(), row.LaunchPoint, Types::eLaunchPoint::NONE);
    s.LaunchAngle = static_cast<float>(row.LaunchAngle);
    s.LaunchMode = ByName(Types::StrToLauchModeDic(), row.LaunchMode, Types::eLaunchMode::NONE);
    s.LaunchNum = z(row.LaunchNum, 1);
    s.LaunchTermType =
        ByName(Types::StrToLauchTermTypeDic(), row.LaunchTermType, Types::eLaunchTermType::NONE);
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
    s.Scope = static_cast<float>(z(row.Scope, 5.0));
    s.AnimateSpeed = static_cast<float>(row.AnimateSpeed);
    s.AttackType = ByName(GMissileBaseTypes::AttackTypeToEnumDic(), row.AttackType,
                          GMissileBaseTypes::eAttackType::SPLASH);
    s.SFX1 = row.SFX_START;
    s.SFX2 = row.SFX_END;
}

const auto kAssetZero = [](auto value, auto fallback) {
    // A CoolTime of 0 becomes 2.0 while 1.5 stays 1.5. The cast keeps the column's own type, so
    // both branches agree. Zero therefore cannot be expressed in the asset for columns passed
    // through z.
    return value == 0 ? static_cast<decltype(value)>(fallback) : value;
};
// Here a stored 0 is a real value and is kept; ReadDatabaseRow has already set the defaults for
// absent cells.
const auto kAsStored = [](auto value, auto) { return value; };

std::vector<std::int32_t> AllValues(const SkillTable::QUOR_SKILL::Param& r) {
    // The list has eight entries on this route, zeros included, so position n - 1 is the column
    // Etc n.
    return {r.Etc1, r.Etc2, r.Etc3, r.Etc4, r.Etc5, r.Etc6, r.Etc7, r.Etc8};
}

std::string ClassName(eCLASS_TYPE classType, const std::string& characterName) {
    const auto& names = CharacterGeneratorCtrl::ClassTypeToColumnNameDic();
    const auto named = names.find(classType);
    // characterName counts only for a class without an entry: CLASS_Lancer gives "Lancer" whatever
    // name is passed.
    return named == names.end() ? characterName : named->second;
}

std::unique_ptr<SkillInfo> NewSkill(SkillKind kind) {
    std::unique_ptr<SkillInfo> skill = Maker() ? Maker()(kind) : nullptr;
    // Covers both an unset maker and one that returns null for this kind, so callers can use the
    // result without a null test.
    if (!skill) skill = std::make_unique<PlainSkill>();
    return skill;
}

// A database cell as text; empty for NULL.
std::string CellText(const DataValue& v) {
    // Going through text lets a cell feed a column of another type: the integer 3 becomes "3",
    // which the integer, real and text forms of Parse all accept.
    if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&v)) return fmt::format("{}", *d);
    if (const auto* t = std::get_if<std::string>(&v)) return *t;
    return {};
}

bool Parse(const std::string& text, TableInt& out) {
    const char* b = text.data();
    const char* e = b + text.size();
    std::int64_t v = 0;
    auto [p, ec] = std::from_chars(b, e, v);
    // The whole text has to be a number: "12" passes, while "12a", " 12" and "+12" fail. On
    // failure `out` keeps its value, and ReadDatabaseRow depends on that to preserve defaults.
    if (ec != std::errc() || p != e) return false;
    // The value is read with 64 bits first, so one too large for TableInt is refused instead of
    // being cut down.
    if (v < std::numeric_limits<TableInt>::min() || v > std::numeric_limits<TableInt>::max()) return false;
    out = static_cast<TableInt>(v);
    return true;
}
bool Parse(const std::string& text, TableReal& out) {
    const char* b = text.data();
    const char* e = b + text.size();
    double v = 0;
    // from_chars does not depend on the locale, so the decimal separator is a point whatever the
    // system's language.
    auto [p, ec] = std::from_chars(b, e, v);
    if (ec != std::errc() || p != e) return false;
    out = v;
    return true;
}
bool Parse(const std::string& text, TableText& out) {
    // Cannot fail; ReadDatabaseRow filters out empty texts beforehand so that they do not erase a
    // default.
    out = text;
    return true;
}

// A database row: every column starts from its default; an empty or unreadable text keeps it.
// The values are the non-empty Etc columns, in column order.
SkillTable::QUOR_SKILL::Param ReadDatabaseRow(const DataTable& table, std::size_t r,
                                              std::vector<std::int32_t>& values) {
    SkillTable::QUOR_SKILL::Param row{};
    // These defaults repeat the fallbacks that Fill and the table route use for a zero or empty
    // column. The database route passes kAsStored, which ignores those fallbacks, so a changed
    // default has to be changed in both places.
    row.SkillIndex = -1;
    row.CoolTime = 2.0;
    row.AttackDistance = 5.0;
    row.AttackKindPoolCount = 2;
    row.DestroyTime = -1.0;
    row.AttackRayDistance = 10.0;
    row.MultiHitNum = 1;
    row.LaunchNum = 1;
    row.Scope = 5.0;
    row.AttackKind = "Normal";
    row.LaunchLockPos = "none";
    for (const auto& column : RowColumns<SkillTable::QUOR_SKILL::Param>()) {
        const DataValue* cell = table.Value(r, column.name);
        if (!cell) continue;
        const std::string text = CellText(*cell);
        if (text.empty()) continue;
        // The member's type selects the Parse overload. The result can be ignored because a failed
        // Parse leaves the default in place.
        std::visit([&](auto member) { Parse(text, row.*member); }, column.field);
    }
    for (int i = 1; i <= 8; ++i) {
        const DataValue* cell = table.Value(r, "Etc" + std::to_string(i));
        TableInt v = 0;
        // Empty and unreadable cells are skipped and later values move up: Etc1 = 10, Etc2 NULL
        // and Etc3 = 30 give {10, 30}. A position in this list is therefore not a column number,
        // unlike in AllValues.
        if (cell && Parse(CellText(*cell), v)) values.push_back(v);
    }
    return row;
}

std::shared_ptr<const Asset> LoadTemplate(const std::string& bundle, const std::string& path) {
    ResourceMgr* resources = ResourceMgr::Instance();
    return resources ? resources->LoadFromAssetBundle(bundle, path) : nullptr;
}

// The bundle is the part before the first slash: "effect/fire/Ball" gives "effect". Without a
// slash find returns npos and the whole text is the bundle.
std::string BundleOf(const std::string& path) { return path.substr(0, path.find('/')); }

// The hit effect of the skill's attack kind: its template, and the pool topped up to
// LaunchNum + pool count + MultiHitNum objects of its hit index.
void TopUpHitEffect(SkillInfo& s, std::int32_t poolCount, bool found, const std::string& name, int hitIndex) {
    // Without a known effect the record keeps the HitEffectObject and HitIndex it had.
    if (!found) return;
    const std::string bundle = BundleOf(name);
    const std::string path = name + std::string(engine::kTemplateExtension);
    s.HitEffectObject = LoadTemplate(bundle, path);
    if (ObjectPoolMgr* pool = ObjectPoolMgr::Instance()) {
        // LaunchNum 3, pool count 2 and MultiHitNum 1 need 6 objects; with 4 present only 2 are
        // pushed. Fill must have run before, as it sets both numbers taken from the skill.
        const std::int32_t need = s.LaunchNum + poolCount + s.MultiHitNum;
        const std::int32_t have = pool->GetPushObjectNum(bundle, eUnitType::HitEffect, hitIndex);
        if (have < need) pool->PushObject(bundle, eUnitType::HitEffect, hitIndex, path, need - have, false);
    }
    // Set even without a pool or a loaded template, so the index alone does not prove that objects
    // exist.
    s.HitIndex = hitIndex;
}

}  // namespace

void CharacterGeneratorCtrl::PushPassiveObjectSkill_GameTable(SkillList& list, std::int32_t skillIndex,
                                                              engine::Object* character,
                                                              const SkillTable* table) {
    (void)character;
    // A caller may pass its own table; otherwise the game's is used, and without either the skill
    // is left untouched.
    if (!table) {
        GameInfo* info = GameInfo::InstanceIfExists();
        table = info ? info->SkillTableData() : nullptr;
    }
    if (!table) return;
    const auto held = std::find_if(list.begin(), list.end(),
                                   [skillIndex](const auto& s) { return s && s->SkillIndex == skillIndex; });
    if (held == list.end()) return;
    SkillInfo& skill = **held;
    // The arrays are rebuilt from the table. Filling the same list again refills held records, and
    // without clearing, each passive object would be recorded twice.
    skill.sendPassiveObjectArray.clear();
    skill.passiveObjectArray.clear();
    ObjectPoolMgr* pool = ObjectPoolMgr::Instance();
    for (const auto& row : table->PASSIVE_OBJECT_INFOs) {
        if (row.SkillIndex != skillIndex) continue;
        using Launch = GMissileBaseTypes::GMissileBaseLaunchType;
        // The launch type also picks the array below: OBJECT goes to sendPassiveObjectArray, the
        // other types to passiveObjectArray. An unknown Type reads as NORMAL and so lands in the
        // latter.
        const Launch launch = ByName(GMissileBaseTypes::StrToEnumDic(), row.Type, Launch::NORMAL);
        const std::string bundle = BundleOf(row.Path);
        // Path and name are joined without a separator, so Path has to end in a slash.
        const std::string path = row.Path + row.ObjectName + std::string(engine::kTemplateExtension);
        SkillInfo::SkillPassiveObject record;
        record.passiveObjectIndex = row.PassiveObjectIndex;
        record.passiveObject1 = LoadTemplate(bundle, path);
        record.m_launchType = launch;
        record.gameObjectIndex = row.SpawnObjectIndex;
        // LaunchNum 3 asks for 6 copies, while 1 or less asks for a single one.
        const std::int32_t copies = skill.LaunchNum >= 2 ? 2 * skill.LaunchNum : 1;
        if (pool)
            pool->PushObject(bundle, eUnitType::PassiveObject, row.PassiveObjectIndex, path, copies, false);
        (launch == Launch::OBJECT ? skill.sendPassiveObjectArray : skill.passiveObjectArray)
            .push_back(record);
    }
}

void CharacterGeneratorCtrl::PushSkillList2(SkillList& list, eCLASS_TYPE classType, engine::Object* character,
                                            const std::string& characterName) {
    // The class name selects the rows inside the query, so unlike on the table route there is no
    // comparison of names in the loop.
    auto result = SqliteTest::ExecuteDataSet(SqliteTest::DataBaseKind::Skill,
                                             SqliteTest::SkillQuery(ClassName(classType, characterName)));
    if (!result || result->Tables.empty()) return;
    const DataTable& table = result->Tables.front();
    for (std::size_t r = 0; r < table.Rows.size(); ++r) {
        std::vector<std::int32_t> values;
        const auto row = ReadDatabaseRow(table, r, values);
        const bool held = std::any_of(list.begin(), list.end(),
                                      [&](const auto& s) { return s && s->SkillIndex == row.SkillIndex; });
        if (held) continue;  // the first row of an index is kept
        // The kind needs the row's type and index before a record exists, so the type is looked up
        // here and again in Fill.
        auto skill = NewSkill(ChooseSkillKind(
            ByName(SkillInfoTypes::StrToEnumDic(), row.SkillType, SkillInfoTypes::SkillType::ACTIVE),
            row.SkillIndex, SkillRowSource::Sqlite));
        // `values` is moved away here and must not be read afterwards; it is declared inside the
        // loop, so the next row starts with an empty list.
        Fill(*skill, row, classType, character, std::move(values), kAsStored);
        std::string hitName;
        int hitIndex = 0;
        // Has to come after Fill, which turns the row's attack kind into AttackKindValue.
        const bool found = SqliteTest::TryGetHitEffectName_ORG(skill->AttackKindValue, hitName, hitIndex);
        TopUpHitEffect(*skill, row.AttackKindPoolCount, found, hitName, hitIndex);
        list.push_back(std::move(skill));
    }
    std::vector<std::int32_t> indices;
    for (const auto& s : list)
        if (s) indices.push_back(s->SkillIndex);
    // Runs once the new skills are in the list, because each call finds its skill by searching the
    // list for the index.
    for (std::int32_t i : indices) PushPassiveObjectSkill2(list, i, character);
}

void CharacterGeneratorCtrl::PushPassiveObjectSkill2(SkillList& list, std::int32_t skillIndex,
                                                     engine::Object* character) {
    (void)character;
    const auto held = std::find_if(list.begin(), list.end(),
                                   [skillIndex](const auto& s) { return s && s->SkillIndex == skillIndex; });
    // Tested before the query, so an index that is not in the list costs no database access.
    if (held == list.end()) return;
    auto result = SqliteTest::ExecuteDataSet(SqliteTest::DataBaseKind::PassiveObject,
                                             SqliteTest::PassiveObjectQuery(skillIndex));
    if (!result || result->Tables.empty()) return;
    const DataTable& table = result->Tables.front();
    SkillInfo& skill = **held;
    ObjectPoolMgr* pool = ObjectPoolMgr::Instance();
    using Launch = GMissileBaseTypes::GMissileBaseLaunchType;
    for (std::size_t r = 0; r < table.Rows.size(); ++r) {
        // A column absent from the result reads the same as NULL: empty text.
        const auto text = [&](const char* column) {
            const DataValue* cell = table.Value(r, column);
            return cell ? CellText(*cell) : std::string();
        };
        // Empty, unreadable and out-of-range cells all give 0.
        const auto number = [&](const char* column) {
            TableInt v = 0;
            return Parse(text(column), v) ? v : 0;
        };
        const Launch launch = ByName(GMissileBaseTypes::StrToEnumDic(), text("Type"), Launch::NORMAL);
        const std::string objectPath = text("Path");
        const std::string bundle = BundleOf(objectPath);
        const std::string path = objectPath + text("ObjectName") + std::string(engine::kTemplateExtension);
        SkillInfo::SkillPassiveObject record;
        record.passiveObjectIndex = number("PassiveObjectIndex");
        record.passiveObject1 = LoadTemplate(bundle, path);
        record.m_launchType = launch;
        record.gameObjectIndex = number("SpawnObjectIndex");
        // LaunchNum 3 asks for 3 copies, while 1 or less asks for a single one.
        const std::int32_t copies = skill.LaunchNum >= 2 ? skill.LaunchNum : 1;
        if (pool)
            pool->PushObject(bundle, eUnitType::PassiveObject, record.passiveObjectIndex, path, copies,
                             false);
        (launch == Launch::OBJECT ? skill.sendPassiveObjectArray : skill.passiveObjectArray)
            .push_back(record);
    }
}

std::string CharacterGeneratorCtrl::PlayerTemplatePath(eCLASS_TYPE classType) {
    const auto& names = ClassTypeToTemplateNameDic();
    const auto it = names.find(classType);
    // An empty path is the sign for a class without a template, and the caller must test for it
    // before loading.
    if (it == names.end()) return {};
    return kPlayerTemplateFolder + it->second + std::string(engine::kTemplateExtension);
}

void CharacterGeneratorCtrl::OnBegin() {
    // Emptied first so that a second start does not list the points twice.
    startPoints.clear();
    for (engine::Object* o : world().FindAllWithTag("StartPoint")) startPoints.push_back(o->Position());
    // Has to happen before the character is created, since creation places it at playerStartPoint.
    // Without such an object the field keeps its earlier value.
    if (engine::Object* start = world().Find(kPlayerStartPointName)) playerStartPoint = start->Position();
    // Each character carries a SelfCtrl, so merely finding one proves nothing; only an enabled one
    // marks a player's character.
    for (const quor::SelfCtrl* ctrl : world().FindComponents<quor::SelfCtrl>())
        if (ctrl->enabled()) return;  // the scene holds the player's character already
    engine::Object* made = CreateMyControlCharacter();
    if (!made) return;
    if (auto* move = made->GetComponent<CharacterMove>()) {
        move->SetDirection(glm::vec3(1.0f, 0.0f, -1.0f), true);
        move->StopMove();
    }
}

void CharacterGeneratorCtrl::Generate() {
    // One object tagged "Player" is enough to make this call do nothing, so calling it again does
    // not add a second character.
    if (world().FindWithTag("Player")) return;
    engine::Object* made = CreateMyControlCharacter();
    if (!made) return;
    // Creation may have replaced the height in playerStartPoint with the floor's, so the point is
    // read after that call.
    made->SetPosition(playerStartPoint);
    if (auto* agent = made->GetComponent<engine::nav::NavMeshAgent>()) agent->Warp(playerStartPoint);
}

engine::Object* CharacterGeneratorCtrl::CreateMyControlCharacter() {
    GameInfo* info = GameInfo::Instance();
    // The loaded character record decides the class; classT_ counts only when there is no record.
    const eCLASS_TYPE cls = info && info->CharData ? info->CharData->BaseClass : classT_;
    const std::string path = PlayerTemplatePath(cls);
    if (path.empty()) {
        PushLog(fmt::format("CreateMyControlCharacter: class {} has no template", static_cast<int>(cls)),
                eLogLevel::Level1);
        return nullptr;
    }
    const auto asset = LoadTemplate("character", path);
    SafeInstantiate* make = SafeInstantiate::Instance();
    // A missing asset and a missing SafeInstantiate both end as null and share the log entry
    // below.
    engine::Object* copy =
        asset && make ? make->Instantiate(*asset, playerStartPoint, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), false)
                      : nullptr;
    if (!copy) {
        PushLog("CreateMyControlCharacter: template " + path + " does not load", eLogLevel::Level1);
        return nullptr;
    }
    // at() cannot throw here: an empty path has already returned for any class without an entry in
    // this dictionary.
    copy->SetName(ClassTypeToTemplateNameDic().at(cls));
    if (auto* agent = copy->GetComponent<engine::nav::NavMeshAgent>()) {
        const float floor = CharacterCtrl::GetFloorYPoisition(copy);
        // -1 means that no ground was found, and the start point then keeps its own height.
        // Otherwise the member itself is changed, so a floor at 3.2 also sets the height for later
        // placements.
        if (floor != -1.0f) playerStartPoint.y = floor;
        copy->SetPosition(playerStartPoint);
        agent->Warp(playerStartPoint);
    }
    // The enabled state is also what OnBegin looks for to tell that a player's character is
    // present.
    if (auto* self = copy->GetComponent<quor::SelfCtrl>()) self->SetEnabled(true);
    if (auto* state = copy->GetComponent<CharacterActionState>()) {
        state->IS_MY_CONTROL(true);
        state->ClassType(cls);
        using B = CharacterActionStateTypes::ClassBType;
        const bool spellblade = cls == eCLASS_TYPE::CLASS_Spellblade ||
                                cls == eCLASS_TYPE::CLASS_Spellmaster ||
                                cls == eCLASS_TYPE::CLASS_4th_Spellblade;
        // BType needs one of the three classes above and a record with btKind 1. Without a record
        // the character gets AType, as TestAccountCharData is called only later.
        const bool kindB = info && info->CharData && info->CharData->btKind == 1;
        state->CharacterClassBType(spellblade && kindB ? B::BType : B::AType);
    }
    if (StageManager* stage = StageManager::Instance()) stage->SetPlayer(copy);
    if (info && !info->CharData) info->TestAccountCharData(cls);
    // Taken after the call above so that a record it puts in place is seen. The pointer is
    // borrowed from the game info, which keeps ownership, and may still be null.
    CharData* record = info ? info->CharData.get() : nullptr;
    if (record) SwitchEquipment::DressModel(*copy, *record);
    if (auto* effects = copy->GetComponent<CharacterEffectShowBase>()) {
        // The name was set above from the class dictionary, so effects are looked up by a name
        // such as "Archer" and not by a template path.
        effects->characterName_ = copy->name();
        effects->classType_ = cls;
    }
    for (FollowCamera* camera : world().FindComponents<FollowCamera>()) camera->lookTarget = copy;
    for (TurnOnDepthBuffer* depth : world().FindComponents<TurnOnDepthBuffer>()) {
        depth->lookTarget = copy;
        depth->SetLookPosition();
    }
    // Without a record the status keeps the values it came with from the template.
    if (auto* status = copy->GetComponent<CharacterStatus>(); status && record) {
        status->nAttackRating = record->AttackRating;
        status->nSuccessfulBlocking = record->SuccessfulBlocking;
        status->SuperiorDamage = record->SuperiorDamage;
        status->SuperiorDamageRate = record->SuperiorDamageRate;
        status->CriticalDamageRate = record->CriticalDamageRate;
        status->CriticalDamage = record->CriticalDamage;
        status->DoubleDamageRate = record->DoubleDamageRate;
        status->IgnoreDefenseDamageRate = record->IgnoreDefenseDamageRate;
        status->MAX_HP(record->Life);
        status->MAX_MP(record->Mana);
    }
    // Inside this class SelfCtrl is the member holding the created object, which is why the
    // controller class is written quor::SelfCtrl in these methods.
    SelfCtrl = copy;
    if (CharacterStatusGui* gui = CharacterStatusGui::InstanceIfExists()) gui->myCtrlObject = copy;
    return copy;
}

void CharacterGeneratorCtrl::SetSkillMaker(SkillMaker maker) { Maker() = std::move(maker); }

const std::map<eCLASS_TYPE, std::string>& CharacterGeneratorCtrl::ClassTypeToColumnNameDic() {
    // One text serves three uses: the class in the database query, the Class column of the table
    // asset and the player's template file name. Changing an entry affects all three, and the
    // comparison with the Class column is case-sensitive.
    static const std::map<eCLASS_TYPE, std::string> dic = {
        {eCLASS_TYPE::CLASS_Sorcerer, "Sorcerer"},
        {eCLASS_TYPE::CLASS_Warrior, "Warrior"},
        {eCLASS_TYPE::CLASS_Archer, "Archer"},
        {eCLASS_TYPE::CLASS_Spellblade, "Spellblade"},
        {eCLASS_TYPE::CLASS_Warlord, "Warlord"},
        {eCLASS_TYPE::CLASS_Conjurer, "Conjurer"},
        {eCLASS_TYPE::CLASS_Brawler, "Brawler"},
        {eCLASS_TYPE::CLASS_Lancer, "Lancer"},
        {eCLASS_TYPE::CLASS_Runecaster, "Runecaster"},
        {eCLASS_TYPE::CLASS_Reaver, "Reaver"},
        {eCLASS_TYPE::CLASS_All, "ALL"},
    };
    return dic;
}

const std::map<eCLASS_TYPE, std::string>& CharacterGeneratorCtrl::ClassTypeToTemplateNameDic() {
    return ClassTypeToColumnNameDic();
}

void CharacterGeneratorCtrl::PushSkillList_GameTable(SkillList& list, eCLASS_TYPE classType,
                                                     engine::Object* character,
                                                     const std::string& characterName,
                                                     const SkillTable* table) {
    if (!table) {
        GameInfo* info = GameInfo::InstanceIfExists();
        table = info ? info->SkillTableData() : nullptr;
    }
    if (!table) return;
    const std::string className = ClassName(classType, characterName);
    for (const auto& row : table->QUOR_SKILLs) {
        if (row.Class != className) continue;
        // Applies the same 0 to -1 rule as Fill, so that the search compares with the index as
        // records store it; a raw 0 would not match a record filled from such a row.
        const std::int32_t index = row.SkillIndex == 0 ? -1 : row.SkillIndex;
        const auto held = std::find_if(list.begin(), list.end(),
                                       [index](const auto& s) { return s && s->SkillIndex == index; });
        // Stays null when the index is already held. That record is then refilled in place, so the
        // last row of an index wins, where the database route keeps the first. Its skill class is
        // not chosen anew, even if the row's type differs.
        std::unique_ptr<SkillInfo> made;
        if (held == list.end())
            made = NewSkill(ChooseSkillKind(
                ByName(SkillInfoTypes::StrToEnumDic(), row.SkillType, SkillInfoTypes::SkillType::ACTIVE),
                index, SkillRowSource::GameTable));
        SkillInfo& skill = made ? *made : **held;
        Fill(skill, row, classType, character, AllValues(row), kAssetZero);
        std::string hitName;
        int hitIndex = 0;
        const bool found =
            SqliteTest::TryGetHitEffectName_GameTable(*table, skill.AttackKindValue, hitName, hitIndex);
        // Fill does not carry this column, so its zero is replaced here, by the same 2 that a
        // database row starts with.
        TopUpHitEffect(skill, row.AttackKindPoolCount == 0 ? 2 : row.AttackKindPoolCount, found, hitName,
                       hitIndex);
        // Only the owning pointer moves; the record stays where it is, so the reference `skill`
        // was valid throughout the loop body.
        if (made) list.push_back(std::move(made));
    }
    std::vector<std::int32_t> indices;
    for (const auto& s : list)
        if (s) indices.push_back(s->SkillIndex);
    // Covers the whole list, so skills held before this call have their passive objects rebuilt as
    // well. The table is passed on so that both passes read the same one.
    for (std::int32_t i : indices) PushPassiveObjectSkill_GameTable(list, i, character, table);
}

void CharacterGeneratorCtrl::PushSkillList(SkillList& list, eCLASS_TYPE classType, engine::Object* character,
                                           const std::string& characterName) {
    const AppMgr* app = AppMgr::InstanceIfExists();
    const Config* config = app ? app->ConfigData() : nullptr;
    // Without an application manager or a configuration the table asset is the source.
    if (config && config->UseSqlite)
        PushSkillList2(list, classType, character, characterName);
    else
        PushSkillList_GameTable(list, classType, character, characterName);
}

}  // namespace quor
