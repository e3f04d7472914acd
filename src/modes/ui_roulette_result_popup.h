#pragma once

#include <vector>

#include "core/ui/f_component.h"
#include "engine/ref.h"

namespace engine {
class Object;
}
namespace engine::ui {
class Label;
class Texture;
}  // namespace engine::ui

namespace quor {

// "RouletteResultPopup": the prize of a finished spin; OK hands control back to the roulette
// screen (it leaves the hidden board, or ends the spin's cycle).
class UIRouletteResultPopup : public FComponent {
public:
    UIRouletteResultPopup() : FComponent(TYPE::Popup) {}

    engine::Ref<engine::ui::Texture> kIconTex;
    engine::Ref<engine::Object> MainObj;
    engine::Ref<engine::ui::Label> IconNumLabel;
    engine::Ref<engine::ui::Label> kText;
    int _type = 0;
    std::vector<engine::Ref<engine::Object>> numIcon_list;

    void Renewal(bool bChildren) override;
    void OnClickOK();
};

}  // namespace quor
