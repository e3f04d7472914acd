/*
 * Runs the roulette screen: dealing and switching boards, spinning for a coin, and recording the
 * prize. Most button handlers pass the Idle gate and start a routine that holds bRoutine while it
 * runs. A spin goes from SendGamebleStart, through the server or a local draw, to
 * RecieveGambleData, which takes the coin, aims the wheel and stores selectID_. ChoiceComplete
 * then starts ResultRoutine, which either records the prize or opens the hidden board, where
 * HiddenGamebleStart spins again without a coin.
 */
#include "modes/ui_roulette_panel.h"

#include "core/sound_go_manager.h"
#include "core/ui/ui_information_popup.h"
#include "core/ui/ui_parameter.h"
#include "core/ui/ui_yes_no_popup.h"
#include "data/char_data.h"
#include "engine/clip_player.h"
#include "engine/date_time.h"
#include "engine/format.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "lobby/lobby_screen_support.h"
#include "lobby/lobby_ui_manager.h"
#include "lobby/ui_lobby_main_panel.h"
#include "modes/reward_info.h"
#include "modes/roulette_wheel.h"
#include "net/net_manager.h"

namespace quor {

namespace {

using namespace lobbyscreens;
using P = UIParameter::EParamType;

constexpr const char* kHiddenItemType = "Hidden";

void SetText(const engine::Ref<engine::ui::Label>& label, const std::string& text) {
    if (engine::ui::Label* l = label.Get()) l->SetText(text);
}

void HideObjectOf(engine::Component* c) {
    if (c) c->object().SetActive(false);
}

void PlaySound(const char* name, SoundGOManager::AUDIOTYPE type, bool loop = false) {
    if (SoundGOManager* s = SoundGOManager::Instance()) s->PlayAudioClip(name, type, loop);
}

// This tests the item type, not the board: a "Hidden" row is a slot that leads to the hidden
// board, while rows whose Type is Hidden are the prizes there. A null row counts as not hidden.
bool IsHiddenRow(const GameTable::RewardBoard::Param* row) { return row && row->ItemType == kHiddenItemType; }

const GameTable::RewardBoard::Param* FindRow(int id) {
    const GameTable* table = Table();
    return table ? table->FindRewardBoard(id) : nullptr;
}

// The wheel's target and the result lists work with positions in a board's list, not row ids. An
// id that is not in the list gives -1.
int IndexOf(const std::vector<const GameTable::RewardBoard::Param*>& list, int id) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->ID == id) return static_cast<int>(i);
    return -1;
}

LobbyUIManager* Lobby() { return LobbyUIManager::Instance(); }

}  // namespace

// --- board data ---

std::vector<const UIRoulettePanel::Row*>& UIRoulettePanel::BoardList(int type) {
    // A type other than Hidden and Raid falls through to the stage list.
    if (type == Hidden) return HiddenList;
    if (type == Raid) return RaidRewardList;
    return ExploreRewardList;
}

void UIRoulettePanel::BOARD_TYPE(int type) {
    BoardType = type;
    // The wheel keeps a board type of its own, so a switch goes through here to change both
    // together.
    if (RouletteWheel* w = rouletteWheel_.Get()) w->BOARDTYPE(type);
}

int UIRoulettePanel::GetCoinModeByID(int id) const {
    const Row* row = FindRow(id);
    // An id without a row gives -1 in place of a board type.
    return row ? row->Type : -1;
}

void UIRoulettePanel::PushDataBoard(int type) {
    CharData* c = Char();
    const GameTable* table = Table();
    // Without character data nothing is touched, so the rows and their won positions stay matched.
    if (!c) return;
    std::vector<const Row*>& list = BoardList(type);
    // Rows and results are cleared together, because the results are positions in this list.
    // Without a table the list stays empty, and the next OnActivated tries to fill it again.
    list.clear();
    (type == Hidden ? c->HideResultList : type == Raid ? c->RaidResultList : c->StageResultList).clear();
    if (table) list = table->FindAllRewardBoard([type](const Row& r) { return r.Type == type; });
}

