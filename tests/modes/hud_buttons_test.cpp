// The battle HUD's skill, consumable and buff units on the real client: the skill click and its
// cool time, the hold tooltip and its place, the consumables' counts, uses and cooldowns, the
// scrolls' buffs in both game types, the automatic play's potions, the play bot's buff step.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "battle/ai_ctrl.h"
#include "battle/input_manager.h"
#include "battle/skill_info.h"
#include "core/config.h"
#include "data/game_info.h"
#include "data/game_table.h"
#include "data/skill_table.h"
#include "devtools/bot_tester.h"
#include "engine/format.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture.h"
#include "modes/hud_fixture.h"
#include "modes/ui_buff_unit.h"
#include "modes/ui_game_tooltip_popup.h"
#include "modes/ui_item_btn_unit.h"
#include "modes/ui_skill_btn_unit.h"

namespace {

using hudtest::HudFixture;

class HudButtons : public HudFixture {
protected:
    quor::UISkillBtnUnit* Skill(int i) { return Panel()->kSkillBtnList[static_cast<std::size_t>(i)].Get(); }
    quor::UIItemBtnUnit* Item(int i) { return Panel()->kItemBtnList[static_cast<std::size_t>(i)].Get(); }
    quor::UIBuffUnit* Buff(int i) { return Panel()->kBuffList[static_cast<std::size_t>(i)].Get(); }
    quor::CharData& Char() { return *quor::GameInfo::Instance()->CharData; }
    quor::InputManager* Input() { return world().FindComponent<quor::InputManager>(); }
    quor::GameUIManager* Game() { return quor::GameUIManager::Instance(); }
    void SetGameType(quor::eGameType type) { quor::AppMgr::Instance()->ConfigData()->GameType = type; }
    // The skill's own cooling switch: its launch starts it, a long step ends it.
    static void SetCooling(quor::SkillInfo& skill, bool on) {
        if (on)
            skill.quor::SkillInfo::OnStartSkill(0);
        else
            skill.StepCoolTime(0.0f, 1e6f);
    }
};

// Buttons 0..2 take the Warrior's normal skill and first two skills with their icons; the
// fourth stays unbound.
TEST_F(HudButtons, SkillButtonsAreBoundWithTheirIcons) {
    Load();
    for (int i = 0; i < 3; ++i) {
        const quor::SkillInfo* skill = Skill(i)->skillInfo();
        ASSERT_NE(skill, nullptr) << i;
        EXPECT_TRUE(Skill(i)->_bskill);
        EXPECT_EQ(Skill(i)->kIconTex->TextureName(), "UI/Icon/Skill/" + skill->SkillIcon + ".png") << i;
        EXPECT_FALSE(Skill(i)->kText->object().ActiveSelf());
    }
    EXPECT_EQ(Skill(0)->skillInfo()->name, "Fierce Attack");
    EXPECT_EQ(Skill(2)->skillInfo()->name, "Smash");
    EXPECT_FALSE(Skill(3)->_bskill);
}

// A tap writes the button's code unless its skill cools down; an unbound button writes the code
// of its scene index.
TEST_F(HudButtons, ASkillTapRequestsTheSkillUnlessItCools) {
    Load();
    using Code = quor::InputManager::eInputCode;
    quor::InputManager* input = Input();
    ASSERT_NE(input, nullptr);
    quor::SkillInfo* skill = Skill(1)->skillInfo();
    ASSERT_NE(skill, nullptr);
    struct Case {
        int button;
        bool cooling;
        Code code;
    };
    for (const Case& k : {Case{1, false, Code::Skill1}, Case{1, true, Code::None},
                          Case{0, false, Code::NormalSkill}, Case{3, false, Code::Skill3}}) {
        input->InputCode(Code::None);
        if (quor::SkillInfo* s = Skill(k.button)->skillInfo()) SetCooling(*s, k.cooling);
        Skill(k.button)->OnClickSkill();
        EXPECT_EQ(input->InputCode(), k.code) << k.button;
    }
}

// While cooling: fill = left / max and the countdown the whole seconds left plus one; at 0 left
// the fill is empty and the text the full cool time; not cooling, the fill is emptied.
TEST_F(HudButtons, TheCoolTimeFillAndCountdown) {
    Load();
    quor::UISkillBtnUnit* button = Skill(2);
    quor::SkillInfo* skill = button->skillInfo();
    ASSERT_NE(skill, nullptr);
    struct Case {
        bool cooling;
        float left, max, fill;
        const char* text;
    };
    for (const Case& k : {Case{true, 3.2f, 10.0f, 0.32f, "4"}, Case{true, 0.0f, 10.0f, 0.0f, "10"},
                          Case{false, 5.0f, 10.0f, 0.0f, nullptr}}) {
        // The skill controller counts its cool time down every step: the case is set right before
        // the button's frame reads it.
        SetCooling(*skill, k.cooling);
        skill->CoolTime = k.left;
        skill->MaxCoolTime = k.max;
        button->OnFrame();
        EXPECT_NEAR(button->kTimeTex->FillAmount(), k.fill, 1e-5f) << k.left;
        if (k.text) {
            EXPECT_EQ(button->kText->Text(), k.text) << k.left;
        }
    }
}

// A hold of more than 0.3 s of game time opens "ToolTip" once; release hides it; a press at game
// time 0 reads as none. The skill's tooltip shows the table's Korean name, its frame widened by
// half.
TEST_F(HudButtons, AHoldShowsTheTooltipOnceAndReleaseHidesIt) {
    Load();
    quor::GameUIManager* game = Game();
    quor::UISkillBtnUnit* button = Skill(1);
    // Held and let go through the buttons' own widgets.
    const auto press = [](engine::Component* unit, bool down) {
        auto* widget = unit->object().GetComponent<engine::ui::Button>();
        ASSERT_NE(widget, nullptr);
        widget->Press(down);
    };
    press(button, true);
    Frames(8);  // 0.27 s
    EXPECT_EQ(game->GetActiveUI("ToolTip"), nullptr);
    Frames(3);
    auto* tooltip = game->GetActiveUI<quor::UIGameTooltipPopup>("ToolTip");
    ASSERT_NE(tooltip, nullptr);
    const quor::SkillInfo* skill = button->skillInfo();
    const auto* row = quor::GameInfo::Instance()->SkillTableData()->FindQUOR_SKILL(
        [&](const quor::SkillTable::QUOR_SKILL::Param& r) { return r.SkillIndex == skill->SkillIndex; });
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(tooltip->descLine.size(), 1u);
    EXPECT_NE(tooltip->kText->Text().find(row->HanSkillName), std::string::npos) << tooltip->kText->Text();
    const float width = tooltip->sprUIFrame->Width();
    tooltip->SetDesc();
    const int plain = static_cast<int>(tooltip->sprUIFrame->Width());
    EXPECT_FLOAT_EQ(width, static_cast<float>(plain + plain / 2));
    // Not rebuilt while open.
    tooltip->sprUIFrame->SetWidth(width);
    Frames(5);
    EXPECT_FLOAT_EQ(tooltip->sprUIFrame->Width(), width);
    press(button, false);
    Frames(1);
    EXPECT_EQ(game->GetActiveUI("ToolTip"), nullptr);
    // A consumable's tooltip is its item's, the frame as sized.
    press(Item(0), true);
    Frames(12);
    tooltip = game->GetActiveUI<quor::UIGameTooltipPopup>("ToolTip");
    ASSERT_NE(tooltip, nullptr);
    EXPECT_EQ(tooltip->itemType_, 17);
    EXPECT_EQ(tooltip->itemIndex_, 4);
    press(Item(0), false);
    Frames(1);
    // A press stamped at game time 0.
    button->m_startTime = 0.0f;
    Frames(12);
    EXPECT_EQ(game->GetActiveUI("ToolTip"), nullptr);
}

// The place: a button in the right half of the root gets the tooltip on its left, by half the
// frame's width plus its fill's width; one in the left half on its right.
TEST_F(HudButtons, TheTooltipGoesToTheSideAwayFromTheScreenEdge) {
    Load();
    using Side = engine::ui::Anchor::Side;
    quor::UISkillBtnUnit* button = Skill(1);
    ASSERT_EQ(button->rootWidth_, 1280);
    struct Case {
        Side side;
        int x, a;
    };
    for (const Case& k :
         {Case{Side::Right, -100, 1180}, Case{Side::Left, 200, 200}, Case{Side::TopRight, -50, 1230},
          Case{Side::Bottom, 10, 650}, Case{Side::Center, -700, -60}, Case{Side::BottomLeft, 7, 7}})
        EXPECT_EQ(button->convertScreenX(k.side, k.x), k.a) << k.x;

    engine::Object* rb = button->object().Parent()->Parent();
    ASSERT_EQ(rb->name(), "RB");
    struct Place {
        Side side;
        float x;
        bool left;
    };
    for (const Place& k : {Place{Side::Right, -100.0f, true}, Place{Side::Left, 200.0f, false}}) {
        rb->GetComponent<engine::ui::Anchor>()->SetSide(k.side);
        button->object().SetLocalPosition({k.x, 100.0f, 0.0f});
        button->OnPress();
        Frames(12);
        auto* tooltip = Game()->GetActiveUI<quor::UIGameTooltipPopup>("ToolTip");
        ASSERT_NE(tooltip, nullptr);
        const float w = tooltip->sprUIFrame->Width();
        const float t = button->kTimeTex->Width();
        const float offset = k.left ? -(w * 0.5f) - t : w * 0.5f + t;
        EXPECT_FLOAT_EQ(tooltip->popupObject->LocalPosition().x, k.x + offset) << k.x;
        EXPECT_FLOAT_EQ(tooltip->popupObject->LocalPosition().y, 100.0f);
        button->OnRelease();
        Frames(1);
    }
}

// Count 1: one use shows 0, disables the button, gives the label the disabled colour and IsOnItem
// turns false; 1234 shows "1,234"; a dead character's use is refused and keeps the count.
TEST_F(HudButtons, ConsumableCountsUsesAndRefusals) {
    Load();
    quor::UIItemBtnUnit* potion = Item(0);
    potion->InitItem(0, 1234);
    EXPECT_EQ(potion->kText->Text(), "1,234");
    potion->InitItem(0, 1);
    ASSERT_TRUE(potion->IsOnItem());
    auto* button = potion->object().GetComponent<engine::ui::Button>();
    potion->OnClickItem();
    EXPECT_EQ(potion->COUNT(), 0);
    EXPECT_EQ(potion->kText->Text(), "0");
    EXPECT_FALSE(button->IsEnabled());
    EXPECT_EQ(potion->kText->GetColor().r, button->StateColor(engine::ui::Button::State::Disabled).r);
    EXPECT_FALSE(potion->IsOnItem());
    // Dead: refused.
    potion->InitItem(0, 5);
    Status()->Hp_ = 0;
    potion->OnClickItem();
    EXPECT_EQ(potion->COUNT(), 5);
    EXPECT_TRUE(potion->IsOnItem());
}

// A potion's use cools the button for 5 s of game time; the fill counts it down.
TEST_F(HudButtons, APotionCoolsForFiveSeconds) {
    Load();
    quor::UIItemBtnUnit* potion = Item(1);
    potion->InitItem(1, 3);
    Status()->MAX_MP(1000);
    Status()->MP(100);
    ASSERT_TRUE(ui().Press(Path("RB/Root/ItemBtnUnit_01")));
    EXPECT_EQ(Status()->MP(), 400);
    EXPECT_EQ(potion->COUNT(), 2);
    EXPECT_FALSE(potion->IsOnItem());
    Seconds(2.5f);
    EXPECT_NEAR(potion->kTimeTex->FillAmount(), 0.5f, 0.02f);
    potion->OnClickItem();
    EXPECT_EQ(potion->COUNT(), 2);
    Seconds(2.6f);
    EXPECT_TRUE(potion->IsOnItem());
    EXPECT_EQ(potion->kTimeTex->FillAmount(), 0.0f);
}

// The scrolls: in the stage game type +500 for 120 s and a next use after 5 s; in the tower
// 15 % of the character's own values for 20 s and a next use after 20 s. The total counts the
// buff until the 0.5 s fade-out ends. The stage comes after the tower: each case's InitItem puts
// the tower's cooldown of 20 back to 5.
TEST_F(HudButtons, ScrollsBuffTheTotalsUntilTheFadeEndsInBothGameTypes) {
    Load();
    quor::CharData& c = Char();
    struct Case {
        quor::eGameType type;
        float seconds, cooldown;
        int attackAdd, defenceAdd;
    };
    const int base = c.TOTAL_ATTACK_DAMAGE_MIN();
    const int baseDefence = c.TOTAL_DEFENSE();
    const Case cases[] = {
        {quor::eGameType::DivazudeDevud, 20.0f, 20.0f, c.AttackDamageMin * 15 / 100, c.Defense * 15 / 100},
        {quor::eGameType::ZyrQira2, 120.0f, 5.0f, 500, 500},
    };
    for (const Case& k : cases) {
        SetGameType(k.type);
        Item(2)->InitItem(2, 10);
        Item(3)->InitItem(3, 10);
        ASSERT_TRUE(ui().Press(Path("RB/Root/ItemBtnUnit_02")));
        ASSERT_TRUE(ui().Press(Path("RB/Root/ItemBtnUnit_03")));
        EXPECT_TRUE(Buff(0)->IS_ON());
        EXPECT_TRUE(ui().IsActive(Path("CB/Root/BuffSpr_00")));
        EXPECT_EQ(c.TOTAL_ATTACK_DAMAGE_MIN(), base + k.attackAdd);
        EXPECT_EQ(c.TOTAL_DEFENSE(), baseDefence + k.defenceAdd);
        EXPECT_FLOAT_EQ(Item(2)->_maxtime, k.cooldown);
        Seconds(k.cooldown - 0.5f);
        EXPECT_FALSE(Item(2)->IsOnItem());
        Seconds(0.6f);
        EXPECT_TRUE(Item(2)->IsOnItem());
        // Through the countdown and the first half of the fade-out at the full 0.5 alpha.
        Seconds(k.seconds - k.cooldown + 0.1f);
        EXPECT_TRUE(Buff(0)->IS_ON());
        EXPECT_FLOAT_EQ(Buff(0)->sprs_[0]->Alpha(), quor::UIBuffUnit::INIT_ALPHA);
        EXPECT_EQ(c.TOTAL_ATTACK_DAMAGE_MIN(), base + k.attackAdd);
        Seconds(0.3f);
        EXPECT_TRUE(Buff(0)->IS_ON());
        EXPECT_LT(Buff(0)->sprs_[0]->Alpha(), quor::UIBuffUnit::INIT_ALPHA);
        Seconds(0.3f);
        EXPECT_FALSE(Buff(0)->IS_ON());
        EXPECT_FALSE(ui().IsActive(Path("CB/Root/BuffSpr_00")));
        EXPECT_EQ(c.TOTAL_ATTACK_DAMAGE_MIN(), base);
        EXPECT_EQ(c.TOTAL_DEFENSE(), baseDefence);
    }
}

// A second scroll while the buff runs starts it again at its full time.
TEST_F(HudButtons, ARunningBuffIsRestarted) {
    Load();
    Item(2)->InitItem(2, 10);
    Item(2)->OnClickItem();
    Seconds(60.0f);
    Item(2)->OnClickItem();
    EXPECT_NEAR(Buff(0)->_nowtime, 120.0f, 1e-3f);
    Seconds(100.0f);
    EXPECT_TRUE(Buff(0)->IS_ON());
}

// A unit gone with its scene reads as off: the character's totals lose the buff.
TEST_F(HudButtons, ABuffUnitGoneWithItsSceneCountsNoMore) {
    Load();
    quor::CharData& c = Char();
    const int base = c.TOTAL_ATTACK_DAMAGE_MIN();
    Item(2)->InitItem(2, 10);
    Item(2)->OnClickItem();
    ASSERT_EQ(c.TOTAL_ATTACK_DAMAGE_MIN(), base + 500);
    // The HUD's scene goes without the panel's close step.
    world().Destroy(&Panel()->object());
    Frames(1);
    EXPECT_EQ(c.TOTAL_ATTACK_DAMAGE_MIN(), base);
}

// The automatic controller drinks through the HUD: an HP rate of 49 presses the HP potion
// (count - 1, HP + 30 %); nothing while the button cools.
TEST_F(HudButtons, AutomaticPlayDrinksThroughTheHud) {
    Load();
    engine::Object* player = Player();
    auto* ai = player->GetComponent<quor::AICtrl>();
    ASSERT_TRUE(ui().Press(Path("RT/Root/AutoToggle/Manual")));
    ASSERT_TRUE(ai->enabled());
    quor::UIItemBtnUnit* potion = Item(0);
    const int count = potion->COUNT();
    ASSERT_GT(count, 1);
    quor::CharacterStatus* s = Status();
    s->MAX_HP(100'000);
    s->MAX_MP(1000);
    s->HP(49'000);
    // Within 0.5 s the controller looks.
    Seconds(0.6f);
    EXPECT_EQ(potion->COUNT(), count - 1);
    EXPECT_GE(s->HP(), 49'000 + 30'000 - 5'000);  // the monsters may hit meanwhile
    // Cooling: another low moment gets no second potion.
    s->HP(10'000);
    Seconds(2.0f);
    EXPECT_EQ(potion->COUNT(), count - 1);
    Seconds(3.5f);
    EXPECT_EQ(potion->COUNT(), count - 2);
}

// The bot's buff step by path: an attack scroll button whose label reads above 1 is pressed while
// its buff icon is off; the icon then stays on until the buff ends.
TEST_F(HudButtons, ThePlayBotsBuffStepPressesTheScrollByPath) {
    Load();
    Item(2)->InitItem(2, 2);
    Item(3)->InitItem(3, 1);
    quor::BotTester* bot = quor::BotTester::Instance();
    ASSERT_NE(bot, nullptr);
    bot->BuffStep();
    EXPECT_EQ(Item(2)->COUNT(), 1);
    EXPECT_EQ(Item(3)->COUNT(), 1);  // a label of 1 is not above 1
    EXPECT_TRUE(ui().IsActive(Path("CB/Root/BuffSpr_00")));
    EXPECT_FALSE(ui().IsActive(Path("CB/Root/BuffSpr_01")));
    Seconds(10.0f);
    bot->BuffStep();  // the icon is on: no second press
    EXPECT_EQ(Item(2)->COUNT(), 1);
    Seconds(100.0f);
    EXPECT_TRUE(ui().IsActive(Path("CB/Root/BuffSpr_00")));
    Seconds(11.0f);
    EXPECT_FALSE(ui().IsActive(Path("CB/Root/BuffSpr_00")));
}

}  // namespace
