// The skill factory from the table asset: the rows of the class (or of the character's name), the
// skill class chosen by type and index, the column defaults, one skill per skill index.

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "battle/character_generator_ctrl.h"
#include "battle/skill_info.h"
#include "battle/skill_kind.h"
#include "core/object_pool.h"
#include "core/object_pool_mgr.h"
#include "data/game_info.h"
#include "data/skill_table.h"
#include "data/sqlite_test.h"
#include "support/battle_fixture.h"

namespace battletest {
namespace {

using quor::CharacterGeneratorCtrl;
using quor::SkillKind;
using Row = quor::SkillTable::QUOR_SKILL::Param;

// A skill that remembers the class the factory chose for it.
class KindSkill : public quor::SkillInfo {
public:
    explicit KindSkill(SkillKind k) : kind(k) {}
    void ExcuteSkill() override {}
    SkillKind kind;
};

class SkillFactory : public BattleFixture {
protected:
    SkillFactory() {
        CharacterGeneratorCtrl::SetSkillMaker([](SkillKind k) { return std::make_unique<KindSkill>(k); });
    }
    ~SkillFactory() override {
        CharacterGeneratorCtrl::SetSkillMaker(nullptr);
        quor::ObjectPoolMgr::SetCopyMaker(nullptr);
    }
    static Row MakeRow(const std::string& cls, int index, const std::string& type, const std::string& state) {
        Row r{};
        r.Class = cls;
        r.SkillIndex = index;
        r.SkillType = type;
        r.ActionState = state;
        return r;
    }
    static SkillKind Kind(const quor::SkillInfo& s) { return dynamic_cast<const KindSkill&>(s).kind; }
    quor::SkillTable table;
};

TEST_F(SkillFactory, TheClassRowsBecomeSkillsWithTheColumnDefaults) {
    Row first = MakeRow("Warrior", 12, "ACTIVE", "NormalSkill");
    first.SkillName = "first";
    Row second = first;
    second.SkillName = "second";
    second.CoolTime = 7.0;
    Row ice = MakeRow("Warrior", 0, "ACTIVE", "Skill1");
    ice.Etc1 = 4;
    ice.Etc2 = 5;
    ice.Etc4 = 6;
    table.QUOR_SKILLs = {
        first, MakeRow("Sorcerer", 20, "PROJECTILE", "Skill1"), second,
        ice,   MakeRow("Warrior", 294, "ACTIVE", "Skill2"),     MakeRow("Warrior", 40, "Launch", "Flying")};
    engine::Object* w = Warrior();
    CharacterGeneratorCtrl::SkillList list;
    CharacterGeneratorCtrl::PushSkillList_GameTable(list, quor::eCLASS_TYPE::CLASS_Warrior, w, "Warrior",
                                                    &table);
    ASSERT_EQ(list.size(), 4u);
    // Two rows with one index: one skill, in the first row's place, with the second row's values.
    EXPECT_EQ(list[0]->SkillIndex, 12);
    EXPECT_EQ(list[0]->name, "second");
    EXPECT_FLOAT_EQ(list[0]->CoolTime, 7.0f);
    EXPECT_EQ(list[0]->ParentObject(), w);
    // Index 0 reads as -1 and makes an IceArrowActiveSkill; all eight values are kept.
    EXPECT_EQ(list[1]->SkillIndex, -1);
    EXPECT_EQ(Kind(*list[1]), SkillKind::IceArrowActiveSkill);
    EXPECT_EQ(list[1]->ValueList(), (std::vector<std::int32_t>{4, 5, 0, 6, 0, 0, 0, 0}));
    EXPECT_EQ(Kind(*list[2]), SkillKind::FierceAttackSkill);
    // Names that match nothing take the first value.
    EXPECT_EQ(list[3]->skillType, quor::SkillInfo::SkillType::ACTIVE);
    EXPECT_EQ(list[3]->ActionState, State::Walking);
    EXPECT_EQ(Kind(*list[3]), SkillKind::CustomActiveSkill);
    // Zero columns take their defaults.
    const quor::SkillInfo& s = *list[3];
    EXPECT_FLOAT_EQ(s.CoolTime, 2.0f);
    EXPECT_FLOAT_EQ(s.MaxCoolTime, 2.0f);
    EXPECT_FLOAT_EQ(s.AttackDistance, 5.0f);
    EXPECT_FLOAT_EQ(s.DestroyTime, -1.0f);
    EXPECT_FLOAT_EQ(s.AttackRayDistance, 10.0f);
    EXPECT_EQ(s.MultiHitNum, 1);
    EXPECT_EQ(s.LaunchNum, 1);
    EXPECT_FLOAT_EQ(s.Scope, 5.0f);
    EXPECT_EQ(s.AttackKindValue, "Normal");
    EXPECT_EQ(s.LaunchLockPos, "none");
    EXPECT_EQ(s.ClassType, quor::eCLASS_TYPE::CLASS_Warrior);
}

TEST_F(SkillFactory, RowsAreSelectedByColumnNameOrByTheCharacterName) {
    table.QUOR_SKILLs = {MakeRow("ALL", 1, "ACTIVE", "Skill1"), MakeRow("Goblin", 2, "PROJECTILE", "Skill1"),
                         MakeRow("Goblin", 215, "PROJECTILE", "Skill2")};
    struct Case {
        quor::eCLASS_TYPE cls;
        std::string name;
        std::vector<int> indices;
    };
    for (const Case& c : {Case{quor::eCLASS_TYPE::CLASS_All, "x", {1}},
                          Case{quor::eCLASS_TYPE::CLASS_NONE, "Goblin", {2, 215}},
                          Case{quor::eCLASS_TYPE::CLASS_Warrior, "Goblin", {}}}) {
        CharacterGeneratorCtrl::SkillList list;
        CharacterGeneratorCtrl::PushSkillList_GameTable(list, c.cls, nullptr, c.name, &table);
        std::vector<int> got;
        for (const auto& s : list) got.push_back(s->SkillIndex);
        EXPECT_EQ(got, c.indices) << c.name;
    }
    CharacterGeneratorCtrl::SkillList list;
    CharacterGeneratorCtrl::PushSkillList_GameTable(list, quor::eCLASS_TYPE::CLASS_NONE, nullptr, "Goblin",
                                                    &table);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(Kind(*list[0]), SkillKind::ProjectileSkill);
    EXPECT_EQ(Kind(*list[1]), SkillKind::ChainLightningSkill);
    EXPECT_EQ(CharacterGeneratorCtrl::ClassTypeToColumnNameDic().size(), 11u);
    EXPECT_EQ(CharacterGeneratorCtrl::ClassTypeToColumnNameDic().at(quor::eCLASS_TYPE::CLASS_Reaver),
              "Reaver");
}

TEST_F(SkillFactory, HitEffectsAndPassiveObjectsArePooled) {
    std::vector<std::string> made;
    quor::ObjectPoolMgr::SetCopyMaker([&](const std::string& bundle, const std::string& path) {
        made.push_back(bundle + ":" + path);
        return world().CreateObject(path);
    });
    Row row = MakeRow("Warrior", 12, "PROJECTILE", "Skill1");
    row.AttackKind = "Slash";
    row.LaunchNum = 2;
    row.MultiHitNum = 3;  // pool count 0 reads as 2: 2 + 2 + 3 = 7 hit effects
    table.QUOR_SKILLs = {row};
    quor::SkillTable::HIT_EFFECT::Param hit{};
    hit.hitIndex = 7;
    hit.path = "effect/hit";
    hit.objectName = "Slash01";
    hit.attackKind = "Slash";
    table.HIT_EFFECTs = {hit};
    quor::SkillTable::PASSIVE_OBJECT_INFO::Param arrow{};
    arrow.SkillIndex = 12;
    arrow.PassiveObjectIndex = 30;
    arrow.Path = "effect/passive/";
    arrow.ObjectName = "Arrow";
    arrow.Type = "no such type";
    auto burst = arrow;
    burst.PassiveObjectIndex = 31;
    burst.ObjectName = "Burst";
    burst.Type = "OBJECT";
    burst.SpawnObjectIndex = 2;
    table.PASSIVE_OBJECT_INFOs = {arrow, burst};
    auto* pool = quor::ObjectPoolMgr::Instance();
    pool->PushObject("effect", quor::eUnitType::HitEffect, 7, "effect/hit/Slash01.tpl", 3, false);
    made.clear();

    CharacterGeneratorCtrl::SkillList list;
    CharacterGeneratorCtrl::PushSkillList_GameTable(list, quor::eCLASS_TYPE::CLASS_Warrior, nullptr, "",
                                                    &table);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->HitIndex, 7);
    EXPECT_EQ(pool->GetPushObjectNum("", quor::eUnitType::HitEffect, 7), 7);  // topped up by 4
    // 2 x LaunchNum copies per passive object, whatever the pool holds.
    EXPECT_EQ(pool->GetPushObjectNum("", quor::eUnitType::PassiveObject, 30), 4);
    EXPECT_EQ(pool->GetPushObjectNum("", quor::eUnitType::PassiveObject, 31), 4);
    EXPECT_EQ(std::count(made.begin(), made.end(), "effect:effect/hit/Slash01.tpl"), 4);
    EXPECT_EQ(std::count(made.begin(), made.end(), "effect:effect/passive/Arrow.tpl"), 4);
    ASSERT_EQ(list[0]->passiveObjectArray.size(), 1u);
    EXPECT_EQ(list[0]->passiveObjectArray[0].passiveObjectIndex, 30);
    EXPECT_EQ(list[0]->passiveObjectArray[0].m_launchType,
              quor::GMissileBaseTypes::GMissileBaseLaunchType::NORMAL);
    ASSERT_EQ(list[0]->sendPassiveObjectArray.size(), 1u);
    EXPECT_EQ(list[0]->sendPassiveObjectArray[0].gameObjectIndex, 2);
    // Read again, the lists are replaced, not doubled.
    CharacterGeneratorCtrl::PushPassiveObjectSkill_GameTable(list, 12, nullptr, &table);
    EXPECT_EQ(list[0]->passiveObjectArray.size(), 1u);
    EXPECT_EQ(list[0]->sendPassiveObjectArray.size(), 1u);
    quor::ObjectPoolMgr::SetCopyMaker(nullptr);
}

// The same rows read from a skill database whose cells are texts, against the table asset: the
// differences between the two sources, row by row.
class SkillDatabase : public SkillFactory {
protected:
    void SetUp() override {
        quor::AppMgr::Instance()->ConfigData()->UseSqlite = true;
        const auto* t = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::path(::testing::TempDir()) /
                 ("quor_skill_db_" + std::to_string(::getpid()) + "_" + t->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((folder / "skill.db").string().c_str(), &db), SQLITE_OK);
        std::string columns;
        for (const auto& c : quor::RowColumns<Row>())
            columns += std::string(columns.empty() ? "" : ", ") + c.name + " TEXT";
        const std::string sql =
            "CREATE TABLE QUOR_SKILL (" + columns +
            ");"
            "CREATE TABLE HIT_EFFECT (ID INTEGER, hitIndex INTEGER, path TEXT, objectName TEXT, attackKind "
            "TEXT);"
            "CREATE TABLE PASSIVE_OBJECT_INFO (ID INTEGER, PassiveObjectIndex INTEGER, SkillIndex INTEGER,"
            " ObjectName TEXT, Type TEXT, Path TEXT, SpawnObjectIndex INTEGER);"
            "INSERT INTO QUOR_SKILL (Class, SkillIndex, SkillName, SkillType, ActionState, CoolTime, Etc1, "
            "Etc2, Etc4)"
            " VALUES ('Warrior', '12', 'first', 'ACTIVE', 'NormalSkill', '', '4', '5', '6'),"
            " ('Warrior', '12', 'second', 'ACTIVE', 'NormalSkill', '7', '', '', ''),"
            " ('Warrior', '294', 'fierce', 'ACTIVE', 'Skill2', 'x', '', '', ''),"
            " ('Warrior', '0', 'zero', 'Launch', 'Flying', '0', '', '', ''),"
            " ('Warrior', '', 'empty', 'ACTIVE', 'Skill1', '', '', '', '');";
        char* message = nullptr;
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
            << (message ? message : "");
        sqlite3_close(db);
        quor::SqliteTest::Close();
        quor::SqliteTest::SetDatabaseFolder(folder);
        quor::SqliteTest::CopyDB();
        // The table asset with the same rows.
        Row a = MakeRow("Warrior", 12, "ACTIVE", "NormalSkill");
        a.SkillName = "first";
        a.Etc1 = 4;
        a.Etc2 = 5;
        a.Etc4 = 6;
        Row b = MakeRow("Warrior", 12, "ACTIVE", "NormalSkill");
        b.SkillName = "second";
        b.CoolTime = 7.0;
        Row c = MakeRow("Warrior", 294, "ACTIVE", "Skill2");
        Row d = MakeRow("Warrior", 0, "Launch", "Flying");
        table.QUOR_SKILLs = {a, b, c, d};
    }
    void TearDown() override {
        quor::SqliteTest::Close();
        quor::SqliteTest::SetDatabaseFolder({});
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

TEST_F(SkillDatabase, TheTwoSourcesDifferAsDocumented) {
    CharacterGeneratorCtrl::SkillList fromDb;
    CharacterGeneratorCtrl::PushSkillList(fromDb, quor::eCLASS_TYPE::CLASS_Warrior, nullptr, "Warrior");
    CharacterGeneratorCtrl::SkillList fromAsset;
    CharacterGeneratorCtrl::PushSkillList_GameTable(fromAsset, quor::eCLASS_TYPE::CLASS_Warrior, nullptr,
                                                    "Warrior", &table);
    ASSERT_EQ(fromDb.size(), 4u) << quor::SqliteTest::OpenError(quor::SqliteTest::DataBaseKind::Skill);
    ASSERT_EQ(fromAsset.size(), 3u);
    struct Case {
        const char* what;
        const quor::SkillInfo& db;
        const quor::SkillInfo& asset;
        std::string dbName, assetName;
        SkillKind dbKind, assetKind;
        int dbIndex, assetIndex;
        float dbCool, assetCool;
        std::size_t dbValues, assetValues;
    };
    const Case cases[] = {
        // Duplicate index: the database keeps the first row, the asset the second's values.
        {"duplicate", *fromDb[0], *fromAsset[0], "first", "second", SkillKind::CustomActiveSkill,
         SkillKind::CustomActiveSkill, 12, 12, 2.0f, 7.0f, 3u, 8u},
        // 294: FierceAttackSkill only from the asset; an unreadable CoolTime keeps its default.
        {"294", *fromDb[1], *fromAsset[1], "fierce", "", SkillKind::CustomActiveSkill,
         SkillKind::FierceAttackSkill, 294, 294, 2.0f, 2.0f, 0u, 8u},
        // 0: the asset reads -1 (IceArrowActiveSkill), the database keeps 0 and 0 cool time.
        {"zero", *fromDb[2], *fromAsset[2], "zero", "", SkillKind::CustomActiveSkill,
         SkillKind::IceArrowActiveSkill, 0, -1, 0.0f, 2.0f, 0u, 8u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.db.name, c.dbName);
        EXPECT_EQ(c.asset.name, c.assetName);
        EXPECT_EQ(Kind(c.db), c.dbKind);
        EXPECT_EQ(Kind(c.asset), c.assetKind);
        EXPECT_EQ(c.db.SkillIndex, c.dbIndex);
        EXPECT_EQ(c.asset.SkillIndex, c.assetIndex);
        EXPECT_FLOAT_EQ(c.db.CoolTime, c.dbCool);
        EXPECT_FLOAT_EQ(c.asset.CoolTime, c.assetCool);
        EXPECT_EQ(c.db.ValueList().size(), c.dbValues);
        EXPECT_EQ(c.asset.ValueList().size(), c.assetValues);
    }
    // Three filled Etc columns give three values, in column order.
    EXPECT_EQ(fromDb[0]->ValueList(), (std::vector<std::int32_t>{4, 5, 6}));
    // An empty skill index reads as -1: an IceArrowActiveSkill from the database too.
    EXPECT_EQ(fromDb[3]->SkillIndex, -1);
    EXPECT_EQ(Kind(*fromDb[3]), SkillKind::IceArrowActiveSkill);
    EXPECT_EQ(fromDb[2]->ActionState, State::Walking);
    EXPECT_EQ(fromDb[2]->skillType, quor::SkillInfo::SkillType::ACTIVE);
    // A class without rows leaves the list as it was.
    CharacterGeneratorCtrl::SkillList none;
    CharacterGeneratorCtrl::PushSkillList2(none, quor::eCLASS_TYPE::CLASS_Lancer, nullptr, "x");
    EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace battletest

namespace battletest {
namespace {

// The data set's own rows, from the table asset and from the databases the build generated from
// it: the same skills, hit effects and passive objects, pooled by each source's rule.
class GeneratedDatabase : public SkillFactory {
protected:
    void SetUp() override {
        quor::ObjectPoolMgr::SetCopyMaker([this](const std::string& bundle, const std::string& path) {
            ++copies[bundle + ":" + path];
            return world().CreateObject(path);
        });
        const char* b = std::getenv("QUOR_BINARY_DIR");
        quor::SqliteTest::Close();
        quor::SqliteTest::SetDatabaseFolder(std::filesystem::path(b ? b : "build") / "StreamingAssets");
        table = *quor::GameInfo::Instance()->SkillTableData();
    }
    void TearDown() override {
        quor::SqliteTest::Close();
        quor::SqliteTest::SetDatabaseFolder({});
    }
    // Fills the Conjurer's list (it casts Fire Ball and Bat Swarm) from one source on a fresh
    // pool; the pool's counts after it.
    CharacterGeneratorCtrl::SkillList Fill(bool database) {
        quor::ObjectPoolMgr::Instance()->Clear();
        copies.clear();
        quor::AppMgr::Instance()->ConfigData()->UseSqlite = database;
        quor::SqliteTest::CopyDB();
        CharacterGeneratorCtrl::SkillList list;
        CharacterGeneratorCtrl::PushSkillList(list, quor::eCLASS_TYPE::CLASS_Conjurer, nullptr, "Conjurer");
        return list;
    }
    int Pooled(quor::eUnitType type, int id) {
        return quor::ObjectPoolMgr::Instance()->GetPushObjectNum("", type, id);
    }
    std::map<std::string, int> copies;
};

TEST_F(GeneratedDatabase, HitEffectsAndPassiveObjectsArePooledFromEitherSource) {
    using Unit = quor::eUnitType;
    struct Counts {
        std::vector<int> hitIndices;
        int fireHits, burstHits, fireBall, batSwarm, batFlockHit;
        std::size_t batSwarmObjects, batSwarmSent;
    };
    auto counts = [&](const CharacterGeneratorCtrl::SkillList& list) {
        Counts c{};
        for (const auto& s : list) c.hitIndices.push_back(s->HitIndex);
        c.fireHits = Pooled(Unit::HitEffect, 3);
        c.burstHits = Pooled(Unit::HitEffect, 5);
        c.fireBall = Pooled(Unit::PassiveObject, 1);
        c.batSwarm = Pooled(Unit::PassiveObject, 3);
        c.batFlockHit = Pooled(Unit::PassiveObject, 4);
        for (const auto& s : list)
            if (s->SkillIndex == 23) {
                c.batSwarmObjects = s->passiveObjectArray.size();
                c.batSwarmSent = s->sendPassiveObjectArray.size();
            }
        return c;
    };
    const auto asset = Fill(false);
    const Counts fromAsset = counts(asset);
    const auto db = Fill(true);
    ASSERT_TRUE(quor::SqliteTest::IsOpen(quor::SqliteTest::DataBaseKind::PassiveObject))
        << quor::SqliteTest::OpenError(quor::SqliteTest::DataBaseKind::PassiveObject);
    const Counts fromDb = counts(db);
    ASSERT_EQ(asset.size(), db.size());
    // Both find the same hit effect per skill, and top its pool up to the same count: the most
    // LaunchNum + pool count + MultiHitNum of the skills that share it.
    EXPECT_EQ(fromDb.hitIndices, fromAsset.hitIndices);
    EXPECT_EQ(fromDb.fireHits, fromAsset.fireHits);
    EXPECT_EQ(fromDb.burstHits, fromAsset.burstHits);
    EXPECT_GT(fromDb.fireHits, 0);
    EXPECT_GT(fromDb.burstHits, 0);
    // Passive objects: 2 x LaunchNum copies from the asset, LaunchNum from the database, at least
    // one (Fire Ball launches one, Bat Swarm four, with its on-hit object).
    EXPECT_EQ(fromAsset.fireBall, 1);
    EXPECT_EQ(fromDb.fireBall, 1);
    EXPECT_EQ(fromAsset.batSwarm, 8);
    EXPECT_EQ(fromDb.batSwarm, 4);
    EXPECT_EQ(fromAsset.batFlockHit, 8);
    EXPECT_EQ(fromDb.batFlockHit, 4);
    EXPECT_EQ(fromDb.batSwarmObjects, 1u);
    EXPECT_EQ(fromDb.batSwarmSent, 1u);
    EXPECT_EQ(fromAsset.batSwarmObjects, 1u);
    EXPECT_EQ(fromAsset.batSwarmSent, 1u);
    // The database form appends: read again, the lists grow.
    CharacterGeneratorCtrl::SkillList again = Fill(true);
    CharacterGeneratorCtrl::PushPassiveObjectSkill2(again, 23, nullptr);
    for (const auto& s : again)
        if (s->SkillIndex == 23) {
            EXPECT_EQ(s->passiveObjectArray.size(), 2u);
        }
}

}  // namespace
}  // namespace battletest
