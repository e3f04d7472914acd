/*
 * Builds the roulette panel, its result and history popups and the wheel that goes with the panel,
 * and registers the three screens by name. Much of a spin's timing lives in data: clip events call
 * methods by name, and the arrow's controller moves from state to state on triggers and clip ends.
 * The panel and the wheel have separate object trees; the panel reaches the wheel through the two
 * references BuildPanel stores. The wheel is assembled while active and then switched off, whereas
 * the screens are switched on at the end.
 */
#include "modes/roulette_screen_templates.h"

#include <cmath>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/battle_character_template.h"
#include "core/qlog.h"
#include "core/ui/f_list.h"
#include "engine/animation_system.h"
#include "engine/animator.h"
#include "engine/animator_controller.h"
#include "engine/camera.h"
#include "engine/clip_player.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/template_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture.h"
#include "engine/ui/widget.h"
#include "engine/world.h"
#include "modes/g_wheel.h"
#include "modes/mode_screen_builder.h"
#include "modes/roulette_wheel.h"
#include "modes/roulette_wheel_camera.h"
#include "modes/ui_reward_slot.h"
#include "modes/ui_roulette_history_popup.h"
#include "modes/ui_roulette_panel.h"
#include "modes/ui_roulette_result_popup.h"
#include "modes/wheel_arrow.h"
#include "modes/wheel_arrow_machine_behaviour.h"

