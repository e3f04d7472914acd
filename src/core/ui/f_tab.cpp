/*
 * Switches a tab group: OnCreate binds the buttons' clicks to OnClickTab, and both clicks and
 * activation end in SetTab. SetTab asks EventCallBack first, so a refusal leaves the stored index
 * and the visuals untouched, then pairs button i with tab screen i in one pass.
 */
#include "core/ui/f_tab.h"

#include "core/ui/f_component.h"
#include "engine/object.h"
#include "engine/ui/button.h"

namespace quor {
namespace {

void Show(engine::Object& button, const char* child, bool on) {
    if (engine::Object* o = button.FindChild(child)) o->SetActive(on);
}

}  // namespace

void FTab::SetTab(int index, SelectEvent event) {
    if (EventCallBack && !EventCallBack(index, event)) return;
    kSelectTab = index;
    for (std::size_t i = 0; i < kBtnList.size(); ++i) {
        const bool selected = static_cast<int>(i) == index;
        if (engine::Object* b = kBtnList[i].Get()) {
            Show(*b, "SelSpr", selected);
            Show(*b, "SelLabel", selected);
            Show(*b, "Spr", !selected);
            Show(*b, "Label", !selected);
        }
        // The pass runs over the buttons, so there may be fewer screens than buttons.
        if (i >= kTabList.size()) continue;
        FComponent* tab = kTabList[i].Get();
        if (!tab) continue;
        if (selected) {
            tab->object().SetActive(true);
            tab->Renewal(false);
        } else {
            tab->object().SetActive(false);
        }
    }
}

void FTab::OnCreate() {
    // The handlers hold a ref instead of `this`, so a click after the group is gone does nothing.
    engine::Ref<FTab> self(this);
    for (std::size_t i = 0; i < kBtnList.size(); ++i) {
        engine::Object* o = kBtnList[i].Get();
        engine::ui::Button* button = o ? o->GetComponent<engine::ui::Button>() : nullptr;
        if (!button) continue;
        const int index = static_cast<int>(i);
        button->AddClickHandler([self, index] {
            if (FTab* t = self.Get()) t->OnClickTab(index);
        });
    }
}

}  // namespace quor
