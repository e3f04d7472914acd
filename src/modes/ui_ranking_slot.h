#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui/color.h"

namespace engine {
class Object;
}
namespace engine::ui {
class Label;
}

namespace quor {

struct RankingInfo;
class UIRankingPopup;

// One row of the tower ranking: rank, server name, character name and points, and the mark of the
// player's own row. Every widget may be absent.
class UIRankingSlot : public engine::Component {
public:
    engine::Ref<engine::ui::Label> kRankLabel;
    engine::Ref<engine::ui::Label> kServerLabel;
    engine::Ref<engine::ui::Label> kNameLabel;
    engine::Ref<engine::ui::Label> kPointLabel;
    engine::Ref<engine::Object> kMyIconObject;

    // Shows one record; the popup gives the row colours. `index` is not read.
    void UpdateSlot(int index, const quor::RankingInfo& data, const UIRankingPopup& popup,
                    bool isTopRankingList);
    void SetTextColor(const engine::ui::Color& color);
    // Hides the own-row mark.
    void SetActiveMyIcon();
};

}  // namespace quor
