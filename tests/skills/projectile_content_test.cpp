/*
 * Reads the skill bundle's .tpl files from disk and compares them with the skill table. One set of
 * template paths carries the test: each template in it is built and searched for the component its
 * builder has to bring, then the table's passive-object rows, ranged skills and hit effects are
 * looked up against it. Builders have to be registered before a template can be instantiated by
 * name, so that happens in the fixture's constructor. Failed ASSERTs end the whole test, while
 * failed EXPECTs let the loops go on and report further rows.
 */
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/hit_effect_template.h"
#include "battle/skill_info.h"
#include "data/skill_table.h"
#include "engine/particle_system.h"
#include "projectile_fixture.h"
#include "skills/dombmine.h"
#include "skills/effects/effect_template.h"
#include "skills/monster_skill_template.h"
#include "skills/projectiles/g_missile_base.h"
#include "skills/projectiles/lightning_template.h"
#include "skills/projectiles/older_projectile_template.h"
#include "support/data_assets.h"
#include "support/test_paths.h"

namespace projectiletest {
namespace {

using quor::SkillTable;

class ProjectileContentTest : public ProjectileFixture {
protected:
    // Adds the builders that the base fixture, constructed before this body, has not registered
    // itself. A template whose builder is unknown to the world could not be built in the test.
    ProjectileContentTest() {
        quor::OlderProjectileTemplate::Register(world().templates());
        quor::EffectTemplate::Register(world().templates());
        quor::MonsterSkillTemplate::Register(world().templates());
        quor::HitEffectTemplate::Register(world().templates());
        // A fatal assertion can't be used in a constructor, so a failed load is left as a null
        // pointer for the test to check before it reads a row.
        skill = datatest::LoadSystemTable<SkillTable>("skill.asset");
    }
    // These kinds carry a GMissileBase like the flying ones but are kept out of Flies. An OBJECT
    // or DISAPPEAR row may therefore name one, and a CUSTOM_PROJECTILE row may not.
    static bool IsOlderKind(const std::string& builder) {
        using B = quor::OlderProjectileTemplate;
        return builder == B::kFireBallBuilder || builder == B::kFireBurstBuilder ||
               builder == B::kGhostSeekerBuilder || builder == B::kFierceAttackBuilder;
    }
    static std::filesystem::path BundleRoot() {
        return testsupport::SourceDir() / "assets" / "bundles" / "skill";
    }
    // The builders of objects that fly or link after their launch.
    static bool Flies(const std::string& builder) {
        return builder == quor::ProjectileTemplate::kProjectileBuilder ||
               builder == quor::LightningTemplate::kLinkBuilder ||
               builder == quor::LightningTemplate::kPlasmaBallBuilder ||
               builder == quor::LightningTemplate::kFlameWolfBuilder ||
               builder == quor::LightningTemplate::kLightningStormBuilder;
    }
    // The builders of the effects: plain visual effects, and the strike and dusk-veil objects
    // (hit areas).
    static bool IsEffect(const std::string& builder) {
        // The three are accepted together but not checked alike: the strike and the veil need a
        // PassiveObjectAttackArea, while a plain effect just has to build.
        return builder == quor::EffectTemplate::kEffectBuilder ||
               builder == quor::EffectTemplate::kRuinationStrikeBuilder ||
               builder == quor::EffectTemplate::kDuskVeilBuilder;
    }
    std::unique_ptr<SkillTable> skill;
};

// Every template of the skill bundle is a projectile, a hit area or an effect and builds; every
// passive-object row names a launch type and a template of the right builder; the ranged skills' texts are
// the enumerations' names; every flight pattern has a row.
TEST_F(ProjectileContentTest, PassiveObjectRowsNameTheirTemplatesAndEveryFlightPatternIsThere) {
    ASSERT_TRUE(skill);
    std::set<std::string> templates;
    // Keys are relative to the bundle root and use forward slashes on every platform, as in
    // "skill/sorcerer/FireBall.tpl". Tpl() takes this form, and the table's path and name are
    // joined to the same form below.
    for (const auto& e : std::filesystem::recursive_directory_iterator(BundleRoot()))
        if (e.path().extension() == ".tpl")
            templates.insert(std::filesystem::relative(e.path(), BundleRoot()).generic_string());
    // With an empty set the loop below would check nothing and still pass.
    ASSERT_FALSE(templates.empty());
    for (const std::string& t : templates) {
        SCOPED_TRACE(t);
        auto asset = Tpl(t);
        ASSERT_TRUE(asset && asset->templateInfo());
        const std::string builder = asset->templateInfo()->builder;
        // A builder outside these groups stops the test, so a new kind of template has to be added
        // here and given its component check below.
        ASSERT_TRUE(builder == quor::ProjectileTemplate::kHitAreaBuilder ||
                    builder == quor::ProjectileTemplate::kBatFlockBuilder || Flies(builder) ||
                    IsOlderKind(builder) || builder == quor::MonsterSkillTemplate::kMineBuilder ||
                    builder == quor::HitEffectTemplate::kBuilder || IsEffect(builder))
            << builder;
        engine::Object* o = world().Instantiate(builder, asset->templateInfo()->params);
        ASSERT_NE(o, nullptr);
        // This comes before the Flies branch because Flies is true for this builder too, and the
        // wider check would accept an object with just the base component. What reaches the last
        // branch is a hit area, a bat flock, a strike or a veil.
        if (builder == quor::ProjectileTemplate::kProjectileBuilder) {
            EXPECT_NE(o->GetComponent<quor::GMCustomProjectile>(), nullptr);
        } else if (Flies(builder) || IsOlderKind(builder)) {
            EXPECT_NE(o->GetComponent<quor::GMissileBase>(), nullptr);
        } else if (builder == quor::MonsterSkillTemplate::kMineBuilder) {
            EXPECT_NE(o->GetComponent<quor::Dombmine>(), nullptr);
        } else if (builder == quor::HitEffectTemplate::kBuilder) {
            EXPECT_NE(o->GetComponent<engine::ParticleSystem>(), nullptr);
        } else if (builder != quor::EffectTemplate::kEffectBuilder) {
            EXPECT_NE(o->GetComponent<quor::PassiveObjectAttackArea>(), nullptr);
        }
        world().Destroy(o);
    }

    const auto& launchTypes = quor::GMissileBase::StrToEnumDic();
    std::set<std::string> flights;
    for (const auto& p : skill->PASSIVE_OBJECT_INFOs) {
        SCOPED_TRACE(p.ObjectName);
        ASSERT_TRUE(launchTypes.count(p.Type)) << p.Type;
        // The factory's rule: the path ends with its own "/", the object's name follows.
        ASSERT_FALSE(p.Path.empty());
        // back() is undefined on an empty string, which is why the emptiness check has to be
        // fatal.
        EXPECT_EQ(p.Path.back(), '/');
        // For example "skill/sorcerer/" + "FireBall" + ".tpl" gives "skill/sorcerer/FireBall.tpl".
        const std::string path = p.Path + p.ObjectName + ".tpl";
        ASSERT_TRUE(templates.count(path)) << path;
        const std::string builder = Tpl(path)->templateInfo()->builder;
        // A null owner is tolerated at this point: the row goes through the checks of the ordinary
        // kinds and is then stopped by the ASSERT on the repeated lookup.
        const auto* owner =
            skill->FindQUOR_SKILL([&](const auto& s) { return s.SkillIndex == p.SkillIndex; });
        if (owner && owner->SkillType == "ACTIVE") {
            // The objects of the special active skills: figures, markers, strikes, heal effects.
            EXPECT_NE(builder, quor::ProjectileTemplate::kProjectileBuilder);
            // Leaves before the flight is recorded, so a pattern found just in rows of active
            // skills counts as not there.
            continue;
        }
        // Spawned where a hit lands, or shown where a plasma ball ends: no flying kind.
        if (p.Type == "OBJECT" || p.Type == "DISAPPEAR")
            EXPECT_FALSE(Flies(builder));
        else if (p.SkillType == "CUSTOM_PROJECTILE")
            EXPECT_TRUE(builder == quor::ProjectileTemplate::kProjectileBuilder ||
                        builder == quor::LightningTemplate::kFlameWolfBuilder ||
                        builder == quor::LightningTemplate::kLightningStormBuilder)
                << builder;
        else
            EXPECT_TRUE(Flies(builder) || IsOlderKind(builder)) << builder;
        const auto* row = skill->FindQUOR_SKILL([&](const auto& s) { return s.SkillIndex == p.SkillIndex; });
        ASSERT_NE(row, nullptr);
        // Boomerang flight is told by the skill's launch point, not by the row's type. It replaces
        // the type: a NORMAL row of a BOOMERANG skill counts for BOOMERANG and not for NORMAL.
        flights.insert(row->LaunchPoint == "BOOMERANG" ? "BOOMERANG" : p.Type);
    }
    for (const char* f : {"NORMAL", "RANDOM", "SOUL", "BIRD", "ACCEL", "BEZIER", "OBJECT", "BOOMERANG"})
        EXPECT_TRUE(flights.count(f)) << "no row flies " << f;

    for (const auto& s : skill->QUOR_SKILLs) {
        if (s.SkillType != "CUSTOM_PROJECTILE") continue;
        SCOPED_TRACE(s.SkillName);
        EXPECT_TRUE(quor::GMissileBase::AttackTypeToEnumDic().count(s.AttackType)) << s.AttackType;
        EXPECT_TRUE(quor::SkillInfo::StrToLauchPointDic().count(s.LaunchPoint)) << s.LaunchPoint;
        EXPECT_TRUE(quor::SkillInfo::StrToLauchModeDic().count(s.LaunchMode)) << s.LaunchMode;
        EXPECT_TRUE(quor::SkillInfo::HitPositionToEnum().count(s.HitPosition)) << s.HitPosition;
        EXPECT_TRUE(quor::SkillInfo::StrToLauchTermTypeDic().count(s.LaunchTermType)) << s.LaunchTermType;
        // The reverse of the row checks above: those start from a row and need its skill, this
        // starts from a skill and needs at least one row.
        EXPECT_TRUE(std::any_of(skill->PASSIVE_OBJECT_INFOs.begin(), skill->PASSIVE_OBJECT_INFOs.end(),
                                [&](const auto& p) { return p.SkillIndex == s.SkillIndex; }))
            << "a ranged skill without a passive object";
    }
    // Hit effects kept in the skill bundle (explosions) have their template.
    for (const auto& h : skill->HIT_EFFECTs) {
        // Searching backwards from position 0 can match at the start alone, so this is a prefix
        // test. Effects with other paths are skipped.
        if (h.path.rfind("skill/", 0) == 0) {
            // Unlike a passive-object row's path, this one is joined with a "/" of its own, so it
            // is expected without one at its end.
            EXPECT_TRUE(templates.count(h.path + "/" + h.objectName + ".tpl"));
        }
    }
}

}  // namespace
}  // namespace projectiletest
