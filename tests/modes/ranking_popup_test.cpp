/*
 * Drives the lobby's ranking popup from outside: a test presses the lobby button, waits until the
 * client's request has arrived, delivers a hand-built answer and reads the result back from
 * labels, colours and active flags. Every test that delivers an answer calls Open first, and
 * Answer returns only after its predicate has had its chance to see the change on screen. The
 * remaining tests check when a request goes out at all, how the open popup renews expired dungeon
 * keys on real time, and how it closes. The game type set in SetUp decides whether opening the
 * popup asks for a ranking.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "data/dungeon_ticket_data.h"
#include "data/real_time.h"
#include "data/zyr_account_data.h"
#include "engine/ui/label.h"
#include "modes/ui_ranking_popup.h"
#include "modes_fixture.h"
#include "proto/wire_text.h"

namespace modestest {
namespace {

using quor::RankingInfo;

constexpr const char* kPopup = "RankingPopup";

// A rank of -1 stands for a record without an entry. The defaults are chosen to be visible after
// formatting: server 2 is expected as "Quor 2" and 12345 points as "12,345".
RankingInfo Row(int32_t rank, const std::string& name, uint16_t server = 2, int32_t points = 12345) {
    RankingInfo r;
    r.nRank = rank;
    r.wServerID = server;
    EXPECT_TRUE(r.szCharacterName.Set(name));
    r.nPoint = points;
    return r;
}

class RankingTest : public OnlineModes {
protected:
    void SetUp() override {
        OnlineModes::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the next line would go on with a client that may not have started.
        if (HasFatalFailure()) return;
        App().ConfigData()->GameType = quor::eGameType::DivazudeDevud;
    }
    // The index is appended to a fixed "Row0", so it must be a single digit: list "Top", index 2
    // and part "Rank" give "Main/Top/Row02/Rank". An empty part addresses the row itself and
    // leaves a trailing slash.
    std::string RowPath(const char* list, int i, const char* part) {
        return At(kPopup, std::string("Main/") + list + "/Row0" + std::to_string(i) + "/" + part);
    }
    // A missing object or label gives black instead of a null access, so a wrong path shows up as
    // a failed colour comparison, provided the expected colour is not black itself.
    engine::ui::Color ColorOf(const std::string& path) {
        auto* o = ui.Find(path);
        auto* l = o ? o->GetComponent<engine::ui::Label>() : nullptr;
        return l ? l->GetColor() : engine::ui::Color::Black();
    }
    quor::UIRankingPopup* Popup() { return lobby->GetUI<quor::UIRankingPopup>(kPopup); }
    // Opens the popup from the main panel and waits for its request.
    void Open() {
        ASSERT_TRUE(PressLobby("RankingBtn"));
        ASSERT_TRUE(PumpUntilReceived(PacketType::E_C_REQ_INFINITE_TOWER_RANKING_INFO));
        ASSERT_TRUE(lobby->IsActiveUI(kPopup));
    }
    // A ranking answer; true once the client has applied it (`applied`).
    bool Answer(uint8_t result, const std::array<RankingInfo, 10>& top,
                const std::array<RankingInfo, 3>& around, const std::string& time,
                const std::function<bool()>& applied) {
        auto a = testsupport::Msg<quor::MSG_E_S_ANS_INFINITE_TOWER_RANKING_INFO>();
        a.btResult = result;
        quor::WText<40> stamp;
        EXPECT_TRUE(stamp.Set(time));
        // The order of the arguments is the layout of the frame: the fixed message, ten top
        // records, three records around the player, then the time text.
        return Deliver(testsupport::FrameOf(a, top, around, stamp), applied);
    }
    std::array<RankingInfo, 10> Top() {
        // Ranks 1, 2, 3, none, 4 .. 9; rank 6 is the player's own character.
        std::array<RankingInfo, 10> top;
        const int32_t ranks[10] = {1, 2, 3, -1, 4, 5, 6, 7, 8, 9};
        // The names follow the array index and not the rank: the record without a rank is
        // "rival3", and rank 4 is "rival4".
        for (int i = 0; i < 10; ++i)
            top[i] = Row(ranks[i], ranks[i] == 6 ? Char().HanName : "rival" + std::to_string(i));
        return top;
    }
};

TEST_F(RankingTest, TheAnswerFillsTheRowsColoursThemAndStampsTheTime) {
    Open();
    // The own record is sent first and the ranks are out of order, so the checks below also show
    // that the client does not sort these rows. Server 99 is there to have no matching server row.
    std::array<RankingInfo, 3> around = {Row(6, Char().HanName, 1, 1234567), Row(7, "rival6", 99),
                                         Row(5, "rival5")};
    ASSERT_TRUE(Answer(1, Top(), around, "2020-07-01 09:05", [&] { return Active(RowPath("Top", 0, "")); }));
    quor::UIRankingPopup* p = Popup();
    ASSERT_NE(p, nullptr);

    // The fourth record has no rank: nine rows in order, the tenth hidden.
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(Active(RowPath("Top", i, ""))) << i;
    EXPECT_FALSE(Active(RowPath("Top", 9, "")));
    EXPECT_EQ(Text(RowPath("Top", 2, "Rank")), "3");
    EXPECT_EQ(Text(RowPath("Top", 3, "Rank")), "4");
    EXPECT_EQ(Text(RowPath("Top", 8, "Rank")), "9");
    EXPECT_EQ(Text(RowPath("Top", 0, "Server")), "Quor 2");
    EXPECT_EQ(Text(RowPath("Top", 0, "Point")), "12,345");
    EXPECT_EQ(Text(RowPath("Top", 0, "Name")), "rival0");

    // Ranks 1 to 3 of the top list in the top-three colour, rank 4 in the default one, the own
    // row in the own colour; every label of a row alike.
    ASSERT_NE(p->kTop3TextColor, p->kDefaultTextColor);
    ASSERT_NE(p->kMyTextColor, p->kDefaultTextColor);
    ASSERT_NE(p->kMyTextColor, p->kTop3TextColor);
    for (const char* part : {"Rank", "Server", "Name", "Point"}) {
        // Top row 2 holds rank 3 and row 3 holds rank 4, the two sides of the top-three limit. Row
        // 5 holds rank 6, since the skipped record moves each later one up by a row.
        EXPECT_EQ(ColorOf(RowPath("Top", 2, part)), p->kTop3TextColor) << part;
        EXPECT_EQ(ColorOf(RowPath("Top", 3, part)), p->kDefaultTextColor) << part;
        EXPECT_EQ(ColorOf(RowPath("Top", 5, part)), p->kMyTextColor) << part;
        EXPECT_EQ(ColorOf(RowPath("Around", 0, part)), p->kMyTextColor) << part;
        EXPECT_EQ(ColorOf(RowPath("Around", 2, part)), p->kDefaultTextColor) << part;
    }
    // The own mark only around the player, even where the top list holds the own row.
    EXPECT_FALSE(Active(RowPath("Top", 5, "MyIcon")));
    EXPECT_TRUE(Active(RowPath("Around", 0, "MyIcon")));
    EXPECT_FALSE(Active(RowPath("Around", 1, "MyIcon")));
    EXPECT_EQ(Text(RowPath("Around", 0, "Point")), "1,234,567");
    EXPECT_EQ(Text(RowPath("Around", 1, "Server")), "") << "a server index without a row";
    // The stamp is parsed and written anew without leading zeros: "2020-07-01 09:05" becomes
    // "2020-7-1 9:5".
    EXPECT_EQ(Text(At(kPopup, "Main/RankTime")), "2020-7-1 9:5");
}

// With three rankless records the client builds a row itself: "-" for the rank, zero points, the
// character's own name and the server taken from the account data. The names x, y and z must not
// appear.
TEST_F(RankingTest, WithNoneAroundThePlayerOneRowShowsTheOwnEntry) {
    Open();
    const std::array<RankingInfo, 3> none = {Row(-1, "x"), Row(-1, "y"), Row(-1, "z")};
    ASSERT_TRUE(Answer(1, Top(), none, "2020-07-01 09:05", [&] { return Active(RowPath("Around", 0, "")); }));
    EXPECT_FALSE(Active(RowPath("Around", 1, "")));
    EXPECT_FALSE(Active(RowPath("Around", 2, "")));
    EXPECT_EQ(Text(RowPath("Around", 0, "Rank")), "-");
    EXPECT_EQ(Text(RowPath("Around", 0, "Name")), Char().HanName);
    EXPECT_EQ(Text(RowPath("Around", 0, "Point")), "0");
    const quor::ZyrAccountData* slot = info->GetZyrAccountData();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(Text(RowPath("Around", 0, "Server")), "Quor " + std::to_string(slot->MainCharWorldIdx));
    EXPECT_TRUE(Active(RowPath("Around", 0, "MyIcon")));
}

TEST_F(RankingTest, AnAnswerThatFailedOrATimeThatDoesNotReadKeepsWhatIsShown) {
    Open();
    const std::array<RankingInfo, 3> none = {Row(-1, "x"), Row(-1, "y"), Row(-1, "z")};
    ASSERT_TRUE(Answer(1, Top(), none, "2020-07-01 09:05", [&] { return Active(RowPath("Top", 0, "")); }));

    // Result 0: nothing changes (the next answer shows it was read).
    std::array<RankingInfo, 10> empty;
    for (auto& r : empty) r = Row(-1, "gone");
    // Nothing on screen is meant to change, so there is no state to wait for and the predicate is
    // simply true. The short Settle after it gives the client time to act on the frame before the
    // old values are checked.
    ASSERT_TRUE(Answer(0, empty, none, "2021-01-02 03:04", [] { return true; }));
    Settle(0.1);
    EXPECT_TRUE(Active(RowPath("Top", 0, "")));
    EXPECT_EQ(Text(RowPath("Top", 0, "Name")), "rival0");
    EXPECT_EQ(Text(At(kPopup, "Main/RankTime")), "2020-7-1 9:5");

    // A time that does not read leaves the time; the rows are filled all the same.
    ASSERT_TRUE(Answer(1, empty, none, "2021/01/02", [&] { return !Active(RowPath("Top", 0, "")); }));
    EXPECT_EQ(Text(At(kPopup, "Main/RankTime")), "2020-7-1 9:5");
}

TEST_F(RankingTest, OnlyTheTowerTypeOnlineAsksForTheRanking) {
    struct Case {
        quor::eGameType type;
        quor::eServerType server;
        bool asks;
    };
    // The second and third case each change one condition of the first, so a wrong request can be
    // traced to either the game type or the server type.
    const Case cases[] = {{quor::eGameType::DivazudeDevud, quor::eServerType::SocketServer, true},
                          {quor::eGameType::ZyrQira2, quor::eServerType::SocketServer, false},
                          {quor::eGameType::DivazudeDevud, quor::eServerType::None, false}};
    std::size_t asked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + static_cast<int>(c.server));
        App().ConfigData()->GameType = c.type;
        App().ConfigData()->ConnectServer = c.server;
        ASSERT_TRUE(PressLobby("RankingBtn"));
        EXPECT_TRUE(lobby->IsActiveUI(kPopup));
        if (c.asks) ++asked;
        Settle(0.1);
        // The count is cumulative: it is 1 after the first case and must stay 1 through the other
        // two. The Settle before it gives an unwanted request time to arrive.
        EXPECT_EQ(ReceivedOf(PacketType::E_C_REQ_INFINITE_TOWER_RANKING_INFO).size(), asked);
        ASSERT_TRUE(ui.Press(At(kPopup, "Main/CloseBtn")));
        RunSeconds(0.3);
        EXPECT_FALSE(Active(At(kPopup)));
    }
}

// The popup alone (the main panel hidden) marks an expired first key and asks for the keys again,
// at most once in 5 s of real time; a key expiring within that time is only marked.
TEST_F(RankingTest, TheOpenPopupRefreshesExpiredKeysAtMostOnceInFiveSeconds) {
    Open();
    lobby->HideUI("LobbyMainPanel");
    RunSeconds(0.5);
    ASSERT_TRUE(lobby->IsActiveUI(kPopup));
    ASSERT_FALSE(lobby->IsActiveUI("LobbyMainPanel"));
    const std::size_t before = ReceivedOf(PacketType::E_C_REQ_MOBILE_ITEM_INFO_LOAD).size();
    auto key = [](double at) {
        quor::DungeonTicketData k("2024-03-15 10:00", 0, quor::eDungeonTicketState::Use);
        k.get_expire_time_startup = static_cast<float>(at);
        return k;
    };
    auto expired = [&] {
        int n = 0;
        for (const auto& k : Char().DungeonTicket) n += k.ticket_state == quor::eDungeonTicketState::Expires;
        return n;
    };
    // The first request may go out once 5 s of the run have passed.
    const double base = std::max(quor::RealTimeSinceStartup(), 5.0) + 0.5;
    Char().DungeonTicket = {key(base), key(base + 2.5), key(base + 6.0), key(3600.0)};
    RunSeconds(base + 0.5 - quor::RealTimeSinceStartup());
    ASSERT_TRUE(PumpUntilReceived(PacketType::E_C_REQ_MOBILE_ITEM_INFO_LOAD, before + 1));
    EXPECT_EQ(Params().Get<quor::eVariableSendTime>(quor::UIParameter::EParamType::Variable_Item),
              quor::eVariableSendTime::RefreshTicket);
    EXPECT_EQ(expired(), 1);
    // The second key ran out at base + 2.5, less than 5 s after the first request, so the number
    // of marked keys grows while the number of requests does not.
    Settle(base + 3.0 - quor::RealTimeSinceStartup());
    EXPECT_EQ(ReceivedOf(PacketType::E_C_REQ_MOBILE_ITEM_INFO_LOAD).size(), before + 1);
    EXPECT_EQ(expired(), 2);
    // The third key runs out at base + 6.0, when the 5 s since the first request are over, so this
    // one brings the second request.
    RunSeconds(base + 6.5 - quor::RealTimeSinceStartup());
    ASSERT_TRUE(PumpUntilReceived(PacketType::E_C_REQ_MOBILE_ITEM_INFO_LOAD, before + 2));
    EXPECT_EQ(expired(), 3);
}

TEST_F(RankingTest, BackClosesThePopupOverTheMainPanel) {
    Open();
    ASSERT_TRUE(ui.Press(At(kPopup, "Main/BackBtn")));
    RunSeconds(0.3);
    EXPECT_FALSE(Active(At(kPopup)));
    EXPECT_TRUE(lobby->IsActiveUI("LobbyMainPanel"));
}

}  // namespace
}  // namespace modestest
