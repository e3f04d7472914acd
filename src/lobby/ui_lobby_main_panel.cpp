/*
 * Runs the lobby's main screen: the top menu, the character information panel and the buttons that
 * lead to the other screens. Activation loads the inventory scene, asks for the push settings and
 * sets the run buttons, then Renewal redraws the texts from the account and character, while
 * OnFrame keeps the top menu current. Clicks that open another panel hide this one first and delay
 * the next by its closing animation. Two flags hold back repeated clicks, bClicked_ for the
 * guarded buttons and bBack_ for leaving, and activation clears both.
 */
#include "lobby/ui_lobby_main_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/app_mgr.h"
#include "core/asset_bundle_mgr.h"
#include "core/cheat_gesture.h"
#include "core/config.h"
#include "core/qlog.h"
#include "core/ui/ui_information_popup.h"
#include "core/ui/ui_parameter.h"
#include "core/ui/ui_text.h"
#include "data/char_data.h"
#include "data/class_support.h"
#include "data/game_info.h"
#include "data/item_analysis.h"
#include "data/real_time.h"
#include "data/zyr_account_data.h"
#include "engine/clip_player.h"
#include "engine/format.h"
#include "engine/input/input.h"
#include "engine/object.h"
#include "engine/scene_manager.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture.h"
#include "engine/ui/tween.h"
#include "engine/ui/widget.h"
#include "engine/world.h"
#include "lobby/inventory_ui_manager.h"
#include "lobby/lobby_screen_hooks.h"
#include "lobby/lobby_screen_support.h"
#include "lobby/lobby_ui_manager.h"
#include "lobby/ui_company_notice_popup.h"
#include "net/net_manager.h"
#include "platform/brixa_json_result.h"
#include "platform/brixa_param_utils.h"
#include "platform/brixa_sdk.h"
#include "platform/utils.h"