namespace quor {

namespace {

using engine::AnimationClip;
using engine::AnimationEvent;
using engine::Object;
using engine::World;
namespace ui = engine::ui;
using modebuild::AddLabel;
using modebuild::Call;
using modebuild::Child;

// The wheel's clips, by the panel's clip index: 0 opens (stage game type), 1 goes back (stage),
// 2 and 3 change to the stage and the raid board, 4 starts a spin, 5 opens and 6 closes the
// hidden board, 7 and 8 open and go back in the tower game type. The board changes refresh the
// slot icons halfway.
void AddWheelClips(engine::ClipPlayer& clips) {
    // The events sit at half the length of the clips that carry them: 0.3 of 0.6 s and 0.5 of 1.0
    // s. Changing a clip's length means moving its event too. The function is found by its name as
    // text, so renaming the method without this string breaks the link unnoticed by the compiler.
    const AnimationEvent icons{0.3f, "UpdateSlotIcon", {}};
    const AnimationEvent hiddenIcons{0.5f, "UpdateSlotIcon", {}};
    // The order of these calls fixes the clip index: RouletteWheel_Spin is the fifth call and so
    // index 4. A new clip belongs at the end, since one put in between would shift the clips after
    // it.
    clips.AddClip({"RouletteWheel_Open", 0.5f, AnimationClip::Wrap::Once, {}});
    clips.AddClip({"RouletteWheel_Back", 0.5f, AnimationClip::Wrap::Once, {}});
    clips.AddClip({"RouletteWheel_StageBoard", 0.6f, AnimationClip::Wrap::Once, {icons}});
    clips.AddClip({"RouletteWheel_RaidBoard", 0.6f, AnimationClip::Wrap::Once, {icons}});
    clips.AddClip({"RouletteWheel_Spin", 0.3f, AnimationClip::Wrap::Once, {}});
    clips.AddClip({"RouletteWheel_HiddenOpen", 1.0f, AnimationClip::Wrap::Once, {hiddenIcons}});
    clips.AddClip({"RouletteWheel_HiddenClose", 1.0f, AnimationClip::Wrap::Once, {hiddenIcons}});
    clips.AddClip({"RouletteWheel_OpenTower", 0.5f, AnimationClip::Wrap::Once, {}});
    clips.AddClip({"RouletteWheel_BackTower", 0.5f, AnimationClip::Wrap::Once, {}});
}

// The panel's own animations after its open and close clips (0 and 1): 2 to 6 beside the wheel's clips of the
// same index. The board changes redraw the coins left halfway; the hidden board's opening ends in its spin,
// its closing in the end-set of the arrow.
void AddPanelClips(engine::ClipPlayer& clips) {
    const AnimationEvent remain{0.3f, "RenewalRemain", {}};
    const AnimationEvent hiddenRemain{0.5f, "RenewalRemain", {}};
    // This clip becomes index 2 because the open and close clips are already on the player. The
    // calls must therefore run after those two are added and keep the order of the wheel's clips 2
    // to 6.
    clips.AddClip({"Roulette_StageBoard", 0.6f, AnimationClip::Wrap::Once, {remain}});
    clips.AddClip({"Roulette_RaidBoard", 0.6f, AnimationClip::Wrap::Once, {remain}});
    clips.AddClip({"Roulette_Spin", 0.3f, AnimationClip::Wrap::Once, {}});
    // The spin event lies at 1.0 s, the very end of the clip, so the hidden board is fully open
    // before its spin begins. The coins are redrawn at 0.5 s, together with the wheel's icons.
    clips.AddClip({"Roulette_HiddenOpen",
                   1.0f,
                   AnimationClip::Wrap::Once,
                   {hiddenRemain, {1.0f, "HiddenGamebleStart", {}}}});
    // The end-set likewise waits for the last moment of the closing clip, after the coins have
    // been redrawn.
    clips.AddClip(
        {"Roulette_HiddenClose", 1.0f, AnimationClip::Wrap::Once, {hiddenRemain, {1.0f, "EndsetBoard", {}}}});
}

// The arrow's controller. Any state goes to the coin insert on "InsertCoin"; the insert leads to
// the start (whose event starts the wheel's free spin) and on to the rolling loop; "Stop" plays
// the stop (its event at the start eases the wheel onto the prize, the clip outlasts that spin)
// and holds; "EndSet" (from the hold, or from the idle loop) plays the end-set and returns to
// idle. Only the insert, the stop and the end-set report their end to the arrow, so a spin
// completes once.
const char* kArrowController = R"({
  "name": "WheelArrow",
  "clips": [
    {"name": "wheel_arrow_idle", "length": 1.0, "wrap": "loop"},
    {"name": "wheel_insert_coin", "length": 0.5},
    {"name": "wheel_arrow_start", "length": 0.4, "events": [{"time": 0.2, "function": "StartRolling"}]},
    {"name": "wheel_arrow_rolling", "length": 0.5, "wrap": "loop"},
    {"name": "wheel_arrow_end", "length": 1.2, "events": [{"time": 0.0, "function": "stopRolling"}]},
    {"name": "wheel_arrow_hold", "length": 1.0, "wrap": "loop"},
    {"name": "wheel_arrow_end_set", "length": 0.5}
  ],
  "parameters": [
    {"name": "InsertCoin", "type": "trigger"}, {"name": "Stop", "type": "trigger"},
    {"name": "EndSet", "type": "trigger"},
    {"name": "InsertCoinSpeedRate", "type": "float", "default": 1},
    {"name": "StartSpeedRate", "type": "float", "default": 1},
    {"name": "EndSpeedRate", "type": "float", "default": 1},
    {"name": "EndSetSpeedRate", "type": "float", "default": 1}
  ],
  "layers": [{"name": "Base", "default_state": "Idle",
    "states": [
      {"name": "Idle", "clip": "wheel_arrow_idle",
       "transitions": [{"to": "EndSet", "conditions": [{"parameter": "EndSet", "mode": "if"}]}]},
      {"name": "InsertCoin", "clip": "wheel_insert_coin", "speed_parameter": "InsertCoinSpeedRate",
       "behaviours": ["WheelArrowMachineBehaviour"],
       "transitions": [{"to": "Start", "has_exit_time": true, "exit_time": 1}]},
      {"name": "Start", "clip": "wheel_arrow_start", "speed_parameter": "StartSpeedRate",
       "transitions": [{"to": "Rolling", "has_exit_time": true, "exit_time": 1}]},
      {"name": "Rolling", "clip": "wheel_arrow_rolling",
       "transitions": [{"to": "Stop", "conditions": [{"parameter": "Stop", "mode": "if"}]}]},
      {"name": "Stop", "clip": "wheel_arrow_end", "speed_parameter": "EndSpeedRate",
       "behaviours": ["WheelArrowMachineBehaviour"],
       "transitions": [{"to": "Hold", "has_exit_time": true, "exit_time": 1}]},
      {"name": "Hold", "clip": "wheel_arrow_hold",
       "transitions": [{"to": "EndSet", "conditions": [{"parameter": "EndSet", "mode": "if"}]}]},
      {"name": "EndSet", "clip": "wheel_arrow_end_set", "speed_parameter": "EndSetSpeedRate",
       "behaviours": ["WheelArrowMachineBehaviour"],
       "transitions": [{"to": "Idle", "has_exit_time": true, "exit_time": 1}]}
    ],
    "any_state": [{"to": "InsertCoin", "conditions": [{"parameter": "InsertCoin", "mode": "if"}]}]
  }]
})";

