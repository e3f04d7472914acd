#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ui/f_component.h"
#include "core/ui/select_event.h"
#include "engine/ref.h"
#include "engine/ui/color.h"

namespace engine {
class Component;
class Object;
namespace ui {
class Label;
class Sprite;
class Texture;
class TweenPosition;
}  // namespace ui
}  // namespace engine

namespace quor {

class BattleAreaManager;
struct BattleUISite;
class CharacterActionState;
class CharacterStatus;
class FToggle;
class SkillInfo;
class UIBuffUnit;
class UIItemBtnUnit;
class UISkillBtnUnit;

// The battle HUD "GameMainPanel": the stage's missions with their progress and the stage timer,
// the player's HP and MP as numbers and gauges, level, mobile level, server, class and name, the
// skill, consumable and buff units, the automatic-play toggle, and the pause, inventory and
// console buttons. Widget paths (below the panel):
//   LT/Root/   ClassTex, Level, MobileLevel, FreeMode, ServerCaption, ServerName, ClassName,
//              CharName, HP/{Now, Max, Fill}, MP/{Now, Max, Fill}
//   Mission/   Spr, Text, Count; Mission/List/ the five row templates (BG, Icon, Text, Count)
//   RB/Root/   SkillBtnUnit_00..03, ItemBtnUnit_00..03
//   CB/Root/   BuffSpr_00, BuffSpr_01
//   RT/Root/   AutoToggle/{Auto, Manual}, PauseBtn (the back key's button), InvenBtn,
//              CommandInputBtn
//   LB/Root/   Joystick (with its Thumb): the on-screen joystick (UIJoystick), a pad of radius 100
//              centred on screen point (160, 160) of the 1280 x 720 screen (origin bottom left,
//              y up): a touch that begins on the pad and moves feeds the movement axes, e.g.
//              "touch began 0 160 160", "touch moved 0 260 160" (full right), "touch ended".
// Clip 0 is the tower banner's entrance, clip 1 the tower's end.
class UIGameMainPanel : public FComponent {
public:
    static constexpr const char* kName = "GameMainPanel";
    static constexpr float kIntroClipLength = 1.0f;
    static constexpr const char* kAutoPlayKey = "AutoPlay";
    static constexpr const char* kPausePopup = "GamePausePopup";
    static constexpr const char* kInventoryPopup = "InventoryPopup";
    static constexpr int kCountText = 1900;
    static constexpr float kRowSpacing = 100.0f;
    static constexpr float kGaugeTop = 26.0f;
    static constexpr float kGaugeSeconds = 0.2f;
    // The joystick's centre from the bottom-left corner, in design pixels.
    static constexpr float kJoystickX = 160.0f;
    static constexpr float kJoystickY = 160.0f;

    enum class MissionPanel : int {
        red_no_spr = 0,
        blue_item_spr = 1,
        red_mon_spr = 2,
        blue_dummy_spr = 3,
        yellow_no_spr = 4
    };
    // kAutoToggle's states.
    static constexpr int kAutoState = 0;
    static constexpr int kManualState = 1;

    UIGameMainPanel() : FComponent(TYPE::Fixed) {}

