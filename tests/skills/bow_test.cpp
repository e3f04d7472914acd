// The bow model's draw animation and the bow skills that drive it.

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/chara_animation.h"
#include "battle/dressing/bow.h"
#include "battle/dressing/equipment_templates.h"
#include "battle/dressing/switch_equipment.h"
#include "data/item_types.h"
#include "engine/animator.h"
#include "engine/clip_player.h"
#include "engine/object.h"
#include "engine/world.h"
#include "skills/ice_arrow_active_skill.h"
#include "skills/projectiles/custom_projectile_skill.h"
#include "skills/projectiles/plasma_ball_skill.h"
#include "support/battle_fixture.h"
#include "support/test_paths.h"

namespace {

using Anim = quor::CharaAnimation::AnimState;
using Wrap = engine::AnimationClip::Wrap;

class BowTest : public battletest::BattleFixture {
protected:
    // A bow model of the data set, made from its template.
    engine::Object* Bow(const std::string& name) {
        quor::EquipmentTemplates::EnsureRegistered(world());
        const auto file =
            testsupport::SourceDir() / "assets/bundles/equipment/Equipment/Item/Bow" / (name + ".tpl");
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        const auto j = nlohmann::json::parse(text.str(), nullptr, false);
        EXPECT_TRUE(j.is_object()) << file;
        return j.is_object() ? world().Instantiate(j.value("builder", ""), j.at("params")) : nullptr;
    }
    static engine::ClipPlayer* Clips(engine::Object* o) { return o->GetComponent<engine::ClipPlayer>(); }
    static float Speed(engine::Object* o, const std::string& clip) { return Clips(o)->GetClip(clip)->speed; }
};

// From its first frame the bow idles on its loop (wrapping, at loopValue); a draw stops every
// clip, plays the draw clip at correctValue x speed and goes back to the loop after the draw clip's
// length at speed 1; a bow without its draw clip ignores the draw.
TEST_F(BowTest, TheBowLoopsFromItsFirstFrameAndDrawsAtTheMotionsSpeed) {
    engine::Object* o = Bow("Bow_047");
    ASSERT_NE(o, nullptr);
    quor::bow* b = o->GetComponent<quor::bow>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->bowClip, "Bow_047_Draw");
    EXPECT_EQ(b->loopClip, "Bow_047_Loop");
    Step();
    ASSERT_TRUE(Clips(o)->IsPlaying("Bow_047_Loop"));
    EXPECT_EQ(Clips(o)->GetClip("Bow_047_Loop")->wrap, Wrap::Loop);
    EXPECT_FLOAT_EQ(Speed(o, "Bow_047_Loop"), 0.35f);

    b->playBow(2.0f);
    EXPECT_TRUE(Clips(o)->IsPlaying("Bow_047_Draw"));
    EXPECT_FLOAT_EQ(Speed(o, "Bow_047_Draw"), 0.7f);
    Steps(25);  // 0.5 s: the draw (0.6 s long) still plays, at 0.7
    EXPECT_TRUE(Clips(o)->IsPlaying("Bow_047_Draw"));
    EXPECT_NEAR(Clips(o)->Time(), 0.7f * 0.48f, 0.03f);
    Steps(10);  // past 0.6 s: back on the loop
    EXPECT_TRUE(Clips(o)->IsPlaying("Bow_047_Loop"));
    EXPECT_FLOAT_EQ(Speed(o, "Bow_047_Loop"), 0.35f);

    b->bowClip = "Bow_047_None";
    b->playBow(1.0f);
    EXPECT_TRUE(Clips(o)->IsPlaying("Bow_047_Loop"));
    b->bowClip.clear();
    b->playBow(1.0f);
    EXPECT_TRUE(Clips(o)->IsPlaying("Bow_047_Loop"));
}

// The bow skills find the last attached bow at the start of a cast (the owner's equipment cached
// with the owner) and draw it when a skill motion reaches their motion-enter hook, at the
// animator's speed parameter of that motion; any other motion draws nothing.
TEST_F(BowTest, TheBowSkillsFindTheLastBowAndDrawItOnASkillMotion) {
    struct Case {
        const char* kind;
        std::function<std::unique_ptr<quor::SkillInfo>()> make;
        std::function<quor::bow*(const quor::SkillInfo&)> found;
    };
    const Case cases[] = {
        {"custom projectile", [] { return std::make_unique<quor::CustomProjectileSkill>(); },
         [](const quor::SkillInfo& s) {
             return static_cast<const quor::CustomProjectileSkill&>(s).Bow().Bow();
         }},
        {"plasma ball", [] { return std::make_unique<quor::PlasmaBallSkill>(); },
         [](const quor::SkillInfo& s) { return static_cast<const quor::PlasmaBallSkill&>(s).Bow().Bow(); }},
        {"ice arrow", [] { return std::make_unique<quor::IceArrowActiveSkill>(); },
         [](const quor::SkillInfo& s) {
             return static_cast<const quor::IceArrowActiveSkill&>(s).Bow().Bow();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        quor::EquipmentTemplates::EnsureRegistered(world());  // the class model under the character
        engine::Object* archer = Inert(Make("character/battle/PlayerArcher.tpl", {0, 0, 0}));
        ASSERT_NE(archer, nullptr);
        auto* equipment = archer->GetComponent<quor::SwitchEquipment>();
        ASSERT_NE(equipment, nullptr);
        engine::Object* first = Bow("Bow_005");
        engine::Object* last = Bow("Bow_047");
        equipment->AttachObject[static_cast<std::size_t>(quor::eATTACHPART::WEAPON_R)] = first;
        equipment->AttachObject[static_cast<std::size_t>(quor::eATTACHPART::TEMP01)] = last;
        Step();

        auto skill = c.make();
        skill->ActionState = quor::SkillInfo::ActionStateType::Skill1;
        skill->ParentObject(archer);
        EXPECT_EQ(skill->equipment_.Get(), equipment);
        EXPECT_EQ(c.found(*skill), nullptr) << "no bow before a cast";
        skill->InitState();
        ASSERT_EQ(c.found(*skill), last->GetComponent<quor::bow>());

        archer->GetComponent<engine::Animator>()->SetFloat("Skill1Speed", 2.0f);
        skill->OnMotionEnter(Anim::Idle);
        EXPECT_TRUE(Clips(last)->IsPlaying("Bow_047_Loop"));
        skill->OnMotionEnter(Anim::Skill1);
        EXPECT_TRUE(Clips(last)->IsPlaying("Bow_047_Draw"));
        EXPECT_FLOAT_EQ(Speed(last, "Bow_047_Draw"), 0.7f);
        EXPECT_TRUE(Clips(first)->IsPlaying("Bow_005_Loop")) << "only the bow found draws";
        // Once found, the bow is kept: a later cast does not look again.
        equipment->AttachObject[static_cast<std::size_t>(quor::eATTACHPART::TEMP01)] = nullptr;
        skill->InitState();
        EXPECT_EQ(c.found(*skill), last->GetComponent<quor::bow>());
    }
}

}  // namespace
