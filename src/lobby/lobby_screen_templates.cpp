/*
 * Builds the lobby scene in code: the main panel, four popups, any screens added by other modules,
 * and the character stage. Install fills the hooks through which other screens reach the panel,
 * the stage and the confirmation popup. RegisterScenes registers the "Lobby" builder, which runs
 * BuildScene, then adds the account screens and the stage. The Build functions share one pattern:
 * create a root, add the screen component, create its widgets and store them in the component's
 * fields. The manager object is inactive during this work, so no screen below it is active with
 * half its fields unset. Builders passed to AddScreenBuilder must be there before the scene is
 * built.
 */
#include "lobby/lobby_screen_templates.h"

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "core/ui/animation_presenter.h"
#include "core/ui/f_list.h"
#include "core/ui/f_toggle.h"
#include "engine/clip_player.h"
#include "engine/object.h"
#include "engine/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture.h"
#include "engine/ui/tween.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/widget.h"
#include "engine/world.h"
#include "lobby/lobby_char_rt.h"
#include "lobby/lobby_screen_hooks.h"
#include "lobby/lobby_stage_seam.h"
#include "lobby/lobby_ui_manager.h"
#include "lobby/screen_parts.h"
#include "lobby/ui_company_notice_popup.h"
#include "lobby/ui_key_info_popup.h"
#include "lobby/ui_lobby_main_panel.h"
#include "lobby/ui_loop_key_popup.h"
#include "lobby/ui_option_popup.h"
#include "platform/brixa_callback_host.h"
#include "title/accounts/account_screens.h"
#include "title/accounts/ui_confirm_popup.h"

