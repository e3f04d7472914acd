/*
 * Checks the 3D character the lobby shows on its turntable: which model a class value picks, how
 * the model is dressed from the character record, and what happens when a model or its dressing is
 * absent. Tests load assets first, then build the stage, set a character and ask the stage to make
 * its model. Later changes go either straight to the stage or through the global seam and
 * dispatcher hooks, which the stage fills in. Results are read back from the live objects under
 * the turntable and from the mesh and object names on the model.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "dressing_fixture.h"
#include "engine/camera.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigid_body.h"
#include "lobby/lobby_char_rt.h"
#include "lobby/lobby_stage_seam.h"
#include "net/dispatch_screen_hooks.h"

namespace dresstest {
namespace {

using quor::LobbyCharRT;
using quor::SwitchEquipment;

// Reads a class template from the source tree so a test can alter its JSON. A file that can't be
// opened gives an empty string, on which the callers' json::parse throws.
std::string ClassModelText(const std::string& cls) {
    std::ifstream in(testsupport::SourceDir() / "assets" / "bundles" / "character" / "character" /
                     "class_character" / (cls + ".tpl"));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Building a stage leaves callbacks in process-wide hook objects, so the destructor empties both.
// It runs before the base fixture's destructor, so no callback into the stage outlasts the test.
class LobbyCharRTTest : public DressingFixture {
protected:
    ~LobbyCharRTTest() override {
        quor::LobbyStageSeam::Get() = {};
        quor::DispatchScreenHooks::Get() = {};
    }
    void Stage() {
        stage = LobbyCharRT::BuildStage(world());
        world().Step();  // the stage begins
    }
    Object* CharRot() const { return stage->object().FindChild("Back/CharRot"); }
    // What the model shows: the mesh of each body part and the object of each attach slot.
    static std::vector<std::string> Look(Object* model) {
        // Six mesh names come first, then one "object@parent" entry per attach slot. An empty
        // place still adds "-", so the same index means the same slot in two lists and they can be
        // compared whole.
        std::vector<std::string> out;
        auto& dress = *model->GetComponent<SwitchEquipment>();
        for (int p = 0; p < 6; ++p) {
            const auto* r = dress.GetParts(static_cast<Parts>(p));
            out.push_back(r ? r->MeshName() : "-");
        }
        for (int i = 0; i < SwitchEquipment::kAttachCount; ++i) {
            Object* o = dress.GetAttachObject(i);
            out.push_back(o ? o->name() + "@" + (o->Parent() ? o->Parent()->name() : "") : "-");
        }
        return out;
    }
    LobbyCharRT* stage = nullptr;
};

TEST_F(LobbyCharRTTest, EachBaseClassHasItsModelAndOtherValuesTheArcherFallback) {
    const char* names[] = {"Sorcerer", "Warrior", "Archer", "Spellblade", "Warlord",
                           "Conjurer", "Brawler", "Lancer", "Runecaster", "Reaver"};
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(LobbyCharRT::TemplatePath(c), std::string("character/class_character/") + names[c]);
    // Values just past the last class, below zero and far out of range must all give the same
    // fallback path.
    for (int c : {10, -1, 255})
        EXPECT_EQ(LobbyCharRT::TemplatePath(c), "character/class_character/CLASS_Archer");
}

TEST_F(LobbyCharRTTest, TheStageShowsTheCurrentClassDressedOnItsTurntable) {
    Load();
    Stage();
    ASSERT_TRUE(stage->_camera);
    EXPECT_EQ(stage->_camera->object().name(), "CharRenderCamera");
    EXPECT_FALSE(stage->_camera->enabled());  // off until a screen shows it
    EXPECT_EQ(stage->_back.Get(), stage->object().FindChild("Back"));

    // Without a character record the call must leave the turntable empty.
    stage->InitLobbyCharRT();  // no character yet
    EXPECT_FALSE(stage->_chargo);
    EXPECT_TRUE(Live(CharRot()).empty());

    TestCharacter(eCLASS_TYPE::CLASS_Reaver);
    stage->InitLobbyCharRT();
    // A repeated call must not stack a second model on the turntable, hence the count of one
    // below.
    stage->InitLobbyCharRT();
    world().Step();
    auto models = Live(CharRot());
    ASSERT_EQ(models.size(), 1u);
    Object* model = models[0];
    EXPECT_EQ(stage->_chargo.Get(), model);
    EXPECT_EQ(model->name(), "Reaver");
    EXPECT_EQ(model->LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(model->LocalScale(), glm::vec3(1.0f));
    const glm::vec3 euler = glm::degrees(glm::eulerAngles(model->Rotation()));
    // The model must face backwards: its forward axis (0,0,1) has to land on (0,0,-1). The turned
    // vector is compared because glm's y Euler angle stays within 90 degrees either way and can't
    // read 180 for a half turn; it's only printed on failure.
    EXPECT_NEAR(glm::length(model->Rotation() * glm::vec3(0, 0, 1) - glm::vec3(0, 0, -1)), 0.0f, 1e-5f)
        << euler.y;
    // Dressed from the record: the wing on its socket.
    auto& dress = *model->GetComponent<SwitchEquipment>();
    EXPECT_EQ(dress.GetParts(Parts::Boots)->MeshName(), "reaver_boots");  // no item row: its own mesh stays
    EXPECT_EQ(dress.GetAttachObject(static_cast<int>(eATTACHPART::WING))->name(), "Wing_134");

    stage->EnableCamera(true);
    EXPECT_TRUE(stage->_camera->enabled());
    stage->SetCameraBGColor(0.1f, 0.2f, 0.3f, 1.0f);
    EXPECT_EQ(stage->_camera->background_color(), glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));

    // Another class: its model replaces the first.
    info->CharData->BaseClass = static_cast<eCLASS_TYPE>(10);
    // Class value 10 is the first one past the table, so the replacement is the Archer fallback.
    stage->InitLobbyCharRT();
    world().Step();
    models = Live(CharRot());
    ASSERT_EQ(models.size(), 1u);
    EXPECT_EQ(models[0]->name(), "CLASS_Archer");
}

TEST_F(LobbyCharRTTest, TakingOffTheHelmAndRedressingThroughTheSeamShowsTheDefaultHelm) {
    Load();
    Stage();
    quor::CharData& c = TestCharacter(eCLASS_TYPE::CLASS_Spellblade);
    c.Body(eBODYPART::HELM).ItemType = 7;
    // Item type 7 with index 6 shows as mesh "helm_006".
    c.Body(eBODYPART::HELM).ItemIndex = 6;
    // The dispatcher's first-connection answer makes the model.
    ASSERT_TRUE(quor::DispatchScreenHooks::Get().initLobbyCharRT);
    quor::DispatchScreenHooks::Get().initLobbyCharRT();
    Object* model = stage->_chargo.Get();
    ASSERT_NE(model, nullptr);
    auto& dress = *model->GetComponent<SwitchEquipment>();
    EXPECT_EQ(dress.GetParts(Parts::Helm)->MeshName(), "helm_006");

    c.SetBodyDefaultPart(eBODYPART::HELM);  // taken off: the Spellblade has no default helm item
    // Dressing alone applies the record, and a part with no item leaves the mesh as it is, so the
    // old helm stays on. Redressing brings back the class's own meshes.
    quor::LobbyStageSeam::Dress();
    EXPECT_EQ(dress.GetParts(Parts::Helm)->MeshName(), "helm_006");
    quor::LobbyStageSeam::Redress();
    EXPECT_EQ(dress.GetParts(Parts::Helm)->MeshName(), "spellblade_helm");
    // The dispatcher's whole-inventory answer goes the same way.
    c.Body(eBODYPART::HELM).ItemType = 7;
    c.Body(eBODYPART::HELM).ItemIndex = 1;
    ASSERT_TRUE(quor::DispatchScreenHooks::Get().redressLobbyCharacter);
    quor::DispatchScreenHooks::Get().redressLobbyCharacter();
    EXPECT_EQ(dress.GetParts(Parts::Helm)->MeshName(), "helm_001");
    // Redressing changes meshes on the existing model; the object itself must not be rebuilt.
    EXPECT_EQ(stage->_chargo.Get(), model);
}

// The battle dresses its player's model through the same entry: the same record gives the same
// look on a model of its own.
TEST_F(LobbyCharRTTest, TheBattlesPlayerIsDressedTheSameWay) {
    Load();
    Stage();
    for (eCLASS_TYPE cls :
         {eCLASS_TYPE::CLASS_Sorcerer, eCLASS_TYPE::CLASS_Brawler, eCLASS_TYPE::CLASS_Archer}) {
        SCOPED_TRACE(static_cast<int>(cls));
        quor::CharData& c = TestCharacter(cls);
        stage->InitLobbyCharRT();
        // The prefix "character/class_character/" is 26 characters long (10 + 16), so the cut
        // leaves the bare model name, such as "Sorcerer".
        Object* player = MakeModel(LobbyCharRT::TemplatePath(static_cast<int>(cls)).substr(26));
        ASSERT_NE(player, nullptr);
        EXPECT_TRUE(SwitchEquipment::DressModel(*player, c));
        EXPECT_EQ(Look(player), Look(stage->_chargo.Get()));
        world().Destroy(player);
    }
    Object* plain = world().CreateObject("Plain");
    // An object with no SwitchEquipment component can't be dressed, which the return value
    // reports.
    EXPECT_FALSE(SwitchEquipment::DressModel(*plain, *info->CharData));
}

TEST_F(LobbyCharRTTest, AMissingClassModelLeavesTheStageEmpty) {
    // A stage whose bundle has one class model only, with a body and a navigation agent, and a
    // model without dressing.
    auto warrior = nlohmann::json::parse(ClassModelText("Warrior"));
    warrior["params"]["rigidbody"] = true;
    warrior["params"]["agent"] = true;
    auto bare = nlohmann::json::parse(ClassModelText("Archer"));
    // Dropping this parameter gives a fallback model with no SwitchEquipment component.
    bare["params"].erase("equipment");
    Load({{"character/class_character/Warrior.tpl", warrior.dump()},
          {"character/class_character/CLASS_Archer.tpl", bare.dump()}});
    Stage();
    TestCharacter(eCLASS_TYPE::CLASS_Sorcerer);
    stage->InitLobbyCharRT();
    EXPECT_FALSE(stage->_chargo);
    EXPECT_TRUE(Live(CharRot()).empty());
    // With no model on the stage, both dressing calls must simply return.
    stage->SetDefaultEquipment();
    stage->SetEquipment();

    TestCharacter(eCLASS_TYPE::CLASS_Warrior);
    stage->InitLobbyCharRT();
    ASSERT_TRUE(stage->_chargo);
    auto* body = stage->_chargo->GetComponent<engine::physics::RigidBody>();
    ASSERT_NE(body, nullptr);
    // The lobby model only stands on display, so its body must ignore gravity and forces and its
    // agent must be off. The five steps below confirm that nothing moves it.
    EXPECT_FALSE(body->use_gravity());
    EXPECT_TRUE(body->is_kinematic());
    EXPECT_TRUE(body->freeze_rotation());
    auto* agent = stage->_chargo->GetComponent<engine::nav::NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_FALSE(agent->enabled());
    world().Step();
    const glm::vec3 before = stage->_chargo->Position();
    for (int i = 0; i < 5; ++i) world().Step();
    EXPECT_EQ(stage->_chargo->Position(), before);

    // Undressed: the two dressing calls do nothing.
    info->CharData->BaseClass = static_cast<eCLASS_TYPE>(-1);
    // Class -1 falls back to the Archer path, which here holds the model without dressing. A model
    // is made, but the redress must leave its wing socket empty.
    stage->InitLobbyCharRT();
    ASSERT_TRUE(stage->_chargo);
    EXPECT_EQ(stage->_chargo->GetComponent<SwitchEquipment>(), nullptr);
    quor::LobbyStageSeam::Redress();
    EXPECT_EQ(Live(stage->_chargo->FindChild("Bip01/Spine/Spine1/WING")).size(), 0u);
}

}  // namespace
}  // namespace dresstest
