/*
 * Runs a board of reward cards: dealing, drawing, the highlight that travels to the drawn card,
 * and switching between two boards. BoardType selects which deal, won list, coin count and fires
 * the methods work on, so it must be set before the board is filled or shown. An offline draw goes
 * from OnClickRunBtn to SetShuffleAnimation, is advanced each frame by StepHighlight, and ends in
 * ResultRoutine, which opens the result popup. Idle, made of an empty AnimationList and a clear
 * bRoutine, keeps draws, deals and board changes started by the buttons from overlapping.
 */
#include "modes/ui_reward_panel.h"

#include <algorithm>

#include "core/ui/ui_parameter.h"
#include "data/char_data.h"
#include "engine/format.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/tween.h"
#include "engine/world.h"
#include "lobby/lobby_screen_support.h"
#include "lobby/lobby_ui_manager.h"
#include "modes/mode_top_menu.h"
#include "modes/particle_object.h"
#include "modes/reward_board_rules.h"
#include "modes/ui_reward_unit.h"
#include "net/net_manager.h"

namespace quor {

using namespace lobbyscreens;

namespace {

// Seconds between the starts of two neighbouring cards in a cascade.
constexpr float kCascadeStep = 0.05f;

// The background fires' scale by their place in the list.
float FireScale(std::size_t i) { return i == 0 || i == 3 ? 0.3f : 0.2f; }
const char* FireChild(int type) { return type == 0 ? "PS_fire00" : "PS_fire01"; }

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// Points into the character's own data, so changes through it are changes to the character. Null
// when there is no character; callers test for that or have already checked Char().
std::vector<int>* UIRewardPanel::WonList(int type) {
    CharData* c = Char();
    if (!c) return nullptr;
    return type == 0 ? &c->StageResultList : &c->RaidResultList;
}

int* UIRewardPanel::Coins(int type) {
    CharData* c = Char();
    if (!c) return nullptr;
    return type == 0 ? &c->CoinStage : &c->CoinRaid;
}

// ---------------------------------------------------------------- screen

void UIRewardPanel::OnActivated() {
    bRoutine = false;
    FComponent::OnActivated();
    HideWinEffects();
    // Only an empty deal is drawn up here, because RandomBoard also clears the won list; a board
    // dealt earlier keeps its order and its wins when the panel opens again.
    if (ExploreRewardList.empty()) RandomBoard(0);
    if (RaidRewardList.empty()) RandomBoard(1);
    // The three calls that follow all read BoardType. InitBoardData must come before ShowBoard,
    // which skips cards without a row.
    BoardType = 0;
    SetBGEffect();
    InitBoardData();
    ShowBoard();
}

void UIRewardPanel::OnDeactivated() {
    FComponent::OnDeactivated();
    bRoutine = false;
}

void UIRewardPanel::Renewal(bool) {
    RenewalTopMenu();
    RenewalBoardLabels();
}

void UIRewardPanel::OnFrame() {
    RenewalTopMenu();
    StepHighlight();
}

void UIRewardPanel::RenewalTopMenu() {
    modetopmenu::Renewal(kTELabel.Get(), kTRLabel.Get(), kCELabel.Get(), kCRLabel.Get());
}

void UIRewardPanel::RenewalBoardLabels() {
    const std::vector<int>* won = WonList(BoardType);
    const int* coins = Coins(BoardType);
    // Both pointers are null together, when there is no character; the labels then keep their old
    // text.
    if (!won || !coins) return;
    if (engine::ui::Label* l = kCountLabel.Get())
        l->SetText(engine::Format(Text(1054), static_cast<int>(won->size()), rewardboard::kMaxWins));
    if (engine::ui::Label* l = kRemainLabel.Get()) l->SetText(engine::Format("{0}", *coins));
    if (engine::ui::Sprite* s = kCoinSpr.Get()) s->SetSpriteName(BoardType == 0 ? "coin01" : "coin02");
}

void UIRewardPanel::HideWinEffects() {
    for (const auto* ref : {&kCombo0, &kCombo1})
        if (ParticleObject* p = ref->Get()) p->object().SetActive(false);
}

// ---------------------------------------------------------------- buttons

void UIRewardPanel::OnClickBack() {
    if (!Idle()) return;
    PlayClick();
    LobbyUIManager* lobby = LobbyUIManager::Instance();
    if (!lobby) return;
    lobby->HideUI("RewardPanel");
    // The time the cards need to close is handed to the main panel as its delay.
    const float t = HideBoard();
    lobby->ShowUI("LobbyMainPanel", t);
}

void UIRewardPanel::OnClickOption() { modetopmenu::OpenOption(); }

void UIRewardPanel::OnClickInven() { modetopmenu::OpenInventory(); }

void UIRewardPanel::OnClickExploreBtn() {
    if (Idle() && BoardType != 0) StartRoutine(BoardChangeRoutine(0));
}

void UIRewardPanel::OnClickRaidBtn() {
    if (Idle() && BoardType != 1) StartRoutine(BoardChangeRoutine(1));
}

void UIRewardPanel::OnClickInitBtn() {
    if (Idle()) StartRoutine(DealRoutine());
}

// Starts the same deal as OnClickInitBtn but without the Idle test, so the caller has to know that
// no highlight or routine is running.
void UIRewardPanel::InitGambleBoard() { StartRoutine(DealRoutine()); }

void UIRewardPanel::OnClickRunBtn() {
    PlayClick();
    CharData* c = Char();
    if (!c || !Idle()) return;
    selectID_ = -1;
    HideWinEffects();
    // Both pointers can be dereferenced because Char() was checked above. They are references, so
    // the coin and the win booked below go straight into the character.
    std::vector<int>& won = *WonList(BoardType);
    int& coins = *Coins(BoardType);
    if (coins <= 0 || static_cast<int>(won.size()) >= rewardboard::kMaxWins) return;
    // Only positions that have both a card and a row of the deal can be drawn; with none of them
    // left unwon the draw does nothing (no request, no coin).
    const int positions = static_cast<int>(std::min(Deal(BoardType).size(), kRewardList.size()));
    // This test is what lets the draw loop below end: at least one position in range must still be
    // unwon. With 12 rows and 10 cards, positions is 10, and rows 10 and 11 cannot be drawn.
    bool open = false;
    for (int p = 0; p < positions && !open; ++p) open = !Contains(won, p);
    if (!open) return;
    const bool online = ConnectServer();
    if (online)
        if (NetManager* net = NetManager::Instance())
            net->Send_E_C_REQ_GAMBLE_START(static_cast<std::uint8_t>(BoardType), 0);
    int position = 0;
    // Draws again until it hits an unwon position, which gives each unwon card the same chance.
    // The upper bound is exclusive, as positions itself would be past the last card.
    do {
        position = engine::DefaultRandom().Range(0, positions);
    } while (Contains(won, position));
    coins -= 1;
    (BoardType == 0 ? c->ReadyCoinStage : c->ReadyCoinRaid) = coins;
    // The win is recorded before the animation starts, so the highlight only shows a result that
    // is already settled. The online path stops after this, with no highlight and no result popup
    // from here.
    won.push_back(position);
    if (online) return;
    SetShuffleAnimation(position);
}

// ---------------------------------------------------------------- the board

void UIRewardPanel::RandomBoard(int type) {
    if (!Char()) return;
    std::vector<Row>& deal = Deal(type);
    deal.clear();
    WonList(type)->clear();
    const GameTable* table = Table();
    if (!table) return;
    // Collects pointers to the rows of this type, then moves them one by one, picked at random,
    // into the deal. Erasing each pick means a row is dealt exactly once. The deal holds copies,
    // so it does not depend on the table's storage afterwards.
    std::vector<const Row*> left = table->FindAllRewardBoard([type](const Row& r) { return r.Type == type; });
    while (!left.empty()) {
        const int k = engine::DefaultRandom().Range(0, static_cast<int>(left.size()));
        deal.push_back(*left[static_cast<std::size_t>(k)]);
        left.erase(left.begin() + k);
    }
}

// Gives each card its position, its row and the won list. Cards beyond the end of the deal get a
// null row, which Cascade takes as a reason to leave them closed.
void UIRewardPanel::InitBoardData() {
    const std::vector<int>* won = WonList(BoardType);
    if (!won) return;
    RenewalBoardLabels();
    const std::vector<Row>& deal = Deal(BoardType);
    for (std::size_t i = 0; i < kRewardList.size(); ++i)
        if (UIRewardUnit* card = kRewardList[i].Get())
            card->InitRewardUnit(BoardType, static_cast<int>(i), i < deal.size() ? &deal[i] : nullptr, *won);
}

// Opens the cards one after another and returns the wait after the last start. Three cards that
// can open start at 0, 0.05 and 0.10, and the result is 0.15; skipped cards use no time, and with
// none to open it is 0.
float UIRewardPanel::Cascade(const std::vector<engine::Ref<UIRewardUnit>>& cards) {
    const std::vector<int>* won = WonList(BoardType);
    float t = 0.0f;
    for (const auto& ref : cards) {
        UIRewardUnit* card = ref.Get();
        // A won card stays hidden until a new deal; a card the deal has no row for stays hidden.
        if (!card || !card->RewardData() || (won && Contains(*won, card->Index()))) continue;
        card->PlayAni(true, t);
        t += kCascadeStep;
    }
    return t;
}

float UIRewardPanel::ShowBoard() { return Cascade(kAniRewardList); }

float UIRewardPanel::ShowInitBoard() { return Cascade(kRewardList); }

// Closes in the reverse of the opening order. Cards whose kState is 2 are passed over and add
// nothing to the returned time.
float UIRewardPanel::HideBoard() {
    float t = 0.0f;
    for (auto it = kAniRewardList.rbegin(); it != kAniRewardList.rend(); ++it) {
        UIRewardUnit* card = it->Get();
        if (!card || card->kState == 2) continue;
        card->PlayAni(false, t);
        t += kCascadeStep;
    }
    return t;
}

// Sets both boards' fires at once, without a transition: the current board's are scaled and shown,
// the other's switched off. BoardChangeRoutine does the gradual version.
void UIRewardPanel::SetBGEffect() {
    for (int type : {0, 1}) {
        const auto& fires = Fires(type);
        for (std::size_t i = 0; i < fires.size(); ++i) {
            ParticleObject* fire = fires[i].Get();
            if (!fire) continue;
            if (type != BoardType) {
                fire->object().SetActive(false);
                continue;
            }
            const float s = FireScale(i);
            if (engine::Object* child = fire->object().FindChild(FireChild(type)))
                child->SetLocalScale(glm::vec3(s));
            fire->object().SetActive(true);
        }
    }
}

void UIRewardPanel::SetShuffleAnimation(int id) {
    if (!Char() || kRewardList.empty()) return;
    AnimationList = rewardboard::Highlight(id, static_cast<int>(kRewardList.size()));
    // Playback runs from the back of the list to the front, so the first step is the last entry
    // and index 0 is where the highlight stops.
    Aniindex = static_cast<int>(AnimationList.size()) - 1;
    const RewardAniData& first = AnimationList.back();
    if (UIRewardUnit* card = kRewardList[static_cast<std::size_t>(first.Index)].Get())
        card->SetSeleteAni(first.NextTime);
    // The win effects are moved to the drawn card now, while they are still hidden; ResultRoutine
    // only has to switch one on.
    if (UIRewardUnit* won = kRewardList[static_cast<std::size_t>(id)].Get())
        for (const auto* ref : {&kCombo0, &kCombo1})
            if (ParticleObject* p = ref->Get()) p->object().SetLocalPosition(won->object().LocalPosition());
    const std::vector<Row>& deal = Deal(BoardType);
    // The row's table ID, not its board position, is kept for the result popup. If the deal has no
    // such row, -1 makes StepHighlight finish without a result.
    selectID_ = static_cast<std::size_t>(id) < deal.size() ? deal[static_cast<std::size_t>(id)].ID : -1;
}

void UIRewardPanel::StepHighlight() {
    if (AnimationList.empty()) return;
    // The options popup pauses the highlight.
    if (LobbyUIManager* lobby = LobbyUIManager::Instance(); lobby && lobby->GetActiveUI("OptionPopup"))
        return;
    RewardAniData& now = AnimationList[static_cast<std::size_t>(Aniindex)];
    now.NextTime -= world().clock().DeltaSeconds();
    if (now.NextTime > 0.0f) return;
    // Zero or negative: the time by which this frame ran past the step. With 0.02 s left and a
    // frame of 0.05 s it is -0.03, so a next step of 0.10 s lasts 0.07 s. At most one step is
    // taken per frame.
    const float overshoot = now.NextTime;
    --Aniindex;
    if (Aniindex < 0) {
        if (selectID_ != -1) {
            // The ID is stored before the routine starts, since the popup it opens reads
            // Reward_TableID. The front entry's index must also be read before the list is cleared
            // below.
            UIParameter::Instance().SetParameter(UIParameter::EParamType::Reward_TableID, selectID_);
            StartRoutine(ResultRoutine(AnimationList.front().Index));
            selectID_ = -1;
        }
        AnimationList.clear();
        return;
    }
    RewardAniData& next = AnimationList[static_cast<std::size_t>(Aniindex)];
    if (UIRewardUnit* card = kRewardList[static_cast<std::size_t>(next.Index)].Get())
        card->SetSeleteAni(next.NextTime);
    next.NextTime += overshoot;  // a long frame does not lengthen the highlight
}

// ---------------------------------------------------------------- routines (game time)

engine::Routine UIRewardPanel::ResultRoutine(int position) {
    bRoutine = true;
    if (ParticleObject* effect = WinEffect()) {
        effect->object().SetActive(true);
        effect->Play();
    }
    co_await engine::WaitSeconds(1.0f);
    if (static_cast<std::size_t>(position) < kRewardList.size())
        if (UIRewardUnit* card = kRewardList[static_cast<std::size_t>(position)].Get())
            card->PlayAni(false, 0.0f);
    co_await engine::WaitSeconds(0.6f);
    if (LobbyUIManager* lobby = LobbyUIManager::Instance()) lobby->ShowUI("RewardResultPopup", 0.0f);
    co_await engine::WaitSeconds(0.05f);
    // Writes the new win count and remaining coins to the labels; the draw changed the values but
    // not the text.
    Renewal(true);
    bRoutine = false;
}

engine::Routine UIRewardPanel::DealRoutine() {
    bRoutine = true;
    // The old cards must be closed before their rows are replaced. With ten open cards HideBoard
    // returns 0.5, so the new deal comes after one second.
    co_await engine::WaitSeconds(HideBoard() + 0.5f);
    RandomBoard(BoardType);
    InitBoardData();
    co_await engine::WaitSeconds(ShowInitBoard() + 0.5f);
    bRoutine = false;
}

// Closes the old board, fills and opens the new one, and shrinks the old fires while the new ones
// burn. The closing wait uses BoardType still at its old value; from the assignment on, everything
// that reads it works on the new board.
engine::Routine UIRewardPanel::BoardChangeRoutine(int type) {
    bRoutine = true;
    float f = HideBoard();
    co_await engine::WaitSeconds(f + 0.2f);
    // Kept because the old board's fires are still needed after BoardType changes.
    const int old = BoardType;
    BoardType = type;
    InitBoardData();
    f = ShowBoard();
    // A reference to a member list, as is gone below, so it stays valid across the waits for as
    // long as the panel exists.
    const auto& fresh = Fires(type);
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        ParticleObject* fire = fresh[i].Get();
        if (!fire) continue;
        // The fade-out below leaves a TweenScale aimed at zero. When a board comes back, its tween
        // is stopped and the scale restored before the fire is shown.
        if (auto* tween = fire->object().GetComponentInChildren<engine::ui::TweenScale>(true))
            tween->SetEnabled(false);
        if (engine::Object* child = fire->object().FindChild(FireChild(type)))
            child->SetLocalScale(glm::vec3(FireScale(i)));
        fire->object().SetActive(true);
    }
    const auto& gone = Fires(old);
    for (std::size_t i = 0; i < gone.size(); ++i) {
        ParticleObject* fire = gone[i].Get();
        auto* tween = fire ? fire->object().GetComponentInChildren<engine::ui::TweenScale>(true) : nullptr;
        if (!tween) continue;
        // Starts from the size the fire has in its place, 0.3 for places 0 and 3 and 0.2 for the
        // others, and shrinks to nothing once.
        tween->from = glm::vec3(FireScale(i));
        tween->to = glm::vec3(0.0f);
        tween->SetStyle(engine::ui::Tweener::Style::Once);
        tween->SetDelay(0.0f);
        tween->SetDuration(1.0f);
        tween->ResetToBeginning();
        tween->PlayForward();
        tween->SetEnabled(true);
    }
    // Matches the tween's one-second duration, so the fires are switched off only after they have
    // shrunk.
    co_await engine::WaitSeconds(1.0f);
    for (const auto& ref : gone)
        if (ParticleObject* fire = ref.Get()) fire->object().SetActive(false);
    // f now holds the new board's opening time, so input stays blocked for that long after the
    // fade.
    co_await engine::WaitSeconds(f);
    bRoutine = false;
}

}  // namespace quor
