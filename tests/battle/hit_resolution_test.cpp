/*
 * Checks how one hit on a character is resolved: refusal, miss, critical and other special rolls,
 * formula damage, floor, doubling, death, and the display, sound, log and effect that go with it.
 * The fixture installs general formulas for the upper and lower damage bound and records each
 * displayed number. A test calls SetUpPair first, adjusts the stats or the shared configuration,
 * and then strikes, comparing the HP lost with what was shown. The second fixture replaces the
 * effect loading of the object pool to follow a single effect through its life.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "battle/dressing/switch_equipment.h"
#include "battle/formula_ai.h"
#include "battle/hit_display.h"
#include "battle/zzz_character.h"
#include "core/audio_source_component.h"
#include "core/character_status_gui.h"
#include "core/config.h"
#include "core/log_sink.h"
#include "core/object_pool.h"
#include "core/object_pool_mgr.h"
#include "core/sound_go_manager.h"
#include "data/char_data.h"
#include "data/game_info.h"
#include "data/game_table.h"
#include "engine/audio.h"
#include "engine/particle_system.h"
#include "support/battle_fixture.h"

namespace battletest {
namespace {

using quor::AttackArea;
using quor::FormulaAI;
using quor::HitDisplay;
using DamageType = HitDisplay::DamageType;

// One call of the damage display; a miss is recorded too, with a damage of 0.
struct Shown {
    engine::Object* target;
    int damage;
    DamageType kind;
};

class HitResolutionTest : public BattleFixture {
protected:
    HitResolutionTest() {
        cfg = quor::AppMgr::Instance()->ConfigData();
        cfg->TestAttackValue = 0;
        cfg->FormulaMode = quor::eFormulaMode::FormulaData;
        // The formula list is static, so it is emptied before and after each test; otherwise
        // formulas pushed by one test would still apply in the next.
        FormulaAI::ClearSkillFormulaList();
        // The formula variables read from a character record.
        quor::GameInfo::Instance()->CharData = std::make_shared<quor::CharData>();
        HitDisplay::hooks().addDamage = [this](engine::Object* t, std::int32_t n, DamageType k) {
            shown.push_back({t, n, k});
        };
        HitDisplay::hooks().delHP = [this](engine::Object*) { ++barsRemoved; };
    }
    ~HitResolutionTest() override {
        // The hooks capture this and would outlive the fixture.
        HitDisplay::hooks() = {};
        FormulaAI::ClearSkillFormulaList();
    }

    // An attacker dealing 10 to 20 through the general formulas, and a goblin of 1000 HP.
    void SetUpPair(const char* maxFormula = "Monster_Max_Attack_Damage + 0") {
        // The last argument selects the bound: true adds the formula for the maximum, false the
        // one for the minimum. Tests replace only the maximum; the minimum stays at nDamageMin,
        // which is 10.
        ASSERT_TRUE(FormulaAI::PushSkillFormula(maxFormula, -1, "ALL", true));
        ASSERT_TRUE(FormulaAI::PushSkillFormula("Monster_Min_Attack_Damage + 0", -1, "ALL", false));
        w = Warrior({0, 0, 3});
        g = Inert(Goblin({0, 0, 0}));
        Steps(2);
        Status(w)->nDamageMin = 10;
        Status(w)->nDamageMax = 20;
        // Also fills HP up to the new maximum; tests use the same call to heal the goblin between
        // strikes.
        Status(g)->MAX_HP(1000);
    }
    // Power, rating and skill fields keep their defaults, so the formulas decide the damage until
    // a test sets one of them.
    AttackArea::AttackInfo Hit() const {
        AttackArea::AttackInfo a;
        a.attacker = w;
        return a;
    }
    // One hit on the goblin; the damage dealt.
    int Strike(AttackArea::AttackInfo a) {
        // Measured as lost HP, so a killing blow returns only what the goblin had left, not the
        // power of the blow.
        const int before = Status(g)->HP();
        Act(g)->Damage(a);
        return before - Status(g)->HP();
    }

    quor::Config* cfg = nullptr;
    engine::Object* w = nullptr;
    engine::Object* g = nullptr;
    std::vector<Shown> shown;
    int barsRemoved = 0;
};

TEST_F(HitResolutionTest, TheMissRuleAtItsBoundary) {
    SetUpPair();
    struct Case {
        int rating;
        int blocking;
        bool miss;
    };
    // A hit misses when blocking exceeds the rating: 50 against 50 lands, 50 against 51 misses. A
    // rating of 0 or below skips the check, so even a blocking of 100 does not stop it.
    for (const Case c : {Case{0, 100, false}, Case{50, 50, false}, Case{50, 51, true}, Case{-3, 1, false}}) {
        SCOPED_TRACE(std::to_string(c.rating) + " against " + std::to_string(c.blocking));
        shown.clear();
        Status(g)->nSuccessfulBlocking = c.blocking;
        auto a = Hit();
        a.attackRating = c.rating;
        const int dealt = Strike(a);
        ASSERT_EQ(shown.size(), 1u);
        if (c.miss) {
            EXPECT_EQ(dealt, 0);
            EXPECT_EQ(shown[0].kind, DamageType::Miss);
            EXPECT_EQ(shown[0].damage, 0);
        } else {
            EXPECT_GE(dealt, 10);
            // The maximum is excluded from the random part: an ordinary hit deals 10 to 19, and 20
            // needs a critical.
            EXPECT_LT(dealt, 20);
            EXPECT_EQ(shown[0].kind, DamageType::Normal);
            EXPECT_EQ(shown[0].damage, dealt);
        }
    }
    // The configuration's miss switch misses everything.
    shown.clear();
    cfg->MissMode = true;
    EXPECT_EQ(Strike(Hit()), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, DamageType::Miss);
}

TEST_F(HitResolutionTest, TheCriticalRateAtItsBounds) {
    SetUpPair();
    // Rolls run from 0 to 99 and succeed when the rate is at least the roll. So 98 fails only on a
    // 99, 99 and above cannot fail, and 0 is ruled out separately, since a roll of 0 would
    // otherwise pass.
    for (const int rate : {0, 1, 98, 99, 150}) {
        SCOPED_TRACE("rate " + std::to_string(rate));
        Status(w)->CriticalDamageRate = rate;
        int criticals = 0;
        for (int i = 0; i < 300; ++i) {
            shown.clear();
            // The first draw of a hit is the critical roll.
            engine::Random replay;
            // Copying the state predicts the roll without advancing the game's own generator. It
            // must be done right before the strike, and it breaks if the hit code ever draws
            // another number ahead of the critical roll.
            replay.set_state(engine::DefaultRandom().state());
            const int roll = replay.Range(0, 100);
            const int dealt = Strike(Hit());
            const bool expected = rate >= 1 && rate >= roll;
            ASSERT_EQ(shown.size(), 1u);
            ASSERT_EQ(shown[0].kind == DamageType::Critical, expected) << "roll " << roll;
            if (expected) {
                ++criticals;
                ASSERT_EQ(dealt, 20);  // exactly MAX, no random part
            }
            // Refilled after each strike, as 300 hits of 10 or more would kill a goblin of 1000 HP
            // long before the loop ends.
            Status(g)->MAX_HP(1000);
        }
        if (rate == 0) {
            EXPECT_EQ(criticals, 0);
        }
        if (rate >= 99) {
            EXPECT_EQ(criticals, 300);
        }
        if (rate == 1) {
            // Rolls 0 and 1 both pass at a rate of 1, so about 6 of 300 are expected; 30 leaves a
            // wide margin.
            EXPECT_LT(criticals, 30);
        }
    }
    // Forced by the configuration from a rate of 1 on, never at 0.
    cfg->CriticalHit = true;
    Status(w)->CriticalDamageRate = 0;
    shown.clear();
    Strike(Hit());
    EXPECT_EQ(shown.at(0).kind, DamageType::Normal);
    Status(w)->CriticalDamageRate = 1;
    shown.clear();
    EXPECT_EQ(Strike(Hit()), 20);
    EXPECT_EQ(shown.at(0).kind, DamageType::Critical);
}

TEST_F(HitResolutionTest, SuperiorIgnoreDefenceAndDoubleHits) {
    // With a defence of 5 the maximum is 20 - 5 = 15, so the result shows whether the defence was
    // counted.
    SetUpPair("Monster_Max_Attack_Damage - Monster_Defense");
    Status(g)->nDefense = 5;
    struct Case {
        const char* name;
        int superior, ignore, dbl;
        int damage;
        DamageType kind;
    };
    // A rate of 99 makes a roll certain. Superior is on in every row to take the random part out:
    // 15 plain, 20 without defence, 15 * 2 = 30 doubled, 20 * 2 = 40 with both.
    const Case cases[] = {
        {"superior deals MAX", 99, 0, 0, 15, DamageType::Superior},
        {"ignore-defence drops the defence", 99, 99, 0, 20, DamageType::IgnoreDefense},
        {"doubled", 99, 0, 99, 30, DamageType::DoubleDamage},
        {"ignore shows over double", 99, 99, 99, 40, DamageType::IgnoreDefense},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        // All three rates are written for each row, so nothing carries over from the row before.
        Status(w)->SuperiorDamageRate = c.superior;
        Status(w)->IgnoreDefenseDamageRate = c.ignore;
        Status(w)->DoubleDamageRate = c.dbl;
        EXPECT_EQ(Strike(Hit()), c.damage);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].kind, c.kind);
        EXPECT_EQ(shown[0].damage, c.damage);
    }
    EXPECT_DOUBLE_EQ(FormulaAI::Instance()->SUPERIOR_DAMAGE_RATE(), 1.2);
}

TEST_F(HitResolutionTest, TheFloorTheTestValueAndTheKillingBlow) {
    SetUpPair("0 - 50");
    Status(w)->CriticalDamageRate = 99;  // d = MAX = -50, floored to 1
    EXPECT_EQ(Strike(Hit()), 1);
    Status(w)->DoubleDamageRate = 99;
    // The floor comes before the doubling: -50 becomes 1 and then 2.
    EXPECT_EQ(Strike(Hit()), 2);
    cfg->TestAttackValue = 5;
    // The test value takes the place of the formula result but is still doubled, 5 to 10.
    EXPECT_EQ(Strike(Hit()), 10);
    Status(w)->DoubleDamageRate = 0;
    EXPECT_EQ(Strike(Hit()), 5);
    // Without formulas every landed hit deals 1 and none is doubled.
    cfg->TestAttackValue = 0;
    cfg->FormulaMode = quor::eFormulaMode::None;
    Status(w)->DoubleDamageRate = 99;
    shown.clear();
    EXPECT_EQ(Strike(Hit()), 1);
    EXPECT_EQ(shown.at(0).kind, DamageType::Normal);
    // In the infinite tower a 1 becomes 1 to 5.
    cfg->GameType = quor::eGameType::DivazudeDevud;
    // Repeated because the amount is random. All strikes up to the end of this loop cost at most
    // 269 HP, so the goblin is still alive for the final blow.
    for (int i = 0; i < 50; ++i) {
        const int dealt = Strike(Hit());
        ASSERT_GE(dealt, 1);
        ASSERT_LE(dealt, 5);
    }
    // The largest power kills whatever came before.
    auto blow = Hit();
    // A power set on the hit itself counts even with formulas off. At the largest 32-bit value it
    // also shows that HP stops at 0 instead of wrapping around.
    blow.attackPower = std::numeric_limits<std::int32_t>::max();
    Act(g)->Damage(blow);
    EXPECT_EQ(Status(g)->HP(), 0);
    EXPECT_EQ(Act(g)->NextState(), State::Died);
    EXPECT_EQ(barsRemoved, 1);
}

TEST_F(HitResolutionTest, TheDamageLogTellsTheBoundsRollsAndResultOfAHit) {
    SetUpPair();
    quor::CharacterStatusGui::Instance();
    const auto logged = [] {
        std::vector<std::string> lines;
        for (const auto& l : quor::LogSink::Instance().SpecialLines()) lines.push_back(l.log);
        return lines;
    };
    const std::vector<std::string> before = logged();
    EXPECT_GE(Strike(Hit()), 10);
    // Compared with the earlier lines rather than with an empty list, since the log sink is shared
    // and may already hold some.
    EXPECT_EQ(logged(), before);  // the log off: no lines
    cfg->SpecialLog = quor::eSpecialLog::DamageInfo;
    Status(w)->DoubleDamageRate = 99;
    const int dealt = Strike(Hit());
    // Doubling makes 10 to 19 into 20 to 38, always even, so dealt / 2 below is exactly the damage
    // before doubling.
    ASSERT_GE(dealt, 20);
    const std::vector<std::string> lines = logged();
    // Whole lines are compared, including the trailing space of the doubling line, but their order
    // is not checked.
    for (const std::string& line :
         {std::string("max value:20"), std::string("min value:10"), "damage:" + std::to_string(dealt / 2),
          std::string("doubledamage "), "result damage:" + std::to_string(dealt)})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
}

TEST_F(HitResolutionTest, AWeaponInEachHandDoublesTheTwoHandValue) {
    // The variable is 1 or 2, so the damage reads it off directly as 100 or 200.
    SetUpPair("TwoHand_Weapon * 100");
    Status(w)->CriticalDamageRate = 99;  // d = MAX
    EXPECT_EQ(Strike(Hit()), 100);       // no dresser: one hand
    auto* dresser = w->AddComponent<quor::SwitchEquipment>();
    const auto part = [](int type) {
        quor::PartData p;
        p.ItemType = type;
        return p;
    };
    struct Case {
        std::vector<int> types;
        int dealt;
    };
    // The item types decide, not the number of parts: {1, 2} doubles, {3, 8} does not, and three
    // parts still give 200 rather than 300. The strikes of this test add up to 900 of the goblin's
    // 1000 HP; a further case would need a refill, or Strike would return only the HP left.
    for (const Case& c : {Case{{1, 2}, 200}, Case{{-1, 2}, 100}, Case{{3, 8}, 100}, Case{{0}, 100},
                          Case{{5, 0, 12}, 200}, Case{{}, 100}}) {
        SCOPED_TRACE(::testing::PrintToString(c.types));
        dresser->partlist_.clear();
        for (int t : c.types) dresser->partlist_.push_back(part(t));
        EXPECT_EQ(Strike(Hit()), c.dealt);
    }
}

TEST_F(HitResolutionTest, TheDeathAndSwingSoundsOfTheSetUp) {
    engine::AudioRecorder recorder;
    quor::AudioSourceComponent::SetOutput(&recorder);
    auto& loaders = quor::SoundGOManager::loaders();
    // Stands in for loading a clip: the name is the file name up to its first dot, so "a/b/X.wav"
    // gives "X". A path without a slash or dot works too, because npos + 1 is 0 and find then
    // keeps the whole string.
    loaders.clip = [](const std::string&, const std::string& path) {
        auto clip = std::make_shared<engine::AudioClip>();
        clip->name = path.substr(path.rfind('/') + 1);
        clip->name = clip->name.substr(0, clip->name.find('.'));
        clip->length = 1.0f;
        return std::shared_ptr<const engine::AudioClip>(clip);
    };
    loaders.sounds = []() -> const std::vector<quor::SoundRow>* {
        const quor::GameTable* table = quor::GameInfo::Instance()->GameTable();
        return table ? &table->Sounds : nullptr;
    };
    ASSERT_NE(quor::SoundGOManager::Instance(), nullptr);
    SetUpPair();
    // Counts over the whole history, not since the last call, so an expected 1 after an earlier 0
    // means exactly one new sound.
    const auto playedAny = [&](const std::string& name) {
        std::size_t n = 0;
        for (const auto& p : recorder.history())
            if (p.sourceName.find(name) != std::string::npos) ++n;
        return n;
    };
    // The swing sound plays at the hit moment of the normal attack.
    w->GetComponent<quor::ZzzCharacter>()->normalAttackSFX = "SFX_MON_CM_ATTACK4";
    Act(w)->OnStartAttackHit();
    EXPECT_EQ(playedAny("SFX_MON_CM_ATTACK4"), 1u);
    // The death sound plays once, when the hit kills.
    g->GetComponent<quor::ZzzCharacter>()->deathSFX = "SFX_MON_EXP1";
    // An ordinary hit takes at most 20 of 1000 HP, so it must stay without a death sound.
    Strike(Hit());
    EXPECT_EQ(playedAny("SFX_MON_EXP1"), 0u);
    auto blow = Hit();
    blow.attackPower = std::numeric_limits<std::int32_t>::max();
    Strike(blow);
    EXPECT_EQ(playedAny("SFX_MON_EXP1"), 1u);
    // The recorder is a local of this test, so the output must let go of it before it is
    // destroyed.
    quor::AudioSourceComponent::SetOutput(nullptr);
}

TEST_F(HitResolutionTest, ANonFiniteFormulaDealsNothing) {
    SetUpPair("Monster_Max_Attack_Damage / 0 + 1");
    Status(w)->CriticalDamageRate = 99;
    // Dividing by zero gives no finite damage, and the hit is dropped. It is not raised to the
    // floor of 1 as a negative result is, and nothing is displayed, not even a miss.
    EXPECT_EQ(Strike(Hit()), 0);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Act(g)->NextState(), State::Walking);
}

TEST_F(HitResolutionTest, RefusedHits) {
    SetUpPair();
    // No attacker, a dead attacker, a disabled or dead target.
    AttackArea::AttackInfo none;
    EXPECT_EQ(Strike(none), 0);
    Status(w)->HP(0);
    EXPECT_EQ(Strike(Hit()), 0);
    // Refilling HP brings the attacker back to life, so the next refusals are due to the target
    // alone.
    Status(w)->MAX_HP(100);
    Act(g)->SetEnabled(false);
    EXPECT_EQ(Strike(Hit()), 0);
    Act(g)->SetEnabled(true);
    Status(g)->HP(0);
    // The owning pointer lives until the end of the full expression, so the hit exists for the
    // whole call.
    Act(g)->Damage(*std::make_unique<AttackArea::AttackInfo>(Hit()));
    EXPECT_EQ(Status(g)->HP(), 0);
    // Covers every strike above: a refused hit is silent, unlike a miss, which displays a 0.
    EXPECT_TRUE(shown.empty());
}

TEST_F(HitResolutionTest, ThePerCastLimit) {
    SetUpPair();
    for (const int limit : {1, 2}) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        auto a = Hit();
        a.hitSkillIndex = 7;
        // The index stays 7, so a different start time (2.5, then 3.5) marks a new cast with a
        // fresh count.
        a.hitSkillStartTime = 1.5f + static_cast<float>(limit);
        a.maxNumHitSkill = limit;
        int landed = 0;
        // Strike takes the hit by value, so the count cannot be kept in this copy; it carries over
        // from one call to the next elsewhere. Here a limit of 1 does hold, unlike for a statue.
        for (int i = 0; i < 4; ++i) landed += Strike(a) > 0 ? 1 : 0;
        EXPECT_EQ(landed, limit);
    }
    // A normal attack never counts.
    auto normal = Hit();
    // Only the limit is set; without a skill index it has no effect.
    normal.maxNumHitSkill = 1;
    int landed = 0;
    for (int i = 0; i < 4; ++i) landed += Strike(normal) > 0 ? 1 : 0;
    EXPECT_EQ(landed, 4);
}

TEST_F(HitResolutionTest, ASeriesOfThreeDealsThreeHitsAndTheCounters) {
    SetUpPair();
    cfg->FormulaMode = quor::eFormulaMode::None;  // each hit deals 1
    auto* app = quor::AppMgr::Instance();
    app->totalBlowCount_ = 0;
    // One below the largest value: the first hit reaches it, and the other two must leave it there
    // instead of overflowing.
    app->totalBlowDamage_ = std::numeric_limits<std::int32_t>::max() - 1;
    auto a = Hit();
    a.multiHitNum = 3;
    a.multiHitTerm = 0.2f;
    Act(g)->MultiDamage(a);
    // 60 steps are 1.2 s, ample for three hits 0.2 s apart.
    Steps(60);
    EXPECT_EQ(Status(g)->HP(), 997);
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_EQ(app->totalBlowCount_, 3);
    EXPECT_EQ(app->totalBlowDamage_, std::numeric_limits<std::int32_t>::max());  // saturated
}

TEST_F(HitResolutionTest, NeverDieKeepsThePlayersCharacterAtOne) {
    SetUpPair();
    cfg->NeverDieMode = true;
    // The goblin hits the player's character.
    Status(w)->MAX_HP(10);
    AttackArea::AttackInfo a;
    a.attacker = g;
    a.attackPower = std::numeric_limits<std::int32_t>::max();
    Act(w)->Damage(a);
    // The same blow that kills below leaves exactly 1 HP here, and the state does not turn to
    // Died.
    EXPECT_EQ(Status(w)->HP(), 1);
    EXPECT_NE(Act(w)->NextState(), State::Died);
    cfg->NeverDieMode = false;
    Act(w)->Damage(a);
    EXPECT_EQ(Status(w)->HP(), 0);
    EXPECT_EQ(Act(w)->NextState(), State::Died);
}

}  // namespace
}  // namespace battletest

namespace battletest {
namespace {

class HitEffectTest : public BattleFixture {
protected:
    HitEffectTest() {
        // Supplies the pool's copies without any bundle: each one is a fresh object whose particle
        // system lasts 0.3 s.
        quor::ObjectPoolMgr::SetCopyMaker([this](const std::string&, const std::string&) -> engine::Object* {
            engine::Object* o = world().CreateObject("Spark");
            o->AddComponent<engine::ParticleSystem>()->duration = 0.3f;
            return o;
        });
    }
    // The copy maker is static and captures this, so it must not outlast the fixture.
    ~HitEffectTest() override { quor::ObjectPoolMgr::SetCopyMaker(nullptr); }
};

TEST_F(HitEffectTest, AMissStillShowsThePooledEffectWhichGoesBackAfterItsDuration) {
    auto* pool = quor::ObjectPoolMgr::Instance();
    ASSERT_NE(pool, nullptr);
    // Pooled under index 7, which the hit's hitIndex must match. With a single copy in the pool,
    // the object kept in spark is the one the hit will show.
    auto made = pool->PushObjectTest("effect", quor::eUnitType::HitEffect, 7, "Effect/Spark.tpl", 1);
    ASSERT_TRUE(made && made->size() == 1u);
    engine::Object* spark = made->front();
    engine::Object* w = Warrior({0, 0, 3});
    engine::Object* g = Inert(Goblin({4, 0, 0}));
    Steps(2);
    Status(g)->nSuccessfulBlocking = 51;
    const int hp = Status(g)->HP();
    AttackArea::AttackInfo a;
    a.attacker = w;
    a.attackKind = "Spark";
    a.hitIndex = 7;
    // 50 against a blocking of 51 misses by one, so the effect appears although no HP is lost.
    a.attackRating = 50;
    a.hitPosition = quor::SkillInfoTypes::eHitPosition::LAND;
    Act(g)->Damage(a);
    EXPECT_EQ(Status(g)->HP(), hp);  // missed
    EXPECT_TRUE(spark->ActiveSelf());
    EXPECT_NEAR(spark->Position().x, 4.0f, 1e-4f);
    Steps(10);  // 0.2 s
    EXPECT_TRUE(spark->ActiveSelf());
    // 0.4 s in total, past the duration of 0.3 s, so the effect has been switched off again.
    Steps(10);
    EXPECT_FALSE(spark->ActiveSelf());
}

}  // namespace
}  // namespace battletest
