#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "core/ui/f_component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/color.h"

namespace engine {
class Object;
}
namespace engine::ui {
class Label;
class Sprite;
class Texture;
class TweenPosition;
class Widget;
}  // namespace engine::ui

namespace quor {

// The lobby's home screen "LobbyMainPanel": the current character (class icon, levels with the
// experience bar, server, class, name, the statistics rows of the slide-in information panel), the
// top menu (keys with the next key's remaining time, raid tickets, coins, tower points) redrawn
// every frame, and the buttons that lead to every other lobby feature.
class UILobbyMainPanel : public FComponent {
public:
    static constexpr int kValueRowCount = 24;
    // Where the information panel slides to, and how long it takes.
    static constexpr float kCharInfoOpenX = 321.0f, kCharInfoOpenY = 332.0f, kCharInfoSlide = 0.2f;

    UILobbyMainPanel() : FComponent(TYPE::Panel) {}

    // --- scene references (the optional ones may stay empty) ---
    engine::Ref<engine::ui::Texture> kClassTex;
    engine::Ref<engine::ui::Label> kInfo_Level, kInfo_Mobile_Level, kInfo_LT, kInfo_LB, kInfo_RT, kInfo_RB;
    std::vector<engine::Ref<engine::ui::Label>> kValueList;
    engine::Ref<engine::ui::Label> kTECountLabel, kTELabel, kTRLabel, kCELabel, kCRLabel, kPointLabel;
    engine::Ref<engine::Object> kCharInfo;
    engine::Ref<engine::ui::TweenPosition> kCharInfoTweenPos;
    engine::Ref<engine::Object> kCharInfoBtn, kCharInfoCloseBtn, kBack;
    engine::Ref<engine::Object> kDungeonCoinBtn, kRouletteCoinBtn, kConsumeItemCoinBtn, kInventoryInitBtn,
        kCommandInputBtn;
    engine::Ref<engine::Object> kExploreBtn, kExploreBtn3;
    engine::Ref<engine::ui::Label> kExploreBtn3Stage;
    engine::Ref<engine::ui::Widget> kExploreBtn3StageLayout;
    engine::Ref<engine::ui::Sprite> kExpSpr;
    engine::Ref<engine::ui::Label> kExpLabel;
    engine::Ref<engine::Object> kInvenRecommeded;
    engine::ui::Color plusTextureColor = engine::ui::Color::White();
    engine::ui::Color minusTextureColor = engine::ui::Color::White();

    // --- state ---
    glm::vec3 _CharInfoStartPos{0.0f};
    bool bBack_ = false;
    bool bClicked_ = false;
    bool bFixedBackWhenOnClose_ = false;
    int cheatTouch_ = 0;
    float touchLimitTime_ = 1.0f;
    double sendRefreshTime_ = 0.0;

    // --- screen operations ---
    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void SetUIActive(bool active, float waitTime, bool animate) override;
    // Redraws the whole panel from the shared state (nothing without an account and a character).
    void Renewal(bool bChildren) override;
    void OnClose() override;
    void OnFrame() override;
    // The console's entry gesture, one frame of it; true when it completes.
    bool CheatIn();

    // The top menu: key count and time, tickets, coins, tower points; the local key expiry.
    void RenewalTopMenu();
    // The top menu's keys, tickets, coins and (tower game type) points, as every lobby screen with
    // this menu shows them; an expired first key asks for the key info again (throttled by
    // sendRefreshTime) or runs redraw.
    struct TopMenuLabels {
        engine::ui::Label *keyCount, *keyTime, *raidTicket, *stageCoin, *raidCoin, *point;
    };
    static void RenewalTopMenu(const TopMenuLabels& labels, double& sendRefreshTime,
                               const std::function<void()>& redraw);
    // The inventory button's mark: an item can be enhanced or mixed now.
    void RefreshRecommendedLable();
    // Writes the text into the first direct child of `o` that carries a label.
    static void pushValueChildLabel(engine::Object* o, const std::string& text);

    // The key time text for a first key with `remainSeconds` left (at least 0).
    static std::string KeyTimeText(double remainSeconds);

    // --- buttons ---
    void OnClickCharInfo();
    void OnClickCharInfoClose();
    void OnClickInven();
    void OnClickExplore();
    void OnClickRunDungeon();
    void OnClickKeyInfo();
    void OnClickRanking();
    void OnClickOption();
    void OnClickRoulette();
    void OnClickRaid();
    void OnClickReward();
    void OnClickBack();
    void OnClickInventoryBack();
    void OnClickCleanCache();
    void OnClickTestInven();
    void OnClickInput();
    void OnClickRouletteCoin();
    void OnClickDungeonCoin();
    void OnClickMtrlCoin();
    void OnClickClearMobileInventory();

private:
    engine::Routine GuardedRoutine(int action, float wait);
    void RunAction(int action);
    void SwitchPanel(const std::string& next);
    void ShowRepeatSeriesMessage();
    static bool NoticeOffered(FComponent* notice);
    void UpdateRunButtons();
    void SlideCharInfo(const glm::vec3& to, float duration);
};

}  // namespace quor