void UIRoulettePanel::ShowRemain(int coins, const char* sprite) {
    SetText(kRemainLabel, engine::Format("{0}", coins));
    if (engine::ui::Sprite* s = kCoinSpr.Get()) s->SetSpriteName(sprite);
}

void UIRoulettePanel::InitBoardData() {
    CharData* c = Char();
    if (!c) return;
    // The hidden board matches neither case, so the count and coin of the board before it stay on
    // show.
    if (BoardType == Raid)
        ShowRemain(c->CoinRaid, "coin02");
    else if (BoardType == Stage)
        ShowRemain(c->CoinStage, "coin01");
    if (RouletteWheel* w = rouletteWheel_.Get()) {
        w->BOARDTYPE(BoardType);
        w->UpdateSlotIcon();
    }
}

void UIRoulettePanel::Renewal(bool bChildren) {
    FComponent::Renewal(bChildren);
    CharData* c = Char();
    if (!c) return;
    RenewalTopMenu();
    // Only the coin display is renewed; the wheel's icons are left to InitBoardData, so this can
    // run during a spin without dealing again.
    if (BoardType == Raid)
        ShowRemain(c->CoinRaid, "coin02");
    else if (BoardType == Stage)
        ShowRemain(c->CoinStage, "coin01");
}

void UIRoulettePanel::SetEnableButton() {
    engine::ui::Button* normal = kNormalButton.Get();
    engine::ui::Button* advanced = kAdvancedButton.Get();
    if (!normal || !advanced) return;
    // The button of the board on show is off: the stage board turns the normal one off and the
    // advanced one on, and other boards do the reverse. If either button is missing, neither is
    // changed.
    normal->SetIsEnabled(BoardType != Stage);
    advanced->SetIsEnabled(BoardType == Stage);
}

void UIRoulettePanel::RenewalTopMenu() {
    UILobbyMainPanel::RenewalTopMenu({kTECountLabel.Get(), kTELabel.Get(), kTRLabel.Get(), kCELabel.Get(),
                                      kCRLabel.Get(), kPointLabel.Get()},
                                     sendRefreshTime_, [this] { Renewal(false); });
}

// --- life ---

void UIRoulettePanel::OnCreate() {
    FComponent::OnCreate();
    // The screen's own animations carry these calls.
    OnMessage("HiddenGamebleStart", &UIRoulettePanel::HiddenGamebleStart);
    OnMessage("EndsetBoard", &UIRoulettePanel::EndsetBoard);
    // The message brings no bChildren value, so a small wrapper passes false.
    OnMessage("RenewalRemain", [](engine::Component& self, const engine::MessageArg&) {
        static_cast<UIRoulettePanel&>(self).Renewal(false);
    });
    if (engine::ClipPlayer* anim = ruletteWheelAnim_.Get()) rouletteWhellAnimList = anim->ClipNames();
    // This game type starts on the raid board in OnActivated, and here it loses both board
    // buttons.
    if (GameType() == eGameType::DivazudeDevud) {
        HideObjectOf(kCELabel.Get());
        HideObjectOf(kNormalButton.Get());
        HideObjectOf(kAdvancedButton.Get());
    }
}

void UIRoulettePanel::OnActivated() {
    // Both flags are cleared at opening as well as closing, since a flag left set would make Idle
    // refuse the buttons it guards.
    bRoutine = false;
    bWaitGambleAnswer = false;
    FComponent::OnActivated();
    // A second attempt, for a clip player that gave no names in OnCreate; without names
    // PlayWheelClip plays nothing.
    if (rouletteWhellAnimList.empty())
        if (engine::ClipPlayer* anim = ruletteWheelAnim_.Get()) rouletteWhellAnimList = anim->ClipNames();
    // Only empty boards are dealt, so reopening the screen keeps the rows and the positions
    // already won.
    for (int type : {Stage, Raid, Hidden})
        if (BoardList(type).empty()) PushDataBoard(type);
    const bool tower = GameType() == eGameType::DivazudeDevud;
    // Set before InitBoardData and SetEnableButton, which both read it.
    BoardType = tower ? Raid : Stage;
    InitBoardData();
    if (RouletteWheel* w = rouletteWheel_.Get()) w->object().SetActive(true);
    PlayWheelClip(tower ? kOpenTower : kOpenStage);
    SetEnableButton();
}

