/*
 * Plays the game unattended by pressing the buttons a player would press. Autoplay picks one of
 * two endless routines by game type: ExeCmd repeats numbered stages, ExeDivazudeDevudCmd repeats
 * the tower. Each round waits for the lobby, spends materials on upgrades, enters a battle, polls
 * for the result panel and closes the round with EndRun. The stage routine also keeps a best and a
 * safe stage number, from which ChooseStage picks the next stage. Progress shows in `state_` and
 * in the text log.
 */
#include "devtools/bot_tester.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "battle/character_generator_ctrl.h"
#include "core/app_mgr.h"
#include "core/character_status_gui.h"
#include "core/config.h"
#include "core/text_log.h"
#include "core/ui/f_component.h"
#include "core/ui/f_list.h"
#include "core/ui/ui_parameter.h"
#include "data/char_data.h"
#include "data/game_info.h"
#include "data/game_table.h"
#include "data/mobile_item_data.h"
#include "data/zyr_account_data.h"
#include "data/zyr_online_data_table.h"
#include "devtools/offline_item_upgrades.h"
#include "engine/clock.h"
#include "engine/date_time.h"
#include "engine/number_parse.h"
#include "engine/object.h"
#include "engine/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "lobby/lobby_ui_manager.h"
#include "modes/ui_game_zyr_qira3_rewards_result_popup.h"
#include "modes/ui_stage_level_select_popup.h"
#include "net/net_item_upgrade_requests.h"
#include "net/net_manager.h"