// At speed rate 1 the coin insert lasts 0.5 s, StartRolling fires 0.2 s into the start clip, so
// 0.7 s after the insert begins, and the rolling loop follows at 0.9 s. Stop is accepted from
// Rolling alone, so a stop asked for earlier cannot begin before that state is reached.
std::shared_ptr<const engine::AnimatorController> ArrowController() {
    // Parsed on the first call and then shared by every wheel, which is why it is const. A
    // rejected controller is remembered as well: later calls return the same null without trying
    // or logging again.
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = engine::AnimatorController::FromJson(nlohmann::json::parse(kArrowController));
        // Covers a controller that FromJson turns down. Text that is not valid JSON makes parse
        // throw before this point is reached.
        if (!c.ok()) {
            QLOG(Level1, "roulette arrow controller: {}", c.error());
            return std::shared_ptr<const engine::AnimatorController>();
        }
        return *c;
    }();
    return controller;
}

// A screen's root; the roulette panel's clips besides the open and close clips.
Object* ScreenRoot(World& w, const std::string& name, int depth, bool panelClips) {
    Object* root = modebuild::ScreenRoot(w, nullptr, name, depth);
    // The clip player is dereferenced without a check, so this relies on modebuild::ScreenRoot
    // having put one on the root, with the open and close clips already in it.
    if (panelClips) AddPanelClips(*root->GetComponent<engine::ClipPlayer>());
    return root;
}

// Adds a square size to the shared helper, because the icons here differ: 128 in the result popup,
// 50 and 30 in a history row.
ui::Texture* AddTexture(World& w, Object* parent, const std::string& name, float x, float y, float size) {
    ui::Texture* t = modebuild::AddTexture(w, parent, name, x, y);
    t->SetSize(size, size);
    return t;
}

// Returns the button component rather than what the shared helper gives back, so that the panel
// and the history popup can keep it.
ui::Button* AddButton(World& w, Object* parent, const std::string& name, std::function<void()> action,
                      float x, float y) {
    return modebuild::AddButton(w, parent, name, std::move(action), x, y)->GetComponent<ui::Button>();
}

// Last step of the three screen builders: the root is switched on only when its children and
// references are complete.
Object* Finish(Object* root) {
    root->SetActive(true);
    return root;
}

}  // namespace

Object* RouletteScreenTemplates::BuildWheel(World& w) {
    // Has to run before the lookup of "Ground" below, which needs the layers to be set up.
    BattleCharacterTemplate::EnsureLayers(w);
    // The arrow's controller refers to this behaviour by name, so it is registered before the
    // animator receives the controller.
    WheelArrowMachineBehaviour::Register(engine::Animation(w));
    const int ground = w.AddSystem<engine::physics::PhysicsWorld>().layers().FromName("Ground");

    // Built active, so that the wheel makes its slot icons and the root finds its parts now.
    Object* root = w.CreateObject("RouletteWheel");
    // The camera is a child of this root, so it moves along with the offset and keeps the same
    // view of the wheel.
    root->SetLocalPosition({0.0f, -200.0f, 0.0f});
    AddWheelClips(*root->AddComponent<engine::ClipPlayer>());

    Object* wheel = Child(w, root, "Wheel");
    constexpr float kRadius = 2.0f;
    for (int i = 0; i < GWheel::kSlots; ++i) {
        // Each marker sits in the middle of its slot: slot 0 lies half a slot angle past the start
        // angle, slot 1 one and a half. Without the half, the markers would stand on the borders
        // between slots.
        const float a = glm::radians(static_cast<float>(i) * GWheel::m_fSlotAngle +
                                     GWheel::m_fSlotAngle / 2.0f + GWheel::m_iStartAngle);
        Child(w, wheel, std::to_string(i), kRadius * std::cos(a), kRadius * std::sin(a));
    }
    // The name differs from its parent "Wheel" only in the case of the first letter, so a lookup
    // must spell it exactly.
    Object* face = Child(w, wheel, "wheel");
    face->SetLayer(ground);
    // Reaches 3 units from the centre to each side and so covers the slot markers at radius 2. It
    // is thin along z, and being on the "Ground" layer lets physics queries select it by layer.
    face->AddComponent<engine::physics::BoxCollider>()->SetSize({6.0f, 6.0f, 0.2f});

    Object* arrow = Child(w, root, "Arrow", 0.0f, 3.2f);
    auto* animator = arrow->AddComponent<engine::Animator>();
    // The wheel is switched off and on as a whole; with this the arrow resumes the state it was in
    // instead of starting again from Idle.
    animator->SetKeepStateOnDisable(true);
    // A null controller is skipped, so the wheel is still built, but its arrow has no states to
    // play.
    if (auto controller = ArrowController()) animator->SetController(controller);
    auto* a = arrow->AddComponent<WheelArrow>();
    // Placed relative to the arrow: 3.2 + 0.5 puts both coins 3.7 above the wheel's centre, where
    // they wait switched off.
    Object* coin1 = Child(w, arrow, "Coin1", 0.0f, 0.5f);
    Object* coin2 = Child(w, arrow, "Coin2", 0.0f, 0.5f);
    coin1->SetActive(false);
    coin2->SetActive(false);
    a->Coin1_ = coin1;
    a->Coin2_ = coin2;

    // Lives under the wheel's root, so it goes off whenever the wheel is switched off.
    Object* cam = Child(w, root, "Camera");
    cam->SetLocalPosition({0.0f, 0.0f, -10.0f});
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->set_orthographic(true);
    camera->set_orthographic_size(4.0f);
    cam->AddComponent<RouletteWheelCamera>();

    // These two come last because they set themselves up from the finished tree: first the wheel
    // with its slot markers, then the root, which looks for its parts. Added earlier, they would
    // find children missing.
    wheel->AddComponent<GWheel>();
    root->AddComponent<RouletteWheel>();
    // Only now, after that set-up has run, is the wheel switched off; it stays dark until
    // something switches it on.
    root->SetActive(false);
    return root;
}

