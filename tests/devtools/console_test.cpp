// The developer console: the box, the parser and every command, typed into the box as a tester
// would.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app_mgr.h"
#include "core/character_status_gui.h"
#include "core/config.h"
#include "core/log_sink.h"
#include "data/game_info.h"
#include "devtools/bot_tester.h"
#include "devtools/command_test.h"
#include "devtools/devtools_content.h"
#include "devtools/input_test.h"
#include "engine/clock.h"
#include "engine/input/input.h"
#include "engine/object.h"
#include "engine/ui/input_field.h"
#include "engine/world.h"
#include "net/net_manager.h"
#include "proto/msg_catalogue.h"
#include "support/app_fixture.h"
#include "support/online_client.h"
#include "support/state_test_util.h"
#include "support/wire_frames.h"

namespace quor {
namespace {

// Checks the console from the parser outwards: first the two parser functions on bare strings,
// then whole commands typed into a box in a small world, and last the test command as a loopback
// server receives it. The fixture collects log lines through a listener, and Type clears them just
// before it closes the box, so a test sees the echoed line, one line for each token and then the
// command's own output. Output drops the echo by a count the test gives. Build has to come before
// the first Type, because it creates the box.
TEST(CommandParser, TokensAndTheirTypes) {
    struct Case {
        const char* line;
        std::vector<std::string> tokens;
        int type;
        std::vector<std::int32_t> ints;
    };
    // A wrong keyword or a wrong number of tokens gives kUnknown; the right count with a bad
    // number gives kNotANumber. 99999999999 is such a bad number, as it does not fit in 32 bits.
    // Some keywords keep their type with an empty list: killall and cheat, autoplay, whose words
    // are not turned into integers here, and mf with three arguments.
    const Case cases[] = {
        {"/damage 5", {"damage", "5"}, 6, {5}},
        {"/damage  5", {"damage", "", "5"}, CommandTest::kUnknown, {}},  // two blanks: three tokens
        {"/damage 5 ", {"damage", "5", ""}, CommandTest::kUnknown, {}},
        {"damage 5", {}, CommandTest::kUnknown, {}},
        {"/", {""}, CommandTest::kUnknown, {}},
        {"/Damage 5", {"Damage", "5"}, CommandTest::kUnknown, {}},  // keywords are case-sensitive
        {"/damage x", {"damage", "x"}, CommandTest::kNotANumber, {}},
        {"/damage 99999999999", {"damage", "99999999999"}, CommandTest::kNotANumber, {}},
        {"/stage -3", {"stage", "-3"}, 7, {-3}},
        {"/equipment 7 12", {"equipment", "7", "12"}, 0, {7, 12}},
        {"/equipment 7 x", {"equipment", "7", "x"}, CommandTest::kNotANumber, {}},
        {"/tooltip 17 2", {"tooltip", "17", "2"}, 9, {17, 2}},
        {"/killall them all", {"killall", "them", "all"}, 3, {}},
        {"/mf", {"mf"}, 13, {}},
        {"/mf 2 0", {"mf", "2", "0"}, 13, {2, 0}},
        {"/mf 2 x", {"mf", "2", "x"}, CommandTest::kNotANumber, {}},
        {"/mf 2 0 1", {"mf", "2", "0", "1"}, 13, {}},
        {"/cheat", {"cheat"}, 11, {}},
        {"/autoplay 2.5 3 10", {"autoplay", "2.5", "3", "10"}, 12, {}},
        {"/pushlog 1", {"pushlog", "1"}, 8, {1}},
        {"/memory -1", {"memory", "-1"}, 10, {-1}},
        {"/monsterstat 3", {"monsterstat", "3"}, 4, {3}},
        {"/formula 7", {"formula", "7"}, 5, {7}},
        {"/hiteffect 1", {"hiteffect", "1"}, 1, {1}},
        {"/passiveobject 1", {"passiveobject", "1"}, 2, {1}},
    };
    for (const Case& c : cases) {
        const auto tokens = CommandTest::commandParser(c.line, " ");
        EXPECT_EQ(tokens, c.tokens) << c.line;
        // The leftover 99 proves that getParsingType empties the list itself: a row that expects
        // {} would fail if the function only appended.
        std::vector<std::int32_t> ints = {99};
        EXPECT_EQ(CommandTest::getParsingType(tokens, ints), c.type) << c.line;
        EXPECT_EQ(ints, c.ints) << c.line;
    }
}

// A world with the console under "UI Root", the debug log's lines collected.
class Console : public testsupport::AppFixture {
protected:
    Console() {
        config.GameType = static_cast<eGameType>(0);  // /autoplay starts no routine
        AppMgr::Instance();
        listener = LogSink::Instance().AddListener(
            [this](std::string_view text, eLogLevel, eSpecialLog) { lines.emplace_back(text); });
    }
    // The listener captures this fixture, so it has to go with it; left registered, it would write
    // into a destroyed list at the next log line.
    ~Console() override { LogSink::Instance().RemoveListener(listener); }

