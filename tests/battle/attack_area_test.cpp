/*
 * Checks the record that describes a hit, and the area that notes what it touched during an
 * attack. Filled, ExpectSame and Cleared serve the record tests: clearing and copying run on a
 * record with its fields set, so a skipped field shows as a mismatch. The area test calls
 * OnContactEnter directly and goes through one attack: touches before arming, while armed and
 * after termination, then the emptying of the list.
 */
#include <memory>

#include <gtest/gtest.h>

#include "battle/attack_area.h"
#include "core/asset.h"
#include "engine/bytes.h"
#include "engine/contact.h"
#include "engine/object.h"
#include "support/test_world.h"

namespace quor {
namespace {

using Info = AttackArea::AttackInfo;

// A record with every field away from its construction value.
Info Filled(engine::Object* attacker, engine::Object* tracer, std::shared_ptr<const Asset> effect) {
    Info a;
    // The largest signed 32-bit value: a copy that went through a float would round it to
    // 2147483648.
    a.attackPower = 2147483647;
    a.attackKind = "Slash";
    a.hitIndex = 3;
    a.hitPosition = SkillInfoTypes::eHitPosition::LAND;
    a.attacker = attacker;
    a.hitSkillIndex = 12;
    a.hitSkillStartTime = 1.5f;
    a.maxNumHitSkill = 2;
    a.multiHitNum = 3;
    a.multiHitTerm = 0.2f;
    a.bonusHitRate = 40;
    a.hitEffectObject = std::move(effect);
    a.KnockBack = 150;
    a.HitDelay = 0.1f;
    a.attackRating = 50;
    a.tracer = tracer;
    a.sfx1 = "SFX_WARRIOR_SLASH";
    a.sfx2 = "SFX_MON_EXP1";
    a.hitPos = {1.0f, 2.0f, 3.0f};
    return a;
}

// A field added to AttackInfo has to be added here and in Filled, or the copy and clear tests pass
// without looking at it. hitEffectObject is compared as a pointer, so both records must share one
// asset; equal contents are not enough.
void ExpectSame(const Info& a, const Info& b) {
    EXPECT_EQ(a.attackPower, b.attackPower);
    EXPECT_EQ(a.attackKind, b.attackKind);
    EXPECT_EQ(a.hitIndex, b.hitIndex);
    EXPECT_EQ(a.hitPosition, b.hitPosition);
    EXPECT_EQ(a.attacker, b.attacker);
    EXPECT_EQ(a.hitSkillIndex, b.hitSkillIndex);
    EXPECT_EQ(a.hitSkillStartTime, b.hitSkillStartTime);
    EXPECT_EQ(a.maxNumHitSkill, b.maxNumHitSkill);
    EXPECT_EQ(a.multiHitNum, b.multiHitNum);
    EXPECT_EQ(a.multiHitTerm, b.multiHitTerm);
    EXPECT_EQ(a.bonusHitRate, b.bonusHitRate);
    EXPECT_EQ(a.hitEffectObject, b.hitEffectObject);
    EXPECT_EQ(a.KnockBack, b.KnockBack);
    EXPECT_EQ(a.HitDelay, b.HitDelay);
    EXPECT_EQ(a.attackRating, b.attackRating);
    EXPECT_EQ(a.tracer, b.tracer);
    EXPECT_EQ(a.sfx1, b.sfx1);
    EXPECT_EQ(a.sfx2, b.sfx2);
    EXPECT_EQ(a.hitPos, b.hitPos);
}

std::shared_ptr<const Asset> Effect() {
    return Asset::FromBytes("effect/hit/Hit_Slash.txt", engine::AssetKind::Text, engine::AsBytes("x"))
        .value();
}

// Differs from a new record only in hitSkillIndex: 0 after construction, -1 after Clear().
Info Cleared() {
    Info c;
    c.hitSkillIndex = -1;
    return c;
}

TEST(AttackInfoTest, ANewRecordIsANormalAttackAndClearMarksNoSkill) {
    const Info fresh;
    EXPECT_EQ(fresh.hitSkillIndex, 0);
    EXPECT_EQ(fresh.attackPower, 0);
    EXPECT_TRUE(fresh.attackKind.empty());
    EXPECT_EQ(fresh.hitPosition, SkillInfoTypes::eHitPosition::CENTER);
    EXPECT_FALSE(fresh.attacker);
    EXPECT_FALSE(fresh.tracer);
    EXPECT_EQ(fresh.hitEffectObject, nullptr);
    EXPECT_EQ(fresh.hitPos, glm::vec3(0.0f));

    testsupport::TestWorld tw;
    auto effect = Effect();
    Info a = Filled(tw->CreateObject("Warrior"), tw->CreateObject("Arrow"), effect);
    a.Clear();
    ExpectSame(a, Cleared());
}

TEST(AttackInfoTest, CopyTakesEveryFieldAndTheHolderKeepsItsOwn) {
    testsupport::TestWorld tw;
    engine::Object* warrior = tw->CreateObject("Warrior");
    engine::Object* arrow = tw->CreateObject("Arrow");
    auto effect = Effect();
    Info source = Filled(warrior, arrow, effect);
    Info kept;
    kept.Copy(source);
    ExpectSame(kept, source);
    // Later changes to the source do not reach the copy.
    source.Clear();
    source.attackKind = "Arrow";
    EXPECT_EQ(kept.attackKind, "Slash");
    EXPECT_EQ(kept.hitSkillIndex, 12);
    EXPECT_EQ(kept.attacker.Get(), warrior);
    // A self-copy has to leave the record as it was; a Copy that emptied its destination first
    // would lose "Slash" here.
    kept.Copy(kept);
    EXPECT_EQ(kept.attackKind, "Slash");
}

TEST(AttackInfoTest, RecordedObjectsReadAsGoneOnceDestroyed) {
    testsupport::TestWorld tw;
    engine::Object* warrior = tw->CreateObject("Warrior");
    Info a;
    a.attacker = warrior;
    Info b;
    b.Copy(a);
    tw->Destroy(warrior);
    tw.Step();
    EXPECT_FALSE(a.attacker);
    EXPECT_FALSE(b.attacker);
}

TEST(AttackAreaTest, RecordsTouchingRootsOnceWhileArmed) {
    testsupport::TestWorld tw;
    auto* area = tw->CreateObject("Sword")->AddComponent<AttackArea>();
    engine::Object* goblin = tw->CreateObject("Goblin");
    engine::Object* goblinBody = tw->CreateObject("Body", goblin);
    engine::Object* orc = tw->CreateObject("Orc");
    auto touch = [&](engine::Object* o) {
        engine::Contact c;
        c.other = o;
        c.trigger = true;
        area->OnContactEnter(c);
    };
    touch(goblin);
    EXPECT_TRUE(area->AttackList().empty());
    area->OnAttack();
    // The child's contact is recorded under its root's name, so this adds "Goblin" and the later
    // contacts with either goblin object add nothing. Four touches leave two entries, in the order
    // of first contact.
    touch(goblinBody);
    touch(goblin);
    touch(orc);
    touch(goblinBody);
    ASSERT_EQ(area->AttackList().size(), 2u);
    EXPECT_EQ(area->AttackList()[0], "Goblin");
    EXPECT_EQ(area->AttackList()[1], "Orc");
    area->OnAttackTermination();
    // Termination stops the recording but keeps what was found: the Troll is ignored and the size
    // stays 2 until ClearAttackList().
    touch(tw->CreateObject("Troll"));
    EXPECT_EQ(area->AttackList().size(), 2u);
    area->ClearAttackList();
    EXPECT_TRUE(area->AttackList().empty());
}

}  // namespace
}  // namespace quor