void UIRoulettePanel::OnBegin() {
    HistoryRewardList.clear();
    InitBoardData();
    // Without a table this stays unset, and RecieveGambleData tries again at the first result.
    if (const GameTable* table = Table())
        listHiddenReward_ =
            table->FindAllRewardBoard([](const Row& r) { return r.ItemType == kHiddenItemType; });
}

void UIRoulettePanel::OnDeactivated() {
    FComponent::OnDeactivated();
    bRoutine = false;
    // An answer that comes after the screen closed only stores the coins.
    bWaitGambleAnswer = false;
    if (RouletteWheel* w = rouletteWheel_.Get()) w->object().SetActive(false);
}

void UIRoulettePanel::OnFrame() { RenewalTopMenu(); }

// --- clips ---

void UIRoulettePanel::PlayWheelClip(int index) {
    // The index is a position in the clip player's own name order, so reordering the wheel's clips
    // changes what the clip constants play. An index out of range plays nothing.
    engine::ClipPlayer* anim = ruletteWheelAnim_.Get();
    if (anim && index >= 0 && index < static_cast<int>(rouletteWhellAnimList.size()))
        anim->Play(rouletteWhellAnimList[static_cast<std::size_t>(index)]);
}

void UIRoulettePanel::PlayBoth(int index) {
    // One index serves the panel and the wheel, so their clips must be numbered alike.
    PlayAnimtion(index);
    PlayWheelClip(index);
}

// --- readiness and buttons ---

bool UIRoulettePanel::IsRunButton() const {
    const engine::ClipPlayer* anim = ruletteWheelAnim_.Get();
    const RouletteWheel* w = rouletteWheel_.Get();
    // A missing clip player counts as not playing, but a missing wheel means not ready.
    return (!anim || !anim->IsPlaying()) && w && w->WHEEL_MODE() == GWheel::MODE::IDLE &&
           w->ARROW_STATE() == WheelArrow::State::Ready;
}

// Readiness of the wheel alone is not enough: a routine may be between two waits, or a spin
// request may still await its answer.
bool UIRoulettePanel::Idle() const { return IsRunButton() && !bRoutine && !bWaitGambleAnswer; }

void UIRoulettePanel::OnClickRunBtn() {
    if (!Idle()) return;
    PlayClick();
    StartRoutine(SendGambleStartRoutine());
}

void UIRoulettePanel::OnClickHistoryBtn() {
    if (!Idle()) return;
    // No click sound here, because the routine plays it.
    StartRoutine(SendHistoryRoutine());
}

void UIRoulettePanel::OnClickExploreBtn() {
    if (!Idle() || BoardType == Stage) return;
    PlayClick();
    StartRoutine(ChangeBoardRoutine(Stage));
}

void UIRoulettePanel::OnClickRaidBtn() {
    if (!Idle()) return;
    PlayClick();
    if (BoardType != Raid) StartRoutine(ChangeBoardRoutine(Raid));
}

void UIRoulettePanel::OnClickEndSetBtn() {
    if (!Idle()) return;
    PlayClick();
    StartRoutine(EndSetBoardRoutine(true));
}

void UIRoulettePanel::OnClickInitBtn() {
    if (!Idle()) return;
    PlayClick();
    StartRoutine(EndSetBoardRoutine(false));
}

// Deals the board again as OnClickInitBtn does, but without the Idle gate or the click, so the
// caller must choose the moment.
void UIRoulettePanel::InitGambleBoard() { StartRoutine(EndSetBoardRoutine(false)); }

void UIRoulettePanel::OnClickBack() {
    // bWaitGambleAnswer is not tested, so the player can leave while a spin request is pending;
    // OnDeactivated then clears the flag.
    if (!IsRunButton() || bRoutine) return;
    PlayClick();
    PlayBGM("BGM_LOBBY");
    if (LobbyUIManager* lobby = Lobby()) {
        lobby->HideUI("RoulettePanel");
        lobby->ShowUI("LobbyMainPanel", 0.5f);
    }
    PlayWheelClip(GameType() == eGameType::DivazudeDevud ? kBackTower : kBackStage);
}

