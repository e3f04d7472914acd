#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/game_table.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class ClipPlayer;
}
namespace engine::ui {
class Label;
class Sprite;
class Texture;
}  // namespace engine::ui

namespace quor {

// One card of the reward board: its reward's icon and text, the highlight frame of the running
// light (lit, then fading out) and the mark of a card already won on this deal.
class UIRewardUnit : public engine::Component {
public:
    enum class RewardUnitAni { none = 0, wait = 1, destory = 2 };
    static constexpr const char* kClipIn = "[IN]RewardUnit";
    static constexpr const char* kClipOut = "[OUT]RewardUnit";
    static constexpr const char* kClipIdle = "[Idle]RewardUnit";

    engine::Ref<engine::ClipPlayer> kUIAni;
    engine::Ref<engine::ui::Sprite> kSeleteSpr;
    engine::Ref<engine::ui::Sprite> kOldSeleteSpr;
    engine::Ref<engine::ui::Sprite> kBGSpr;
    engine::Ref<engine::ui::Label> kTextLabel;
    engine::Ref<engine::ui::Texture> kIconTex;
    int kState = 0;  // 0 dealt and hidden, 1 open, 2 closed
    int _boardtype = 0;

    int Index() const { return _index; }
    // The card's row; none for a card the deal has no row for.
    const std::optional<GameTable::RewardBoard::Param>& RewardData() const { return _rewarddata; }
    RewardUnitAni Ani() const { return _ani; }

    // Shows the row (none: the card stays hidden and empty) with the won mark when its position
    // is in the won list, the highlight too when it is the last one; the card is hidden, state 0.
    void InitRewardUnit(int boardtype, int index, const GameTable::RewardBoard::Param* rewarddata,
                        const std::vector<int>& resultlist);
    // Lights the highlight in yellow for `speed` seconds, then fades it over 5 x speed.
    void SetSeleteAni(float speed);
    void SetOldSelete();
    // Opens or closes the card after `waittime` seconds (at once for 0).
    void PlayAni(bool open, float waittime);
    void PlayOpen();
    void PlayClose();
    void PlayLoop();
    void OnFrame() override;

private:
    void CancelClips();

    int _index = 0;
    std::optional<GameTable::RewardBoard::Param> _rewarddata;
    RewardUnitAni _ani = RewardUnitAni::none;
    float _waitime = 0.0f;
    float _destorytime = 0.0f;
    float _destorytimemax = 0.0f;
    std::vector<std::string> _aninamelist;
};

}  // namespace quor