namespace quor {

namespace {

using P = UIParameter::EParamType;

// The two routines number their steps separately. State 6 is the battle in the tower but the
// mission log step in the stage routine, so `state_` can only be read together with `towerRun_`.
constexpr int kLobbyCheckState = 1;
constexpr int kStageBattleState = 9;
constexpr int kTowerBattleState = 6;

const Config* ConfigOf() {
    const AppMgr* app = AppMgr::InstanceIfExists();
    return app ? app->ConfigData() : nullptr;
}

// A missing config counts as offline, which makes Requests choose the offline upgrades.
bool Online() {
    const Config* c = ConfigOf();
    return c && c->ConnectServer != eServerType::None;
}

CharData* Char() {
    GameInfo* info = GameInfo::InstanceIfExists();
    return info ? info->CharData.get() : nullptr;
}

std::optional<int32_t> Param(P key) { return UIParameter::Instance().Get<int32_t>(key); }

// The object at a path, inactive ones included: from a root whose name starts the path, else the
// first object whose trailing names are the path's.
engine::Object* FindAny(const engine::World& world, std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // A path made only of slashes is empty by now and names nothing.
    if (path.empty()) return nullptr;
    if (engine::Object* active = world.Find(path)) return active;
    // Splits the path into names: "A/B/C" gives A, B, C. A single trailing slash adds no empty
    // name.
    std::vector<std::string_view> names;
    for (std::string_view rest = path; !rest.empty();) {
        const auto s = rest.find('/');
        names.push_back(rest.substr(0, s));
        rest = s == std::string_view::npos ? std::string_view{} : rest.substr(s + 1);
    }
    std::vector<engine::Object*> stack;
    for (engine::Object* r : world.Roots()) stack.push_back(r);
    // The stack pops from its end, so roots are reversed here and children are pushed in reverse
    // below. Objects are thus visited parent first and siblings in order, which decides which of
    // several matches is returned.
    std::reverse(stack.begin(), stack.end());
    while (!stack.empty()) {
        engine::Object* o = stack.back();
        stack.pop_back();
        // This skips the whole subtree, since the children are not pushed either.
        if (o->IsBeingDestroyed()) continue;
        const engine::Object* cur = o;
        bool match = true;
        // Compares from the last name upwards through the parents. "RB/Root" matches an object
        // Root whose parent is RB at any depth, and running out of parents is a mismatch.
        for (auto it = names.rbegin(); it != names.rend(); ++it, cur = cur ? cur->Parent() : nullptr)
            if (!cur || cur->name() != *it) {
                match = false;
                break;
            }
        if (match) return o;
        const auto& children = o->Children();
        for (auto c = children.rbegin(); c != children.rend(); ++c) stack.push_back(*c);
    }
    return nullptr;
}

// The tower result popup's screen, when its object is in the scene and carries it.
const UIGameZyrQira3RewardsResultPopup* TowerResultPopup(const engine::World& world) {
    // Null both when the object is not found and when it lacks the component.
    const engine::Object* o = world.Find(UIGameZyrQira3RewardsResultPopup::kName);
    return o ? o->GetComponent<UIGameZyrQira3RewardsResultPopup>() : nullptr;
}

// The tower floor's table row (the floor the server sent, 1 when none was sent).
const GameTable::InfiniteStage::Param* TowerFloorRow() {
    const GameInfo* info = GameInfo::InstanceIfExists();
    const GameTable* table = info ? info->GameTable() : nullptr;
    return table ? table->FindInfiniteStage(Param(P::TableStageLevel).value_or(1)) : nullptr;
}

}  // namespace

BotTester::BotTester() = default;
BotTester::~BotTester() = default;

void BotTester::OnCreate() {
    // The sources are optional. Without them ResultRewards gives an empty list and the tower lines
    // use default texts.
    if (const ResultSources* sources = world().GetSystem<ResultSources>())
        SetResultSources(sources->stageRewards, sources->towerTexts);
}

// The routines run across the change between lobby and battle scenes, so this object has to
// outlast a scene.
void BotTester::OnBegin() { KeepAlive(); }

void BotTester::Log(std::string text) {
    // Written out before the move below empties `text`. `recent_` keeps just the last kRecentLines
    // lines.
    TextLog::TextFileOut(text, true);
    recent_.push_back(std::move(text));
    while (recent_.size() > kRecentLines) recent_.pop_front();
}

void BotTester::Special(const std::string& text) {
    if (CharacterStatusGui* gui = CharacterStatusGui::Instance())
        gui->pushSpecialLog(text, eSpecialLog::AutoPlay);
}

bool BotTester::InLobby() const { return world().scenes().ActiveSceneName() == "Lobby"; }

// Picks the online or offline implementation on every call, creating each on first use and keeping
// it. ItemAnalysis receives the bare pointer, so these objects must outlive it.
ItemUpgradeRequests* BotTester::Requests() {
    if (Online()) {
        if (!onlineRequests_) onlineRequests_ = std::make_unique<NetItemUpgradeRequests>();
        return onlineRequests_.get();
    }
    if (!offlineRequests_) offlineRequests_ = std::make_unique<OfflineItemUpgrades>();
    return offlineRequests_.get();
}

void BotTester::Autoplay(float inGameSpeed, std::uint32_t inStartStage, std::uint32_t inEndStage) {
    m_fGameSpeed = inGameSpeed;
    // Zero means that the present limit stays.
    if (inStartStage != 0) m_iMinStageNumber = inStartStage;
    if (inEndStage != 0) m_iMaxStageNumber = inEndStage;
    // The lower limit gives way: start 10 with end 5 becomes 5 to 5.
    if (m_iMinStageNumber > m_iMaxStageNumber) m_iMinStageNumber = m_iMaxStageNumber;
    m_iBestStageNumber = 0;
    m_iSaftyBestStageNumber = 0;
    m_iCurrentStageNumber = (inStartStage != 0 || inEndStage != 0) ? m_iMaxStageNumber : 0;
    const Config* config = ConfigOf();
    // Without a config no routine starts, although the limits and counters above have already
    // changed.
    if (!config) return;
    if (config->GameType == eGameType::ZyrQira2) {
        m_exeRoutine = StartRoutine(ExeCmd());
    } else if (config->GameType == eGameType::DivazudeDevud) {
        TextLog::SetEnable(true);
        m_exeRoutine = StartRoutine(ExeDivazudeDevudCmd());
    }
}

void BotTester::Stopplay() {
    // Only a started routine sets the state to -1. The stop line is logged in either case.
    if (m_exeRoutine) {
        StopRoutine(m_exeRoutine);
        m_exeRoutine = {};
        state_ = -1;
    }
    Log("[자동플레이정지]");
    TextLog::SetFileName("");
}

// Returns true when the input was delivered, not when it had an effect. A missing object or a
// disabled button gives false, which the routines use to retry until the screen is ready. The
// button is required even when the call is a message other than OnClick.
bool BotTester::CallComponentInObject(std::string_view rootObjectName, std::string_view callFunction) {
    engine::Object* o = world().Find(rootObjectName);
    if (!o) return false;
    auto* button = o->GetComponent<engine::ui::Button>();
    if (!button || !button->IsActiveAndEnabled() || !button->IsEnabled()) return false;
    if (callFunction == "OnClick") {
        // What a tap does: the press, the release and the click.
        button->Press(true);
        button->Press(false);
        button->Click();
    } else {
        o->SendMessage(callFunction);
    }
    ++actions_;
    return true;
}

bool BotTester::IsActiveComponentInObject(std::string_view rootObjectName) const {
    const engine::Object* o = world().Find(rootObjectName);
    return o && o->ActiveSelf();
}

// ---------------------------------------------------------------- the stage choice

void BotTester::BeginStages(const std::array<int, 45>& openStages) {
    // Searches from the top for the highest open stage, where only the value 1 counts as open.
    // Index 6 is stage 7, which makes the best stage 7 and the safe stage 6.
    for (std::size_t i = openStages.size(); i-- > 0;)
        if (openStages[i] == 1) {
            m_iBestStageNumber = static_cast<std::uint32_t>(i + 1);
            break;
        }
    // Logged after the search because StartLine prints the best stage.
    Log(StartLine(false, 0));
    if (m_iBestStageNumber > 1) {
        m_iSaftyBestStageNumber = m_iBestStageNumber - 1;
    } else {
        // With stage 1 or nothing open there is no safe stage to repeat. Filling the counter sends
        // ChooseStage straight to its advance branch, which yields stage 1 from a current stage of
        // 0.
        m_iSaftyBestStageNumber = 0;
        iSaftyPlayCount = TRYSAFTYPLAYMAXCOUNT;
    }
}

void BotTester::ChooseStage(const ItemAnalysis::StageList& needs, std::size_t stageCount) {
    const ItemAnalysis::UpgradeItemInfo* candidate = nullptr;
    // There is no break, so the last need within the safe range wins. The sign check comes first
    // because a negative stage would turn into a huge unsigned number.
    for (const auto& need : needs)
        if (need.m_iStage >= 0 && static_cast<std::uint32_t>(need.m_iStage) <= m_iSaftyBestStageNumber)
            candidate = &need;
    m_bBuffPlay = false;
    // Enough wins since the last loss allow a step forward, ahead of any material need. With
    // current stage 5 and safe stage 6 the next is 7. Wins do not clear the counter, so stepping
    // goes on until a loss.
    if (iSaftyPlayCount >= TRYSAFTYPLAYMAXCOUNT && m_iCurrentStageNumber < stageCount) {
        m_stStageComment = "스테이지공략";
        m_iCurrentStageNumber = std::max(m_iCurrentStageNumber, m_iSaftyBestStageNumber) + 1;
    } else if (candidate) {
        std::string itemName;
        if (candidate->m_refItem && candidate->m_refItem->m_refMobileItemData)
            itemName = ItemName(candidate->m_refItem->m_refMobileItemData->ItemNum);
        m_stStageComment =
            "아이템보유스테이지안전공략-" + itemName + ":" +
            (candidate->m_eUpgradeType == ItemAnalysis::UpgradeItemInfo::UPGRADETYPE::UT_MIX ? "조합:"
                                                                                             : "강화:") +
            candidate->m_stMatrialItemName;
        // The stage is already known to be within the safe range, so collecting the material does
        // not risk a new stage.
        m_iCurrentStageNumber = static_cast<std::uint32_t>(candidate->m_iStage);
    } else {
        m_iCurrentStageNumber = m_iSaftyBestStageNumber;
        m_stStageComment = "안전스테이지만반복.";
    }
    // Stage 0 (nothing won yet, stage 1 lost) is no stage: the first stage is played again.
    if (m_iCurrentStageNumber == 0) m_iCurrentStageNumber = 1;
}

void BotTester::WinBookkeeping() {
    // Takes the stage just won even if it is lower than the previous best. The safe stage below
    // only rises.
    if (m_iCurrentStageNumber < m_iMaxStageNumber) m_iBestStageNumber = m_iCurrentStageNumber;
    if (!m_bBuffPlay && m_iSaftyBestStageNumber < m_iCurrentStageNumber)
        m_iSaftyBestStageNumber = m_iCurrentStageNumber;
}

void BotTester::LoseBookkeeping() {
    // After a loss the wins are counted from zero before ChooseStage steps forward again.
    iSaftyPlayCount = 0;
    // Losing a stage thought safe moves the mark below it: losing 8 with safe stage 8 gives 7, and
    // losing 1 leaves 1. A loss above the safe stage changes nothing.
    if (m_iSaftyBestStageNumber >= m_iCurrentStageNumber)
        m_iSaftyBestStageNumber = m_iCurrentStageNumber > 1 ? m_iCurrentStageNumber - 1 : 1;
}

void BotTester::BuffStep() {
    struct Pair {
        const char* icon;
        const char* button;
        const char* label;
    };
    static constexpr Pair kPairs[] = {
        {"GameMainPanel/CB/Root/BuffSpr_00", "RB/Root/ItemBtnUnit_02", "RB/Root/ItemBtnUnit_02/Label"},
        {"GameMainPanel/CB/Root/BuffSpr_01", "RB/Root/ItemBtnUnit_03", "RB/Root/ItemBtnUnit_03/Label"},
    };
    for (const Pair& p : kPairs) {
        // The icon is inactive exactly when the buff is wanted, so it is looked up with FindAny,
        // which includes inactive objects.
        const engine::Object* icon = FindAny(world(), p.icon);
        // An active icon means that the buff is still running. A missing icon is skipped too.
        if (!icon || icon->ActiveSelf()) continue;
        const engine::Object* labelObj = world().Find(p.label);
        const auto* label = labelObj ? labelObj->GetComponent<engine::ui::Label>() : nullptr;
        const auto count = label ? engine::TryParseInt(label->Text()) : std::nullopt;
        // The press needs a count of at least 2, so the last item is kept. A label that is not a
        // number counts as nothing to use.
        if (count && *count > 1) CallComponentInObject(p.button, "OnClick");
    }
}

void BotTester::StageSelectStep() {
    LobbyUIManager* lobby = LobbyUIManager::Instance();
    auto* popup = lobby ? lobby->GetActiveUI<UIStageLevelSelectPopup>("StageLevelSelectPopup") : nullptr;
    // With no popup open the selection stays as it was and the routine goes on.
    if (!popup) return;
    const int current = static_cast<int>(m_iCurrentStageNumber);
    // Stage numbers start at 1 and the stored selection at 0. Stage 10 stores 9 and focuses the
    // list on 8, one entry earlier; stage 1 is held at 0 for both.
    if (FList* list = popup->_listInstance.Get()) list->SetFocus(std::max(current - 2, 0), true);
    UIParameter::Instance().SetParameter(P::Select_StageLevel, int32_t{std::max(current - 1, 0)});
    // Comes last, so that the popup refreshes after the new selection is stored.
    popup->Renewal(true);
}

// ---------------------------------------------------------------- log texts

std::string BotTester::ItemName(int itemNum) const {
    // Gives an empty string when the game info, the table or the row is missing. The reward loops
    // take that as a sign to leave the item out.
    const GameInfo* info = GameInfo::InstanceIfExists();
    const ZyrOnlineDataTable* zyr = info ? info->ZyrOnlineData() : nullptr;
    const auto* row = zyr ? zyr->FindItem(GetItemType(itemNum), GetItemIndex(itemNum)) : nullptr;
    return row ? row->Name : std::string();
}

std::string BotTester::StartLine(bool tower, std::uint32_t loggedStage) const {
    std::string line =
        "[자동플레이시작]\t(시작시간)\t" + engine::FormatDateTime(engine::LocalNow(), "yyyy-MM-dd HH:mm:ss");
    if (tower)
        line += fmt::format("\t(현재스테이지)\t{}", loggedStage);
    else
        line += fmt::format("\t(오픈스테이지)\t{}\t(최소스테이지)\t{}\t(최대스테이지)\t{}",
                            m_iBestStageNumber, m_iMinStageNumber, m_iMaxStageNumber);
    GameInfo* info = GameInfo::InstanceIfExists();
    const ZyrAccountData* account = info ? info->GetZyrAccountData() : nullptr;
    // Without an account the line ends after the stage part and is still logged.
    if (!account) return line;
    std::string column;
    const auto& names = CharacterGeneratorCtrl::ClassTypeToColumnNameDic();
    // The column name stays empty for a class the dictionary lacks, such as the -1 of a reset
    // slot.
    if (auto it = names.find(static_cast<eCLASS_TYPE>(account->MainCharBaseClass)); it != names.end())
        column = it->second;
    line += fmt::format("\t(ID)\t{}\t(Character)\t{}\t(BaseClass)\t{}\t(CharClass)\t{}\t(Level)\t{}",
                        account->AccountID, account->MainCharName, column, account->MainCharCharClass,
                        account->MainCharLevel);
    return line;
}

std::string BotTester::EquipmentList() const {
    std::string out;
    const CharData* c = Char();
    const GameInfo* info = GameInfo::InstanceIfExists();
    const GameTable* table = info ? info->GameTable() : nullptr;
    if (!c) return out;
    for (const auto& r : c->Inven) {
        // Inventory slots can be null, and items of type 17 are left out of the list.
        if (!r || r->ItemType() == 17) continue;
        const auto* row =
            table ? table->FindMobileEquipmentInfo([&](const GameTable::MobileEquipmentInfo::Param& e) {
                return e.Type == r->ItemType() && e.ItemIndex == r->ItemIndex();
            })
                  : nullptr;
        // A missing equipment row prints slot 0, so the item's grade and level still show up.
        out += fmt::format("[{}]\t({},{})\t", row ? row->ItemSlot : 0, r->Grade, r->ItemLevel);
    }
    return out;
}

BotTester::Rewards BotTester::ResultRewards() const { return rewardSource_ ? rewardSource_() : Rewards{}; }

std::string BotTester::TowerWinLine() const {
    const CharData* c = Char();
    std::string line =
        fmt::format("[스테이지]\t{}\t[미션결과]\t성공\t[소요시간]\t{}\t[몬스터킬수]\t{}\t", towerStage_,
                    m_stageAnalysys.GetUnscaleTimeSinceStart(), Param(P::KillMonsterCount).value_or(0));
    const TowerTexts texts = towerTexts_ ? towerTexts_() : TowerTexts{};
    line += fmt::format("[획득포인트]\t{}\t[획득경험치]\t{}\t[모바일레벨]\t{}\t[열쇠사용개수]\t{}\t",
                        texts.point, texts.exp, c ? c->MobileLevel : 0, m_iUsedKey);
    // The first reward, when there is one (offline the list is empty).
    if (!texts.rewards.empty()) {
        const std::string name = ItemName(texts.rewards.front().first);
        if (!name.empty()) line += fmt::format("[보상]\t{}\t{}\t", name, texts.rewards.front().second);
    }
    line += "[보상목록]\t";
    int listed = 0;
    // Lists at most three rewards. Those without a name are skipped and do not count towards the
    // three.
    for (const auto& [itemNum, count] : texts.rewards) {
        if (listed == 3) break;
        const std::string name = ItemName(itemNum);
        if (name.empty()) continue;
        line += name + "\t";
        ++listed;
    }
    return line + "[장착아이템]\t" + EquipmentList();
}

std::string BotTester::TowerLoseLine() const {
    const CharData* c = Char();
    const TowerTexts texts = towerTexts_ ? towerTexts_() : TowerTexts{};
    return fmt::format(
               "[스테이지]\t{}\t[미션결과]\t실패\t[소요시간]\t{}\t[몬스터킬수]\t{}\t[획득경험치]\t{}\t"
               "[모바일레벨]\t{}\t[열쇠사용개수]\t{}\t[아이템]\t",
               towerStage_, m_stageAnalysys.GetUnscaleTimeSinceStart(),
               Param(P::KillMonsterCount).value_or(0), texts.loseExp, c ? c->MobileLevel : 0, m_iUsedKey) +
           EquipmentList();
}

// Has to run in each round before SendUpgrade and ChooseStage, since EndRun drops the analysis.
// The game speed is set again on every return to the lobby.
void BotTester::EnterLobby() {
    world().clock().SetTimeScale(m_fGameSpeed);
    itemAnalysis_ = std::make_unique<ItemAnalysis>(Requests());
}

// Asks for at most one upgrade per call and returns whether one was requested, so the routines
// call it until it gives false. The analysis is rebuilt from the inventory each time, because an
// earlier upgrade may have changed it. Mixing is tried only when enchanting found nothing.
bool BotTester::SendUpgrade() {
    CharData* c = Char();
    if (!c || !itemAnalysis_) return false;
    itemAnalysis_->Create(c->Inven);
    if (!itemAnalysis_->ProcessEnchantAndUpgradeItemInfo(true) &&
        !itemAnalysis_->ProcessMixUpgradeItemAndUpgradeItemInfo(true))
        return false;
    ++actions_;
    return true;
}

void BotTester::EndRun(bool win) {
    // Must come before the subtraction, which reads the end time.
    m_stageAnalysys.End();
    // Taken from the unscaled times, so a faster game speed does not shorten the reported
    // duration.
    const float seconds = m_stageAnalysys.m_endUnscaledTime - m_stageAnalysys.m_startUnscaledTime;
    itemAnalysis_.reset();
    cData_.reset();
    // The tower and the stages count in different members, and `towerRun_` tells which one this
    // run used.
    if (runListener_) runListener_({towerRun_ ? towerStage_ : m_iCurrentStageNumber, win, seconds});
}

// ---------------------------------------------------------------- the stage routine

engine::Routine BotTester::ExeCmd() {
    state_ = 0;
    towerRun_ = false;
    // Must precede BeginStages, which may fill this counter again.
    iSaftyPlayCount = 0;
    m_sceneState = SceneState::SS_LOBBY;
    ++m_exeCallCount;
    {
        // Stays all zero without character data, which BeginStages reads as nothing open. The
        // copied ticket list must not exceed 45 entries.
        std::array<int, 45> open{};
        if (const CharData* c = Char())
            std::copy(c->StageEntranceTickets.begin(), c->StageEntranceTickets.end(), open.begin());
        BeginStages(open);
    }
    for (;;) {
        state_ = kLobbyCheckState;
        while (!InLobby()) co_await engine::WaitSeconds(3.0f);
        EnterLobby();
        co_await engine::WaitRealSeconds(1.0f);

        // Upgrades go out one at a time with a second between them, until none is left to request.
        state_ = 2;
        while (SendUpgrade()) co_await engine::WaitRealSeconds(1.0f);
        // Chosen after the upgrades, so that the needs come from the latest look at the inventory.
        ChooseStage(itemAnalysis_->MakeRewardStageList(false, false), CharData::kStageCount);
        if (GameInfo* info = GameInfo::InstanceIfExists()) cData_ = info->CharData;
        co_await engine::WaitSeconds(3.0f);

        state_ = 3;
        for (;;) {
            // Starts as true, so with a usable ticket the loop ends after a single wait. Without
            // one it repeats until the key button takes the press.
            bool pressed = true;
            const bool hasKey = cData_ && std::any_of(cData_->DungeonTicket.begin(),
                                                      cData_->DungeonTicket.end(), [](const auto& t) {
                                                          return t.ticket_state == eDungeonTicketState::Use;
                                                      });
            if (!hasKey) pressed = CallComponentInObject(kTestKeyPath, "OnClick");
            co_await engine::WaitSeconds(3.0f);
            if (pressed) break;
        }

        state_ = 4;
        // The button may not be there yet, so the press is repeated every three seconds until it
        // is accepted.
        for (;;) {
            const bool pressed = CallComponentInObject(kExplorePath, "OnClick");
            co_await engine::WaitSeconds(3.0f);
            if (pressed) break;
        }

        state_ = 5;
        StageSelectStep();
        co_await engine::WaitSeconds(3.0f);

        state_ = 6;
        {
            const CharData* c = Char();
            Log(
                fmt::format("[미션시작]\t(미션번호)\t{}\t(기본레벨)\t{}\t(모바일레벨)\t{}\t(버프모드)\t{}\t("
                            "선택이유)\t{}",
                            m_iCurrentStageNumber, c ? c->Level : 0, c ? c->MobileLevel : 0,
                            m_bBuffPlay ? "ON" : "Off", m_stStageComment));
        }
        co_await engine::WaitSeconds(3.0f);

        state_ = 7;
        for (;;) {
            const bool pressed = CallComponentInObject(kSelectPath, "OnClick");
            co_await engine::WaitSeconds(3.0f);
            if (pressed) break;
        }

        state_ = 8;
        while (!CallComponentInObject(kRepeatOkPath, "OnClick")) co_await engine::WaitSeconds(3.0f);
        // Timing starts once the confirm press was accepted, which keeps the waits in the lobby
        // out of the battle time.
        m_stageAnalysys.Begin();

        for (;;) {
            state_ = kStageBattleState;
            if (m_bBuffPlay) BuffStep();
            co_await engine::WaitRealSeconds(3.0f);
            if (IsActiveComponentInObject(kWinOkPath)) {
                Log(fmt::format("[미션성공]\t(미션번호)\t{}\t(소요시간)\t{}", m_iCurrentStageNumber,
                                m_stageAnalysys.GetUnscaleTimeSinceStart()));
                ++iSaftyPlayCount;
                // Rewards are read while the win panel is active, before its OK button is pressed.
                for (const auto& [itemNum, count] : ResultRewards()) {
                    const std::string name = ItemName(itemNum);
                    if (!name.empty())
                        Log(fmt::format("[보상획득]\t(아이템이름)\t{}\t(갯수)\t{}", name, count));
                }
                co_await engine::WaitRealSeconds(3.0f);
                state_ = 10;
                // The round closes only when the press is accepted. Otherwise the state returns to
                // battle and the polling goes on.
                if (CallComponentInObject(kWinOkPath, "OnClick")) {
                    WinBookkeeping();
                    EndRun(true);
                    break;
                }
                state_ = kStageBattleState;
            }
            // For a loss the press itself is the test: it succeeds only when the button is present
            // and enabled. The break leads back to the wait for the lobby.
            if (CallComponentInObject(kLosePath, "OnClick")) {
                Log(fmt::format("[미션실패]\t(미션번호)\t{}\t(소요시간)\t{}", m_iCurrentStageNumber,
                                m_stageAnalysys.GetUnscaleTimeSinceStart()));
                LoseBookkeeping();
                EndRun(false);
                break;
            }
        }
    }
}

// ---------------------------------------------------------------- the tower routine

engine::Routine BotTester::ExeDivazudeDevudCmd() {
    // The tower counterpart of ExeCmd. It has no stage choice and plays whatever floor is
    // selected, so it calls neither ChooseStage nor the win and loss bookkeeping.
    state_ = 0;
    towerRun_ = true;
    // The parameter counts from 0: a value of 11 is floor 12, and an unset one gives floor 1.
    towerStage_ = static_cast<std::uint32_t>(Param(P::Select_StageLevel).value_or(0) + 1);
    m_iUsedKey = 0;
    Log(StartLine(true, towerStage_));
    Special("자동플레이 시작");
    for (;;) {
        state_ = kLobbyCheckState;
        while (!InLobby()) co_await engine::WaitSeconds(5.0f);
        Special("아이템 강화, 조합");
        EnterLobby();
        co_await engine::WaitRealSeconds(1.0f);

        state_ = 2;
        while (SendUpgrade()) co_await engine::WaitRealSeconds(1.0f);
        // Keys are requested only when both the free and the paid count are below 1. The request
        // needs a NetManager, and the wait below leaves time for the answer.
        if (const CharData* c = Char();
            c && c->DungeonTicketCount_Free < 1 && c->DungeonTicketCount_Pay < 1) {
            Log(fmt::format("[열쇠생성]\t{}", 50));
            if (NetManager* net = NetManager::InstanceIfExists())
                net->Send_MSG_E_C_REQ_TEST_CHEAT_MSG(kKeyCommand);
        }
        co_await engine::WaitRealSeconds(3.0f);

        state_ = 3;
        Special("게임시작");
        co_await engine::WaitSeconds(2.0f);

        state_ = 4;
        for (;;) {
            const bool pressed = CallComponentInObject(kTowerEntryPath, "OnClick");
            co_await engine::WaitSeconds(2.0f);
            if (pressed) break;
        }

        state_ = 5;
        while (!CallComponentInObject(kRepeatOkPath, "OnClick")) co_await engine::WaitSeconds(2.0f);
        {
            const CharData* c = Char();
            Log(fmt::format("[미션시작]\t(기본레벨)\t{}\t(모바일레벨)\t{}\t(버프모드)\t{}", c ? c->Level : 0,
                            c ? c->MobileLevel : 0, m_bBuffPlay ? "ON" : "Off"));
        }
        // Counted after the accepted press, so retries do not add to it. The total runs over all
        // rounds of this routine.
        ++m_iUsedKey;
        m_stageAnalysys.Begin();

        // The lobby can still be the active scene just after the press. Being in the lobby
        // therefore ends the run only once another scene has been seen.
        bool leftLobby = false;
        for (;;) {
            state_ = kTowerBattleState;
            if (m_bBuffPlay) BuffStep();
            co_await engine::WaitRealSeconds(3.0f);
            // A floor that ends without the tower result (offline, one cleared by its last wave
            // opens the stage result, which leads back to the lobby) ends the run once the lobby
            // is back; the battle's own outcome tells how it went.
            if (!InLobby()) {
                leftLobby = true;
            } else if (leftLobby) {
                EndRun(false);
                break;
            }
            // Read again on each pass, ahead of the result checks, so that the log lines and
            // EndRun use the floor selected now.
            towerStage_ = static_cast<std::uint32_t>(Param(P::Select_StageLevel).value_or(0) + 1);
            if (IsActiveComponentInObject(kTowerWinPath)) {
                // The popup only decides whether a line is logged. The OK press below is tried
                // either way.
                if (TowerResultPopup(world())) Log(TowerWinLine());
                Special("로비로 이동");
                co_await engine::WaitRealSeconds(1.0f);
                state_ = 7;
                if (CallComponentInObject(kTowerWinOkPath, "OnClick")) {
                    EndRun(true);
                    break;
                }
                state_ = kTowerBattleState;
            }
            if (IsActiveComponentInObject(kTowerLosePath)) {
                // This line also needs the floor's table row. Without it the run still ends
                // through the OK button.
                if (TowerResultPopup(world()) && TowerFloorRow()) Log(TowerLoseLine());
                co_await engine::WaitRealSeconds(1.0f);
                state_ = 8;
                if (CallComponentInObject(kTowerLoseOkPath, "OnClick")) {
                    EndRun(false);
                    break;
                }
            }
        }
    }
}

}  // namespace quor