namespace quor {

namespace {

using engine::Object;
using engine::World;
namespace ui = engine::ui;
using T = LobbyScreenTemplates;

using screenparts::AddButton;
using screenparts::AddLabel;
using screenparts::Call;
using screenparts::Child;
using screenparts::ScreenRoot;

// Creates the panel in groups named LT, Top, CharInfo, L, RB and R. Most groups hold a "Root"
// child that carries the widgets, so moving a group moves everything in it.
void BuildMainPanel(World& w, Object* manager) {
    Object* root = ScreenRoot(w, manager, "LobbyMainPanel", 10);
    auto* p = root->AddComponent<UILobbyMainPanel>();
    // Shortens the wiring of a button to a method of this panel. It captures by reference, which
    // is fine because it is used only inside this function; the buttons keep what Call returns.
    auto call = [&](void (UILobbyMainPanel::*m)()) { return Call(p, m); };

    Object* lt = Child(w, Child(w, root, "LT", -500.0f, 300.0f), "Root");
    auto* tex = Child(w, lt, "ClassTex")->AddComponent<ui::Texture>();
    tex->SetSize(80.0f, 80.0f);
    p->kClassTex = tex;
    p->kInfo_Level = AddLabel(w, lt, "Level", 100.0f, 20.0f);
    p->kInfo_Mobile_Level = AddLabel(w, lt, "MobileLevel", 100.0f, -10.0f);
    auto* exp = Child(w, lt, "ExpBar", 0.0f, -60.0f)->AddComponent<ui::Sprite>();
    exp->SetAtlasName("Lobby");
    exp->SetSpriteName("exp_bar");
    exp->SetSize(300.0f, 12.0f);
    p->kExpSpr = exp;
    p->kExpLabel = AddLabel(w, lt, "ExpLabel", 0.0f, -80.0f);
    p->kInfo_LT = AddLabel(w, lt, "ServerCaption", 0.0f, -110.0f);
    p->kInfo_LB = AddLabel(w, lt, "ServerName", 0.0f, -140.0f);
    p->kInfo_RT = AddLabel(w, lt, "ClassName", 200.0f, -110.0f);
    p->kInfo_RB = AddLabel(w, lt, "CharName", 200.0f, -140.0f);
    AddButton(w, lt, "BackBtn", call(&UILobbyMainPanel::OnClickBack), -60.0f, 60.0f);

    Object* top = Child(w, Child(w, root, "Top", 0.0f, 330.0f), "Root");
    p->kTECountLabel = AddLabel(w, top, "KeyCount", -300.0f);
    p->kTELabel = AddLabel(w, top, "KeyTime", -200.0f);
    p->kTRLabel = AddLabel(w, top, "RaidTicket", -50.0f);
    p->kCELabel = AddLabel(w, top, "StageCoin", 100.0f);
    p->kCRLabel = AddLabel(w, top, "RaidCoin", 250.0f);
    p->kPointLabel = AddLabel(w, top, "TowerPoint", 400.0f);
    AddButton(w, top, "KeyInfoBtn", call(&UILobbyMainPanel::OnClickKeyInfo), -360.0f);

    // The character sheet starts far to the left at x -900, with its position tween on the same
    // object. The panel gets both, the tween to move it and the object itself.
    Object* info = Child(w, root, "CharInfo", -900.0f, 332.0f);
    p->kCharInfoTweenPos = info->AddComponent<ui::TweenPosition>();
    p->kCharInfo = info;
    for (int i = 0; i < UILobbyMainPanel::kValueRowCount; ++i) {
        // Names are padded to two digits and rows go down in steps of 24: row 3 is "Row03" at y
        // -72, row 12 is "Row12" at y -288.
        const std::string name = std::string("Row") + (i < 10 ? "0" : "") + std::to_string(i);
        ui::Label* row = AddLabel(w, info, name, 0.0f, -24.0f * static_cast<float>(i));
        AddLabel(w, &row->object(), "Value", 150.0f);
        // Only the row's own label is stored, in index order. The "Value" label is reachable as
        // the row's child, so its name and place below the row matter.
        p->kValueList.emplace_back(row);
    }
    Object* l = Child(w, Child(w, root, "L", -600.0f, 0.0f), "Root");
    p->kCharInfoBtn = AddButton(w, l, "CharInfoBtn", call(&UILobbyMainPanel::OnClickCharInfo));
    p->kCharInfoCloseBtn = AddButton(w, l, "CharInfoCloseBtn", call(&UILobbyMainPanel::OnClickCharInfoClose));
    p->kBack = Child(w, root, "Back");

    Object* rb = Child(w, Child(w, root, "RB", 500.0f, -300.0f), "Root");
    // Buttons kept in a field can be reached by the panel later; those added without one are only
    // wired to their handler.
    p->kDungeonCoinBtn =
        AddButton(w, rb, "TestDungeonCoin", call(&UILobbyMainPanel::OnClickDungeonCoin), -600.0f, 80.0f);
    p->kRouletteCoinBtn =
        AddButton(w, rb, "TestRouletteCoin", call(&UILobbyMainPanel::OnClickRouletteCoin), -480.0f, 80.0f);
    p->kConsumeItemCoinBtn =
        AddButton(w, rb, "TestMtrlCoin", call(&UILobbyMainPanel::OnClickMtrlCoin), -360.0f, 80.0f);
    p->kInventoryInitBtn = AddButton(w, rb, "TestClearInven",
                                     call(&UILobbyMainPanel::OnClickClearMobileInventory), -240.0f, 80.0f);
    p->kCommandInputBtn =
        AddButton(w, rb, "CommandInput", call(&UILobbyMainPanel::OnClickInput), -120.0f, 80.0f);
    // This button and ExploreBtn3 share OnClickRunDungeon, while OnClickExplore belongs to RunBtn,
    // so go by the handler rather than the object's name when changing one.
    p->kExploreBtn = AddButton(w, rb, "ExploreBtn", call(&UILobbyMainPanel::OnClickRunDungeon), 0.0f, 0.0f);
    Object* inven = AddButton(w, rb, "InvenBtn", call(&UILobbyMainPanel::OnClickInven), -120.0f, 0.0f);
    // A child of the inventory button, so it moves and hides together with the button.
    p->kInvenRecommeded = Child(w, inven, "Recommended", 40.0f, 20.0f);
    AddButton(w, rb, "OptionBtn", call(&UILobbyMainPanel::OnClickOption), -240.0f, 0.0f);
    AddButton(w, rb, "RankingBtn", call(&UILobbyMainPanel::OnClickRanking), -360.0f, 0.0f);
    AddButton(w, rb, "RouletteBtn", call(&UILobbyMainPanel::OnClickRoulette), -480.0f, 0.0f);
    AddButton(w, rb, "RaidBtn", call(&UILobbyMainPanel::OnClickRaid), -600.0f, 0.0f);
    AddButton(w, rb, "RewardBtn", call(&UILobbyMainPanel::OnClickReward), -720.0f, 0.0f);
    AddButton(w, rb, "RunBtn", call(&UILobbyMainPanel::OnClickExplore), 0.0f, 80.0f);
    AddButton(w, rb, "CleanCacheBtn", call(&UILobbyMainPanel::OnClickCleanCache), -840.0f, 0.0f);
    AddButton(w, rb, "TestInvenBtn", call(&UILobbyMainPanel::OnClickTestInven), -840.0f, 80.0f);

    Object* r = Child(w, Child(w, root, "R", 500.0f, 0.0f), "Root");
    Object* explore3 = AddButton(w, r, "ExploreBtn3", call(&UILobbyMainPanel::OnClickRunDungeon));
    auto* layout = Child(w, explore3, "Layout", 0.0f, 40.0f)->AddComponent<ui::Widget>();
    p->kExploreBtn3StageLayout = layout;
    p->kExploreBtn3Stage = AddLabel(w, &layout->object(), "Stage");
    p->kExploreBtn3 = explore3;
    // Both explore buttons start hidden, so neither shows until other code activates one.
    p->kExploreBtn.Get()->SetActive(false);
    explore3->SetActive(false);
    p->minusTextureColor = ui::Color{1.0f, 0.35f, 0.35f, 1.0f};
}

// Builds the key list popup. The list is given a single row as its pattern, and that row carries
// the UIKeySlot with its date and state labels as well as the click handler.
void BuildKeyInfo(World& w, Object* cc) {
    Object* root = ScreenRoot(w, cc, "KeyInfoPopup", 40);
    auto* p = root->AddComponent<UIKeyInfoPopup>();
    Object* main = Child(w, root, "Main");
    FList* list = FList::AddVertical(w, main, "List", 600.0f, 300.0f);
    Object* listObj = &list->object();
    Object* row = Child(w, listObj, "Row");
    row->AddComponent<ui::Widget>()->SetSize(600.0f, 50.0f);
    auto* slot = row->AddComponent<UIKeySlot>();
    slot->kDate.Set(*row, AddLabel(w, row, "Date", -150.0f));
    slot->kDungeonState.Set(*row, AddLabel(w, row, "State", 150.0f));
    engine::Ref<UIKeySlot> slotRef(slot);
    row->AddComponent<ui::Button>()->AddClickHandler([row] {
        if (auto* s = row->GetComponent<UIKeySlot>()) s->OnClickSlot();
    });
    // The row is a pattern and not an entry, so it is hidden before the list receives it.
    row->SetActive(false);
    list->mTargetItem = row;
    p->_listInstance = list;
    p->kPayNumLabel = AddLabel(w, main, "PayNum", -100.0f, 200.0f);
    p->kFreeNumLabel = AddLabel(w, main, "FreeNum", 100.0f, 200.0f);
    // The template argument is spelled out because OnClickClose is a member of FComponent:
    // deducing the class from p would give UIKeyInfoPopup, which conflicts with the type of the
    // member pointer.
    AddButton(w, main, "CloseBtn", Call<FComponent>(p, &FComponent::OnClickClose), 300.0f, 250.0f);
}

// The number label sits between the minus and plus buttons. All changes go through the popup's
// methods, so nothing here sets a starting number.
void BuildLoopKey(World& w, Object* cc) {
    Object* root = ScreenRoot(w, cc, "LoopKeyPopup", 40);
    auto* p = root->AddComponent<UILoopKeyPopup>();
    Object* main = Child(w, root, "Main");
    p->kNumText = AddLabel(w, main, "NumText");
    AddButton(w, main, "MinusBtn", Call(p, &UILoopKeyPopup::OnClickMinus), -150.0f);
    AddButton(w, main, "PlusBtn", Call(p, &UILoopKeyPopup::OnClickPlus), 150.0f);
    AddButton(w, main, "OKBtn", Call(p, &UILoopKeyPopup::OnClickConfirm), 0.0f, -120.0f);
    AddButton(w, main, "CloseBtn", Call<FComponent>(p, &FComponent::OnClickClose), 250.0f, 150.0f);
}

// Makes a two-way switch from two buttons. Their own handlers are empty, as the FToggle is given
// both buttons through kBtnList. The order there is On at index 0 and Off at index 1, and code
// that works with indexes depends on it.
FToggle* AddSwitch(World& w, Object* parent, const std::string& name, float y) {
    Object* o = Child(w, parent, name, 0.0f, y);
    Object* on = AddButton(
        w, o, "On", [] {}, -60.0f);
    Object* off = AddButton(
        w, o, "Off", [] {}, 60.0f);
    auto* t = o->AddComponent<FToggle>();
    t->kBtnList = {on, off};
    return t;
}

// The three switches differ only in name and height. Their starting positions are not set here.
void BuildOption(World& w, Object* cc) {
    Object* root = ScreenRoot(w, cc, "OptionPopup", 45);
    auto* p = root->AddComponent<UIOptionPopup>();
    Object* main = Child(w, root, "Main");
    p->kSound = AddSwitch(w, main, "Sound", 100.0f);
    p->kBG = AddSwitch(w, main, "BG", 0.0f);
    p->kPush = AddSwitch(w, main, "Push", -100.0f);
    AddButton(w, main, "CloseBtn", Call<FComponent>(p, &FComponent::OnClickClose), 250.0f, 200.0f);
}

void BuildNotice(World& w, Object* cc) {
    Object* root = ScreenRoot(w, cc, "CompanyNoticePopup", 60);
    auto* p = root->AddComponent<UICompanyNoticePopup>();
    Object* bg = Child(w, root, "BG");
    auto* tex = bg->AddComponent<ui::Texture>();
    tex->SetSize(1280.0f, 720.0f);
    // The background picture is itself a button, so a tap on it reaches OnClick, while the two
    // buttons under "Main" have their own handlers.
    bg->AddComponent<ui::Button>()->AddClickHandler(Call(p, &UICompanyNoticePopup::OnClick));
    p->kBG = tex;
    Object* main = Child(w, root, "Main");
    AddButton(w, main, "SetReadBtn", Call(p, &UICompanyNoticePopup::OnClickSetRead), -200.0f, -300.0f);
    AddButton(w, main, "CloseBtn", Call<FComponent>(p, &FComponent::OnClickClose), 200.0f, -300.0f);
    // The scene's page list decides whether the notice is offered at all.
    p->kListBGName = UICompanyNoticePopup::Pages();
}

// A function-local static, so a builder can be added even during static initialisation. Being a
// map, it is walked in order of name and not in the order of registration.
std::map<std::string, LobbyScreenTemplates::ScreenBuilder>& ScreenBuilders() {
    static std::map<std::string, LobbyScreenTemplates::ScreenBuilder> builders;
    return builders;
}

}  // namespace

// A second builder under the same name replaces the first. An empty one keeps its entry, but
// BuildScene skips it, which switches that screen off.
void LobbyScreenTemplates::AddScreenBuilder(const std::string& name, ScreenBuilder builder) {
    ScreenBuilders()[name] = std::move(builder);
}

// Only fills hook tables and creates no objects, so it can run before the lobby scene exists. The
// stage lambdas look the stage up on each call and do nothing while there is none.
void LobbyScreenTemplates::Install() {
    LobbyStageSeam::Get().refreshRecommendedLable = [](FComponent* mainPanel) {
        if (auto* p = dynamic_cast<UILobbyMainPanel*>(mainPanel)) p->RefreshRecommendedLable();
    };
    // The character stage of the lobby scene, whenever there is one.
    LobbyCharRT::Install();
    LobbyScreenHooks& hooks = LobbyScreenHooks::Get();
    // The clip number is passed to the stage object's animation unchanged.
    hooks.playStageClip = [](int clip) {
        if (LobbyCharRT* stage = LobbyCharRT::Current())
            AnimationPresenter::PlayAnimation(&stage->object(), clip);
    };
    hooks.enableStageCamera = [](bool on) {
        if (LobbyCharRT* stage = LobbyCharRT::Current()) stage->EnableCamera(on);
    };
    hooks.setConfirmPushState = [](FComponent* screen, bool mobileTerm, bool day, bool night, int state) {
        // The cast gives null for a null screen as well as for another kind, and the call is then
        // ignored.
        auto* confirm = dynamic_cast<UIConfirmPopup*>(screen);
        if (!confirm) return;
        confirm->isMobileServiceTermCheck_ = mobileTerm;
        confirm->isDayAgreeTermCheck_ = day;
        confirm->isNightAgreeTermCheck_ = night;
        // The number is cast without a range check, so the caller must pass a value of
        // eTermConfirmPopupState.
        confirm->popupState_ = static_cast<UIConfirmPopup::eTermConfirmPopupState>(state);
    };
}

// These names become the manager's TemplateLoadList. The main panel and the four popups that
// BuildScene creates directly are not among them.
const std::vector<std::string>& LobbyScreenTemplates::TemplateNames() {
    static const std::vector<std::string> names = {
        "StageLevelSelectPopup", "ExplorePanel",         "RoulettePanel",      "RouletteResultPopup",
        "RouletteHistoryPopup",  "RewardPanel",          "RewardResultPopup",  "RaidPanel",
        "RaidEnterPopup",        "RaidRewardPopup",      "RankingPopup",       "RankingPanel",
        "AccountListPopup",      "AccountCharListPopup", "AccountSignupPopup", "TermPopup",
        "TermViewPopup",         "ConfirmPopup",         "ServerListPopup",    "InformationPopup",
        "InfoNotButtonPopup",    "YesNoPopup",           "MessagePopup",       "LoadingPopup"};
    return names;
}

// Returns the manager object, already active. An existing "UI Root", event system or interface
// camera is reused, but a new LobbyUIManager is created on each call, so call it once per world.
engine::Object* LobbyScreenTemplates::BuildScene(World& w) {
    Object* uiRoot = w.Find("UI Root");
    if (!uiRoot) uiRoot = w.CreateObject("UI Root");
    if (!w.FindComponent<ui::EventSystem>()) uiRoot->AddComponent<ui::EventSystem>();
    // The lobby's interface camera: touches and the pointer reach the lobby's widgets and those of
    // the inventory scene loaded on top of it through it (a drag scrolls their lists).
    if (!w.FindComponent<ui::UiCamera>()) w.CreateObject("Camera", uiRoot)->AddComponent<ui::UiCamera>();
    Object* managerObj = w.CreateObject("LobbyUIManager", uiRoot);
    // Switched off before the manager component and the screens are added, and on again only when
    // the tree is complete.
    managerObj->SetActive(false);
    auto* manager = managerObj->AddComponent<LobbyUIManager>();
    manager->TemplateLoadList = TemplateNames();
    BuildMainPanel(w, managerObj);
    Object* cc = Child(w, managerObj, "CC");
    BuildKeyInfo(w, cc);
    BuildLoopKey(w, cc);
    BuildOption(w, cc);
    BuildNotice(w, cc);
    // Added screens come after the built-in popups and share their parent "CC".
    for (const auto& [name, build] : ScreenBuilders())
        if (build) build(w, cc);
    managerObj->SetActive(true);
    return managerObj;
}

// Only registers the builder; the objects are made when the scene manager runs it for a world.
void LobbyScreenTemplates::RegisterScenes(engine::SceneManager& scenes) {
    scenes.Register("Lobby", [](World& w) {
        // BuildScene hands the manager back active, so it is switched off again while the account
        // screens are added, for the same reason as during the first build.
        Object* manager = BuildScene(w);
        // The account screens are lobby screens too: the account list is the first after the title.
        manager->SetActive(false);
        AccountScreens::AddToLobby(*manager);
        manager->SetActive(true);
        // Built without a parent, so the stage stands in the world on its own and not below "UI
        // Root".
        LobbyCharRT::BuildStage(w);
        // Created only when the world has no object of that name, which avoids a second host
        // beside an existing one.
        if (!w.Find(BrixaCallbackHost::kObjectName)) BrixaCallbackHost::Create(w);
    });
}

}  // namespace quor