    // Kept out of the constructor so that a test can first set up the tables or scene objects the
    // console is to work on.
    void Build() {
        engine::Object* root = world().CreateObject("UI Root");
        box = DevtoolsContent::AddConsole(world(), root)->GetComponent<InputTest>();
        Frame();
    }
    // Opens the box, types the line and closes it with the Return key.
    void Type(const std::string& line) {
        // PushInput toggles, so the box must be closed on entry; the Return key below leaves it
        // closed for the next call.
        box->PushInput();
        box->inputObject.Get()->GetComponent<engine::ui::InputField>()->SetValue(line);
        // Cleared after opening and before Return, which puts the echo of this line at index 0.
        lines.clear();
        world().AddSystem<engine::Input>().KeyDown("return");
        // Press and release each get a frame of their own, so that the next call's KeyDown is a
        // new press and not a key still held.
        Frame();
        world().AddSystem<engine::Input>().KeyUp("return");
        Frame();
    }
    // The lines after the echo of the line and its tokens.
    std::vector<std::string> Output(std::size_t echoed) const {
        // The min keeps the start inside the list: with fewer lines than echoed, as while the log
        // is off, the result is empty. For "/damage 42" the echo takes 3 lines and "Damage
        // Test:42" is left.
        return std::vector<std::string>(lines.begin() + static_cast<long>(std::min(echoed, lines.size())),
                                        lines.end());
    }
    Config& Cfg() { return *AppMgr::Instance()->ConfigData(); }