void UIRoulettePanel::OnClickOption() {
    if (!IsRunButton()) return;
    PlayClick();
    if (LobbyUIManager* lobby = Lobby()) lobby->ShowUI("OptionPopup", 0.0f);
}

void UIRoulettePanel::OnClickInven() {
    if (!IsRunButton()) return;
    PlayClick();
    // Asked of the lobby's manager, as every screen of this panel.
    LobbyUIManager* lobby = Lobby();
    if (lobby && !lobby->IsActiveUI("InventoryPopup")) lobby->ShowUI("InventoryPopup", 0.0f);
}

// --- a spin ---

engine::Routine UIRoulettePanel::SendGambleStartRoutine() {
    // The flag outlasts the request by 0.1 seconds, which keeps a quick second press from sending
    // another spin.
    bRoutine = true;
    SendGamebleStart();
    co_await engine::WaitSeconds(0.1f);
    bRoutine = false;
}

void UIRoulettePanel::SendGamebleStart() {
    CharData* c = Char();
    if (!c) return;
    // Cleared before the checks below, so that a refused spin leaves no earlier prize selected.
    selectID_ = -1;
    if ((BoardType == Stage && c->CoinStage <= 0) || (BoardType == Raid && c->CoinRaid <= 0)) {
        SetIntParam(P::Reward_TableID, -1);
        LobbyUIManager* lobby = Lobby();
        // The cast of a null pointer gives null, so one test covers a missing lobby, a popup that
        // did not open and one of another type.
        if (auto* info = dynamic_cast<UIInformationPopup*>(lobby ? lobby->ShowUI("InformationPopup", 0.0f)
                                                                 : nullptr)) {
            info->OKBUTTON_BACKSTATE(BackState::Roulette);
            if (engine::ui::Label* l = info->kText.Get())
                l->SetText(engine::Format(Text(5000), Text(BoardType == Stage ? 5002 : 5003)));
        }
        return;
    }
    // The hidden board is never spun from the button; its spin comes from HiddenGamebleStart.
    if (BoardType == Hidden) return;
    if (ConnectServer()) {
        SendGambleRequest(0);
        return;
    }
    // Offline, the draw runs from 0 to 99: 10 to 99, or 90 in 100, spin at once, while 0 to 9 open
    // the yes/no popup instead and take no coin here.
    if (engine::DefaultRandom().Range(0, 100) > 9) {
        RecieveGambleData(0, true);
        return;
    }
    LobbyUIManager* lobby = Lobby();
    if (auto* yesNo = dynamic_cast<UIYesNoPopup*>(lobby ? lobby->ShowUI("YesNoPopup", 0.0f) : nullptr)) {
        yesNo->SetText(Text(5001));
        yesNo->OKBUTTON_BACKSTATE(BackState::Roulette);
    }
}

void UIRoulettePanel::SendGambleRequest(int ignoreCoffer) {
    NetManager* net = NetManager::Instance();
    if (!net) return;
    // The flag is set only when the send succeeds; after a failed send no answer would come, and
    // Idle would stay false.
    if (net->Send_E_C_REQ_GAMBLE_START(static_cast<uint8_t>(BoardType), static_cast<uint8_t>(ignoreCoffer)))
        bWaitGambleAnswer = true;
}

