/*
 * Builds the reward board screen and its prize popup and wires them to their components. The
 * sixteen cards lie on a ring and are kept in two lists over the same objects, one in ring order
 * and one in opening order. Each of the two boards gets its own set of looping fires and its own
 * one-shot win effect. Both screens are switched on last, after their references are filled.
 */
#include <string>

#include "engine/clip_player.h"
#include "engine/object.h"
#include "engine/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture.h"
#include "engine/ui/tween.h"
#include "engine/world.h"
#include "modes/mode_screen_builder.h"
#include "modes/mode_screen_templates.h"
#include "modes/particle_object.h"
#include "modes/ui_reward_panel.h"
#include "modes/ui_reward_result_popup.h"
#include "modes/ui_reward_unit.h"

namespace quor {

namespace {

using engine::Object;
using engine::World;
namespace ui = engine::ui;
using namespace modebuild;

// The edge of a 5 x 5 square has 16 cells, four to a side. RingCell has its branches cut for 0 to
// 15, so another count needs a new layout there as well.
constexpr int kCards = 16;
// Distance between the centres of neighbouring cells, used for both columns and rows.
constexpr float kCell = 130.0f;

// Card n's cell on the ring of a 5 x 5 board, clockwise from the top-left corner, so that the
// highlight runs round the board.
glm::vec2 RingCell(int n) {
    // Each side owns the corner it starts from: 0 is top left, 4 top right, 8 bottom right and 12
    // bottom left. Whichever coordinate a branch does not set stays 0.
    int col = 0, row = 0;
    if (n < 4) {
        col = n;
    } else if (n < 8) {
        col = 4;
        row = n - 4;
    } else if (n < 12) {
        col = 12 - n;
        row = 4;
    } else {
        row = 16 - n;
    }
    // Subtracting 2 centres the board on its parent, and y is turned round because rows count
    // downwards. Card 13 has column 0 and row 3, which gives (-260, -130).
    return {(static_cast<float>(col) - 2.0f) * kCell, (2.0f - static_cast<float>(row)) * kCell};
}

// The cards open from both ends of the ring at once: 0 and 8, 1 and 9, ... 7 and 15.
int OpeningCard(int i) { return i / 2 + (i % 2) * (kCards / 2); }

UIRewardUnit* AddCard(World& w, Object* board, int n) {
    const glm::vec2 at = RingCell(n);
    // Replaces the first three characters of the name with "Card" and keeps the rest, so this
    // depends on RowName's prefix being three characters long.
    Object* card = Child(w, board, RowName(n).replace(0, 3, "Card"), at.x, at.y);
    auto* ani = card->AddComponent<engine::ClipPlayer>();
    ani->AddClip({UIRewardUnit::kClipIn, 0.3f, engine::AnimationClip::Wrap::Once, {}});
    ani->AddClip({UIRewardUnit::kClipOut, 0.3f, engine::AnimationClip::Wrap::Once, {}});
    ani->AddClip({UIRewardUnit::kClipIdle, 1.0f, engine::AnimationClip::Wrap::Loop, {}});
    auto* unit = card->AddComponent<UIRewardUnit>();
    unit->kUIAni = ani;
    unit->kBGSpr = AddSprite(w, card, "BG", "card_bg");
    unit->kSeleteSpr = AddSprite(w, card, "Select", "BoxEff01");
    unit->kOldSeleteSpr = AddSprite(w, card, "OldSelect", "BoxEff02");
    unit->kTextLabel = AddLabel(w, card, "Text", 0.0f, -45.0f);
    unit->kIconTex = AddTexture(w, card, "Icon", 0.0f, 10.0f);
    // The card stays hidden until it is switched on; its references are already set by then.
    card->SetActive(false);
    return unit;
}

// A particle effect on its own object; a fire has its flame below it with the scale tween that
// shrinks it when its board goes.
ParticleObject* AddEffect(World& w, Object* parent, const std::string& name, const char* flame, float x,
                          float y, bool loop) {
    Object* o = Child(w, parent, name, x, y);
    auto* system = o->AddComponent<engine::ParticleSystem>();
    system->loop = loop;
    system->duration = loop ? 2.0f : 1.5f;
    system->start_lifetime = 0.5f;
    if (flame) {
        Object* f = Child(w, o, flame);
        // The flame must not start with its parent object; it waits until it is played.
        f->AddComponent<engine::ParticleSystem>()->play_on_awake = false;
        // Added disabled, since an enabled tween would begin to change the flame's scale right
        // away.
        f->AddComponent<ui::TweenScale>()->SetEnabled(false);
    }
    auto* effect = o->AddComponent<ParticleObject>();
    effect->kIsUILayer = true;
    effect->kRenderQueueDepth = 2;
    return effect;
}

}  // namespace

Object* ModeScreenTemplates::BuildRewardPanel(World& w) {
    Object* root = ScreenRoot(w, nullptr, "RewardPanel", 10);
    auto* p = root->AddComponent<UIRewardPanel>();
    AddTopMenu(w, root, p);

    Object* board = Child(w, root, "Board", 0.0f, 0.0f);
    for (int n = 0; n < kCards; ++n) p->kRewardList.emplace_back(AddCard(w, board, n));
    // A second pass is needed because the opening order reaches ahead: its second entry is card 8,
    // which must already be in kRewardList. Both lists refer to the same cards, so a change to a
    // card shows through either.
    for (int i = 0; i < kCards; ++i) p->kAniRewardList.push_back(p->kRewardList[OpeningCard(i)]);
    p->kCountLabel = AddLabel(w, root, "Count", 0.0f, 260.0f);
    Object* remain = Child(w, root, "Remain", 450.0f, -200.0f);
    p->kCoinSpr = AddSprite(w, remain, "CoinSpr", "coin01", -60.0f);
    p->kRemainLabel = AddLabel(w, remain, "RemainLabel", 40.0f);

    Object* b = Child(w, Child(w, root, "B", 0.0f, -320.0f), "Root");
    AddButton(w, b, "RunBtn", Call(p, &UIRewardPanel::OnClickRunBtn), 0.0f);
    AddButton(w, b, "InitBtn", Call(p, &UIRewardPanel::OnClickInitBtn), 140.0f);
    AddButton(w, b, "ExploreBtn", Call(p, &UIRewardPanel::OnClickExploreBtn), -280.0f);
    AddButton(w, b, "RaidBtn", Call(p, &UIRewardPanel::OnClickRaidBtn), -140.0f);
    AddCornerButtons(w, root, Call(p, &UIRewardPanel::OnClickBack), Call(p, &UIRewardPanel::OnClickOption),
                     Call(p, &UIRewardPanel::OnClickInven));

    // Four fires a board at the board's corners, and each board's win effect.
    const glm::vec2 corners[] = {{-400.0f, 300.0f}, {400.0f, 300.0f}, {400.0f, -300.0f}, {-400.0f, -300.0f}};
    // Type 0 fills the first fire list and type 1 the second. For type 1 and corner 2 the object
    // is called "Fire12", stands at (400, -300) and has a flame child "PS_fire01". Both sets share
    // the same corners.
    for (int type : {0, 1}) {
        auto& list = type == 0 ? p->PS_fire00List : p->PS_fire01List;
        const char* flame = type == 0 ? "PS_fire00" : "PS_fire01";
        for (int i = 0; i < 4; ++i)
            list.emplace_back(AddEffect(w, root,
                                        std::string("Fire") + std::to_string(type) + std::to_string(i), flame,
                                        corners[i].x, corners[i].y, true));
    }
    // These hang below the board rather than the root, have no flame and do not loop, so each
    // plays for 1.5 s per start.
    p->kCombo0 = AddEffect(w, board, "Combo0", nullptr, 0.0f, 0.0f, false);
    p->kCombo1 = AddEffect(w, board, "Combo1", nullptr, 0.0f, 0.0f, false);
    root->SetActive(true);
    return root;
}

Object* ModeScreenTemplates::BuildRewardResultPopup(World& w) {
    Object* root = ScreenRoot(w, nullptr, "RewardResultPopup", 45);
    auto* p = root->AddComponent<UIRewardResultPopup>();
    // The whole root answers a click like the OK button, so the player need not hit the button
    // itself.
    root->AddComponent<ui::Button>()->AddClickHandler(Call(p, &UIRewardResultPopup::OnClickOK));
    Object* main = Child(w, root, "Main");
    p->kIconTex = AddTexture(w, main, "Icon", 0.0f, 60.0f);
    p->kText = AddLabel(w, main, "Text", 0.0f, -40.0f);
    AddButton(w, main, "OKBtn", Call(p, &UIRewardResultPopup::OnClickOK), 0.0f, -140.0f);
    root->SetActive(true);
    return root;
}

}  // namespace quor