Object* RouletteScreenTemplates::BuildPanel(World& w) {
    Object* root = ScreenRoot(w, "RoulettePanel", 20, true);
    auto* p = root->AddComponent<UIRoulettePanel>();
    // The wheel is created without a parent, so it is not part of the panel's tree: switching the
    // panel off or destroying it does not by itself do the same to the wheel.
    Object* wheel = BuildWheel(w);
    // BuildWheel has put both components on its root, so neither reference is null. Through them
    // the panel drives the wheel and can play the wheel clip that matches its own.
    p->rouletteWheel_ = wheel->GetComponent<RouletteWheel>();
    p->ruletteWheelAnim_ = wheel->GetComponent<engine::ClipPlayer>();

    Object* top = Child(w, Child(w, root, "Top", 0.0f, 330.0f), "Root");
    p->kTECountLabel = AddLabel(w, top, "KeyCount", -300.0f);
    p->kTELabel = AddLabel(w, top, "KeyTime", -200.0f);
    p->kTRLabel = AddLabel(w, top, "RaidTicket", -50.0f);
    p->kCELabel = AddLabel(w, top, "StageCoin", 100.0f);
    p->kCRLabel = AddLabel(w, top, "RaidCoin", 250.0f);
    p->kPointLabel = AddLabel(w, top, "TowerPoint", 400.0f);

    Object* b = Child(w, Child(w, root, "B", 0.0f, -300.0f), "Root");
    AddButton(w, b, "RunBtn", Call(p, &UIRoulettePanel::OnClickRunBtn), 0.0f, 0.0f);
    AddButton(w, b, "HistoryBtn", Call(p, &UIRoulettePanel::OnClickHistoryBtn), -150.0f, 0.0f);
    // The two board buttons are the only ones the panel keeps a reference to; the others are wired
    // to their handler and then left alone.
    p->kNormalButton =
        AddButton(w, b, "ExploreBtn", Call(p, &UIRoulettePanel::OnClickExploreBtn), -450.0f, 0.0f);
    p->kAdvancedButton = AddButton(w, b, "RaidBtn", Call(p, &UIRoulettePanel::OnClickRaidBtn), -300.0f, 0.0f);
    AddButton(w, b, "EndSetBtn", Call(p, &UIRoulettePanel::OnClickEndSetBtn), 150.0f, 0.0f);
    AddButton(w, b, "InitBtn", Call(p, &UIRoulettePanel::OnClickInitBtn), 300.0f, 0.0f);

    Object* lt = Child(w, Child(w, root, "LT", -560.0f, 300.0f), "Root");
    AddButton(w, lt, "BackBtn", Call(p, &UIRoulettePanel::OnClickBack), 0.0f, 0.0f);
    Object* rt = Child(w, Child(w, root, "RT", 500.0f, 300.0f), "Root");
    AddButton(w, rt, "OptionBtn", Call(p, &UIRoulettePanel::OnClickOption), 0.0f, 0.0f);
    AddButton(w, rt, "InvenBtn", Call(p, &UIRoulettePanel::OnClickInven), -130.0f, 0.0f);

    Object* remain = Child(w, root, "Remain", 450.0f, -220.0f);
    // Made by hand instead of with the shared helper, to give it its own size, depth and atlas.
    auto* coin = Child(w, remain, "CoinSpr")->AddComponent<ui::Sprite>();
    coin->SetSize(40.0f, 40.0f);
    coin->SetDepth(3);
    coin->SetAtlasName("Roulette");
    coin->SetSpriteName("coin01");
    p->kCoinSpr = coin;
    p->kRemainLabel = AddLabel(w, remain, "RemainLabel", 60.0f, 0.0f);
    return Finish(root);
}