// With random set, resultId is ignored and a position is drawn from the current board; otherwise
// the position is found from the given id. The early returns all come before the coin is taken and
// the wheel is started, so a draw that cannot finish costs nothing.
void UIRoulettePanel::RecieveGambleData(int resultId, bool random) {
    CharData* c = Char();
    if (!c) return;
    std::vector<const Row*>& list = BoardList(BoardType);
    RouletteWheel* wheel = rouletteWheel_.Get();
    if (wheel) wheel->SetHiddecModeSound(false);
    if (!listHiddenReward_)
        if (const GameTable* table = Table())
            listHiddenReward_ =
                table->FindAllRewardBoard([](const Row& r) { return r.ItemType == kHiddenItemType; });

    // A hidden prize of the hidden board, drawn here; false when the hidden board has no rows.
    auto drawHidden = [&]() {
        // Returning false lets the caller give up before it pays for a slot with no prize behind
        // it.
        if (HiddenList.empty()) return false;
        const int h = engine::DefaultRandom().Range(0, static_cast<int>(HiddenList.size()));
        // The id is parked in this parameter until HiddenGamebleStart reads it for the second
        // spin.
        SetIntParam(P::Hidden_TableID, HiddenList[static_cast<std::size_t>(h)]->ID);
        if (wheel) wheel->SetHiddecModeSound(true);
        return true;
    };

    int index = -1;
    if (random) {
        // The hidden board never draws; an empty board draws nothing (no spin, no coin).
        if (BoardType == Hidden || list.empty()) return;
        index = engine::DefaultRandom().Range(0, static_cast<int>(list.size()));
        const Row* row = list[static_cast<std::size_t>(index)];
        // The hidden prize is chosen now, before the first spin, and not when the hidden board
        // opens.
        if (IsHiddenRow(row) && !drawHidden()) return;
        resultId = row->ID;
    } else {
        if (GetCoinModeByID(resultId) == Hidden) {
            // The server's prize is on the hidden board: the wheel lands on a "Hidden" slot.
            SetIntParam(P::Hidden_TableID, resultId);
            // Reading the list here relies on the step above: a result found on the hidden board
            // means the table is loaded, so the list has been filled.
            if (!listHiddenReward_->empty()) {
                const int h = engine::DefaultRandom().Range(0, static_cast<int>(listHiddenReward_->size()));
                resultId = (*listHiddenReward_)[static_cast<std::size_t>(h)]->ID;
            }
        } else if (!ConnectServer() && IsHiddenRow(FindRow(resultId))) {
            // A given id offline may also name a "Hidden" slot, and then the prize behind it must
            // still be drawn here.
            if (!drawHidden()) return;
        }
        index = IndexOf(list, resultId);
    }

    if (BoardType == Raid) {
        // The coin and the won position are booked as the spin starts, not when it ends, and the
        // label shows the lower count at once.
        c->CoinRaid -= 1;
        c->RaidResultList.push_back(index);
        SetText(kRemainLabel, engine::Format("{0}", c->CoinRaid));
    } else if (BoardType == Stage) {
        c->CoinStage -= 1;
        c->StageResultList.push_back(index);
        SetText(kRemainLabel, engine::Format("{0}", c->CoinStage));
    }
    if (wheel) {
        // The target must be in place before Run starts the wheel.
        wheel->targetIndex_ = index;
        wheel->Run();
    }
    // This is the row's id, unlike the position given to the wheel; ResultRoutine looks the row up
    // by it.
    selectID_ = resultId;
    SetIntParam(P::Reward_TableID, resultId);
    PlayBoth(kSpinStart);
}

void UIRoulettePanel::ChoiceComplete() { StartRoutine(ResultRoutine()); }

std::string UIRoulettePanel::HistoryTime() {
    return engine::FormatDateTime(engine::LocalNow(), "yyyy.MM.dd  hh:mmtt");
}

engine::Routine UIRoulettePanel::ResultRoutine() {
    bRoutine = true;
    // Waits for the time the wheel asks for before showing a result; without a wheel it goes
    // straight on.
    if (RouletteWheel* w = rouletteWheel_.Get()) co_await engine::WaitSeconds(w->ResultPopupDelayTime);
    if (IsHiddenRow(FindRow(selectID_))) {
        // A "Hidden" slot is not a prize yet, so nothing is recorded. The record is made when this
        // routine runs with the hidden prize in selectID_, whose row takes the other branch unless
        // it is itself "Hidden".
        if (RouletteWheel* w = rouletteWheel_.Get()) w->SetActiveCoin(0);
        BOARD_TYPE(Hidden);
        PlayBoth(kHiddenOpen);
        co_await engine::NextFrame();
    } else {
        auto record = std::make_shared<RewardInfo>();
        record->rewardBoardId_ = selectID_;
        record->dateTimeString_ = HistoryTime();
        // The record joins the history before the result popup opens.
        HistoryRewardList.push_back(std::move(record));
        if (LobbyUIManager* lobby = Lobby()) lobby->ShowUI("RouletteResultPopup", 0.0f);
        co_await engine::WaitSeconds(0.05f);
    }
    Renewal(true);
    bRoutine = false;
}

