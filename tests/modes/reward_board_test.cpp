/*
 * Checks the reward board from the deal to the won card. A draw takes a coin and records the won
 * position at once; offline a highlight then runs over the cards, slows down on the won one and
 * ends in the result popup. The position is the shared key: it indexes the deal, the card list and
 * the list of won results alike. Offline tests must wait for the board to be idle before they
 * check the outcome or press on, because the highlight runs over many frames. The end covers a
 * particle component on its own and the online draw, where the server answers and no highlight is
 * played.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/ui/ui_parameter.h"
#include "data/game_table.h"
#include "engine/particle_system.h"
#include "engine/random.h"
#include "engine/ui/sprite.h"
#include "engine/world.h"
#include "modes/particle_object.h"
#include "modes/reward_board_rules.h"
#include "modes/ui_reward_panel.h"
#include "modes/ui_reward_unit.h"
#include "modes_fixture.h"
#include "proto/net_util.h"

namespace modestest {
namespace {

using quor::UIRewardPanel;
using quor::UIRewardUnit;

constexpr const char* kBoard = "RewardPanel";

// Opens the board offline with ten coins of each kind. The helpers are meant to be used in
// sequence: Draw, then UntilIdle, then OK on the result popup.
class RewardBoardTest : public ModesFixture {
protected:
    void SetUp() override {
        // Seeded before anything else, so that the deals and draws, which depend on chance, come
        // out the same on every run.
        engine::SeedDefaultRandom(4412);
        SetUpOffline();
        // The coins are set before the board opens, because it shows the count from its first view
        // on.
        Char().CoinStage = 10;
        Char().CoinRaid = 10;
        Open();
    }
    void Open() {
        // The 1.5 s give the cards time to open after the press.
        ASSERT_TRUE(PressLobby("RewardBtn", 1.5));
        board = lobby->GetUI<UIRewardPanel>(kBoard);
        ASSERT_NE(board, nullptr);
        ASSERT_TRUE(lobby->IsActiveUI(kBoard));
    }
    bool Press(const std::string& button) { return ui.Press(At(kBoard, button)); }
    bool Draw() { return Press("B/Root/RunBtn"); }
    // Runs until the board is idle (highlight and routines over).
    bool UntilIdle(int frames = 600) {
        // Both parts are needed: the list covers the running highlight, and the flag covers
        // routines that run outside it, such as a new deal.
        return Until([&] { return board->AnimationList.empty() && !board->bRoutine; }, frames);
    }
    // Sorted, so two deals compare equal when they hold the same rows in whatever order. Order
    // itself has to be checked separately.
    std::vector<int> IdsOf(const std::vector<UIRewardPanel::Row>& rows) {
        std::vector<int> ids;
        for (const auto& r : rows) ids.push_back(r.ID);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // An invalid position throws from at() instead of reading past the end of the list.
    UIRewardUnit* Card(int position) {
        return board->kRewardList.at(static_cast<std::size_t>(position)).Get();
    }

    // Set by Open and not owned here; the lobby's UI holds the panel. Open fetches it again each
    // time.
    UIRewardPanel* board = nullptr;
};

TEST_F(RewardBoardTest, EachBoardDealsEveryRowOfItsTypeOnce) {
    for (int type : {0, 1}) {
        std::vector<int> rows;
        for (const auto& r : info->GameTable()->RewardBoards)
            if (r.Type == type) rows.push_back(r.ID);
        std::sort(rows.begin(), rows.end());
        // The deal can fill the board exactly only if the sheet has as many rows of this type as
        // there are cards.
        ASSERT_EQ(rows.size(), board->kRewardList.size()) << "a row for every card";
        EXPECT_EQ(IdsOf(board->Deal(type)), rows) << type;
    }
    // The deal is an order of its own, not the sheet's; card i shows row i.
    EXPECT_NE(board->Deal(0).front().ID, info->GameTable()->RewardBoards.front().ID);
    EXPECT_EQ(Text(At(kBoard, "Board/Card00/Text")), board->Deal(0).front().Text);
    EXPECT_EQ(Text(At(kBoard, "Count")), "0/5");
    EXPECT_EQ(Text(At(kBoard, "Remain/RemainLabel")), "10");
    // The paths use two digits: card 3 is "Card03" and card 12 is "Card12".
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(
            Active(At(kBoard, "Board/" + std::string(i < 10 ? "Card0" : "Card1") + std::to_string(i % 10))))
            << "every card opened";
}

TEST_F(RewardBoardTest, FiveDrawsWinFiveDifferentCardsThenTheBoardRefusesUntilANewDeal) {
    std::set<int> won;
    for (int draw = 0; draw < 5; ++draw) {
        SCOPED_TRACE(draw);
        ASSERT_TRUE(Draw());
        // The win is recorded at the press and not when the highlight ends, so the position is
        // known before the board is idle.
        ASSERT_EQ(Char().StageResultList.size(), static_cast<std::size_t>(draw + 1));
        const int position = Char().StageResultList.back();
        EXPECT_TRUE(won.insert(position).second) << "a won card is not drawn again";
        // The coin goes at once.
        EXPECT_EQ(Char().CoinStage, 9 - draw);
        EXPECT_EQ(Char().ReadyCoinStage, 9 - draw);
        EXPECT_FALSE(board->AnimationList.empty());
        ASSERT_TRUE(UntilIdle());
        // The result popup names the card the highlight stopped on; the card has closed.
        const auto& row = board->Deal(0)[static_cast<std::size_t>(position)];
        EXPECT_EQ(Params().GetAsInt(P::Reward_TableID), row.ID);
        EXPECT_TRUE(Active(At("RewardResultPopup")));
        EXPECT_EQ(Text(At("RewardResultPopup", "Main/Text")), "won " + row.Text);
        EXPECT_EQ(Card(position)->kState, 2);
        EXPECT_EQ(Text(At(kBoard, "Count")), std::to_string(draw + 1) + "/5");
        ASSERT_TRUE(ui.Press(At("RewardResultPopup", "Main/OKBtn")));
        RunSeconds(0.3);
        EXPECT_FALSE(Active(At("RewardResultPopup")));
    }
    // A sixth draw: the click only.
    ASSERT_TRUE(Draw());
    EXPECT_EQ(Char().StageResultList.size(), 5u);
    EXPECT_EQ(Char().CoinStage, 5);
    EXPECT_TRUE(board->AnimationList.empty());

    // A new deal (free) empties the won list and allows five more.
    ASSERT_TRUE(Press("B/Root/InitBtn"));
    ASSERT_TRUE(UntilIdle());
    EXPECT_TRUE(Char().StageResultList.empty());
    EXPECT_EQ(Char().CoinStage, 5);
    ASSERT_TRUE(Draw());
    EXPECT_EQ(Char().StageResultList.size(), 1u);
}

TEST_F(RewardBoardTest, TheHighlightOfTwelveCardsStoppingOnThree) {
    // Played from the last step to the first.
    std::vector<quor::RewardAniData> steps = quor::rewardboard::Highlight(3, 12);
    // Highlight returns the steps last first, which is why they are turned round before being
    // compared with the order in which they are seen.
    std::reverse(steps.begin(), steps.end());
    std::vector<int> expected;
    // Four full laps of 12 give 48 steps, then 0 to 6 lead up to position 7, and nine more steps
    // run from 7 past the end to 3: 48 + 7 + 9 = 64.
    for (int lap = 0; lap < 4; ++lap)
        for (int k = 0; k < 12; ++k) expected.push_back(k);
    for (int k = 0; k < 7; ++k) expected.push_back(k);
    for (int k : {7, 8, 9, 10, 11, 0, 1, 2, 3}) expected.push_back(k);
    std::vector<int> visited;
    for (const auto& s : steps) visited.push_back(s.Index);
    EXPECT_EQ(visited, expected);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        float want = 0.05f;
        // The first nine steps speed up from 0.5 s to 0.1 s, the middle ones take 0.05 s each, and
        // the last nine slow down from 0.1 s to 0.5 s. With 64 steps the slowing begins at step
        // 55.
        if (i < 9) want = 0.5f - 0.05f * static_cast<float>(i);
        if (i >= steps.size() - 9) want = 0.1f + 0.05f * static_cast<float>(i - (steps.size() - 9));
        EXPECT_NEAR(steps[i].NextTime, want, 1e-5f) << i;
    }

    // 4N + P + 9 steps, P the position eight before the won one.
    struct Case {
        int won, cards;
        std::size_t steps;
    };
    // P wraps round the board: 0 - 8 on 16 cards gives 8, and 1 - 8 on three cards gives 2, as it
    // wraps more than once. With no cards the list is empty and no remainder is taken.
    for (const Case& c :
         {Case{3, 12, 4 * 12 + 7 + 9}, Case{0, 16, 4 * 16 + 8 + 9}, Case{15, 16, 4 * 16 + 7 + 9},
          Case{8, 16, 64 + 0 + 9}, Case{1, 3, 12 + 2 + 9}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.won * 100 + c.cards);
        const auto s = quor::rewardboard::Highlight(c.won, c.cards);
        ASSERT_EQ(s.size(), c.steps);
        if (!s.empty()) {
            EXPECT_EQ(s.front().Index, c.won) << "the last step lights the won card";
        }
    }
}

TEST_F(RewardBoardTest, ALongFrameShortensTheNextStepAndTheOptionsPopupPausesTheHighlight) {
    ASSERT_TRUE(Draw());
    ASSERT_FALSE(board->AnimationList.empty());
    const int first = board->Aniindex;
    Frame(300000);
    EXPECT_EQ(board->Aniindex, first);
    Frame(300000);  // 0.1 s past the first step's 0.5 s
    ASSERT_EQ(board->Aniindex, first - 1);
    EXPECT_NEAR(board->AnimationList[static_cast<std::size_t>(board->Aniindex)].NextTime, 0.45f - 0.1f,
                1e-4f);

    lobby->ShowUI("OptionPopup", 0.0f);
    const int paused = board->Aniindex;
    // The remaining time is kept along with the index, since a timer that ran on under the popup
    // would show only as a jump after it closes.
    const float left = board->AnimationList[static_cast<std::size_t>(paused)].NextTime;
    RunSeconds(2.0);
    EXPECT_EQ(board->Aniindex, paused);
    EXPECT_FLOAT_EQ(board->AnimationList[static_cast<std::size_t>(paused)].NextTime, left);
    ASSERT_TRUE(ui.Press(std::string(kCC) + "/OptionPopup/Main/CloseBtn"));
    RunSeconds(0.8);  // its close clip, then the highlight goes on
    EXPECT_FALSE(Active(std::string(kCC) + "/OptionPopup"));
    EXPECT_LT(board->Aniindex, paused);
    EXPECT_TRUE(UntilIdle());
}

TEST_F(RewardBoardTest, ACardLitWhileItFadesRestartsAtFullYellow) {
    UIRewardUnit* card = Card(0);
    // The card has to be active in the hierarchy for its fade to advance with the frames.
    ASSERT_TRUE(card->object().ActiveInHierarchy());
    card->SetSeleteAni(0.1f);
    // 0.2 s is past the lit step of 0.1 s but well inside the 0.5 s fade, so the alpha lies
    // between 0 and 1.
    RunSeconds(0.2);
    auto* lit = card->kSeleteSpr.Get();
    ASSERT_EQ(card->Ani(), UIRewardUnit::RewardUnitAni::destory);
    EXPECT_LT(lit->GetColor().a, 1.0f);
    EXPECT_GT(lit->GetColor().a, 0.0f);
    // Lighting it again must drop the fade in progress; if the old alpha were kept, the card would
    // start its new step half faded.
    card->SetSeleteAni(0.1f);
    EXPECT_EQ(card->Ani(), UIRewardUnit::RewardUnitAni::wait);
    EXPECT_EQ(lit->GetColor(), (engine::ui::Color{1.0f, 1.0f, 0.0f, 1.0f}));
    // Longer than the 0.1 s step and the 0.5 s fade together, so the highlight must be off by
    // then.
    RunSeconds(1.0);
    EXPECT_EQ(card->Ani(), UIRewardUnit::RewardUnitAni::none);
    EXPECT_FALSE(lit->object().ActiveSelf());
}

// A card's highlight stays lit for its step, then fades over five times the step.
TEST_F(RewardBoardTest, TheHighlightFadesOverFiveTimesItsStep) {
    UIRewardUnit* card = Card(0);
    ASSERT_TRUE(card->object().ActiveInHierarchy());
    auto* lit = card->kSeleteSpr.Get();
    card->SetSeleteAni(0.1f);
    // The frame that ends the step only switches the state. The fade starts with the next frame,
    // so the alpha is still exactly 1 here.
    Frame(100000);  // the step: fully lit until its end
    EXPECT_EQ(card->Ani(), UIRewardUnit::RewardUnitAni::destory);
    EXPECT_FLOAT_EQ(lit->GetColor().a, 1.0f);
    Frame(250000);  // half of the 0.5 s fade
    EXPECT_NEAR(lit->GetColor().a, 0.5f, 1e-4f);
    // 0.49 s of the 0.5 s have passed, which leaves 0.01 / 0.5 = 0.02. The next frame goes past
    // the end and hides the sprite.
    Frame(240000);
    EXPECT_TRUE(lit->object().ActiveSelf());
    EXPECT_NEAR(lit->GetColor().a, 0.02f, 1e-4f);
    Frame(20000);
    EXPECT_FALSE(lit->object().ActiveSelf());
    EXPECT_EQ(card->Ani(), UIRewardUnit::RewardUnitAni::none);
}

// Hiding the board closes the cards not closed yet, one after the other 0.05 s apart, and
// answers the cascade's length.
TEST_F(RewardBoardTest, HidingTheBoardSkipsTheClosedCards) {
    // Lets the opening cards finish, so that the two closed by hand are the only ones not open.
    RunSeconds(1.0);
    const std::size_t n = board->kAniRewardList.size();
    ASSERT_GT(n, 4u);
    Card(1)->PlayClose();
    Card(4)->PlayClose();
    // Only cards still open count towards the length: with 16 cards and two closed beforehand it
    // is 14 * 0.05 = 0.7 s, which the following second covers.
    EXPECT_NEAR(board->HideBoard(), 0.05f * static_cast<float>(n - 2), 1e-4f);
    RunSeconds(1.0);
    for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(Card(static_cast<int>(i))->kState, 2) << i;
    EXPECT_FLOAT_EQ(board->HideBoard(), 0.0f) << "every card closed already";
}

TEST_F(RewardBoardTest, ReopeningKeepsBothDealsAndTheirWinsAndShowsTheExploreBoard) {
    ASSERT_TRUE(Draw());
    ASSERT_TRUE(UntilIdle());
    ASSERT_TRUE(ui.Press(At("RewardResultPopup", "Main/OKBtn")));
    const int won = Char().StageResultList.front();
    ASSERT_TRUE(Press("B/Root/RaidBtn"));
    ASSERT_TRUE(UntilIdle());
    EXPECT_EQ(board->BoardType, 1);
    // The explore draw has already taken one explore coin, so a 10 here shows that the label has
    // switched to the raid coins.
    EXPECT_EQ(Text(At(kBoard, "Remain/RemainLabel")), "10");
    EXPECT_EQ(ui.Find(At(kBoard, "Remain/CoinSpr"))->GetComponent<engine::ui::Sprite>()->SpriteName(),
              "coin02");
    EXPECT_FALSE(Active(At(kBoard, "Fire00")));
    EXPECT_TRUE(Active(At(kBoard, "Fire10")));
    const std::vector<int> explore = IdsOf(board->Deal(0)), raid = IdsOf(board->Deal(1));
    const auto exploreOrder = board->Deal(0).front().ID;

    // Back is refused while the highlight runs.
    ASSERT_TRUE(Draw());
    // The press itself succeeds; the refusal shows in the board still being active.
    ASSERT_TRUE(Press("LT/Root/BackBtn"));
    EXPECT_TRUE(Active(At(kBoard)));
    ASSERT_TRUE(UntilIdle());
    ASSERT_TRUE(ui.Press(At("RewardResultPopup", "Main/OKBtn")));
    ASSERT_TRUE(Press("LT/Root/BackBtn"));
    ASSERT_TRUE(Until([&] { return Active(kPanel); }, 60));
    RunSeconds(0.5);
    EXPECT_FALSE(Active(At(kBoard)));

    Open();
    EXPECT_EQ(board->BoardType, 0);
    // The first row is compared as well, because the sorted IDs would also match after a
    // reshuffle.
    EXPECT_EQ(board->Deal(0).front().ID, exploreOrder);
    EXPECT_EQ(IdsOf(board->Deal(0)), explore);
    EXPECT_EQ(IdsOf(board->Deal(1)), raid);
    EXPECT_EQ(Char().StageResultList, std::vector<int>{won});
    EXPECT_EQ(Char().RaidResultList.size(), 1u);
    EXPECT_FALSE(Card(won)->object().ActiveSelf()) << "a won card stays hidden until a new deal";
    EXPECT_TRUE(Card(won)->kOldSeleteSpr.Get()->object().ActiveSelf());
}

TEST_F(RewardBoardTest, ADealOfFewerRowsThanCardsDrawsOnlyAmongItsRows) {
    struct Case {
        const char* name;
        std::size_t rows;
        std::vector<int> won;
        bool draws;
    };
    const Case cases[] = {{"three rows, one won", 3, {1}, true},
                          {"three rows, all won", 3, {0, 1, 2}, false},
                          {"an empty deal", 0, {}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cuts the dealt list directly, as the deal would otherwise fill every card. InitBoardData
        // and ShowBoard then have to run so that the cards follow the shorter list.
        board->ExploreRewardList.resize(c.rows);
        Char().StageResultList = c.won;
        board->InitBoardData();
        board->ShowBoard();
        RunSeconds(1.0);
        for (std::size_t i = c.rows; i < board->kRewardList.size(); ++i)
            EXPECT_FALSE(Card(static_cast<int>(i))->object().ActiveSelf())
                << "a card without a row stays hidden";
        const int coins = Char().CoinStage;
        ASSERT_TRUE(Draw());
        // A refused draw must leave coins, wins and highlight untouched, and no result popup comes
        // up that would need closing.
        if (!c.draws) {
            EXPECT_EQ(Char().CoinStage, coins);
            EXPECT_EQ(Char().StageResultList, c.won);
            EXPECT_TRUE(board->AnimationList.empty());
            continue;
        }
        ASSERT_EQ(Char().StageResultList.size(), c.won.size() + 1);
        // With three rows and position 1 won, only 0 and 2 are left; a draw over all the cards
        // could pick one without a row.
        EXPECT_LT(Char().StageResultList.back(), static_cast<int>(c.rows));
        EXPECT_EQ(Char().CoinStage, coins - 1);
        ASSERT_TRUE(UntilIdle());
        ASSERT_TRUE(ui.Press(At("RewardResultPopup", "Main/OKBtn")));
    }
    // A board without cards: the click only.
    board->kRewardList.clear();
    const int coins = Char().CoinStage;
    ASSERT_TRUE(Draw());
    EXPECT_EQ(Char().CoinStage, coins);
}

// A looping system has no end of its own to wait for, and one that does not release itself is left
// alone. So just one of the four combinations may leave a delayed Stop pending after Play.
TEST(ParticleObject, OnlyANonLoopingSystemThatReleasesItselfSchedulesItsStop) {
    struct Case {
        bool loop, autoRelease, schedules;
    };
    for (const Case& c : {Case{true, true, false}, Case{false, true, true}, Case{false, false, false},
                          Case{true, false, false}}) {
        SCOPED_TRACE(c.loop * 10 + c.autoRelease);
        engine::World w;
        engine::Object* o = w.CreateObject("Effect");
        auto* system = o->AddComponent<engine::ParticleSystem>();
        system->loop = c.loop;
        system->duration = 1.0f;
        auto* effect = o->AddComponent<quor::ParticleObject>();
        effect->kAutoRelease = c.autoRelease;
        EXPECT_FALSE(system->IsPlaying()) << "taken over stopped";
        effect->Play();
        EXPECT_TRUE(system->IsPlaying());
        EXPECT_EQ(effect->IsInvoking("Stop"), c.schedules);
    }
}

// Runs on the online fixture and so has neither the fixed seed nor the helpers of RewardBoardTest;
// its test fetches the panel itself and makes no assumption about which card is drawn.
class OnlineRewardBoardTest : public OnlineModes {};

TEST_F(OnlineRewardBoardTest, ADrawSendsTheGambleStartAndMarksTheCardAtOnce) {
    Char().CoinStage = 4;
    // The roulette panel was opened before: the board's answer is no roulette answer.
    ASSERT_TRUE(PressLobby("RouletteBtn"));
    lobby->HideUI("RoulettePanel");
    // The main panel has to be back before its reward button can be pressed.
    lobby->ShowUI("LobbyMainPanel", 0.0f);
    RunSeconds(0.5);
    ASSERT_TRUE(PressLobby("RewardBtn", 1.5));
    auto* board = lobby->GetUI<UIRewardPanel>(kBoard);
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(ui.Press(At(kBoard, "B/Root/RunBtn")));
    ASSERT_TRUE(PumpUntilReceived(PacketType::E_C_REQ_GAMBLE_START));
    auto req = quor::NetUtil::PtrToStructure<quor::MSG_E_C_REQ_GAMBLE_START>(
        ReceivedOf(PacketType::E_C_REQ_GAMBLE_START).at(0));
    // The conversion gives an optional, so it is checked before the fields are read.
    ASSERT_TRUE(req.has_value());
    EXPECT_EQ(req->btType, 0);
    EXPECT_EQ(req->btIgnoreCoffer, 0);
    // The coin and the won position are booked at the press, before the server has answered.
    EXPECT_EQ(Char().CoinStage, 3);
    ASSERT_EQ(Char().StageResultList.size(), 1u);
    EXPECT_TRUE(board->AnimationList.empty()) << "no highlight online";

    // The server's answer: one coin gone, its entry. Nothing more is spent or won.
    auto a = testsupport::Msg<quor::MSG_E_S_ANS_GAMBLE_START>();
    a.btResult = 1;
    // The answer names the row of the card the client has already marked, looked up by position in
    // the deal. The 3 remaining coins also match the client's own count, so applying the answer
    // must change neither.
    a.btID = static_cast<uint8_t>(board->Deal(0)[static_cast<std::size_t>(Char().StageResultList[0])].ID);
    a.wRemainNormalCoin = 3;
    a.wRemainRaidCoin = static_cast<uint16_t>(Char().CoinRaid);
    ASSERT_TRUE(Deliver(testsupport::FrameOf(a), [&] { return Char().ReadyCoinStage == 3; }));
    // Leaves time for a second booking or a repeated request to show up before the final counts
    // are checked.
    Settle(0.5);
    EXPECT_EQ(Char().CoinStage, 3);
    EXPECT_EQ(Char().StageResultList.size(), 1u);
    EXPECT_EQ(ReceivedOf(PacketType::E_C_REQ_GAMBLE_START).size(), 1u);
}

}  // namespace
}  // namespace modestest
