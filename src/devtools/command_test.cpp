/*
 * Turns console lines that start with a slash into test actions on the running game. commandParser
 * splits the line into tokens, getParsingType matches the first one against the keyword table and
 * converts the integer arguments, and procCommand runs the matching branch. The integers travel
 * through the static arrayList_, while cheat and autoplay read the raw tokens themselves. The
 * branches change the Config of the AppMgr or act on the world and its managers, and report
 * through Log.
 */
#include "devtools/command_test.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "battle/attack_area.h"
#include "battle/quor_skill_controller.h"
#include "battle/self_ctrl.h"
#include "battle/stage_manager.h"
#include "core/app_mgr.h"
#include "core/character_status_gui.h"
#include "core/config.h"
#include "core/text_log.h"
#include "data/game_info.h"
#include "data/zyr_online_data_table.h"
#include "devtools/bot_tester.h"
#include "engine/number_parse.h"
#include "engine/object.h"
#include "engine/world.h"
#include "modes/game_ui_manager.h"
#include "modes/ui_game_tooltip_popup.h"
#include "net/net_manager.h"

namespace quor {

// One list for all instances: getParsingType refills it for each command and procCommand reads it
// back, so its values last only until the next command.
std::vector<std::int32_t> CommandTest::arrayList_;

namespace {

// Null while no AppMgr exists, so callers check it before they touch a setting.
Config* ConfigOf() {
    AppMgr* app = AppMgr::InstanceIfExists();
    return app ? app->ConfigData() : nullptr;
}

// The keywords in the order they are tried, with the token count each needs (0: any) and how
// many integer arguments follow the keyword.
struct Keyword {
    const char* word;
    std::size_t tokens;
    std::size_t integers;
    CommandTest::CommandList command;
};
// "/tooltip 3 120" has three tokens, the keyword included, and two integers. A nonzero token count
// must be at least the integer count plus one, since getParsingType indexes the tokens by it.
// Keywords with 0 and 0 take a free form and sort out their arguments later.
constexpr Keyword kKeywords[] = {
    {"equipment", 3, 2, CommandTest::CommandList::Equipment},
    {"hiteffect", 2, 1, CommandTest::CommandList::HitEffect},
    {"passiveobject", 2, 1, CommandTest::CommandList::PassiveObject},
    {"killall", 0, 0, CommandTest::CommandList::KillAll},
    {"formula", 2, 1, CommandTest::CommandList::Formula},
    {"damage", 2, 1, CommandTest::CommandList::Damage},
    {"pushlog", 2, 1, CommandTest::CommandList::PushLog},
    {"stage", 2, 1, CommandTest::CommandList::TestStage},
    {"monsterstat", 2, 1, CommandTest::CommandList::MonsterStat},
    {"tooltip", 3, 2, CommandTest::CommandList::Tooltip},
    {"memory", 2, 1, CommandTest::CommandList::MemoryPool},
    {"cheat", 0, 0, CommandTest::CommandList::Cheat},
    {"autoplay", 0, 0, CommandTest::CommandList::AutoPlay},
    {"mf", 0, 0, CommandTest::CommandList::MapEffect},
};

// Null for a number outside 0 to 2; procCommand then logs the number itself, so 7 gives "formula
// mode:7".
const char* FormulaModeName(int n) {
    switch (n) {
        case 0:
            return "None";
        case 1:
            return "FormulaData";
        case 2:
            return "FormulaString";
        default:
            return nullptr;
    }
}

const char* MemoryModeName(eMemoryPoolLoad m) {
    switch (m) {
        case eMemoryPoolLoad::None:
            return "None";
        case eMemoryPoolLoad::DelayRelease:
            return "DelayRelease";
        case eMemoryPoolLoad::Max:
            return "Max";
    }
    return "?";
}

std::string Upper(std::string s) {
    // The lambda takes unsigned char because std::toupper is undefined for negative values, which
    // a plain char may hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// The parent object each decoration group is searched under.
const char* ParentOf(int index) {
    // Indices up to 1 give MeshObject, 2 to 5 give Grss, and 6 and above give Animation. A new
    // MapEffectIndex value has to fall into the range of its parent.
    if (index >= 6) return "Animation";
    if (index <= 1) return "MeshObject";
    return "Grss";
}

}  // namespace

// Built once on the first call. The map is ordered by index, which is also the order
// ListMapEffects prints.
const std::map<CommandTest::MapEffectIndex, std::string>& CommandTest::EnumToTagName() {
    using M = MapEffectIndex;
    static const std::map<M, std::string> tags = {
        {M::Animation, "mapanimation"},
        {M::Grss, "Grss"},
        {M::plan3, "plan3"},
        {M::plan4, "plan4"},
        {M::water, "water"},
        {M::vega, "vega"},
        {M::ani_vega_one, "ani_vega01"},
        {M::ani_vega_two, "ani_vega02"},
        {M::ani_vega_six, "ani_vega06"},
        {M::ani_water_two, "ani_water02"},
        {M::ani_water_four, "ani_water04"},
        {M::ani_darktree_one, "ani_darktree01"},
        {M::ani_darkob_two, "ani_darkob02"},
    };
    return tags;
}

void CommandTest::OnBegin() {
    gui = CharacterStatusGui::Instance();
    // The first enabled SelfCtrl becomes the target of the equipment command and the attacker for
    // killall. It is looked up only here, so without one those two commands have no effect on the
    // world.
    for (SelfCtrl* self : world().FindComponents<SelfCtrl>())
        if (self->enabled()) {
            controlObject_ = &self->object();
            break;
        }
}

// Each character of the delimiter string separates on its own. With a space as delimiter, "/stage
// 12" gives "stage" and "12", and two spaces in a row give an empty token between them. A line
// without the leading slash gives no tokens, while a lone slash gives one empty token.
std::vector<std::string> CommandTest::commandParser(std::string_view line, std::string_view delimiter) {
    std::vector<std::string> tokens;
    if (line.empty() || line.front() != '/') return tokens;
    line.remove_prefix(1);
    std::string current;
    for (char ch : line) {
        if (delimiter.find(ch) != std::string_view::npos) {
            tokens.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(ch);
        }
    }
    tokens.push_back(std::move(current));
    return tokens;
}

int CommandTest::getParsingType(const std::vector<std::string>& tokens, std::vector<std::int32_t>& list) {
    list.clear();
    if (tokens.empty()) return kUnknown;
    for (const Keyword& k : kKeywords) {
        if (tokens[0] != k.word) continue;
        std::size_t integers = k.integers;
        // "/mf 4 1" carries an index and a switch, so two integers are read; with any other token
        // count none are, and procCommand lists the effects instead.
        if (k.command == CommandList::MapEffect) integers = tokens.size() == 3 ? 2 : 0;
        // Checked before the loop below, which would otherwise index past the end of the tokens.
        if (k.tokens != 0 && tokens.size() != k.tokens) return kUnknown;
        for (std::size_t i = 1; i <= integers; ++i) {
            const auto v = engine::TryParseInt(tokens[i]);
            if (!v) {
                // Drops the arguments converted so far: "/tooltip 3 x" has already stored the 3
                // when x fails.
                list.clear();
                return kNotANumber;
            }
            list.push_back(*v);
        }
        return static_cast<int>(k.command);
    }
    return kUnknown;
}

void CommandTest::Log(const std::string& text) {
    // Falls back to a fresh lookup when the reference taken in OnBegin is empty; with no gui at
    // all the text is dropped.
    if (CharacterStatusGui* g = gui.Get() ? gui.Get() : CharacterStatusGui::Instance())
        g->pushLog(text, eLogLevel::Level2);
}

void CommandTest::procCommand(const std::vector<std::string>& tokens) {
    const int type = getParsingType(tokens, arrayList_);
    if (type < 0) return;
    Config* config = ConfigOf();
    // The parser has stored as many integers as the keyword asks for, so the indices used below
    // exist; at() would throw on a wrong one.
    const auto arg = [](std::size_t i) { return arrayList_.at(i); };
    switch (static_cast<CommandList>(type)) {
        case CommandList::Equipment:
            if (engine::Object* o = controlObject_.Get())
                o->SendMessage("SetEquipment", engine::MessageArg(std::vector<std::int32_t>{arg(0), arg(1)}));
            break;
        case CommandList::HitEffect:
        case CommandList::PassiveObject:
            break;
        case CommandList::KillAll:
            KillAll();
            break;
        case CommandList::MonsterStat:
            MonsterStat(arg(0));
            break;
        case CommandList::Formula: {
            const char* name = FormulaModeName(arg(0));
            Log("formula mode:" + (name ? std::string(name) : std::to_string(arg(0))));
            if (config) config->FormulaMode = static_cast<eFormulaMode>(arg(0));
            break;
        }
        case CommandList::Damage:
            Log("Damage Test:" + std::to_string(arg(0)));
            if (config) config->TestAttackValue = arg(0);
            break;
        case CommandList::TestStage:
            Log("Stage Test:" + std::to_string(arg(0)));
            if (config) config->TestStageId = static_cast<eStage>(arg(0));
            break;
        case CommandList::PushLog:
            Log("push log:" + std::to_string(arg(0)));
            if (config) config->PushLog = arg(0) != 0;
            break;
        case CommandList::Tooltip:
            Tooltip(arg(0), arg(1));
            break;
        case CommandList::MemoryPool:
            Memory(arg(0));
            break;
        case CommandList::Cheat:
            Cheat(tokens);
            break;
        case CommandList::AutoPlay:
            AutoPlay(tokens);
            break;
        case CommandList::MapEffect:
            // Two stored integers mean the index and switch form of "mf"; an empty list means the
            // plain one.
            if (arrayList_.size() == 2)
                MapEffect(arg(0), arg(1));
            else
                ListMapEffects();
            break;
    }
}

void CommandTest::KillAll() {
    Log("kill them all");
    engine::Object* self = controlObject_.Get();
    if (!self) return;
    for (engine::Object* enemy : world().FindAllWithTag("Enemy")) {
        // The hit goes through the same Damage call for each object tagged Enemy, with an attack
        // power of 1000000 and the controlled object as attacker, which is why the method returns
        // early without one.
        AttackArea::AttackInfo hit;
        hit.attackPower = 1000000;
        hit.attackKind = "Normal";
        hit.attacker = self;
        hit.attackRating = 1000;
        QUORSkillController::Damage(enemy, hit);
    }
}

void CommandTest::MonsterStat(std::int32_t index) {
    Log("MonsterStat");
    GameInfo* info = GameInfo::InstanceIfExists();
    const ZyrOnlineDataTable* table = info ? info->ZyrOnlineData() : nullptr;
    const ZyrOnlineDataTable::Monster::Param* row = nullptr;
    if (table)
        for (const auto& m : table->Monsters)
            if (m.index == index) {
                row = &m;
                break;
            }
    if (!row) return;
    // A row can only come from the table that info supplied, so info is not null here.
    const DungeonMonsterCorrectData& c = info->DungeonMonData;
    Log(fmt::format("[{0}:{1}({2})]", "몬스터 명", row->name, index));
    // The products of the table values and the stage's factors, as the monsters are made with.
    Log("[Level] " + std::to_string(StageManager::Corrected(row->Level, c.nMonLevel)));
    Log("[HP] " + std::to_string(StageManager::Corrected(row->HP, c.nMonHP)));
    Log("[DamMin] " + std::to_string(StageManager::Corrected(row->damagemin, c.nDamageMin)));
    Log("[DamMax] " + std::to_string(StageManager::Corrected(row->damagemax, c.nDamageMax)));
    Log("[Defense] " + std::to_string(StageManager::Corrected(row->defence, c.nDefense)));
    Log("[Attackrating] " + std::to_string(StageManager::Corrected(row->attackrating, c.nAttackRating)));
    Log("[Successfulbloking] " +
        std::to_string(StageManager::Corrected(row->successfulbloking, c.nSuccessfulBlocking)));
}

void CommandTest::Tooltip(std::int32_t type, std::int32_t index) {
    // Only a battle scene has the tooltip.
    GameUIManager* manager = GameUIManager::Instance();
    if (!manager) return;
    auto* tooltip = dynamic_cast<UIGameTooltipPopup*>(manager->ShowUI(UIGameTooltipPopup::kName, 0.0f, true));
    if (!tooltip) return;
    tooltip->SetItem(type, index);
    tooltip->SetDesc();
}

void CommandTest::Memory(std::int32_t n) {
    Log("push memorypool:" + std::to_string(n));
    Config* config = ConfigOf();
    if (!config) return;
    // Only 0 and 1 change the mode. Another number, such as 5, leaves it alone and logs the
    // current one, so it works as a query.
    if (n == 0 || n == 1) {
        config->loadWay = static_cast<eMemoryPoolLoad>(n);
        Log(std::string(" memory pool mode:") + MemoryModeName(config->loadWay));
    } else {
        Log(std::string(" now memory pool mode:") + MemoryModeName(config->loadWay));
    }
}

void CommandTest::Cheat(const std::vector<std::string>& tokens) {
    std::string text;
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        // Joins the tokens after the keyword with single spaces: "cheat", "gold", "500" becomes
        // "gold 500".
        if (i > 1) text += ' ';
        text += tokens[i];
    }
    if (NetManager* net = NetManager::InstanceIfExists()) net->Send_MSG_E_C_REQ_TEST_CHEAT_MSG(text);
}

void CommandTest::AutoPlay(const std::vector<std::string>& tokens) {
    float speed = 1.0f;
    std::uint32_t start = 0, end = 0;
    if (tokens.size() > 1) {
        // A first argument that is no number is read as a word, in upper or lower case: "stop"
        // ends the bot and "log" turns the text log on. Neither starts a run, nor does an unknown
        // word.
        const auto v = engine::TryParseFloat(tokens[1]);
        if (!v) {
            const std::string word = Upper(tokens[1]);
            if (word == "STOP") {
                if (BotTester* bot = BotTester::Instance()) bot->Stopplay();
            } else if (word == "LOG") {
                TextLog::SetEnable(true);
            }
            return;
        }
        speed = *v;
        if (tokens.size() > 2) {
            const auto s = engine::TryParseUInt(tokens[2]);
            // A malformed stage number cancels the command rather than starting with a default.
            // "/autoplay 2 5 10" passes speed 2, start 5 and end 10; left out, the stages are
            // passed as 0.
            if (!s) return;
            start = *s;
        }
        if (tokens.size() > 3) {
            const auto e = engine::TryParseUInt(tokens[3]);
            if (!e) return;
            end = *e;
        }
    }
    if (BotTester* bot = BotTester::Instance()) bot->Autoplay(speed, start, end);
}

void CommandTest::MapEffect(std::int32_t index, std::int32_t on) {
    const auto& tags = EnumToTagName();
    const auto it = tags.find(static_cast<MapEffectIndex>(index));
    if (index < 0 || it == tags.end()) return;
    const std::string& tag = it->second;
    const char* parentName = ParentOf(index);
    engine::Object* parent = world().Find(parentName);
    Log("tag:" + tag + " parentName:" + parentName + " obj:" + (parent ? parent->name() : std::string()));
    if (!parent) return;
    Log("childcnt:" + std::to_string(parent->ChildCount()) + " tag:" + tag);
    if (parent->ChildCount() == 0) {
        Log("tag:" + tag + " is none in this map");
    } else {
        int k = 0;
        // Walks a copy of the child list, so the loop does not depend on the parent's own list
        // while SetActive runs. Only direct children are compared.
        for (engine::Object* child : std::vector<engine::Object*>(parent->Children())) {
            Log("child index:" + std::to_string(k++) + " objtag:" + child->tag());
            if (child->tag() == tag) child->SetActive(on != 0);
        }
    }
    ListMapEffects();
}

void CommandTest::ListMapEffects() {
    Log("//...........................");
    // The state is read from the world, by whether an object with the tag is found, and not from a
    // stored switch.
    for (const auto& [index, tag] : EnumToTagName())
        Log("tag:" + tag + " index:" + std::to_string(static_cast<int>(index)) +
            (world().FindWithTag(tag) ? " effect on" : " effect off"));
    Log("...........................//");
}

}  // namespace quor
