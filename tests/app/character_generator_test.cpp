// The player's character of a stage: made by the scene's generator from the current character
// record at "PlayerStartPoint", on the real client's templates and bundles.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "battle/ai_ctrl.h"
#include "battle/battle_character_template.h"
#include "battle/character_action_state.h"
#include "battle/character_generator_ctrl.h"
#include "battle/character_status.h"
#include "battle/dressing/switch_equipment.h"
#include "battle/follow_camera.h"
#include "battle/quor_skill_controller.h"
#include "battle/self_ctrl.h"
#include "battle/stage_manager.h"
#include "battle/turn_on_depth_buffer.h"
#include "core/character_status_gui.h"
#include "core/log_sink.h"
#include "data/char_data.h"
#include "data/game_info.h"
#include "engine/camera.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/world.h"
#include "skills/character_effect_show.h"
#include "support/composed_client.h"

namespace {

using quor::eCLASS_TYPE;

// Builds a small scene by hand inside the real client's world. A test first sets or clears
// info->CharData, then calls Scene() and AddGenerator(), and then runs frames: the generator does
// its work during those frames, so the record, floor and start points must be there before them.
class Generator : public ::testing::Test {
protected:
    void SetUp() override {
        // The client is named after the running test, so different tests get different names; for
        // a parameterised test the name includes the parameter's suffix.
        client_ = std::make_unique<testsupport::ComposedClient>(
            std::string("generator-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::string error;
        ASSERT_TRUE(client_->Start(&error)) << error;
        client_->RunFrames(3);  // the title scene is in place
        // Added after the title frames, so log_ holds what the test's own scene causes and not the
        // messages of the startup.
        listener_ = quor::LogSink::Instance().AddListener(
            [this](std::string_view text, quor::eLogLevel, quor::eSpecialLog) { log_.emplace_back(text); });
        info = quor::GameInfo::Instance();
        ASSERT_NE(info, nullptr);
    }
    void TearDown() override {
        // Unregistering comes before the client's destruction, so its shutdown messages do not
        // reach log_. The client is destroyed here and not left to the member destructors, which
        // would destroy log_ before client_.
        quor::LogSink::Instance().RemoveListener(listener_);
        client_.reset();
    }
    engine::World& world() { return client_->app().world(); }
    void RunFrames(int n) { client_->RunFrames(n); }

    // A raised floor (the "Ground" layer at height 2, walkable), the start point, the cameras.
    void Scene(const glm::vec3& start) {
        // The layers have to exist before FromName looks up "Ground" below.
        quor::BattleCharacterTemplate::EnsureLayers(world());
        auto& physics = world().AddSystem<engine::physics::PhysicsWorld>();
        engine::Object* ground = world().CreateObject("Ground");
        ground->SetLayer(physics.layers().FromName("Ground"));
        // The box is 1 high and centred at 1.5, so its top is at 1.5 + 0.5 = 2, the height of the
        // walkable quad below. Its 40 by 40 extent matches the quad's -20 to 20. Change the
        // collider and the quad together, or the physics floor and the walkable floor part.
        ground->SetPosition({0, 1.5f, 0});
        ground->AddComponent<engine::physics::BoxCollider>()->SetSize({40, 1, 40});
        engine::nav::NavMeshSource src;
        src.AddQuad({-20, 2, -20}, {-20, 2, 20}, {20, 2, 20}, {20, 2, -20});
        ground->AddComponent<engine::nav::NavMeshSurface>()->SetSource(src);
        engine::Object* point = world().CreateObject("PlayerStartPoint");
        point->SetTag("StartPoint");
        point->SetPosition(start);
        // A second object with the same tag, so that picking a start point by tag alone could put
        // the character at (9, 9) instead of the requested place.
        engine::Object* other = world().CreateObject("OtherStart");
        other->SetTag("StartPoint");
        other->SetPosition({9, 0, 9});
        engine::Object* cam = world().CreateObject("Main Camera");
        cam->AddComponent<engine::Camera>();
        follow = cam->AddComponent<quor::FollowCamera>();
        depth = world().CreateObject("DepthCamera")->AddComponent<quor::TurnOnDepthBuffer>();
    }
    // The class given here counts when there is no character record; with a record, the record's
    // class decides. The caller still has to run frames before a character appears.
    quor::CharacterGeneratorCtrl* AddGenerator(eCLASS_TYPE cls = eCLASS_TYPE::CLASS_Sorcerer) {
        auto* g = world().CreateObject("CharacterGenerator")->AddComponent<quor::CharacterGeneratorCtrl>();
        g->classT_ = cls;
        return g;
    }
    // The characters tagged "Player" (their hit bodies and sensing children carry the tag too).
    std::vector<engine::Object*> Players() {
        std::vector<engine::Object*> out;
        for (engine::Object* o : world().FindAllWithTag("Player"))
            if (o->GetComponent<quor::CharacterActionState>()) out.push_back(o);
        return out;
    }
    // Searches all the text the listener has received since SetUp, whatever its level.
    bool Logged(const std::string& part) const {
        for (const auto& l : log_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    quor::GameInfo* info = nullptr;
    // Both components belong to the client's world. They are null until Scene() has run and must
    // not be used after TearDown has destroyed the client.
    quor::FollowCamera* follow = nullptr;
    quor::TurnOnDepthBuffer* depth = nullptr;

private:
    std::unique_ptr<testsupport::ComposedClient> client_;
    std::vector<std::string> log_;
    int listener_ = 0;
};

// WithParamInterface adds GetParam() without a second ::testing::Test base, which TestWithParam
// would bring in beside the one Generator already has.
class GeneratorOfClass : public Generator, public ::testing::WithParamInterface<eCLASS_TYPE> {};

TEST_P(GeneratorOfClass, ThePlayersCharacterOfTheRecordAtTheStartPoint) {
    {
        const eCLASS_TYPE cls = GetParam();
        // Puts a test record of the class into info->CharData; the fields set below then replace
        // some of its values with distinct numbers, so each one can be recognised on the finished
        // character.
        ASSERT_TRUE(info->TestAccountCharData(cls));
        quor::CharData& record = *info->CharData;
        // Neither class in this suite is a spellblade, so the character must still come out as
        // AType below despite this value.
        record.btKind = 1;  // B type only for the spellblades
        record.AttackRating = 321;
        record.CriticalDamageRate = 7;
        record.Life = 4321;
        record.Mana = 123;
        Scene({3, 0, -4});
        // The generator keeps its default class, Sorcerer. In the Warrior case this shows that the
        // record's class wins over the generator's own.
        auto* generator = AddGenerator();
        RunFrames(2);
        ASSERT_EQ(Players().size(), 1u);
        engine::Object* player = generator->SelfCtrl.Get();
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->name(), quor::CharacterGeneratorCtrl::ClassTypeToTemplateNameDic().at(cls));
        EXPECT_EQ(generator->startPoints.size(), 2u);
        // At the start point, lifted to the floor under it.
        EXPECT_NEAR(player->Position().x, 3.0f, 0.01f);
        EXPECT_NEAR(player->Position().z, -4.0f, 0.01f);
        // The start point was given at height 0 and the floor's top is at 2, so a result of 2
        // shows that the height came from the floor and not from the object.
        EXPECT_NEAR(generator->playerStartPoint.y, 2.0f, 0.01f);
        EXPECT_NEAR(player->Position().y, 2.0f, 0.2f);
        // Its own controller, class and skills.
        EXPECT_TRUE(player->GetComponent<quor::SelfCtrl>()->enabled());
        EXPECT_FALSE(player->GetComponent<quor::AICtrl>()->enabled());
        auto* state = player->GetComponent<quor::CharacterActionState>();
        EXPECT_TRUE(state->IS_MY_CONTROL());
        EXPECT_EQ(state->ClassType(), cls);
        EXPECT_EQ(state->CharacterClassBType(), quor::CharacterActionStateTypes::ClassBType::AType);
        EXPECT_FALSE(player->GetComponent<quor::QUORSkillController>()->GetSkillInfo().empty());
        // Dressed on its class model from the record.
        auto* dress = player->GetComponent<quor::SwitchEquipment>();
        ASSERT_NE(dress, nullptr);
        EXPECT_EQ(dress->partlist_.size(), record.AttachPart.size());
        // The record's numbers; the level and damage stay the formulas' to read.
        auto* status = player->GetComponent<quor::CharacterStatus>();
        EXPECT_EQ(status->nAttackRating, 321);
        EXPECT_EQ(status->CriticalDamageRate, 7);
        // The record's Life sets both the maximum and the current HP, so the character enters the
        // stage at full health.
        EXPECT_EQ(status->MAX_HP(), 4321);
        EXPECT_EQ(status->HP(), 4321);
        EXPECT_EQ(status->MAX_MP(), 123);
        EXPECT_EQ(player->GetComponent<quor::CharacterEffectShow>()->classType_, cls);
        // Who follows it.
        EXPECT_EQ(follow->lookTarget.Get(), player);
        EXPECT_EQ(depth->lookTarget.Get(), player);
        EXPECT_EQ(quor::StageManager::Instance()->player_.Get(), player);
        // The status GUI is optional in this hand-made scene; without one this check is skipped.
        if (auto* gui = quor::CharacterStatusGui::InstanceIfExists()) {
            EXPECT_EQ(gui->myCtrlObject.Get(), player);
        }
    }
}

// The template names become the test name suffixes, which GoogleTest requires to be unique and
// made of letters, digits or underscores. A class added to the values also needs an entry in the
// dictionary, because at() throws for a missing key.
INSTANTIATE_TEST_SUITE_P(PlayedClasses, GeneratorOfClass,
                         ::testing::Values(eCLASS_TYPE::CLASS_Warrior, eCLASS_TYPE::CLASS_Sorcerer),
                         [](const auto& p) {
                             return quor::CharacterGeneratorCtrl::ClassTypeToTemplateNameDic().at(p.param);
                         });

TEST_F(Generator, WithoutARecordTheTestCharacterOfItsClass) {
    // Clearing the record makes the generator fall back on its own class, and the checks below
    // show that it also leaves a new record of that class in info->CharData.
    info->CharData.reset();
    Scene({0, 0, 0});
    auto* generator = AddGenerator(eCLASS_TYPE::CLASS_Warrior);
    RunFrames(2);
    ASSERT_NE(generator->SelfCtrl.Get(), nullptr);
    EXPECT_EQ(generator->SelfCtrl->name(), "Warrior");
    ASSERT_TRUE(info->CharData);
    EXPECT_EQ(info->CharData->BaseClass, eCLASS_TYPE::CLASS_Warrior);
}

TEST_F(Generator, AClassWithoutATemplateMakesNothingAndSaysSo) {
    // Every base class has its template; the class-name table's "ALL" names one that is not there.
    info->CharData.reset();
    Scene({0, 0, 0});
    auto* generator = AddGenerator(eCLASS_TYPE::CLASS_All);
    RunFrames(2);
    EXPECT_EQ(generator->SelfCtrl.Get(), nullptr);
    EXPECT_TRUE(Players().empty());
    // The path is built from the class's template name, so "ALL" gives PlayerALL.tpl just as
    // "Warrior" gives PlayerWarrior.tpl. The log must name that file, so that the missing template
    // can be identified.
    EXPECT_TRUE(Logged("character/battle/PlayerALL.tpl")) << "the template it looked for";
    // A class without a template name at all.
    EXPECT_TRUE(quor::CharacterGeneratorCtrl::PlayerTemplatePath(eCLASS_TYPE::CLASS_Spellmaster).empty());
    EXPECT_EQ(quor::CharacterGeneratorCtrl::PlayerTemplatePath(eCLASS_TYPE::CLASS_Warrior),
              "character/battle/PlayerWarrior.tpl");
}

TEST_F(Generator, AScenePlayerWithItsOwnControllerIsKept) {
    ASSERT_TRUE(info->TestAccountCharData(eCLASS_TYPE::CLASS_Warrior));
    Scene({0, 0, 0});
    auto* generator = AddGenerator();
    // Called directly, so the character exists before any frame runs. Both generators then go
    // through their frames with a player already present, and neither may add another.
    ASSERT_NE(generator->CreateMyControlCharacter(), nullptr);  // placed by hand
    auto* second = AddGenerator();
    RunFrames(2);
    // The second generator does not adopt the existing character either: its handle stays empty.
    EXPECT_EQ(second->SelfCtrl.Get(), nullptr);
    EXPECT_EQ(Players().size(), 1u);
    // Generate makes none either while a "Player" exists.
    second->Generate();
    EXPECT_EQ(Players().size(), 1u);
}

}  // namespace
