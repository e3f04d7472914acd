/*
 * Builds the ranking popup's object tree in code and hands its labels, colours and row slots to
 * the UIRankingPopup component. AddRows fills both row lists, the top ten and three more, and
 * leaves the rows hidden. Buttons are wired straight to methods of the component or its base, and
 * the root is switched on last, once everything is in place.
 */
#include <string>

#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/world.h"
#include "modes/mode_screen_builder.h"
#include "modes/mode_screen_templates.h"
#include "modes/ui_ranking_popup.h"
#include "modes/ui_ranking_slot.h"

namespace quor {

namespace {

using engine::Object;
using engine::World;
using namespace modebuild;

constexpr int kTopRows = 10;
constexpr int kAroundRows = 3;

// Row i sits 40 units below row i - 1. With the list at y = 250 the tenth top row ends up at 250 -
// 360 = -110, clear of the second list at -200; a thirteenth row would land at -230 and overlap
// it.
void AddRows(World& w, Object* list, int count, std::vector<engine::Ref<UIRankingSlot>>& rows) {
    for (int i = 0; i < count; ++i) {
        Object* row = Child(w, list, RowName(i), 0.0f, -40.0f * static_cast<float>(i));
        auto* slot = row->AddComponent<UIRankingSlot>();
        slot->kRankLabel = AddLabel(w, row, "Rank", -300.0f);
        slot->kServerLabel = AddLabel(w, row, "Server", -150.0f);
        slot->kNameLabel = AddLabel(w, row, "Name", 50.0f);
        slot->kPointLabel = AddLabel(w, row, "Point", 250.0f);
        slot->kMyIconObject = &AddSprite(w, row, "MyIcon", "icon_my", -360.0f)->object();
        // Hidden only after its labels are made, so an unfilled row is not on screen.
        row->SetActive(false);
        rows.emplace_back(slot);
    }
}

}  // namespace

Object* ModeScreenTemplates::BuildRankingPopup(World& w) {
    Object* root = ScreenRoot(w, nullptr, "RankingPopup", 40);
    auto* p = root->AddComponent<UIRankingPopup>();
    p->kDefaultTextColor = engine::ui::Color::White();
    p->kMyTextColor = engine::ui::Color::FromBytes(0x5F, 0xE0, 0x5F);
    p->kTop3TextColor = engine::ui::Color::FromBytes(0xFF, 0xC8, 0x3C);
    // The root itself is a button, so a click that lands on it closes the popup just as CloseBtn
    // does.
    root->AddComponent<engine::ui::Button>()->AddClickHandler(Call<FComponent>(p, &FComponent::OnClickClose));
    p->kBack = Child(w, root, "Back");
    Object* main = Child(w, root, "Main");
    AddRows(w, Child(w, main, "Top", 0.0f, 250.0f), kTopRows, p->RankingInfoTopSlots);
    AddRows(w, Child(w, main, "Around", 0.0f, -200.0f), kAroundRows, p->RankingInfoSlots);
    p->kRankTimeLabel = AddLabel(w, main, "RankTime", 0.0f, 300.0f);
    AddButton(w, main, "CloseBtn", Call<FComponent>(p, &FComponent::OnClickClose), 560.0f, 300.0f);
    AddButton(w, main, "BackBtn", Call(p, &UIRankingPopup::OnClickBack), -560.0f, 300.0f);
    root->SetActive(true);
    return root;
}

}  // namespace quor
