#pragma once

#include <vector>

#include "data/char_data.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace engine::ui {
class Sprite;
}

namespace quor {

// A buff icon of the battle HUD: shown by SetBuff, its fill counts the buff's time down, then it
// fades out over 0.5 s and hides. While it runs (countdown and fade-out) the character's total
// attack or defence includes the buff (CharData reads IS_ON through the HUD's indicator).
class UIBuffUnit : public engine::Component {
public:
    static constexpr float INIT_ALPHA = 0.5f;
    static constexpr float kFadeOutSeconds = 0.5f;

    bool _bOntime = false;
    int _index = 0;
    int _count = 0;
    float _nowtime = 0.0f;
    float _maxtime = 0.0f;
    float _fadeouttime = 0.0f;
    float _fadeoutmaxtime = 0.0f;
    // 0 the icon (the unit's own object), 1 the countdown fill (below it).
    std::vector<engine::Ref<engine::ui::Sprite>> sprs_;
    eBuffType buffType = eBuffType::Buff_PowerUp;

    bool IS_ON() const { return _bOntime; }

    // Starts (or restarts) the buff: `seconds` of countdown, then the fade-out; shows the object
    // and adds the buff to the character.
    void SetBuff(float seconds, eBuffType type);
    void OnFrame() override;

    // Nothing in the client calls these two.
    void InitItem(int index, int count);
    void OnClickItem();

    // The indicator CharData keeps for a unit: on while the unit runs, off once it is gone.
    static CharData::BuffIndicator Indicator(UIBuffUnit* unit);

    // The icon with its Fill below an object named `name` (hidden).
    static engine::Object* Build(engine::Object* parent, const std::string& name);

private:
    void CollectSprites();
};

}  // namespace quor
