/*
 * Loads a figure's effect records and plays those that match its animation states. OnBegin settles
 * the key the records are filed under, then reads them from SQLite or the game table; both readers
 * hand each record to PushEffect, which sorts it into a composer by tag, clip, condition and
 * animator name. OnAnimStateEnter turns a state into a tag and starts the matching composers, and
 * OnFrame advances those that are awake. The list in effectComposerList is the state shared by
 * loading, starting and stepping.
 */
#include "skills/character_effect_show.h"

#include <variant>

#include <fmt/format.h>

#include "battle/chara_animation.h"
#include "battle/character_action_state.h"
#include "battle/character_generator_ctrl.h"
#include "battle/zzz_character.h"
#include "core/app_mgr.h"
#include "core/asset.h"
#include "core/object_pool_mgr.h"
#include "core/resource_mgr.h"
#include "data/data_set.h"
#include "data/effect_table.h"
#include "data/game_info.h"
#include "data/sqlite_test.h"
#include "engine/animator.h"
#include "engine/asset_data.h"
#include "engine/number_parse.h"
#include "engine/object.h"
#include "skills/projectiles/projectile_math.h"

namespace quor {

namespace {

using Column = CharacterEffectShow::EffectShowColumn;

// Without an app manager or its config the answer is false, so records come from the game table.
bool UseSqlite() {
    const AppMgr* app = AppMgr::InstanceIfExists();
    const Config* config = app ? app->ConfigData() : nullptr;
    return config && config->UseSqlite;
}

// A cell as text, the way a data reader hands it out; a NULL reads as empty text.
std::string CellText(const DataValue& v) {
    if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    // The plain format gives the shortest text that reads back as the same double; std::to_string
    // would stop at six decimals and turn 0.0000001 into 0.000000.
    if (const auto* d = std::get_if<double>(&v)) return fmt::format("{}", *d);
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    return {};
}

// The bundle of a record's path: its first folder (the bundles are named by it).
std::string BundleOf(const std::string& path) { return path.substr(0, path.find('/')); }

// Path "Fx/Bow" with name "Shot" gives "Fx/Bow/Shot" plus the extension; an empty path gives the
// name alone, without a leading slash.
std::string TemplatePath(const std::string& path, const std::string& name) {
    return (path.empty() ? name : path + "/" + name) + std::string(engine::kTemplateExtension);
}

}  // namespace

// Members of this class that are not listed here start from their own initializers instead of the
// other object's values.
CharacterEffectShow::CharacterEffectShow(const CharacterEffectShow& other)
    : engine::Cloneable<CharacterEffectShow, CharacterEffectShowBase>(other),
      condition_(other.condition_),
      monsterID_(other.monsterID_) {}

// These names are compared with the column names of the SQLite result, so a renamed database
// column has to be renamed here too, or its cells are skipped.
const std::map<Column, std::string>& CharacterEffectShow::effectShowToStr() {
    static const std::map<Column, std::string> map = {
        {Column::tableId, "tableId"},
        {Column::character, "character"},
        {Column::clipname, "clipname"},
        {Column::tag, "tag"},
        {Column::effectIndex, "effectIndex"},
        {Column::condition, "condition"},
        {Column::path, "path"},
        {Column::effectName, "effectName"},
        {Column::effectLifeTime, "effectLifeTime"},
        {Column::startDelayRate, "startDelayRate"},
        {Column::animatorName, "animatorName"},
        {Column::posX, "posX"},
        {Column::posY, "posY"},
        {Column::posZ, "posZ"},
        {Column::rotX, "rotX"},
        {Column::rotY, "rotY"},
        {Column::rotZ, "rotZ"},
        {Column::attachBone, "attachBone"},
    };
    return map;
}

// Each name carries its cell type in braces, so a plain name such as "posX" finds nothing in this
// map and the two maps cannot stand in for each other.
const std::map<Column, std::string>& CharacterEffectShow::effectShowToCSVStr() {
    static const std::map<Column, std::string> map = {
        {Column::tableId, "tableId{int}"},
        {Column::character, "character{string}"},
        {Column::clipname, "clipname{string}"},
        {Column::tag, "tag{string}"},
        {Column::effectIndex, "effectIndex{int}"},
        {Column::condition, "condition{int}"},
        {Column::path, "path{string}"},
        {Column::effectName, "effectName{string}"},
        {Column::effectLifeTime, "effectLifeTime{int}"},
        {Column::startDelayRate, "startDelayRate{double}"},
        {Column::animatorName, "animatorName{string}"},
        {Column::posX, "posX{double}"},
        {Column::posY, "posY{double}"},
        {Column::posZ, "posZ{double}"},
        {Column::rotX, "rotX{double}"},
        {Column::rotY, "rotY{double}"},
        {Column::rotZ, "rotZ{double}"},
        {Column::attachBone, "attachBone{string}"},
    };
    return map;
}

// The maps are keyed by column, so looking up a name walks the entries. The match is exact, case
// included, and Max stands for "no such column".
Column CharacterEffectShow::FindKeyByValue(const std::map<Column, std::string>& dic, std::string_view value) {
    for (const auto& [column, name] : dic)
        if (name == value) return column;
    return Column::Max;
}

// Sets the values that hold until OnBegin: no class, condition 0 and the object's own name as the
// character name.
void CharacterEffectShow::OnCreate() {
    classType_ = eCLASS_TYPE::CLASS_NONE;
    actionState_ = GetComponent<CharacterActionState>();
    animator_ = GetComponent<engine::Animator>();
    condition_ = 0;
    characterName_ = object().name();
}

// The class and the name must be settled before LoadRecords, because RecordKey reads both. A list
// that already has composers is left as it is, since loading again would append every record a
// second time.
void CharacterEffectShow::OnBegin() {
    if (const CharacterActionState* state = actionState_.Get()) classType_ = state->ClassType();
    if (const ZzzCharacter* setup = GetComponent<ZzzCharacter>()) characterName_ = setup->characterName_;
    if (effectComposerList.empty()) LoadRecords(-1);
}

void CharacterEffectShow::LoadRecords(int layer) {
    if (UseSqlite())
        SetRecordEffectList2(layer);
    else
        SetRecordEffectList_GameTable(layer);
}

// A class listed in the generator's table decides the key; the character name counts only for a
// class that has no entry there.
std::string CharacterEffectShow::RecordKey() const {
    const auto& columns = CharacterGeneratorCtrl::ClassTypeToColumnNameDic();
    if (auto it = columns.find(classType_); it != columns.end()) return it->second;
    return characterName_;
}

void CharacterEffectShow::SetRecordEffectList_GameTable(int layer) {
    const GameInfo* info = GameInfo::InstanceIfExists();
    const EffectTable* table = info ? info->GetEffectTable() : nullptr;
    if (!table) return;
    const std::string key = RecordKey();
    for (const EffectTable::Effect::Param* row :
         table->FindAllEffect([&](const EffectTable::Effect::Param& e) { return e.character == key; })) {
        // The table's doubles are narrowed to float here. The empty string fills a parameter that
        // PushEffect leaves unnamed and does not read.
        PushEffect(row->tableId, row->path, row->effectName, row->clipname, row->tag,
                   static_cast<float>(row->effectLifeTime), static_cast<float>(row->startDelayRate),
                   glm::vec3(static_cast<float>(row->posX), static_cast<float>(row->posY),
                             static_cast<float>(row->posZ)),
                   glm::vec3(static_cast<float>(row->rotX), static_cast<float>(row->rotY),
                             static_cast<float>(row->rotZ)),
                   row->condition, row->animatorName, std::string(), layer);
    }
}

void CharacterEffectShow::SetRecordEffectList2(int layer) {
    auto result = SqliteTest::ExecuteDataSet(SqliteTest::DataBaseKind::CharacterEffect,
                                             SqliteTest::CharacterEffectQuery(RecordKey()));
    // A failed query and a result without tables both leave the list unchanged; when there are
    // several tables, only the first is read.
    if (!result || result->Tables.empty()) return;
    const DataTable& table = result->Tables.front();
    for (const auto& row : table.Rows) {
        // Declared inside the row loop so that a column missing from the result reads as zero or
        // empty text, and nothing carries over from the row before.
        std::int32_t tableId = 0, condition = 0;
        float lifeTime = 0.0f, delayRate = 0.0f;
        glm::vec3 pos(0.0f), rot(0.0f);
        std::string clip, tag, path, effectName, animatorName;
        // Bounded by both sizes: a row with fewer cells than there are columns keeps the defaults
        // for the rest.
        for (std::size_t c = 0; c < table.Columns.size() && c < row.size(); ++c) {
            // Cells are placed by column name, so the order of columns in the query does not
            // matter.
            const Column column = FindKeyByValue(effectShowToStr(), table.Columns[c].name);
            if (column == Column::Max || column == Column::character || column == Column::attachBone)
                continue;
            const std::string text = CellText(row[c]);
            auto asInt = [&](std::int32_t& out) {
                auto v = engine::TryParseInt(text);
                if (v) out = *v;
                return v.has_value();
            };
            auto asFloat = [&](float& out) {
                auto v = engine::TryParseFloat(text);
                if (v) out = *v;
                return v.has_value();
            };
            // Receives effectIndex, which is parsed but not kept; a cell there that is no number
            // still ends the load.
            std::int32_t dropped = 0;
            bool ok = true;
            switch (column) {
                case Column::tableId:
                    ok = asInt(tableId);
                    break;
                case Column::condition:
                    ok = asInt(condition);
                    break;
                case Column::effectIndex:
                    ok = asInt(dropped);
                    break;
                case Column::effectLifeTime:
                    ok = asFloat(lifeTime);
                    break;
                case Column::startDelayRate:
                    ok = asFloat(delayRate);
                    break;
                case Column::posX:
                    ok = asFloat(pos.x);
                    break;
                case Column::posY:
                    ok = asFloat(pos.y);
                    break;
                case Column::posZ:
                    ok = asFloat(pos.z);
                    break;
                case Column::rotX:
                    ok = asFloat(rot.x);
                    break;
                case Column::rotY:
                    ok = asFloat(rot.y);
                    break;
                case Column::rotZ:
                    ok = asFloat(rot.z);
                    break;
                case Column::clipname:
                    clip = text;
                    break;
                case Column::tag:
                    tag = text;
                    break;
                case Column::path:
                    path = text;
                    break;
                case Column::effectName:
                    effectName = text;
                    break;
                case Column::animatorName:
                    animatorName = text;
                    break;
                default:
                    break;
            }
            // A cell that is not a number ends the load here; the records before it stay.
            if (!ok) return;
        }
        PushEffect(tableId, path, effectName, clip, tag, lifeTime, delayRate, pos, rot, condition,
                   animatorName, std::string(), layer);
    }
}

// Files one record under the composer with the same tag, clip, condition and animator name, making
// that composer if needed. Two records that agree on all four become two groups of one composer
// and start together; if one has condition 1 instead of 0, it gets a composer of its own.
void CharacterEffectShow::PushEffect(std::int32_t tableId, const std::string& path,
                                     const std::string& effectname, const std::string& aniname,
                                     const std::string& tag, float lifetime, float startDelayRate,
                                     const glm::vec3& pos, const glm::vec3& rot, int condition,
                                     const std::string& animatorName, const std::string&, int layer) {
    EffectComposer* composer = nullptr;
    for (EffectComposer& c : effectComposerList)
        if (c.animationTag_ == tag && c.animationName_ == aniname && c.condition_ == condition &&
            c.animatorName_ == animatorName) {
            composer = &c;
            break;
        }
    if (!composer) {
        EffectComposer made(engine::AnimHash(tag));
        made.animationName_ = aniname;
        made.animationTag_ = tag;
        made.condition_ = condition;
        // The layer is not part of the match, so a composer keeps the layer of its first record
        // while each group stores its own.
        made.layer_ = layer;
        // Without an animator of its own the figure's composers have no figure and never fire.
        if (GetComponent<engine::Animator>()) made.ParentObject(&object());
        made.animatorName_ = animatorName;
        effectComposerList.push_back(std::move(made));
        // Taken after push_back, which may move the list's elements; for the same reason a
        // composer pointer must not be kept across a later PushEffect.
        composer = &effectComposerList.back();
    }

    // The path "Fx/Bow" gives the bundle "Fx"; a path without a slash is the bundle name as a
    // whole.
    const std::string bundle = BundleOf(path);
    const std::string templatePath = TemplatePath(path, effectname);
    std::shared_ptr<const Asset> effectTemplate;
    if (ResourceMgr* resources = ResourceMgr::Instance())
        effectTemplate = resources->LoadFromAssetBundle(bundle, templatePath);
    // One pooled copy per figure instance and record; the extra motions make fresh copies.
    if (!CharaAnimation::IsETCAnimation(tag))
        if (ObjectPoolMgr* pool = ObjectPoolMgr::Instance())
            pool->PushObject(bundle, eUnitType::CharacterEffect, tableId, templatePath, 1, false);

    GEffectGroup group;
    group.tableId = tableId;
    // Stays null when there is no resource manager; the group is added all the same, with its
    // timing and placement.
    group.effectTemplateObject = std::move(effectTemplate);
    group.effectLifeTime = lifetime;
    group.startDelayRate = startDelayRate;
    group.position = pos;
    group.rotation = projectile_math::Euler(rot);
    group.layer = layer;
    group.bWake = false;
    composer->attackEffectList.push_back(std::move(group));
}

// Records the state first, even for a figure without an animator, then plays every composer that
// fits the state's tag, the current condition and the running controller.
void CharacterEffectShow::OnAnimStateEnter(AnimState animState) {
    // Keeps the last few only: a long battle must not grow this.
    if (entered_.size() >= 64) entered_.erase(entered_.begin());
    entered_.push_back(animState);
    const engine::Animator* animator = animator_.Get();
    if (!animator) return;
    const int layers = animator->LayerCount();
    // Picks the tag table. A single layer counts as normal whatever its weight; with more, layer 0
    // must have full weight. Two layers with layer 0 at 0.4 therefore use the wing tags, as does
    // an animator with no layers.
    const bool normal = layers >= 1 && (animator->GetLayerWeight(0) >= 1.0f || layers == 1);
    const auto& tags = normal ? aniStateToNormalTag() : aniStateToWingTag();
    const auto it = tags.find(animState);
    if (it == tags.end()) return;
    const std::string& controller = animator->ControllerName();
    // There is no stop at the first match: composers that differ only in clip name share a tag,
    // and all of them play.
    for (EffectComposer& c : effectComposerList)
        if (c.animationTag_ == it->second && c.condition_ == condition_ && c.animatorName_ == controller)
            c.Play();
}

void CharacterEffectShow::OnFrame() {
    for (EffectComposer& c : effectComposerList)
        if (c.IsWake()) c.Step();
}

// Registers a maker that adds this component to a figure and returns it as the base type, so a
// caller of the maker needs to know only CharacterEffectShowBase. It takes effect for figures made
// after this call.
void CharacterEffectShow::Install() {
    SetMaker([](engine::Object& figure) -> CharacterEffectShowBase* {
        return figure.AddComponent<CharacterEffectShow>();
    });
}

}  // namespace quor