namespace quor {

namespace {

using P = UIParameter::EParamType;
using namespace lobbyscreens;

// These numbers travel as plain ints through GuardedRoutine to RunAction, whose switch has to know
// each of them.
enum Action { kKeyInfo = 0, kRanking = 1, kOption = 2, kRunStage = 3, kRunTower = 4 };

void Show(engine::Object* o, bool on) {
    if (o) o->SetActive(on);
}
template <class T>
void Show(const engine::Ref<T>& r, bool on) {
    if (T* t = r.Get()) t->object().SetActive(on);
}
// References to a scene object take this overload, since the template above reaches the object
// through a component's object().
void Show(const engine::Ref<engine::Object>& r, bool on) { Show(r.Get(), on); }

void SetText(const engine::Ref<engine::ui::Label>& r, const std::string& text) {
    if (engine::ui::Label* l = r.Get()) l->SetText(text);
}

NetManager* Net() { return NetManager::Instance(); }

// The repeat series' closing text by the app manager's state.
int RepeatSeriesText(LoopMissionPopup state) {
    switch (state) {
        case LoopMissionPopup::MISSION_FAILED:
            return 1966;
        case LoopMissionPopup::NOT_ENOUGH_KEY:
            return 1971;
        case LoopMissionPopup::PAUSE_EXIT:
            return 1967;
        case LoopMissionPopup::MISSION_SUCCESS:
            return 1968;
        case LoopMissionPopup::MISSION_SUCCESS_OUT:
            return 1973;
        // The fallback is the text of a failed mission. NONE does not get here from
        // ShowRepeatSeriesMessage, which returns early on it.
        default:
            return 1966;
    }
}

// row is the index into kValueList, text the format of the label there and child the format of the
// label below it.
struct StatRow {
    int row, text, child;
};
// The missing row numbers are switched off by Renewal. A new entry needs a case in StatText and a
// row below kValueRowCount.
constexpr StatRow kStatRows[] = {{0, 5069, 5098},  {1, 5070, 5099},  {3, 5072, 5101},
                                 {4, 5073, 5102},  {9, 5075, 5104},  {10, 5076, 5105},
                                 {14, 5079, 5108}, {15, 5080, 5109}, {16, 5081, 5110}};

// Fills the format with the row's values; the row number, not the text id, picks them, so a label
// and its child label can show the same numbers in two formats. A row without a case returns the
// format unfilled.
std::string StatText(int id, const CharData& c, int row) {
    const std::string f = Text(id);
    switch (row) {
        case 0:
            return engine::Format(f, c.Life);
        case 1:
            return engine::Format(f, c.Mana);
        case 3:
            return engine::Format(f, c.TOTAL_ATTACK_DAMAGE_MIN(), c.TOTAL_ATTACK_DAMAGE_MAX());
        case 4:
            return engine::Format(f, c.AttackRating);
        case 9:
            return engine::Format(f, c.TOTAL_DEFENSE());
        case 10:
            return engine::Format(f, c.SuccessfulBlocking);
        case 14:
            return engine::Format(f, c.CriticalDamageRate);
        case 15:
            return engine::Format(f, c.SuperiorDamageRate);
        case 16:
            return engine::Format(f, c.DoubleDamageRate);
    }
    return f;
}

}  // namespace

// ---------------------------------------------------------------- life cycle

void UILobbyMainPanel::OnCreate() {
    FComponent::OnCreate();
    bBack_ = false;
    // Taken before any slide has moved the panel, because closing returns it to exactly this
    // position.
    if (engine::Object* info = kCharInfo.Get()) _CharInfoStartPos = info->LocalPosition();
    Show(kCharInfoBtn, true);
    Show(kCharInfoCloseBtn, false);
    Show(kBack, false);
    if (GameType() == eGameType::DivazudeDevud) Show(kCELabel, false);
}

void UILobbyMainPanel::OnActivated() {
    FComponent::OnActivated();  // the first redraw
    // The inventory screens live in their own scene, loaded on top of the lobby once per visit.
    engine::SceneManager& scenes = world().scenes();
    // With a second scene already loaded the request is skipped, so returning to this panel does
    // not load the inventory scene twice.
    if (scenes.LoadedSceneNames().size() <= 1 && scenes.IsRegistered("Inventory"))
        scenes.LoadSceneAsync("Inventory", engine::LoadSceneMode::kAdditive);
    bBack_ = false;
    bClicked_ = false;

    // The push settings as the platform keeps them.
    if (CharData* c = Char()) {
        // Raised before the call, so that an answer given at once can lower it again.
        Utils::RequestedAPI = true;
        // The callback captures nothing of the panel, so an answer arriving after the panel is
        // gone touches only shared settings and the log.
        auto status = BrixaSDK::GetPushNotification(std::to_string(c->nUUID), [](const BrixaJSONResult& r) {
            Utils::RequestedAPI = false;
            if (!r.isSuccess()) {
                QLOG(Level1, " getpushnotification errorcode:{}", r.getReturnCode());
                return;
            }
            QLOG(Level1, " getpushnotification success");
            if (r.getReturnCode() == 1) {
                const auto* response = r.getServerResponse();
                if (response && response->is_object()) {
                    Config& cfg = Cfg();
                    // Yields null for a missing key. Together with the type tests below, an absent
                    // or non-boolean entry leaves the stored setting as it was.
                    auto at = [&](const char* key) -> const nlohmann::ordered_json* {
                        auto it = response->find(key);
                        return it == response->end() ? nullptr : &*it;
                    };
                    if (const auto* v = at("night_push_allow"); v && v->is_boolean())
                        cfg.NightPush = v->get<bool>();
                    if (const auto* v = at("push_allow"); v && v->is_boolean()) cfg.Push = v->get<bool>();
                    QLOG(Level2, " push memo:{}", BrixaParamUtils::AsString(at("memo")));
                }
            }
        });
        // A call that did not go out is answered by nobody: the flag must not stay set.
        if (!status) Utils::RequestedAPI = false;
    }

    // One setting switches all five test buttons. It also hides a command button that the cheat
    // gesture had brought up during an earlier activation.
    const bool cheat = Cfg().CheatButton;
    for (auto* r :
         {&kDungeonCoinBtn, &kRouletteCoinBtn, &kConsumeItemCoinBtn, &kInventoryInitBtn, &kCommandInputBtn})
        Show(*r, cheat);
    UpdateRunButtons();
    // The gesture starts over with each activation, so touches counted earlier do not carry into
    // this one.
    cheatTouch_ = 0;
    touchLimitTime_ = 1.0f;
    Renewal(false);
}

// Shows the explore button for ZyrQira2 and the tower button for DivazudeDevud outside free mode;
// other cases change nothing. The tower button comes on even when no stage level is stored, in
// which case its label keeps its text.
void UILobbyMainPanel::UpdateRunButtons() {
    const eGameType type = GameType();
    if (type == eGameType::ZyrQira2) {
        Show(kExploreBtn, true);
        return;
    }
    if (type != eGameType::DivazudeDevud) return;
    AppMgr* app = AppMgr::Instance();
    if (app && app->FreeMode) return;
    auto& params = UIParameter::Instance();
    const auto level = params.Get<int32_t>(P::Select_StageLevel);
    if (level && kExploreBtn3Stage) {
        engine::ui::Label* label = kExploreBtn3Stage.Get();
        // The stored level counts from 0, so a stored 4 is shown as 5. The frame is sized after
        // the text is set, because its width follows the label's.
        label->SetText(engine::Format("{0}", *level + 1));
        if (engine::ui::Widget* frame = kExploreBtn3StageLayout.Get())
            frame->SetSize(label->Width() + 20.0f, label->Height());
        if (params.ContainsKey(P::LastTowerFail)) {
            const int fail = params.GetAsInt(P::LastTowerFail).value_or(0);
            // The colour changes only when a tower result is stored. The minus colour needs both a
            // level other than 0 and a recorded failure, so the first level keeps the plus colour.
            label->SetColor(*level != 0 && fail != 0 ? minusTextureColor : plusTextureColor);
        }
    }
    Show(kExploreBtn3, true);
}

void UILobbyMainPanel::OnDeactivated() {
    bBack_ = false;
    FComponent::OnDeactivated();
    engine::Object* btn = kCharInfoBtn.Get();
    // A hidden open button means the information panel is out. It is put back here so the next
    // activation starts with the panel closed and the right button showing.
    if (btn && !btn->ActiveSelf() && kCharInfoCloseBtn && kCharInfoTweenPos) {
        Show(btn, true);
        Show(kCharInfoCloseBtn, false);
        SlideCharInfo(_CharInfoStartPos, 0.0f);
        // Steps the zero-length slide by hand, so it does not depend on another frame update after
        // the panel is switched off.
        kCharInfoTweenPos->Step(0.0f);
    }
}

void UILobbyMainPanel::SetUIActive(bool active, float waitTime, bool animate) {
    auto& hooks = LobbyScreenHooks::Get();
    // Clip 0 goes with showing and clip 1 with hiding. The hooks may be unset, so each is tested
    // before its call.
    if (hooks.playStageClip) hooks.playStageClip(active ? 0 : 1);
    if (active && hooks.enableStageCamera) hooks.enableStageCamera(true);
    Show(kBack, true);
    FComponent::SetUIActive(active, waitTime, animate);
}

void UILobbyMainPanel::OnClose() {
    FComponent::OnClose();
    // A one-time request to keep the back button through this close; the flag is used up, so the
    // following close hides the button again.
    if (bFixedBackWhenOnClose_) {
        bFixedBackWhenOnClose_ = false;
        return;
    }
    Show(kBack, false);
}

// ---------------------------------------------------------------- redraw

void UILobbyMainPanel::Renewal(bool) {
    GameInfo* info = GameInfo::Instance();
    ZyrAccountData* account = Account();
    CharData* c = Char();
    // Nothing is redrawn until the game information, the account and the character all exist, so
    // the code below uses them without further tests.
    if (!info || !account || !c) return;

    RenewalTopMenu();

    AppMgr* app = AppMgr::Instance();
    LobbyUIManager* lobby = LobbyUIManager::Instance();
    if (app && !app->isNoticeView_) {
        // Set before the conditions are tested, so the notice is considered once even if it turns
        // out not to be shown. The repeat series message has to wait for a later redraw.
        app->isNoticeView_ = true;
        if (app->SceneType() == SCENETYPE::LOBBY && lobby) {
            if (FComponent* notice = lobby->GetUI("CompanyNoticePopup"); notice && NoticeOffered(notice))
                lobby->ShowUI("CompanyNoticePopup", 0.0f);
        }
    } else {
        ShowRepeatSeriesMessage();
    }

    // Class icon.
    if (engine::ui::Texture* tex = kClassTex.Get()) {
        // Base class 3 gives "UI/Icon/Char/Class03.png". An icon the bundle does not have clears
        // the texture instead of keeping the former class's.
        const std::string path = "UI/Icon/Char/Class0" + std::to_string(account->MainCharBaseClass) + ".png";
        tex->SetTextureName(TextureExists("ui", path) ? path : std::string());
    }

    SetText(kInfo_Level, std::to_string(c->Level));
    SetText(kInfo_Mobile_Level, std::to_string(c->MobileLevel));

    // Experience. A level that needs 0 would give an endless fill: the bar keeps to its range.
    if (engine::ui::Sprite* bar = kExpSpr.Get()) {
        if (c->MobileExp < 1) {
            bar->object().SetActive(false);
        } else {
            bar->object().SetActive(true);
            // The bar is drawn by scaling its width: 250 of 1000 gives 0.25. Experience above the
            // need is held at 1.
            float fill = static_cast<float>(c->MobileExp) / static_cast<float>(c->NextLevelUpMobileExp);
            if (!std::isfinite(fill)) fill = 1.0f;
            fill = std::clamp(fill, 0.0f, 1.0f);
            bar->object().SetLocalScale({fill, 1.0f, 1.0f});
        }
    }
    SetText(kExpLabel, engine::Format("{0}/{1}", c->MobileExp, c->NextLevelUpMobileExp));

    SetText(kInfo_LT, "서버");
    SetText(kInfo_LB, info->ServerName());
    SetText(kInfo_RT,
            ClassSupport::GetClassName(c->Class, [](int id) { return UIText::Get(id); }).value_or(""));
    SetText(kInfo_RB, c->HanName);

    // Statistics rows: the nine shown, the others off.
    if (kValueList.size() >= static_cast<std::size_t>(kValueRowCount)) {
        std::vector<bool> shown(kValueRowCount, false);
        for (const StatRow& r : kStatRows) {
            shown[static_cast<std::size_t>(r.row)] = true;
            engine::ui::Label* l = kValueList[static_cast<std::size_t>(r.row)].Get();
            if (!l) continue;
            l->object().SetActive(true);
            l->SetText(StatText(r.text, *c, r.row));
            pushValueChildLabel(&l->object(), StatText(r.child, *c, r.row));
        }
        for (int i = 0; i < kValueRowCount; ++i)
            if (!shown[static_cast<std::size_t>(i)]) Show(kValueList[static_cast<std::size_t>(i)], false);
    }

    // Comes last and recomputes the whole plan, so each redraw pays for an inventory analysis.
    RefreshRecommendedLable();
}

// The popup counts as having something to offer when its list of background names is not empty; a
// component of another type is refused.
bool UILobbyMainPanel::NoticeOffered(FComponent* notice) {
    auto* popup = dynamic_cast<UICompanyNoticePopup*>(notice);
    return popup && !popup->kListBGName.empty();
}

// Tells the player once how a repeat series ended. When the information popup is busy or the loop
// count is missing or at most 1, the state stays set and a later redraw tries again.
void UILobbyMainPanel::ShowRepeatSeriesMessage() {
    AppMgr* app = AppMgr::Instance();
    LobbyUIManager* lobby = LobbyUIManager::Instance();
    if (!app || app->loopMissionPopupState_ == LoopMissionPopup::NONE || !lobby) return;
    if (lobby->IsActiveUI("InformationPopup")) return;
    const auto index = UIParameter::Instance().Get<int32_t>(P::LoopIndex);
    if (!index || *index <= 1) return;
    auto* popup = dynamic_cast<UIInformationPopup*>(lobby->ShowUI("InformationPopup", 0.0f));
    if (popup) {
        // For a count of 3, the closing text is followed on the next line by text 1969 filled with
        // "3".
        if (engine::ui::Label* l = popup->kText.Get())
            l->SetText(Text(RepeatSeriesText(app->loopMissionPopupState_)) + "\n" +
                       Format1(1969, std::to_string(*index)));
        popup->OKBUTTON_BACKSTATE(BackState::None);
    }
    // Cleared after the popup was requested, which is what keeps the next redraw from showing the
    // message again.
    app->loopMissionPopupState_ = LoopMissionPopup::NONE;
}

// Shows less detail the more time is left: 90000 seconds give the fixed day text, 7260 give 2
// hours 1 minute, 300 give 5 minutes, and under a minute shows "1".
std::string UILobbyMainPanel::KeyTimeText(double r) {
    const auto total = static_cast<int64_t>(r);  // whole seconds, as a time span's parts count
    const int64_t days = total / 86400;
    const int64_t hours = (total % 86400) / 3600;
    const int64_t minutes = (total % 3600) / 60;
    if (days > 0) return Text(1974);
    if (hours != 0) return engine::Format(Text(1049), hours, minutes);
    if (minutes > 0) return engine::Format(Text(1050), minutes);
    return engine::Format(Text(5068), "1");
}

void UILobbyMainPanel::RenewalTopMenu() {
    // The labels are passed by position, so their order must match TopMenuLabels. The callback
    // leads back here through Renewal.
    RenewalTopMenu({kTECountLabel.Get(), kTELabel.Get(), kTRLabel.Get(), kCELabel.Get(), kCRLabel.Get(),
                    kPointLabel.Get()},
                   sendRefreshTime_, [this] { Renewal(false); });
}

// Writes to the labels it is handed and skips null ones, so a screen may leave some out. Without a
// character nothing changes.
void UILobbyMainPanel::RenewalTopMenu(const TopMenuLabels& labels, double& sendRefreshTime,
                                      const std::function<void()>& redraw) {
    CharData* c = Char();
    if (!c) return;
    auto set = [](engine::ui::Label* l, const std::string& text) {
        if (l) l->SetText(text);
    };
    // The starting text depends on whether paid keys exist; a first key with time left replaces it
    // with that time. A negative or absent time keeps the starting text.
    std::string text = Text(c->DungeonTicketCount_Pay > 0 ? 1974 : 1051);
    if (auto left = ExpireFirstKey(*c, sendRefreshTime, redraw); left && *left >= 0.0)
        text = KeyTimeText(*left);
    const int count = c->DungeonTicketCount_Free + c->DungeonTicketCount_Pay;
    set(labels.keyCount, engine::Format("x{0}", count));
    if (engine::ui::Label* l = labels.keyTime) {
        // With no keys at all the time label is hidden, so the text chosen above is not seen.
        if (count > 0) {
            l->object().SetActive(true);
            l->SetText(text);
        } else {
            l->object().SetActive(false);
        }
    }
    set(labels.raidTicket, std::to_string(c->TicketRaid));
    set(labels.stageCoin, std::to_string(c->CoinStage));
    set(labels.raidCoin, std::to_string(c->CoinRaid));
    // The pattern {0:#,###} prints no digits for zero, hence the separate "0"; 1234567 becomes
    // "1,234,567".
    if (GameType() == eGameType::DivazudeDevud)
        set(labels.point,
            c->MobilePoint == 0 ? std::string("0") : engine::Format("{0:#,###}", c->MobilePoint));
}

void UILobbyMainPanel::RefreshRecommendedLable() {
    AppMgr* app = AppMgr::Instance();
    CharData* c = Char();
    ItemAnalysis* plan = app ? app->ItemAnalysis() : nullptr;
    if (!plan || !c) return;
    // The plan has to take the inventory before the enhance and mix passes run, and the mark is
    // set from the lists afterwards. PlannerHolds in the item detail popup reads the same
    // planner's lists.
    plan->Create(c->Inven);
    plan->ProcessEnchantAndUpgradeItemInfo(false);
    plan->ProcessMixUpgradeItemAndUpgradeItemInfo(false);
    plan->MakeRewardStageList(false, false);
    Show(kInvenRecommeded, !plan->GetEnchantList().empty() || !plan->GetMixList().empty());
}

void UILobbyMainPanel::pushValueChildLabel(engine::Object* o, const std::string& text) {
    if (!o) return;
    // Only the first child carrying a label is written; further labels keep their text.
    for (engine::Object* child : o->Children())
        if (auto* l = child->GetComponent<engine::ui::Label>()) {
            l->SetText(text);
            return;
        }
}

void UILobbyMainPanel::OnFrame() {
    // Redrawn each frame so the time left on a key counts down without waiting for a full Renewal.
    RenewalTopMenu();
    if (ConnectServer()) {
        const engine::Input* in = world().GetSystem<engine::Input>();
        NetManager* net = Net();
        if (in && net) {
            // The two keys send the same test requests as the roulette coin and dungeon coin
            // buttons, and only with a server connection.
            if (in->GetKeyDown("f5")) net->Send_E_C_REQ_TEST_SET_MOBILE_INFO();
            if (in->GetKeyDown("f6"))
                if (ZyrAccountData* a = Account())
                    net->Send_E_C_REQ_TEST_ADD_MOBILE_DUNGEONTICKET(a->AccountID, a->MainCharName);
        }
    }
    // The gesture can only bring the command button up; the next activation decides again from the
    // settings.
    if (CheatIn())
        if (engine::Object* button = kCommandInputBtn.Get(); button && !button->ActiveSelf())
            button->SetActive(true);
}

// The touch count and time limit are members because the gesture spans several frames.
bool UILobbyMainPanel::CheatIn() { return CheatGesture::Step(world(), cheatTouch_, touchLimitTime_); }

// ---------------------------------------------------------------- information panel

void UILobbyMainPanel::SlideCharInfo(const glm::vec3& to, float duration) {
    engine::ui::TweenPosition* tween = kCharInfoTweenPos.Get();
    engine::Object* info = kCharInfo.Get();
    if (!tween || !info) return;
    // Starts from where the panel is now, so reversing a slide halfway does not make it jump. The
    // end points must be set before the tween is reset and played.
    tween->from = info->LocalPosition();
    tween->to = to;
    tween->SetDuration(duration);
    tween->SetDelay(0.0f);
    tween->ResetToBeginning();
    tween->SetEnabled(true);
    tween->PlayForward();
}

void UILobbyMainPanel::OnClickCharInfo() {
    PlayClick();
    SlideCharInfo({kCharInfoOpenX, kCharInfoOpenY, 0.0f}, kCharInfoSlide);
    // The buttons swap as soon as the slide starts, so a click during it already acts the other
    // way.
    Show(kCharInfoBtn, false);
    Show(kCharInfoCloseBtn, true);
}

void UILobbyMainPanel::OnClickCharInfoClose() {
    PlayClick();
    SlideCharInfo(_CharInfoStartPos, kCharInfoSlide);
    Show(kCharInfoBtn, true);
    Show(kCharInfoCloseBtn, false);
}

// ---------------------------------------------------------------- buttons

engine::Routine UILobbyMainPanel::GuardedRoutine(int action, float wait) {
    // Holds back the other guarded buttons for the wait. If the routine is cut short by the panel
    // going away, the next activation clears the flag instead.
    bClicked_ = true;
    PlayClick();
    RunAction(action);
    co_await engine::WaitSeconds(wait);
    bClicked_ = false;
}

void UILobbyMainPanel::RunAction(int action) {
    LobbyUIManager* lobby = LobbyUIManager::Instance();
    switch (action) {
        case kKeyInfo:
            if (lobby && !lobby->IsActiveUI("KeyInfoPopup")) lobby->ShowUI("KeyInfoPopup", 0.0f);
            break;
        case kRanking:
            if (lobby && !lobby->IsActiveUI("RankingPopup")) lobby->ShowUI("RankingPopup", 0.0f);
            // The popup opens first and the ranking request follows, so the popup is already up
            // when the answer arrives.
            if (GameType() == eGameType::DivazudeDevud && ConnectServer())
                if (NetManager* net = Net()) net->Send_E_C_REQ_INFINITE_TOWER_RANKING_INFO();
            break;
        case kOption: {
            AppMgr* app = AppMgr::Instance();
            // The options popup belongs to the manager of the scene the player is in, so the scene
            // type decides which one opens it. In other scenes the click gives just its sound.
            const SCENETYPE scene = app ? app->SceneType() : SCENETYPE::NONE;
            if (scene == SCENETYPE::LOBBY && lobby)
                lobby->ShowUI("OptionPopup", 0.0f);
            else if (scene == SCENETYPE::INVENTORY)
                if (InventoryUIManager* inv = InventoryUIManager::Instance())
                    inv->ShowUI("OptionPopup", 0.0f);
            break;
        }
        case kRunStage:
            if (lobby) lobby->ShowUI("StageLevelSelectPopup", 0.0f);
            break;
        case kRunTower:
            if (lobby) lobby->ShowUI("LoopKeyPopup", 0.0f);
            break;
    }
}

void UILobbyMainPanel::OnClickInven() {
    PlayClick();
    if (InventoryUIManager* inv = InventoryUIManager::Instance()) inv->ShowUI("InventoryPopup", 0.0f);
    // Recomputed after the popup is requested, so the recommendation mark reflects the inventory
    // at this click.
    RefreshRecommendedLable();
}

// Hides this panel and has the next one wait for its closing animation: a close of 0.3 seconds
// shows the next panel after 0.3. If nothing was hidden, the wait is 0.
void UILobbyMainPanel::SwitchPanel(const std::string& next) {
    LobbyUIManager* lobby = LobbyUIManager::Instance();
    if (!lobby) return;
    FComponent* self = lobby->HideUI("LobbyMainPanel");
    const float wait = self ? self->GetCloseAniTime() : 0.0f;
    lobby->ShowUI(next, wait);
}

void UILobbyMainPanel::OnClickExplore() {
    PlayClick();
    SwitchPanel("ExplorePanel");
}

void UILobbyMainPanel::OnClickRunDungeon() {
    if (bClicked_) return;
    // The same button opens the tower's key popup or the stage selection, depending on the game
    // type.
    StartRoutine(GuardedRoutine(GameType() == eGameType::DivazudeDevud ? kRunTower : kRunStage, 0.2f));
}

void UILobbyMainPanel::OnClickKeyInfo() {
    if (bClicked_) return;
    StartRoutine(GuardedRoutine(kKeyInfo, 0.2f));
}

void UILobbyMainPanel::OnClickRanking() {
    if (bClicked_) return;
    StartRoutine(GuardedRoutine(kRanking, 0.2f));
}

void UILobbyMainPanel::OnClickOption() {
    if (bClicked_) return;
    StartRoutine(GuardedRoutine(kOption, 0.5f));
}

void UILobbyMainPanel::OnClickRoulette() {
    // No routine lowers the flag here, so the guarded buttons stay blocked while the panels
    // change, until this panel is activated again. The raid and reward clicks do the same.
    bClicked_ = true;
    PlayClick();
    PlayBGM("BGM_ROULETTE");
    SwitchPanel("RoulettePanel");
}

void UILobbyMainPanel::OnClickRaid() {
    bClicked_ = true;
    PlayClick();
    SwitchPanel("RaidPanel");
}

void UILobbyMainPanel::OnClickReward() {
    bClicked_ = true;
    PlayClick();
    SwitchPanel("RewardPanel");
}

void UILobbyMainPanel::OnClickBack() {
    // The order of the tests matters: a running animation swallows the click, and an open
    // inventory popup takes it for closing itself. Only then does the click leave the lobby.
    if (engine::ClipPlayer* ani = UIAni.Get(); ani && ani->IsPlaying()) return;
    InventoryUIManager* inv = InventoryUIManager::Instance();
    if (inv && inv->IsActiveUI("InventoryPopup")) {
        if (FComponent* popup = inv->GetUI("InventoryPopup")) popup->OnClickClose();
        return;
    }
    if (bBack_) return;
    PlayClick();
    // With a server the exit is only requested here and the screens stay as they are. Without one,
    // the popups of both managers are hidden and the account list is opened directly.
    if (ConnectServer()) {
        if (NetManager* net = Net()) net->Send_E_C_REQ_EXIT();
    } else {
        SetUIActive(false, 0.0f, true);
        if (LobbyUIManager* lobby = LobbyUIManager::Instance()) {
            lobby->HideAll(TYPE::Popup);
            if (inv) inv->HideAll();
            lobby->ShowUI("AccountListPopup", 0.0f);
        } else if (inv) {
            inv->HideAll();
        }
    }
    // Blocks a second exit until activation or deactivation clears it; the selected account slot
    // is reset along with it.
    bBack_ = true;
    UIParameter::Instance().SetParameter(P::Select_AccountSlot, -1);
}

void UILobbyMainPanel::OnClickInventoryBack() {
    if (bBack_) return;
    PlayClick();
    AppMgr* app = AppMgr::Instance();
    if (!app) return;
    app->SetSceneType(SCENETYPE::INVENTORY);
    float wait = 0.0f;
    if (InventoryUIManager* inv = InventoryUIManager::Instance()) {
        // The detail popup and the inventory popup are hidden before the panel, and only the
        // panel's closing time counts for the wait.
        if (inv->IsActiveUI("ItemDetailInfoPopup")) inv->HideUI("ItemDetailInfoPopup");
        if (inv->IsActiveUI("InventoryPopup")) inv->HideUI("InventoryPopup");
        if (FComponent* panel = inv->HideUI("LobbyInventoryPanel")) wait = panel->GetCloseAniTime();
    }
    // The load is given 0.1 seconds less than the panel's closing time, so a 0.5 second animation
    // passes 0.4.
    app->LoadScene("Lobby", SCENETYPE::LOBBY, wait - 0.1f);
}

void UILobbyMainPanel::OnClickCleanCache() {
    PlayClick();
    if (AssetBundleMgr* bundles = AssetBundleMgr::Instance()) bundles->ClearCache();
}

void UILobbyMainPanel::OnClickTestInven() {
    PlayClick();
    if (LobbyUIManager* lobby = LobbyUIManager::Instance()) lobby->ShowUI("CharPopup", 0.0f);
}

void UILobbyMainPanel::OnClickInput() {
    // The developer console's box answers "PushInput" on its scene object.
    if (engine::Object* input = world().Find("InputTest")) input->SendMessage("PushInput");
}

void UILobbyMainPanel::OnClickRouletteCoin() {
    PlayClick();
    if (ConnectServer())
        if (NetManager* net = Net()) net->Send_E_C_REQ_TEST_SET_MOBILE_INFO();
}

void UILobbyMainPanel::OnClickDungeonCoin() {
    PlayClick();
    if (!ConnectServer()) return;
    // The parameter is set before the request goes out, so it is in place by the time an answer is
    // handled.
    UIParameter::Instance().SetParameter(P::Variable_Item, eVariableSendTime::DungeonCoin);
    NetManager* net = Net();
    ZyrAccountData* a = Account();
    if (net && a) net->Send_E_C_REQ_TEST_ADD_MOBILE_DUNGEONTICKET(a->AccountID, a->MainCharName);
}

void UILobbyMainPanel::OnClickMtrlCoin() {
    PlayClick();
    if (ConnectServer())
        if (NetManager* net = Net()) net->Send_E_C_REQ_TEST_ADD_MOBILE_UPGRADE_ITEM();
}

void UILobbyMainPanel::OnClickClearMobileInventory() {
    PlayClick();
    // Only asks the server; the local inventory is not touched here.
    if (ConnectServer())
        if (NetManager* net = Net()) net->Send_E_C_REQ_TEST_CLEAR_MOBILE_INVENTORY();
}

}  // namespace quor