void UIRoulettePanel::HiddenGamebleStart() {
    selectID_ = -1;
    PlaySound("SFX_ROU_WHEELHIDDELSTART", SoundGOManager::AUDIOTYPE::SFX);
    PlaySound("BGM_ROULETTEHIDDEN", SoundGOManager::AUDIOTYPE::BGM);
    RouletteWheel* wheel = rouletteWheel_.Get();
    if (wheel) wheel->SetHiddecModeSound(false);
    if (!Char()) return;
    // A missing parameter gives -1, which is in no list, so both the target and selectID_ become
    // -1.
    const int hidden = IntParam(P::Hidden_TableID).value_or(-1);
    if (wheel) {
        // No coin is taken for this spin; the one that landed on the "Hidden" slot has paid for
        // it.
        wheel->targetIndex_ = IndexOf(HiddenList, hidden);
        wheel->Run();
    }
    selectID_ = hidden;
}

void UIRoulettePanel::ExitHiddenMode() {
    if (RouletteWheel* w = rouletteWheel_.Get()) w->SetActiveCoin(0);
    // The raid board follows the hidden one, so the next Renewal shows the raid coins.
    BOARD_TYPE(Raid);
    PlayBoth(kHiddenClose);
}

void UIRoulettePanel::EndsetBoard() {
    if (RouletteWheel* w = rouletteWheel_.Get()) w->SetState(WheelArrow::State::EndSetRoulette);
}

// --- the other routines ---

engine::Routine UIRoulettePanel::ChangeBoardRoutine(int board) {
    // Switching deals nothing: each board keeps its rows and won positions. The flag covers three
    // waits of 0.1 seconds, so the board buttons do not react while the clips begin.
    bRoutine = true;
    co_await engine::WaitSeconds(0.1f);
    BOARD_TYPE(board);
    PlaySound("SFX_ROU_WHEELCHANGE", SoundGOManager::AUDIOTYPE::SFX_UI);
    if (board == Raid)
        PlayBoth(kToRaidBoard);
    else if (board == Stage)
        PlayBoth(kToStageBoard);
    // Must follow BOARD_TYPE, because the buttons are set from the new type.
    SetEnableButton();
    co_await engine::WaitSeconds(0.1f);
    co_await engine::WaitSeconds(0.1f);
    bRoutine = false;
}

engine::Routine UIRoulettePanel::EndSetBoardRoutine(bool endSet) {
    bRoutine = true;
    // Both forms deal the board again; only true first puts the wheel's arrow in its end state.
    if (endSet)
        if (RouletteWheel* w = rouletteWheel_.Get()) w->SetState(WheelArrow::State::EndSetRoulette);
    co_await engine::WaitSeconds(1.0f);
    // The rows are dealt before InitBoardData so that the wheel refreshes its icons after the list
    // has changed. With the waits on both sides, the buttons stay blocked for 1.5 seconds.
    PushDataBoard(BoardType);
    InitBoardData();
    co_await engine::WaitSeconds(0.5f);
    bRoutine = false;
}

engine::Routine UIRoulettePanel::SendHistoryRoutine() {
    bRoutine = true;
    PlayClick();
    // Online this only asks for the history and opens no popup; offline the popup opens at once
    // with the records kept by ResultRoutine.
    if (ConnectServer()) {
        if (NetManager* net = NetManager::Instance()) net->Send_E_C_REQ_GAMBLE_HISTORY();
    } else if (LobbyUIManager* lobby = Lobby()) {
        lobby->ShowUI("RouletteHistoryPopup", 0.0f);
    }
    co_await engine::WaitSeconds(0.2f);
    bRoutine = false;
}

}  // namespace quor