    // --- fields, in order ---
    engine::Ref<engine::ui::Sprite> kMissionBGSpr;
    engine::Ref<engine::ui::Label> kMissionTextLabel;
    engine::Ref<engine::ui::Label> kMissionCountLabel;
    engine::Ref<engine::Object> kCommandInputBtn;
    int missionIndex_ = -1;
    std::vector<engine::Ref<engine::Object>> kMissionList;  // by MissionPanel
    engine::ui::Color MissionSuccessBGColor = engine::ui::Color::White();
    engine::Ref<engine::ui::Texture> kClassTex;
    engine::Ref<FToggle> kAutoToggle;
    std::vector<engine::Ref<UISkillBtnUnit>> kSkillBtnList;
    std::vector<engine::Ref<UIItemBtnUnit>> kItemBtnList;
    std::vector<engine::Ref<UIBuffUnit>> kBuffList;
    std::vector<engine::Ref<engine::ui::Label>> kInfoLabelList;  // server caption, server, class, name
    std::vector<engine::Ref<engine::ui::Label>> kHPLabelList;    // now, max
    std::vector<engine::Ref<engine::ui::Label>> kMPLabelList;
    engine::Ref<engine::ui::Label> kLevel;
    engine::Ref<engine::ui::Label> kMobileLevel;
    engine::Ref<engine::ui::Label> kFreeMode;
    engine::Ref<engine::ui::TweenPosition> kHPTweenPos;
    engine::Ref<engine::ui::TweenPosition> kMPTweenPos;
    int kTweenHeight = 52;
    std::vector<engine::Ref<engine::Object>> labelObjectList_;
    int cheatTouch_ = 0;
    float touchLimitTime_ = 1.0f;

    // --- the screen ---
    void OnCreate() override;
    void OnActivated() override;
    void OnBegin() override;
    void OnDeactivated() override;
    void Renewal(bool bChildren) override;
    void OnClose() override;
    void OnFrame() override;
    // The application resumed (paused false) during a running battle with no popup open: the
    // pause popup opens.
    void OnAppPause(bool paused) override;

    // Builds the mission rows (once per activation cycle) and refreshes their texts.
    void GameUIUpdate();
    // The consumable buttons take the inventory's counts.
    void UpdateConsumeItem();
    // AppMgr.MyControlObject := object, then UpdateCharacterInfo.
    void SetSelfCtrlObject(engine::Object* object);
    void SetSelfCtrlSkill(int index, const std::string& iconName, SkillInfo* skill);
    void UpdateCharacterInfo();
    // The gauges' fills move to (0, 26 - kTweenHeight x lost, 0): the tween starts again from the
    // fill's place at every call.
    void SetHPHeight(float lost);
    void SetMPHeight(float lost);
    // The toggle's callback: a click switches the player's controllers and stores "AutoPlay".
    bool OnCallbackToggleSelect(int index, SelectEvent event);
    // HP (MP) + 30 % of the maximum, capped at the maximum.
    void OnClickHpPotion();
    void OnClickMpPotion();
    void OnClickPause();
    void OnClickInven();
    void OnClickInput();
    // The stage timer's text: "{0:[b]0[/b].00}" of the remaining seconds rounded to two decimals
    // (whole seconds bold), e.g. 12.345 -> "[b]12[/b].35".
    static std::string TimerText(float seconds);
    // Clip `index` in real time (the tower's end plays clip 1 while the game runs slowly).
    void PlayClipRealtime(int index);

    // The HUD's slots in the battle flow, the automatic play and the answer dispatch.
    static void InstallHooks();
    // The panel's object below `parent`, with its widgets, units and clips.
    static engine::Object* Build(const BattleUISite& site, engine::Object* parent);

private:
    // HP, MaxHP, MP, MaxMP as the labels show them (none before the first frame writes them).
    std::array<std::optional<std::int32_t>, 4> shownValues_{};
    // The player's action state, looked for again only when the player's object changes.
    engine::Ref<CharacterActionState> playerState_;
    // The stage timer's last text by its whole hundredths, and the label of the time-limited
    // mission's row with its object.
    std::optional<long long> timerHundredths_;
    std::string timerText_;
    engine::Ref<engine::Object> timeLabelObject_;
    engine::Ref<engine::ui::Label> timeLabel_;

    CharacterStatus* FramePlayerStatus();
    // BattleAreaManager::Current() for the frame: the app's current manager, cast again only when
    // it is another component (by handle) than the one last cast.
    BattleAreaManager* FrameManager();
    engine::Ref<engine::Component> managerSeen_;
    BattleAreaManager* manager_ = nullptr;

    void ClearSingleMission();
    void ClearClassTexture();
    void MakeMissionRows();
    void BindCharacterBuffs();
};

}  // namespace quor
