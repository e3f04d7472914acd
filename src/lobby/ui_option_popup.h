#pragma once

#include "core/ui/f_component.h"
#include "core/ui/select_event.h"
#include "engine/ref.h"

namespace quor {

class FToggle;

// The options popup "OptionPopup": switches for the effect sounds, the music and the push
// notifications. The sound switches act at once, go into the configuration held in memory and
// are persisted ("EffectSound", "BGSound"); the push switch goes to the platform SDK only.
class UIOptionPopup : public FComponent {
public:
    static constexpr const char* kEffectKey = "EffectSound";
    static constexpr const char* kMusicKey = "BGSound";
    // UIConfirmPopup's states for the push consent.
    static constexpr int kPushOptionPopup = 1;
    static constexpr int kNightPushOptionPopup = 2;

    UIOptionPopup() : FComponent(TYPE::Popup) {}

    engine::Ref<FToggle> kSound;
    engine::Ref<FToggle> kBG;
    engine::Ref<FToggle> kPush;

    void OnActivated() override;
    void Renewal(bool) override {}
    void OnClickClose() override;

    bool OnCallbackToggleSound(int nSelect, SelectEvent type);
    bool OnCallbackToggleBGSound(int nSelect, SelectEvent type);
    bool OnCallbackTogglekPush(int nSelect, SelectEvent type);
    bool OnCallbackTogglekNightPush(int nSelect, SelectEvent type);

private:
    void Bind(const engine::Ref<FToggle>& toggle, bool (UIOptionPopup::*callback)(int, SelectEvent), bool on);
    static void SendPush(const char* prefix);
};

}  // namespace quor
