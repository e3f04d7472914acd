/*
 * Builds models from JSON templates and checks the object trees they produce: bones as nested
 * objects, sockets hung on bones, and parts whose renderers refer to bones. Most of the checks
 * concern those references, which have to follow bone names when a part moves to another skeleton
 * and point into the copy when a whole model is copied. Lookups that fail during binding or
 * attaching go to the world's animation log, which the tests read through the fixture. The last
 * test feeds in descriptions that must be refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim_log.h"
#include "engine/animation_system.h"
#include "engine/model_template.h"
#include "engine/object.h"
#include "engine/renderer.h"
#include "engine/skeleton.h"
#include "support/test_world.h"

namespace {

using engine::ModelTemplate;
using engine::Skeleton;
using engine::SkinnedMeshRenderer;
using Strings = std::vector<std::string>;

// Turns a refused template into a test failure carrying its error text. EXPECT is used because the
// ASSERT macros return without a value and cannot stand in a function that returns one. The tests
// dereference the result at once, so the JSON given here has to be valid.
std::shared_ptr<const ModelTemplate> Model(const char* json) {
    auto m = ModelTemplate::FromJson(nlohmann::json::parse(json));
    EXPECT_TRUE(m.ok()) << m.error();
    return m.ok() ? *m : nullptr;
}

const char* kWarrior = R"({"name": "Warrior",
    "bones": [{"name": "Bip01", "position": [0, 1, 0]}, {"name": "Spine", "parent": "Bip01"},
              {"name": "Head", "parent": "Spine"}, {"name": "R_Hand", "parent": "Spine", "position": [0.5, 0, 0]}],
    "sockets": [{"name": "WEAPON_R", "bone": "R_Hand", "position": [0, 0, 0.1]}],
    "parts": [{"name": "Body", "tag": "Armor", "mesh": "body_01", "materials": ["Skin"],
               "bones": ["Bip01", "Spine"], "root_bone": "Bip01"},
              {"name": "Helm", "tag": "Helm", "mesh": "helm_01", "materials": ["Skin", "Metal"], "bones": ["Head"]}]})";

// An item model of its own skeleton: the same bone names, and a cape bone the warrior lacks.
const char* kArmor = R"({"name": "Armor_05",
    "bones": [{"name": "Bip01"}, {"name": "Spine", "parent": "Bip01"}, {"name": "Cape", "parent": "Spine"}],
    "parts": [{"name": "armor_05", "mesh": "armor_05", "materials": ["Armor05"],
               "bones": ["Bip01", "Spine", "Cape"], "root_bone": "Bip01"}]})";

class ModelTest : public ::testing::Test {
protected:
    engine::AnimLog& Log() { return engine::Animation(tw.world()).log(); }
    testsupport::TestWorld tw;
};

TEST_F(ModelTest, AModelIsASkeletonWithPartsBoundByBoneName) {
    auto tpl = Model(kWarrior);
    engine::Object* hero = tpl->Instantiate(tw.world());
    auto* skeleton = hero->GetComponent<Skeleton>();
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->Bone("Head")->Path(), "Warrior/Bip01/Spine/Head");
    // A socket is found through Bone() like a bone, and is a child object of the bone it names.
    EXPECT_EQ(skeleton->Bone("WEAPON_R")->Parent(), skeleton->Bone("R_Hand"));
    EXPECT_EQ(skeleton->Bone("Nope"), nullptr);

    auto* body = hero->FindChild("Body")->GetComponent<SkinnedMeshRenderer>();
    auto* helm = hero->FindChild("Helm")->GetComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(hero->FindChild("Body")->tag(), "Armor");
    EXPECT_EQ(body->MeshName(), "body_01");
    EXPECT_EQ(body->BoneNames(), (Strings{"Bip01", "Spine"}));
    EXPECT_EQ(body->bones()[1].Get(), skeleton->Bone("Spine"));
    EXPECT_EQ(body->rootBone(), skeleton->Bone("Bip01"));
    // The template gives Helm no root bone, and none is filled in from its bone list.
    EXPECT_EQ(helm->rootBone(), nullptr);
    ASSERT_EQ(helm->MaterialCount(), 2u);
    EXPECT_EQ(helm->MaterialAt(1)->name, "Metal");
    // Materials of one name are one shared material, for every model of the template.
    EXPECT_EQ(body->SharedMaterial(0), helm->SharedMaterial(0));
    engine::Object* other = tpl->Instantiate(tw.world());
    EXPECT_EQ(other->FindChild("Body")->GetComponent<SkinnedMeshRenderer>()->SharedMaterial(0),
              body->SharedMaterial(0));
    // The failed Bone("Nope") above is a plain query: it returns null and does not count as a
    // miss.
    EXPECT_EQ(Log().MissCount(), 0u);
}

TEST_F(ModelTest, APartExchangedOntoAnotherSkeletonIsReboundByBoneName) {
    engine::Object* hero = Model(kWarrior)->Instantiate(tw.world());
    engine::Object* item = Model(kArmor)->Instantiate(tw.world());
    auto* skeleton = hero->GetComponent<Skeleton>();
    auto* body = hero->FindChild("Body")->GetComponent<SkinnedMeshRenderer>();
    const auto* source = item->FindChild("armor_05")->GetComponent<SkinnedMeshRenderer>();

    // The result is the number of bones not found: of Bip01, Spine and Cape, the warrior lacks
    // one.
    EXPECT_EQ(skeleton->Rebind(*body, *source), 1);
    // The body now shows the item's mesh and material, bent by the warrior's own bones.
    EXPECT_EQ(body->MeshName(), "armor_05");
    EXPECT_EQ(body->SharedMaterial(0), source->SharedMaterial(0));
    EXPECT_EQ(body->MaterialAt(0)->name, "Armor05");
    // The list keeps the source's length and order even with a bone missing, since a skinned mesh
    // refers to its bones by index; dropping the entry would shift those after it.
    ASSERT_EQ(body->bones().size(), 3u);
    EXPECT_EQ(body->bones()[0].Get(), skeleton->Bone("Bip01"));
    EXPECT_EQ(body->bones()[1].Get(), skeleton->Bone("Spine"));
    EXPECT_FALSE(body->bones()[2]);  // the warrior has no cape bone: an empty entry, logged
    EXPECT_EQ(body->BoneNames(), (Strings{"Bip01", "Spine", ""}));
    EXPECT_EQ(body->rootBone(), skeleton->Bone("Bip01"));
    // No bone may still belong to the item's skeleton; the empty entry has to be stepped over
    // before dereferencing.
    for (const auto& b : body->bones()) {
        if (b) {
            EXPECT_TRUE(b->IsChildOf(hero));
        }
    }
    EXPECT_EQ(Log().MissCount(), 1u);
    EXPECT_TRUE(Log().Logged("\"Cape\""));

    // A new part object made from the item's part.
    SkinnedMeshRenderer* added = skeleton->AddPart(*source, "Armor_05_armor_05");
    EXPECT_EQ(added->object().Parent(), hero);
    EXPECT_EQ(added->MeshName(), "armor_05");
    EXPECT_EQ(added->bones()[1].Get(), skeleton->Bone("Spine"));
    // The item itself is untouched.
    EXPECT_EQ(source->bones()[2]->name(), "Cape");
    EXPECT_TRUE(source->bones()[0]->IsChildOf(item));
}

TEST_F(ModelTest, AttachmentsHangOnNamedSockets) {
    engine::Object* hero = Model(kWarrior)->Instantiate(tw.world());
    auto* skeleton = hero->GetComponent<Skeleton>();
    engine::Object* sword = tw->CreateObject("Sword");
    // Moved away from the origin first, so that the zero local position below shows that Attach
    // resets it. Had the world position been kept, the local one would be (4.5, 4, 4.9).
    sword->SetPosition({5, 5, 5});
    EXPECT_TRUE(skeleton->Attach(*sword, "WEAPON_R"));
    EXPECT_EQ(sword->Parent(), skeleton->Bone("WEAPON_R"));
    EXPECT_EQ(sword->LocalPosition(), glm::vec3(0.0f));
    // The sword now sits exactly at the socket: 0.5 from R_Hand, 1 from Bip01 and 0.1 from the
    // socket itself.
    EXPECT_NEAR(sword->Position().x, 0.5f, 1e-5f);
    EXPECT_NEAR(sword->Position().y, 1.0f, 1e-5f);
    EXPECT_NEAR(sword->Position().z, 0.1f, 1e-5f);
    engine::Object* shield = tw->CreateObject("Shield");
    // An unknown socket leaves the object where it was, without a parent, and the log names the
    // socket.
    EXPECT_FALSE(skeleton->Attach(*shield, "SHIELD"));
    EXPECT_EQ(shield->Parent(), nullptr);
    EXPECT_TRUE(Log().Logged("socket \"SHIELD\""));
}

TEST_F(ModelTest, ACopiedModelBindsItsPartsToItsOwnBones) {
    engine::Object* hero = Model(kWarrior)->Instantiate(tw.world());
    // The colour is set through material(), which gives this renderer an instance of its own, the
    // one whose copying is checked below.
    hero->FindChild("Body")->GetComponent<SkinnedMeshRenderer>()->material().SetColor("_BlinkColor",
                                                                                      {1, 0, 0, 1});
    engine::Object* copy = tw->Instantiate(*hero);
    auto* body = copy->FindChild("Body")->GetComponent<SkinnedMeshRenderer>();
    ASSERT_EQ(body->bones().size(), 2u);
    // The references must be moved over to the copied bones; taken over as they are, they would
    // make the copy's body follow the original's skeleton.
    EXPECT_TRUE(body->bones()[0]->IsChildOf(copy));
    EXPECT_TRUE(body->rootBone()->IsChildOf(copy));
    EXPECT_EQ(body->MeshName(), "body_01");
    // The instance material was copied, not shared.
    const auto* original = hero->FindChild("Body")->GetComponent<SkinnedMeshRenderer>();
    // The two checks belong together: a different material object, yet with the colour set before
    // copying.
    EXPECT_NE(body->SharedMaterial(0), original->SharedMaterial(0));
    EXPECT_EQ(*body->MaterialAt(0)->GetColor("_BlinkColor"), glm::vec4(1, 0, 0, 1));
}

TEST_F(ModelTest, MalformedModelsAreRefused) {
    // These are all well-formed JSON, so parse() succeeds and the refusal has to come from
    // FromJson. In the third, bone B exists but is listed after A, which names it as parent: a
    // parent must come first. The 4e38 is a valid double but lies above the largest float, about
    // 3.4e38, so it would overflow on conversion.
    for (const char* json : {R"([])", R"({"bones": []})",
                             R"({"name": "M", "bones": [{"name": "A", "parent": "B"}, {"name": "B"}]})",
                             R"({"name": "M", "bones": [{"name": "A", "position": [1, 2]}]})",
                             // beyond a float's range: would place the bone at infinity
                             R"({"name": "M", "bones": [{"name": "A", "position": [1e300, 0, 0]}]})",
                             R"({"name": "M", "sockets": [{"name": "S", "rotation": [0, -4e38, 0]}]})",
                             R"({"name": "M", "parts": [{"name": "P"}]})",
                             R"({"name": "M", "sockets": [{"name": "S", "bone": "Nowhere"}]})"}) {
        SCOPED_TRACE(json);
        EXPECT_FALSE(ModelTemplate::FromJson(nlohmann::json::parse(json)).ok());
    }
}

}  // namespace