Object* RouletteScreenTemplates::BuildResultPopup(World& w) {
    // Unlike the reward board's popup, this root gets no button of its own, so the click handler
    // sits on OKBtn alone.
    Object* root = ScreenRoot(w, "RouletteResultPopup", 50, false);
    auto* p = root->AddComponent<UIRouletteResultPopup>();
    Object* main = Child(w, root, "Main");
    p->MainObj = main;
    p->kIconTex = AddTexture(w, main, "Icon", 0.0f, 60.0f, 128.0f);
    p->IconNumLabel = AddLabel(w, main, "Num", 60.0f, 0.0f);
    p->kText = AddLabel(w, main, "Text", 0.0f, -60.0f);
    AddButton(w, main, "OKBtn", Call(p, &UIRouletteResultPopup::OnClickOK), 0.0f, -150.0f);
    return Finish(root);
}

Object* RouletteScreenTemplates::BuildHistoryPopup(World& w) {
    Object* root = ScreenRoot(w, "RouletteHistoryPopup", 50, false);
    auto* p = root->AddComponent<UIRouletteHistoryPopup>();
    Object* main = Child(w, root, "Main");
    FList* list = FList::AddVertical(w, main, "List", 700.0f, 400.0f);
    Object* listObj = &list->object();
    Object* row = Child(w, listObj, "Row");
    // This row is the pattern handed to the list as mTargetItem, not an entry of the history, so
    // it stays hidden.
    row->SetActive(false);
    // As wide as the list. At 60 units a row, the list's height of 400 holds six full rows (360)
    // and part of a seventh, if they are stacked without gaps.
    row->AddComponent<ui::Widget>()->SetSize(700.0f, 60.0f);
    auto* slot = row->AddComponent<UIRewardSlot>();
    slot->kIconTex.Set(*row, AddTexture(w, row, "Icon", -300.0f, 0.0f, 50.0f));
    slot->kCoinTex.Set(*row, AddTexture(w, row, "Coin", -240.0f, 0.0f, 30.0f));
    slot->kName.Set(*row, AddLabel(w, row, "Name", -60.0f));
    slot->kDate.Set(*row, AddLabel(w, row, "Date", 200.0f));
    row->AddComponent<ui::Button>()->AddClickHandler([row] {
        if (auto* s = row->GetComponent<UIRewardSlot>()) s->OnClickSlot();
    });
    // Handed over only when the row has its slot, its parts and its click handler, so the list
    // does not get a half-built pattern.
    list->mTargetItem = row;
    p->_listInstance = list;
    p->kCloseBtn =
        AddButton(w, main, "CloseBtn", Call(p, &UIRouletteHistoryPopup::OnClick_Back), 320.0f, 240.0f);
    return Finish(root);
}

// The names are the same ones the builders give their roots. The JSON argument is ignored, because
// the layout is fixed in code. The wheel has no entry of its own: each run of the panel's builder
// makes one along with the panel.
void RouletteScreenTemplates::Register(engine::TemplateRegistry& templates) {
    templates.Register("RoulettePanel", [](World& w, const nlohmann::json&) { return BuildPanel(w); });
    templates.Register("RouletteResultPopup",
                       [](World& w, const nlohmann::json&) { return BuildResultPopup(w); });
    templates.Register("RouletteHistoryPopup",
                       [](World& w, const nlohmann::json&) { return BuildHistoryPopup(w); });
}

}  // namespace quor