    InputTest* box = nullptr;
    std::vector<std::string> lines;
    int listener = 0;
};

TEST_F(Console, TheBoxStopsTimeWhileOpenAndRunsTheLineWhenClosed) {
    Build();
    engine::Object* input = box->inputObject.Get();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->name(), "Input");
    EXPECT_FALSE(input->ActiveSelf());
    box->PushInput();
    EXPECT_TRUE(input->ActiveSelf());
    EXPECT_EQ(world().clock().TimeScale(), 0.0f);
    EXPECT_TRUE(input->GetComponent<engine::ui::InputField>()->IsSelected());
    // Closing with nothing typed must also drop the selection, or the hidden field would stay
    // selected.
    box->PushInput();
    EXPECT_FALSE(input->ActiveSelf());
    EXPECT_FALSE(input->GetComponent<engine::ui::InputField>()->IsSelected());
    // Opened by the fixture, closed by the Return key.
    Type("/damage 42");
    EXPECT_FALSE(input->ActiveSelf());
    EXPECT_EQ(world().clock().TimeScale(), 1.0f);
    EXPECT_EQ(Cfg().TestAttackValue, 42);
    // The field is emptied once the line has run, so the next opening does not start with the old
    // command.
    EXPECT_EQ(input->GetComponent<engine::ui::InputField>()->Value(), "");
    // The line, its tokens, then the command's line.
    EXPECT_EQ(lines, (std::vector<std::string>{"/damage 42", "damage", "42", "Damage Test:42"}));
    // The lobby panel's console button reaches the box by its object's name.
    world().Find(InputTest::kObjectName)->SendMessage("PushInput");
    EXPECT_TRUE(box->toggle);
}

TEST_F(Console, CommandsAndTheirLines) {
    Build();
    struct Case {
        const char* line;
        std::size_t echoed;  // the echo and the tokens
        std::vector<std::string> out;
    };
    // The rows share one configuration, so their order matters. /memory 5 and -1 are refused and
    // report the mode as None; /memory 1 sets DelayRelease, and the refused /memory 7 therefore
    // reports DelayRelease. /formula 7 only echoes its number, while /formula 2 is reported by the
    // mode's name.
    const Case cases[] = {
        {"/memory 5", 3, {"push memorypool:5", " now memory pool mode:None"}},
        {"/memory -1", 3, {"push memorypool:-1", " now memory pool mode:None"}},
        {"/memory 1", 3, {"push memorypool:1", " memory pool mode:DelayRelease"}},
        {"/memory 7", 3, {"push memorypool:7", " now memory pool mode:DelayRelease"}},
        {"/formula 7", 3, {"formula mode:7"}},
        {"/formula 2", 3, {"formula mode:FormulaString"}},
        {"/stage 4", 3, {"Stage Test:4"}},
        {"/damage  5", 4, {}},  // refused: three tokens
        {"/damage x", 3, {}},
        {"hello", 1, {}},                               // no slash: the echo only
        {"/killall now please", 4, {"kill them all"}},  // no control object: the line only
        {"/monsterstat 123456", 3, {"MonsterStat"}},    // no such monster
        {"/hiteffect 3", 3, {}},
    };
    for (const Case& c : cases) {
        Type(c.line);
        EXPECT_EQ(Output(c.echoed), c.out) << c.line;
    }
    // The state left by the last accepted row of each command: the refused values 7 and -1 must
    // not show up here.
    EXPECT_EQ(Cfg().loadWay, eMemoryPoolLoad::DelayRelease);
    EXPECT_EQ(static_cast<int>(Cfg().FormulaMode), 2);
    EXPECT_EQ(static_cast<int>(Cfg().TestStageId), 4);
}

TEST_F(Console, PushLogWritesItsLineBeforeTheSwitchChanges) {
    Build();
    Type("/pushlog 0");
    EXPECT_EQ(Output(3), (std::vector<std::string>{"push log:0"}));
    EXPECT_FALSE(Cfg().PushLog);
    Type("/pushlog 1");  // typed while the log is off: nothing of it is kept
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(Cfg().PushLog);
    // The line before switched the log on again, so this one is kept whole: three echoed lines,
    // then the command's own.
    Type("/pushlog 1");
    EXPECT_EQ(Output(3), (std::vector<std::string>{"push log:1"}));
}

TEST_F(Console, MonsterStatShowsTheStageCorrectedValuesWithoutOverflow) {
    const auto& t = statetest::DataSet();
    GameInfo::Instance()->SetTables(t.game, t.zyr, t.skill, t.effect);
    const auto& monster = t.zyr->Monsters.front();
    DungeonMonsterCorrectData& c = GameInfo::Instance()->DungeonMonData;
    c = {};
    // These fields multiply the monster's own values: the level by 2, the minimum damage by 0 and
    // the HP by 2000000000.
    c.nMonLevel = 2;
    c.nDamageMin = 0;
    c.nMonHP = 2000000000;  // a product far above 32 bits: shown at the largest value
    Build();
    Type("/monsterstat " + std::to_string(monster.index));
    const auto out = Output(3);
    // An unknown index writes the heading alone, as in the command table above; a known one adds
    // eight lines.
    ASSERT_EQ(out.size(), 9u);
    EXPECT_EQ(out[1], "[몬스터 명:" + monster.name + "(" + std::to_string(monster.index) + ")]");
    EXPECT_EQ(out[2], "[Level] " + std::to_string(monster.Level * 2));
    // An HP of 2 would give 4000000000 and is shown as 2147483647, while an HP of 1 gives
    // 2000000000, which still fits. The LL makes the expected product 64 bits wide.
    EXPECT_EQ(out[3],
              monster.HP > 1 ? "[HP] 2147483647" : "[HP] " + std::to_string(monster.HP * 2000000000LL));
    EXPECT_EQ(out[4], "[DamMin] 0");
}

TEST_F(Console, MapEffectsSwitchTheirGroupAndList) {
    engine::Object* grss = world().CreateObject("Grss");
    std::vector<engine::Object*> plan3;
    // The "water" object stands between the two others, so a search that stopped at the first
    // child with another tag would miss the second plan3.
    for (const char* tag : {"plan3", "water", "plan3"}) {
        engine::Object* o = world().CreateObject("Deco", grss);
        o->SetTag(tag);
        // All three objects are named "Deco", so the pointers are what tells the two plan3 ones
        // apart later.
        if (std::string(tag) == "plan3") plan3.push_back(o);
    }
    Build();
    Type("/mf");
    auto out = Output(2);
    // Thirteen groups, 0 to 12, between an opening and a closing line make 15. Group i is
    // therefore at out[i + 1], which puts plan3, index 2, at out[3].
    ASSERT_EQ(out.size(), 15u);
    EXPECT_EQ(out.front(), "//...........................");
    EXPECT_EQ(out[1], "tag:mapanimation index:0 effect off");
    EXPECT_EQ(out[3], "tag:plan3 index:2 effect on");
    EXPECT_EQ(out.back(), "...........................//");

    Type("/mf 2 0");
    out = Output(4);
    ASSERT_GE(out.size(), 5u);
    EXPECT_EQ(out[0], "tag:plan3 parentName:Grss obj:Grss");
    EXPECT_EQ(out[1], "childcnt:3 tag:plan3");
    EXPECT_EQ(out[2], "child index:0 objtag:plan3");
    EXPECT_EQ(out[3], "child index:1 objtag:water");
    // One line for the parent, one for the child count and one for each of the 3 children make 5;
    // the full 15-line list follows. That is why plan3's new state is read at 5 + 3.
    EXPECT_EQ(out.size(), 5u + 15u);
    for (auto* o : plan3) EXPECT_FALSE(o->ActiveSelf());
    EXPECT_EQ(out[5 + 3], "tag:plan3 index:2 effect off");

    // Both indexes lie outside 0 to 12 and are dropped without a line, though they parse as
    // numbers.
    for (const char* refused : {"/mf 20 1", "/mf -1 1"}) {
        Type(refused);
        EXPECT_TRUE(Output(4).empty()) << refused;
    }
    Type("/mf 2 x");
    EXPECT_TRUE(Output(4).empty());
    // Each group's parent: groups 0 and 1 under "MeshObject", 2 to 5 under "Grss", 6 to 12 under
    // "Animation". Neither "MeshObject" nor "Animation" is here: the search line only.
    struct Search {
        const char* line;
        std::string first;
    };
    for (const Search& c : std::vector<Search>{
             {"/mf 0 1", "tag:mapanimation parentName:MeshObject obj:"},
             {"/mf 1 1", "tag:Grss parentName:MeshObject obj:"},
             {"/mf 5 1", "tag:vega parentName:Grss obj:Grss"},
             {"/mf 6 1", "tag:ani_vega01 parentName:Animation obj:"},
             {"/mf 9 0", "tag:ani_water02 parentName:Animation obj:"},
             {"/mf 12 1", "tag:ani_darkob02 parentName:Animation obj:"},
         }) {
        Type(c.line);
        out = Output(4);
        ASSERT_FALSE(out.empty()) << c.line;
        EXPECT_EQ(out.front(), c.first) << c.line;
        // An expected line that ends in a colon names no object, so the parent was not found, and
        // no child lines or group list may follow.
        if (c.first.back() == ':') {
            EXPECT_EQ(out.size(), 1u) << c.line;
        }
    }
}

TEST_F(Console, AutoplayForms) {
    Build();
    BotTester* bot = BotTester::Instance();
    struct Case {
        const char* line;
        float speed;
        std::uint32_t min, max, current;
    };
    // The rows run on one bot and build on each other. "2.5 3 10" sets the speed and both bounds,
    // and the current stage becomes the upper one; "4 2" then changes the speed and the lower
    // bound while 10 stays. A refused line changes nothing, not even its valid parts: "3 5 -1"
    // leaves the speed at 4 and the lower bound at 2.
    const Case cases[] = {
        {"/autoplay", 1.0f, 1, 45, 0},
        {"/autoplay 2.5 3 10", 2.5f, 3, 10, 10},
        {"/autoplay 4 2", 4.0f, 2, 10, 10},  // the bounds stay from before
        {"/autoplay 3 x", 4.0f, 2, 10, 10},  // a start that is no number: nothing starts
        {"/autoplay 3 5 -1", 4.0f, 2, 10, 10},
        {"/autoplay fast", 4.0f, 2, 10, 10},  // a word other than STOP or LOG
    };
    for (const Case& c : cases) {
        Type(c.line);
        EXPECT_FLOAT_EQ(bot->m_fGameSpeed, c.speed) << c.line;
        EXPECT_EQ(bot->m_iMinStageNumber, c.min) << c.line;
        EXPECT_EQ(bot->m_iMaxStageNumber, c.max) << c.line;
        EXPECT_EQ(bot->m_iCurrentStageNumber, c.current) << c.line;
    }
    Type("/autoplay stop");
    // Asserted first because back() on an empty list is undefined.
    ASSERT_FALSE(bot->RecentLines().empty());
    EXPECT_EQ(bot->RecentLines().back(), "[자동플레이정지]");
}

// The console against a loopback game server: the test command text as typed.
class OnlineConsole : public Console, protected testsupport::OnlineClient {
protected:
    // The callback lets the online helper run this fixture's frames while it waits for the
    // network.
    OnlineConsole() : OnlineClient([this] { Frame(); }) {
        config.ConnectServer = eServerType::SocketServer;
        // Set in the fixture's configuration and in the manager's, so both name the socket server
        // whichever one is read.
        AppMgr::Instance()->ConfigData()->ConnectServer = eServerType::SocketServer;
    }
    // A destructor's body runs before those of its bases, so the servers stop while the fixture's
    // world still exists.
    ~OnlineConsole() override { StopServers(NetManager::InstanceIfExists()); }
};

TEST_F(OnlineConsole, CheatSendsTheWordsJoinedAsTheServersTestCommand) {
    Build();
    ConnectGame();
    // A fatal failure inside ConnectGame ends only that call, so it is checked here before
    // anything is typed.
    ASSERT_FALSE(HasFatalFailure());
    // The two blanks in "a  b" survive because the parser keeps an empty token between them, and
    // joining "a", "" and "b" with single blanks restores both.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/cheat", ""}, {"/cheat getticket 50 10000", "getticket 50 10000"}, {"/cheat a  b", "a  b"}};
    std::size_t sent = 0;
    for (const auto& [line, text] : cases) {
        Type(line);
        // Received frames pile up across the rows, so the wanted total rises from 1 to 3 and the
        // newest frame is the last one.
        ASSERT_TRUE(PumpUntilReceived(game, PacketType::E_C_REQ_TEST_CHEAT_MSG, ++sent)) << line;
        const auto frames = ReceivedOf(game, PacketType::E_C_REQ_TEST_CHEAT_MSG);
        EXPECT_EQ(testsupport::Read<MSG_E_C_REQ_TEST_CHEAT_MSG>(frames.back()).Msg.DisplayUtf8(), text)
            << line;
    }
}

}  // namespace
}  // namespace quor
