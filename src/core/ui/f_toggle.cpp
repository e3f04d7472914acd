/*
 * Shows one state object at a time and changes it on clicks. OnCreate gives each button its index,
 * OnClickToggle turns that index into the next state, and SetToggle stores and shows it unless
 * EventCallBack refuses.
 */
#include "core/ui/f_toggle.h"

#include "core/sound_go_manager.h"
#include "engine/object.h"
#include "engine/ui/button.h"

namespace quor {

void FToggle::SetToggle(int state, SelectEvent event) {
    if (EventCallBack && !EventCallBack(state, event)) return;
    kSelect = state;
    for (std::size_t i = 0; i < kBtnList.size(); ++i)
        if (engine::Object* o = kBtnList[i].Get()) o->SetActive(static_cast<int>(i) == state);
}

void FToggle::OnClickToggle(int clickedState) {
    // Plays before the callback is asked, so a refused click is heard too.
    if (SoundGOManager* sound = SoundGOManager::Instance())
        sound->PlayAudioClip("SFX_UI_CLICK", SoundGOManager::AUDIOTYPE::SFX_UI, false);
    // Clicking state 2 of a larger group leads to 0.
    SetToggle(clickedState == 0 ? 1 : 0, SelectEvent::Click);
}

void FToggle::OnCreate() {
    engine::Ref<FToggle> self(this);
    for (std::size_t i = 0; i < kBtnList.size(); ++i) {
        engine::Object* o = kBtnList[i].Get();
        engine::ui::Button* button = o ? o->GetComponent<engine::ui::Button>() : nullptr;
        if (!button) continue;
        const int state = static_cast<int>(i);
        button->AddClickHandler([self, state] {
            if (FToggle* t = self.Get()) t->OnClickToggle(state);
        });
    }
}

}  // namespace quor
