/*
 * Dresses character models from a character record through SwitchEquipment and reads the result
 * back from the scene: part renderers, socket objects, materials, extra effects, log lines and the
 * record itself. A test usually takes a TestCharacter, overwrites slots with Wear, builds a model
 * with MakeModel and calls Equipment, then looks at GetParts for the body and GetAttachObject for
 * the sockets. The record carries data both ways, because a missing model makes the dressing write
 * a default entry back into it. Tests that dress repeatedly and then count child objects run
 * world().Step() first, so that replaced objects are gone.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "battle/dressing/character_light.h"
#include "battle/dressing/effect_billboard_light.h"
#include "dressing_fixture.h"
#include "engine/cloth.h"
#include "engine/physics/physics_world.h"
#include "engine/random.h"
#include "engine/skeleton.h"

namespace dresstest {
namespace {

using quor::SwitchEquipment;
using Strings = std::vector<std::string>;

constexpr int kSlots = SwitchEquipment::kAttachCount;
// GetAttachObject, AttachArray and BasicBodyPart are indexed by plain integers, so the scoped slot
// enums are cast here, A for sockets and B for body parts.
int A(eATTACHPART e) { return static_cast<int>(e); }
int B(eBODYPART e) { return static_cast<int>(e); }

// Changes the record only; the model shows nothing of it until the next Equipment or DressModel.
// Just these three fields are written, so the rest of the entry keeps what the record held before.
void Wear(quor::CharData& c, eBODYPART e, int type, int index, int level) {
    auto& p = c.Body(e);
    p.ItemType = type;
    p.ItemIndex = index;
    p.Level = level;
}
void Wear(quor::CharData& c, eATTACHPART e, int type, int index, int level) {
    auto& p = c.Attach(e);
    p.ItemType = type;
    p.ItemIndex = index;
    p.Level = level;
}

class SwitchEquipmentTest : public DressingFixture {
protected:
    void SetUp() override { Load(); }

    // The texture and a value of the enhancement look of a level, as its material holds them.
    static void ExpectForce(const engine::Material& m, int level) {
        // Asset names carry the level in two digits: level 9 gives "09" and level 14 gives "14".
        const std::string two = (level < 10 ? "0" : "") + std::to_string(level);
        EXPECT_EQ(m.GetTexture("_MatCap"), "matcap_" + two) << m.name;
        EXPECT_EQ(m.GetTexture("_Chrome1"), "chrome1_" + two);
        EXPECT_EQ(m.GetTexture("_Chrome2"), "chrome2_" + two);
        // The expected numbers grow linearly with the level, so a look taken from the wrong level
        // fails. Level 14, for example, needs an offset of 0.70, a scale of 1.70, a mix ratio of
        // about 0.933, a precision of 15 and a speed of 0.21.
        EXPECT_NEAR(m.GetTextureOffset("_Chrome1").x, 0.05f * level, 1e-4f);
        EXPECT_NEAR(m.GetTextureScale("_Chrome2").y, 1.0f + 0.05f * level, 1e-4f);
        // The fallback of -1 makes an absent property fail, since no expected value is negative,
        // not even the 0 of level 0.
        EXPECT_NEAR(m.GetFloat("_ChromeMixRatio").value_or(-1), level / 15.0f, 1e-3f);
        EXPECT_NEAR(m.GetFloat("_Chrome2Precision").value_or(-1), 1.0f + level, 1e-4f);
        EXPECT_NEAR(m.GetFloat("_Chrome2SpeedY").value_or(-1), 0.015f * level, 1e-4f);
        // Only the presence of this property is required; its value is left open.
        EXPECT_TRUE(m.GetFloat("_Chrome1SpeedY").has_value());
    }
};

TEST_F(SwitchEquipmentTest, ItemTypesMapToPartsAndNodesAreFoundDepthFirst) {
    // Types 7 to 11 are the body parts and -1 is the head. The other values tried, including -2
    // and 99, come out as Weapon, so a result of Weapon does not prove that the type is a known
    // one.
    const std::pair<int, Parts> cases[] = {{7, Parts::Helm},    {8, Parts::Armor},   {9, Parts::Pant},
                                           {10, Parts::Gloves}, {11, Parts::Boots},  {-1, Parts::Head},
                                           {0, Parts::Weapon},  {5, Parts::Weapon},  {6, Parts::Weapon},
                                           {12, Parts::Weapon}, {13, Parts::Weapon}, {-2, Parts::Weapon},
                                           {99, Parts::Weapon}};
    for (const auto& [type, part] : cases) EXPECT_EQ(SwitchEquipment::GetPartsByItemType(type), part) << type;
    EXPECT_EQ(SwitchEquipment::mParts().at(Parts::Pant), "Pant");
    EXPECT_EQ(SwitchEquipment::mParts().at(Parts::Weapon), "");

    // Two nodes named X lie at different depths: R/A/A1/X and R/B/X. A breadth-first search would
    // meet the shallower one under B first, so finding the deeper one proves the depth-first
    // order.
    Object* root = world().CreateObject("R");
    Object* a = world().CreateObject("A", root);
    Object* deep = world().CreateObject("X", world().CreateObject("A1", a));
    Object* later = world().CreateObject("X", world().CreateObject("B", root));
    // Switching the expected node off shows that the search does not pass over inactive objects.
    deep->SetActive(false);
    EXPECT_EQ(SwitchEquipment::FindChildByName("X", root), deep);  // the first subtree wholly first
    // The start node is itself a candidate, as this line and the next show.
    EXPECT_EQ(SwitchEquipment::FindChildByName("R", root), root);
    EXPECT_EQ(SwitchEquipment::FindChildByName("X", later), later);
    EXPECT_EQ(SwitchEquipment::FindChildByName("Nope", root), nullptr);
    EXPECT_EQ(SwitchEquipment::FindChildByName("X", nullptr), nullptr);
}

// The built-in Sorcerer in a full set of attachments: every body part and every socket read back.
TEST_F(SwitchEquipmentTest, TheTestCharacterIsDressedPartByPartAndSlotBySlot) {
    // Slots that Wear does not touch below come from the built-in record, such as armour 64, staff
    // 0, wing 133 and shield 14 in the expectations.
    quor::CharData& c = TestCharacter(eCLASS_TYPE::CLASS_Sorcerer);
    Wear(c, eBODYPART::HELM, 7, 7, 3);
    Wear(c, eBODYPART::GLOVES, 10, 22, 5);
    Wear(c, eATTACHPART::WEAPON_L, 0, 13, 2);
    Wear(c, eATTACHPART::HELPER, 13, 0, 0);
    Wear(c, eATTACHPART::TEMP01, 4, 47, 1);
    Object* model = MakeModel("Sorcerer");
    ASSERT_NE(model, nullptr);
    SwitchEquipment& dress = Dress(model);
    // The static entry takes the model itself and works on the component that Dress returned
    // above, which is why its results can be read through `dress`.
    EXPECT_TRUE(SwitchEquipment::DressModel(*model, c));
    auto* skeleton = model->GetComponent<engine::Skeleton>();

    struct Body {
        Parts part;
        const char* object;
        const char* mesh;
        const char* root;
    };
    // A dressed part's object has a doubled name, while the head keeps its single one, so the
    // names alone tell exchanged parts from original ones.
    const Body bodies[] = {
        {Parts::Helm, "Helm_007_Helm_007", "helm_007", "Head_Bone"},
        {Parts::Armor, "Armor_064_Armor_064", "armor_064", "Spine"},
        {Parts::Pant, "Pants_064_Pants_064", "pants_064", "Pelvis"},
        {Parts::Gloves, "Gloves_022_Gloves_022", "gloves_022", "Spine1"},
        {Parts::Boots, "Boots_064_Boots_064", "boots_064", "Pelvis"},
        {Parts::Head, "Sorcerer_Head", "sorcerer_head", "Head_Bone"},  // the head is never dressed
    };
    for (const auto& b : bodies) {
        SCOPED_TRACE(b.object);
        const SkinnedMeshRenderer* r = dress.GetParts(b.part);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->object().name(), b.object);
        EXPECT_EQ(r->object().tag(), SwitchEquipment::mParts().at(b.part));
        // Body parts sit directly under the model and follow the skeleton through their bone
        // lists, unlike socket items, which are children of a bone.
        EXPECT_EQ(r->object().Parent(), model);
        EXPECT_EQ(r->MeshName(), b.mesh);
        EXPECT_EQ(r->rootBone(), skeleton->Bone(b.root));
        ASSERT_FALSE(r->bones().empty());
        for (const auto& bone : r->bones()) {
            ASSERT_TRUE(bone);
            EXPECT_TRUE(bone->IsChildOf(model));  // the model's own bones, by name
        }
    }
    const SkinnedMeshRenderer* helm = dress.GetParts(Parts::Helm);
    EXPECT_EQ(helm->BoneNames(), Strings{"Head_Bone"});
    // The renderer works on its own instance of the material, under the same name as the shared
    // one. That is what lets a look be changed on one character without altering the item for
    // others.
    EXPECT_EQ(helm->MaterialAt(0)->name, "Helm_007");
    EXPECT_EQ(helm->SharedMaterial(0)->name, "Helm_007");
    EXPECT_TRUE(helm->IsInstance(0));
    // Dressed parts are on the characters' layer.
    EXPECT_EQ(world().AddSystem<engine::physics::PhysicsWorld>().layers().Name(helm->object().layer()),
              SwitchEquipment::kLayerName);
    EXPECT_GT(helm->object().layer(), 0);

    struct Slot {
        eATTACHPART slot;
        const char* object;
        const char* socket;
        const char* mesh;
    };
    const Slot slots[] = {
        {eATTACHPART::WEAPON_L, "Sword_013", "WEAPON_L", "sword_013"},
        {eATTACHPART::WEAPON_R, "Staff_000", "WEAPON_R", "staff_000"},
        {eATTACHPART::WING, "Wing_133", "WING", "wing_133"},
        {eATTACHPART::HELPER, "Helper_000", "HELPER", "helper_000"},
        {eATTACHPART::TEMP01, "Bow_047", "TEMP01", "bow_047"},
        {eATTACHPART::SHIELD, "Shield_014", "SHIELD", "shield_014"},
    };
    for (const auto& s : slots) {
        SCOPED_TRACE(s.object);
        Object* o = dress.GetAttachObject(A(s.slot));
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->name(), s.object);
        EXPECT_EQ(o->Parent(), skeleton->Bone(s.socket));
        // AttachArray holds the socket bones, indexed by slot; the worn objects are reached
        // through GetAttachObject instead.
        EXPECT_EQ(dress.AttachArray[static_cast<std::size_t>(A(s.slot))].Get(), skeleton->Bone(s.socket));
        // An item hangs on its socket without offset or scaling of its own, so the bone alone
        // places it.
        EXPECT_EQ(o->LocalPosition(), glm::vec3(0.0f));
        EXPECT_EQ(o->LocalScale(), glm::vec3(1.0f));
        const auto* r = AnyRenderer(o);
        ASSERT_NE(r, nullptr);
        // Item models come with either a plain or a skinned renderer, and each keeps its mesh name
        // elsewhere, so both casts are tried and the one that succeeds is read.
        const auto* mesh = dynamic_cast<const engine::MeshRenderer*>(r);
        const auto* skin = dynamic_cast<const SkinnedMeshRenderer*>(r);
        EXPECT_EQ(mesh ? mesh->sharedMesh()->name : skin->MeshName(), s.mesh);
    }
    // The wing keeps its own bones; the Brawler's places stay empty for a Sorcerer.
    const auto* wing = Skinned(dress.GetAttachObject(A(eATTACHPART::WING)));
    EXPECT_EQ(wing->BoneNames(), (Strings{"Wing_Root", "Wing_L", "Wing_R"}));
    EXPECT_EQ(dress.GetAttachObject(A(eATTACHPART::BR_WEAPON_L)), nullptr);
    EXPECT_EQ(dress.GetAttachObject(A(eATTACHPART::BR_WEAPON_R)), nullptr);
    // The last dressing's attach parts, as the battle's two-handed test reads them.
    ASSERT_EQ(dress.partlist_.size(), static_cast<std::size_t>(kSlots));
    // partlist_ follows slot order, and entry 0 is the left hand, which wears sword 13 here.
    EXPECT_EQ(dress.partlist_[0].ItemIndex, 13);
    EXPECT_EQ(SwitchEquipment::GetPartsByItemType(dress.partlist_[0].ItemType), Parts::Weapon);
    EXPECT_EQ(SwitchEquipment::GetPartsByItemType(dress.partlist_[1].ItemType), Parts::Weapon);
    // No miss may be counted up to this point, so a fixture asset or bone that cannot be found
    // fails here even if the checks above still pass.
    EXPECT_EQ(Log().MissCount(), 0u);
    EXPECT_EQ(LogLines("not found"), 0);
    // An empty left hand reads as no weapon there.
    c.Attach(eATTACHPART::WEAPON_L).Rest();
    dress.Equipment(c);
    // The emptied entry's type maps to Head, the same answer that type -1 gets. For an attach
    // slot, Head therefore means that nothing is worn, not that a head is attached.
    EXPECT_EQ(SwitchEquipment::GetPartsByItemType(dress.partlist_[0].ItemType), Parts::Head);
    EXPECT_EQ(dress.GetAttachObject(A(eATTACHPART::WEAPON_L)), nullptr);
}

// Fists take a path of their own: each half is a skinned mesh placed under the model and bound to
// the arm bones, yet it is still reached through its attach slot.
TEST_F(SwitchEquipmentTest, TheBrawlersFistsAreSkinnedToTheSkeletonNotHungOnASocket) {
    quor::CharData& c = TestCharacter(eCLASS_TYPE::CLASS_Brawler);
    // The object and mesh names expected below are built from item 32, so a changed built-in
    // record should stop the test here.
    ASSERT_EQ(c.Attach(eATTACHPART::BR_WEAPON_L).ItemIndex, 32);
    Object* model = MakeModel("Brawler");
    SwitchEquipment& dress = Dress(model);
    dress.Equipment(c);
    auto* skeleton = model->GetComponent<engine::Skeleton>();
    for (const auto& [slot, side] :
         {std::pair{eATTACHPART::BR_WEAPON_L, "L"}, std::pair{eATTACHPART::BR_WEAPON_R, "R"}}) {
        SCOPED_TRACE(side);
        Object* fist = dress.GetAttachObject(A(slot));
        ASSERT_NE(fist, nullptr);
        EXPECT_EQ(fist->name(), std::string("BrawlerWL_Sword_032_") + side);
        EXPECT_EQ(fist->Parent(), model);
        // Body parts also sit under the model but carry a part tag. The fists stay untagged, which
        // keeps them distinguishable from those parts.
        EXPECT_EQ(fist->tag(), "Untagged");
        const auto* r = fist->GetComponent<SkinnedMeshRenderer>();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->MeshName(), std::string("sword_032_") + (side[0] == 'L' ? "l" : "r"));
        EXPECT_EQ(r->rootBone(), skeleton->Bone(std::string(side) + "_Hand"));
        // The first entry of the bone list is the forearm, although the root bone is the hand; the
        // two must not be taken for each other.
        EXPECT_EQ(r->bones()[0].Get(), skeleton->Bone(std::string(side) + "_Forearm"));
        EXPECT_TRUE(r->IsInstance(0));
        // Level 14 comes from the built-in record, as this test never calls Wear.
        ExpectForce(*r->MaterialAt(0), 14);
    }
    // The plain model is missing, the halves are not: nothing is logged.
    EXPECT_EQ(LogLines("not found"), 0);
    // A second dressing must replace the fists rather than add a pair. They are not under a
    // socket, so the whole model is searched, after a Step that lets the old pair go.
    dress.Equipment(c);
    world().Step();
    int fists = 0;
    // rfind with position 0 can match only at the start of the name, so this is a prefix test, and
    // the boolean adds 1 for each match.
    for (Object* o : Live(model)) fists += o->name().rfind("BrawlerWL_", 0) == 0;
    EXPECT_EQ(fists, 2);
}

// Levels 0 to 15 each bring their own material's look; a level without a material changes
// nothing; the wing never takes any; the shared materials of the item stay as they are.
TEST_F(SwitchEquipmentTest, TheEnhancementLookOfEveryLevelLevelZeroIncluded) {
    quor::CharData& c = TestCharacter(eCLASS_TYPE::CLASS_Warrior);
    Object* model = MakeModel("Warrior");
    SwitchEquipment& dress = Dress(model);
    for (int level = 0; level <= 15; ++level) {
        SCOPED_TRACE(level);
        // The item stays the same through all rounds, so the level alone decides which look is
        // expected.
        Wear(c, eATTACHPART::WEAPON_R, 0, 13, level);
        Wear(c, eATTACHPART::WING, 12, 134, level);
        Wear(c, eBODYPART::ARMOR, 8, 1, level);
        dress.Equipment(c);
        const auto* sword = AnyRenderer(dress.GetAttachObject(A(eATTACHPART::WEAPON_R)));
        ExpectForce(*sword->MaterialAt(0), level);
        // The item's own material, as every new copy of its template shows it, is untouched.
        Object* fresh = quor::SafeInstantiate::Instance()->Instantiate(
            *SwitchEquipment::LoadTemplate("Item/Sword/Sword_013"), false);
        EXPECT_FALSE(AnyRenderer(fresh)->MaterialAt(0)->HasTexture("_MatCap"));
        EXPECT_EQ(AnyRenderer(fresh)->MaterialAt(0)->name, "Sword_013");
        world().Destroy(fresh);
        ExpectForce(*dress.GetParts(Parts::Armor)->MaterialAt(0), level);
        const auto* wing = Skinned(dress.GetAttachObject(A(eATTACHPART::WING)));
        // The wing was given the same level as the sword and the armour, so a missing look here
        // comes from its slot and not from its level.
        EXPECT_FALSE(wing->MaterialAt(0)->HasTexture("_MatCap"));
    }
    // Level 16 lies past the last look. The sword must then show no enhancement at all, rather
    // than keep or borrow the look of level 15.
    Wear(c, eATTACHPART::WEAPON_R, 0, 14, 16);
    dress.Equipment(c);
    EXPECT_FALSE(
        AnyRenderer(dress.GetAttachObject(A(eATTACHPART::WEAPON_R)))->MaterialAt(0)->HasTexture("_MatCap"));
}

// A bundle loaded again brings its own enhancement looks: a level's look is read from the asset
// loaded now, not kept from the bundle before.
TEST_F(SwitchEquipmentTest, ABundleLoadedAgainBringsItsOwnEnhancementLook) {
    quor::CharData& c = TestCharacter(eCLASS_TYPE::CLASS_Warrior);
    Object* model = MakeModel("Warrior");
    SwitchEquipment& dress = Dress(model);
    // Each call dresses again before reading, so the result reflects the level that the last Wear
    // wrote.
    const auto chrome = [&] {
        dress.Equipment(c);
        return AnyRenderer(dress.GetAttachObject(A(eATTACHPART::WEAPON_R)))
            ->MaterialAt(0)
            ->GetTexture("_Chrome1");
    };
    // Level 1 has to be read once before the reload; otherwise a look kept from the old bundle
    // could not show up below.
    Wear(c, eATTACHPART::WEAPON_R, 0, 13, 1);
    EXPECT_EQ(chrome(), "chrome1_01");
    const std::string path = "Equipment/ForceEffect/force_1.mat";
    std::ifstream in(testsupport::SourceDir() / "assets" / "bundles" / "equipment" / path);
    std::string look((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto at = look.find("chrome1_01");
    // The position must be valid before it is used, because replace throws std::out_of_range when
    // it is given npos.
    ASSERT_NE(at, std::string::npos);
    look.replace(at, std::string("chrome1_01").size(), "chrome1_patched");
    Reload("equipment", {{path, look}});
    // Level 0 was not patched and must still bring its own texture. Level 1 follows, where a kept
    // look would give chrome1_01 instead of the patched name.
    Wear(c, eATTACHPART::WEAPON_R, 0, 13, 0);
    EXPECT_EQ(chrome(), "chrome1_00");
    Wear(c, eATTACHPART::WEAPON_R, 0, 13, 1);
    EXPECT_EQ(chrome(), "chrome1_patched");
}

// A body part exchanged onto an existing mesh takes the look; a part made where there was none
// takes none, as the dressing has it.
TEST_F(SwitchEquipmentTest, ANewPartObjectTakesNoEnhancementLook) {
    quor::CharData& c = TestCharacter(eCLASS_TYPE::CLASS_Warrior);
    Object* model = MakeModel("Warrior");
    SwitchEquipment& dress = Dress(model);
    Object* helm = &dress.GetParts(Parts::Helm)->object();
    // No Step runs before the dressing, and the helm can still be reached after Destroy. It is
    // therefore detached and switched off by hand, so that the model has no helm to exchange a
    // mesh on.
    helm->SetParent(nullptr);
    world().Destroy(helm);
    helm->SetActive(false);
    // Level 9 has a look of its own, so its absence below is due to the part being newly made.
    Wear(c, eBODYPART::HELM, 7, 1, 9);
    dress.Equipment(c);
    const SkinnedMeshRenderer* made = dress.GetParts(Parts::Helm);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->object().name(), "Helm_001_Helm_001");
    EXPECT_FALSE(made->MaterialAt(0)->HasTexture("_MatCap"));
}

// Follows the helm through wearing, taking off and resetting. An empty body entry is skipped by
// the dressing, so only SetDefaultParts brings the original mesh back.
TEST_F(SwitchEquipmentTest, AnEmptyBodySlotKeepsItsMeshUntilTheDefaultPartsArePutBack) {
    quor::CharData& c = TestCharacter(eCLASS_TYPE::CLASS_Spellblade);
    // The record has no default helm for this class, although the model has a helm mesh. What
    // SetDefaultParts restores below must therefore come from the model and not from this entry.
    ASSERT_EQ(c.BasicBodyPart[B(eBODYPART::HELM)].ItemType, -1);
    Object* model = MakeModel("Spellblade");
    SwitchEquipment& dress = Dress(model);
    world().Step();  // the model begins: its default parts are all there already
    EXPECT_EQ(dress.GetParts(Parts::Helm)->object().name(), "Spellblade_Helm");

    Wear(c, eBODYPART::HELM, 7, 6, 4);
    dress.Equipment(c);
    EXPECT_EQ(dress.GetParts(Parts::Helm)->MeshName(), "helm_006");
    c.Body(eBODYPART::HELM).Rest();  // taken off
    dress.Equipment(c);
    EXPECT_EQ(dress.GetParts(Parts::Helm)->MeshName(), "helm_006");

    dress.SetDefaultParts();
    const SkinnedMeshRenderer* helm = dress.GetParts(Parts::Helm);
    EXPECT_EQ(helm->MeshName(), "spellblade_helm");
    EXPECT_EQ(helm->object().name(), "Spellblade_Helm_Spellblade_Helm");
    EXPECT_EQ(helm->MaterialAt(0)->name, "Spellblade_Body");
    // The other parts went back to their default meshes too; the head had one already.
    EXPECT_EQ(dress.GetParts(Parts::Armor)->MeshName(), "spellblade_armor");
    EXPECT_EQ(dress.GetParts(Parts::Head)->object().name(), "Spellblade_Head");
    // The reset lasts only for filled slots until the next dressing: the armour returns to item 62
    // from the record, while the empty helm entry leaves the default mesh alone.
    dress.Equipment(c);
    EXPECT_EQ(dress.GetParts(Parts::Helm)->MeshName(), "spellblade_helm");
    EXPECT_EQ(dress.GetParts(Parts::Armor)->MeshName(), "armor_062");
}

// Repeated dressing must not pile up objects. The count covers the worn items on their sockets
// first, then the extra effects, which can hang on a socket other than that of their item.
TEST_F(SwitchEquipmentTest, DressingTwiceLeavesOneObjectPerSlotAndOneCopyOfEachExtra) {
    quor::CharData& c = TestCharacter(eCLASS_TYPE::CLASS_Warrior);
    Wear(c, eATTACHPART::WEAPON_L, 0, 54, 9);  // a glow from level 9
    Wear(c, eATTACHPART::WING, 12, 37, 0);     // an aura always
    Object* model = MakeModel("Warrior");
    SwitchEquipment& dress = Dress(model);
    for (int round = 0; round < 3; ++round) dress.Equipment(c);
    world().Step();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        Object* socket = dress.AttachArray[static_cast<std::size_t>(i)].Get();
        const std::size_t expected = dress.GetAttachObject(i) ? 1u : 0u;
        std::size_t worn = 0;
        // A socket can also hold effect objects beside the item, so these are left out by name and
        // only worn items are counted.
        for (Object* o : Live(socket))
            if (o->name() != "Effect" && o->name().find("Glow") == std::string::npos &&
                o->name().find("Aura") == std::string::npos)
                ++worn;
        EXPECT_EQ(worn, expected);
    }
    // Extras are listed in slot order: the glow of the left-hand sword comes before the aura of
    // the wing.
    ASSERT_EQ(dress.AttackItemObject.size(), 2u);
    for (const auto& o : dress.AttackItemObject) ASSERT_TRUE(o);
    EXPECT_EQ(dress.AttackItemObject[0]->name(), "Glow_Sword_054");
    EXPECT_EQ(dress.AttackItemObject[0]->Parent(), dress.AttachArray[1].Get());  // its socket path: WEAPON_R
    EXPECT_EQ(dress.AttackItemObject[1]->name(), "Aura_Wing_037");
    EXPECT_EQ(dress.AttackItemObject[1]->Parent(), dress.AttachArray[2].Get());
    int extras = 0;
    for (const auto& socket : dress.AttachArray)
        for (Object* o : Live(socket.Get()))
            extras += o->name() == "Glow_Sword_054" || o->name() == "Aura_Wing_037";
    EXPECT_EQ(extras, 2);
    ASSERT_EQ(dress.AttackItem.size(), 2u);
    // kTemp separates the two kinds of extra: 9 for the glow that starts at level 9, and 0 for the
    // aura that a wing of level 0 already has.
    EXPECT_EQ(dress.AttackItem[0].kTemp, 9);
    EXPECT_EQ(dress.AttackItem[1].kTemp, 0);
}

TEST_F(SwitchEquipmentTest, ExtraAttachmentsByLevelForcedAndAlways) {
    quor::CharData& c = TestCharacter(eCLASS_TYPE::CLASS_Warrior);
    Object* model = MakeModel("Warrior");
    SwitchEquipment& dress = Dress(model);
    struct Case {
        int type, index, level;
        std::size_t extras;
    };
    // Sword 54 has its threshold at 9, so level 8 gives nothing while 9 and 15 give one extra.
    // Item 5/51 has one even at level 0, and sword 13 has none even at 15.
    for (const Case& k :
         {Case{0, 54, 9, 1}, Case{0, 54, 8, 0}, Case{0, 54, 15, 1}, Case{5, 51, 0, 1}, Case{0, 13, 15, 0}}) {
        // Packs index and level into one number for the trace: sword 54 at level 9 reads 5409.
        SCOPED_TRACE(k.index * 100 + k.level);
        Wear(c, eATTACHPART::WEAPON_R, k.type, k.index, k.level);
        dress.Equipment(c);
        EXPECT_EQ(dress.AttackItemObject.size(), k.extras);
        // Both lists have the same length here because each extra's template exists; they part
        // ways when one is absent.
        EXPECT_EQ(dress.AttackItem.size(), k.extras);
    }
}

// Switches and extras are collected anew by each dressing, but a node that was switched keeps its
// state after the entry that switched it has gone.
TEST_F(SwitchEquipmentTest, PartSwitchesAndExtrasOnMissingNodes) {
    quor::CharData& c = TestCharacter(eCLASS_TYPE::CLASS_Warrior);
    Object* model = MakeModel("Warrior");
    SwitchEquipment& dress = Dress(model);
    Object* hair = model->FindChild("Bip01/Spine/Spine1/Neck/Head_Bone/Hair");
    ASSERT_NE(hair, nullptr);
    Wear(c, eBODYPART::HELM, 7, 139, 0);  // the helm that hides the hair
    dress.Equipment(c);
    EXPECT_FALSE(hair->ActiveSelf());
    ASSERT_EQ(dress.OnOffParts.size(), 1u);
    // Another helm brings no switch: the hair stays as the last one left it.
    Wear(c, eBODYPART::HELM, 7, 1, 0);
    dress.Equipment(c);
    EXPECT_TRUE(dress.OnOffParts.empty());
    EXPECT_FALSE(hair->ActiveSelf());

    // A socket path the model lacks hangs the extra on the model root; an absent extra template
    // and a switch of a missing node do nothing.
    Wear(c, eATTACHPART::WEAPON_R, 0, kOddSword, 0);
    dress.Equipment(c);
    // Sword kOddSword names two extras and both are recorded, but only the one with a template
    // becomes an object. Code must not pair the two lists by index.
    ASSERT_EQ(dress.AttackItem.size(), 2u);
    ASSERT_EQ(dress.AttackItemObject.size(), 1u);
    EXPECT_EQ(dress.AttackItemObject[0]->name(), "Aura_Staff_051");
    EXPECT_EQ(dress.AttackItemObject[0]->Parent(), model);
    // The switch is recorded even though its node does not exist, so an entry here does not mean
    // that something was switched.
    EXPECT_EQ(dress.OnOffParts.size(), 1u);
}

// A missing model: a log line, the slot's default-look entry in the record, its model dressed.
TEST_F(SwitchEquipmentTest, MissingModelsFallBackToTheDefaultLook) {
    quor::CharData& c = TestCharacter(eCLASS_TYPE::CLASS_Warrior);
    Object* model = MakeModel("Warrior");
    SwitchEquipment& dress = Dress(model);
    std::vector<std::string> heard;
    SwitchEquipment::SetAttachPartHandler([&](Object& m, const quor::PartData& p) {
        EXPECT_EQ(&m, model);
        heard.push_back(std::to_string(p.ItemType) + "/" + std::to_string(p.ItemIndex));
    });
    // These items are known but have no model, which leads to the log line and the fallback. An
    // item without a row is treated differently: its slot is skipped.
    Wear(c, eBODYPART::ARMOR, 8, kLostArmor, 7);
    Wear(c, eATTACHPART::WEAPON_R, 5, kLostStaff, 7);
    dress.Equipment(c);
    EXPECT_EQ(LogLines(" not found resource:Item/Armor/Armor_200"), 1);
    EXPECT_EQ(LogLines(" not found resource attach:Item/Staff/Staff_499 part index:1"), 1);
    // The record holds the default-look entries now, and the model shows them.
    EXPECT_EQ(c.Body(eBODYPART::ARMOR).ItemIndex, 62);
    EXPECT_EQ(c.Body(eBODYPART::ARMOR).Level, 14);
    EXPECT_EQ(dress.GetParts(Parts::Armor)->MeshName(), "armor_062");
    EXPECT_EQ(c.Attach(eATTACHPART::WEAPON_R).ItemIndex, 13);
    EXPECT_EQ(dress.GetAttachObject(A(eATTACHPART::WEAPON_R))->name(), "Sword_013");
    // The animation bridge heard of the missing entry first, then of what was attached.
    EXPECT_EQ(heard, (Strings{"5/499", "0/13", "12/134"}));
}

TEST_F(SwitchEquipmentTest, AnUnknownItemOrAnEmptyDefaultKeepsWhatTheSlotShows) {
    quor::CharData& c = TestCharacter(eCLASS_TYPE::CLASS_Warrior);
    Object* model = MakeModel("Warrior");
    SwitchEquipment& dress = Dress(model);
    dress.Equipment(c);
    Object* sword = dress.GetAttachObject(A(eATTACHPART::WEAPON_R));
    ASSERT_NE(sword, nullptr);
    Wear(c, eATTACHPART::WEAPON_R, 0, 511, 0);  // no item row
    Wear(c, eBODYPART::BOOTS, 11, 511, 0);
    dress.Equipment(c);
    // Comparing pointers shows that the sword was left in place, not removed and hung again as an
    // equal copy.
    EXPECT_EQ(dress.GetAttachObject(A(eATTACHPART::WEAPON_R)), sword);
    EXPECT_EQ(dress.GetParts(Parts::Boots)->MeshName(), "boots_062");
    // A missing model over an empty default entry: the slot is skipped, its object kept.
    Wear(c, eATTACHPART::SHIELD, 6, 20, 0);
    dress.Equipment(c);
    Object* shield = dress.GetAttachObject(A(eATTACHPART::SHIELD));
    ASSERT_NE(shield, nullptr);
    // The Warrior's default shield entry is empty, so the fallback finds nothing to hang. The
    // record still takes over that empty entry, and its type becomes -1 while the old shield stays
    // on the model.
    Wear(c, eATTACHPART::SHIELD, 5, kLostStaff, 0);
    dress.Equipment(c);
    EXPECT_EQ(dress.GetAttachObject(A(eATTACHPART::SHIELD)), shield);
    EXPECT_EQ(c.Attach(eATTACHPART::SHIELD).ItemType, -1);
    // An emptied slot loses its object.
    dress.Equipment(c);
    EXPECT_EQ(dress.GetAttachObject(A(eATTACHPART::SHIELD)), nullptr);
}

TEST_F(SwitchEquipmentTest, ClassVariantsOfAMissingArmourModel) {
    // `logged` serves twice: as the number of log lines expected and, when not zero, as the sign
    // that the record fell back to the default armour.
    struct Case {
        eCLASS_TYPE cls;
        const char* model;
        int armour;
        const char* mesh;
        int logged;
    };
    // Armour 22 has cuts for the Conjurer and the Archer only, which load without a log line. The
    // Warrior and the Sorcerer find no cut and end up in their defaults, 62 and 64.
    const Case cases[] = {
        {eCLASS_TYPE::CLASS_Conjurer, "Conjurer", 22, "armor_022_conjurer", 0},
        {eCLASS_TYPE::CLASS_Archer, "Archer", 22, "armor_022_archer", 0},
        {eCLASS_TYPE::CLASS_Warrior, "Warrior", 22, "armor_062", 1},
        {eCLASS_TYPE::CLASS_Sorcerer, "Sorcerer", 22, "armor_064", 1},
        // The Brawler's cut of a "equipment/new_Male01" model is named like the model itself, so
        // a missing model has no Brawler cut either.
        {eCLASS_TYPE::CLASS_Brawler, "Brawler", kMaleArmor, "armor_062", 1},
        {eCLASS_TYPE::CLASS_Warrior, "Warrior", kMaleArmor, "armor_062", 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.model + std::to_string(k.armour));
        // The log is shared by all cases of the loop, so it is emptied first to make each count
        // belong to one case.
        quor::LogSink::Instance().Clear();
        quor::CharData& c = TestCharacter(k.cls);
        Wear(c, eBODYPART::ARMOR, 8, k.armour, 3);
        Object* model = MakeModel(k.model);
        Dress(model).Equipment(c);
        EXPECT_EQ(Dress(model).GetParts(Parts::Armor)->MeshName(), k.mesh);
        EXPECT_EQ(LogLines(" not found resource:"), k.logged);
        // A class cut leaves the record at 22, since only the mesh differs; after a fallback the
        // record must hold the class's basic armour instead.
        EXPECT_EQ(c.Body(eBODYPART::ARMOR).ItemIndex,
                  k.logged ? c.BasicBodyPart[B(eBODYPART::ARMOR)].ItemIndex : k.armour);
    }
}

TEST_F(SwitchEquipmentTest, ABoneTheModelLacksIsAnEmptyEntry) {
    quor::CharData& c = TestCharacter(eCLASS_TYPE::CLASS_Warrior);
    Object* model = MakeModel("Warrior");
    SwitchEquipment& dress = Dress(model);
    Wear(c, eBODYPART::ARMOR, 8, 150, 0);  // bound to a cape bone of its own
    dress.Equipment(c);
    const SkinnedMeshRenderer* armour = dress.GetParts(Parts::Armor);
    EXPECT_EQ(armour->MeshName(), "armor_150");
    ASSERT_EQ(armour->bones().size(), 8u);
    // Skin weights refer to bones by position, so the missing cape bone keeps its place as an
    // empty eighth entry. Dropping it would shift whatever follows, and code that walks the list
    // has to expect empty entries.
    EXPECT_FALSE(armour->bones()[7]);
    EXPECT_EQ(armour->BoneNames()[7], "");
    EXPECT_TRUE(armour->bones()[0]);
    EXPECT_EQ(Log().MissCount(), 1u);
    EXPECT_TRUE(Log().Logged("\"Cape_Bone\""));

    // An armour of two meshes: the first onto the armour, the second a copy under the model.
    Wear(c, eBODYPART::ARMOR, 8, 99, 0);
    dress.Equipment(c);
    EXPECT_EQ(dress.GetParts(Parts::Armor)->MeshName(), "armor_099");
    Object* tabard = model->FindChild("Armor_099_Tabard");
    ASSERT_NE(tabard, nullptr);
    // The copied second mesh is bound to this model's skeleton too, and not to the bones of the
    // item it came from.
    EXPECT_EQ(tabard->GetComponent<SkinnedMeshRenderer>()->rootBone(),
              model->GetComponent<engine::Skeleton>()->Bone("Pelvis"));
}

TEST_F(SwitchEquipmentTest, AClothWingIsSwitchedOnWhole) {
    quor::CharData& c = TestCharacter(eCLASS_TYPE::CLASS_Warrior);
    Wear(c, eATTACHPART::WING, 12, 266, 0);
    Object* model = MakeModel("Warrior");
    Dress(model).Equipment(c);
    Object* cape = Dress(model).GetAttachObject(A(eATTACHPART::WING));
    ASSERT_NE(cape, nullptr);
    auto* cloth = cape->GetComponentInChildren<engine::Cloth>(true);
    ASSERT_NE(cloth, nullptr);
    // ActiveInHierarchy also needs every parent to be active, so switching on the cloth's own
    // object alone would not be enough.
    EXPECT_TRUE(cloth->object().ActiveInHierarchy());
    EXPECT_EQ(LogLines("cloth:Cape_266 active:False"), 1);
}

TEST_F(SwitchEquipmentTest, TheWingSlotAndTheHelperThirtySwitchTheWingLayer) {
    quor::CharData& c = TestCharacter(eCLASS_TYPE::CLASS_Warlord);
    Object* model = MakeModel("Warlord");
    // The animation bridge listens on the model when no handler is set.
    struct Listener : engine::Cloneable<Listener> {
        std::vector<std::string> heard;
    };
    auto* l = model->AddComponent<Listener>();
    l->OnMessage(SwitchEquipment::kAttachPartMessage,
                 [](engine::Component& self, const engine::MessageArg& arg) {
                     // The pointer form of any_cast gives null for another type instead of
                     // throwing, so an argument that is no PartData is ignored.
                     if (const auto* p = std::any_cast<quor::PartData>(&arg))
                         static_cast<Listener&>(self).heard.push_back(std::to_string(p->ItemType) + "/" +
                                                                      std::to_string(p->ItemIndex));
                 });
    // An item of helper type 13 goes into the wing slot here; the slot, not the type, decides
    // where the object hangs.
    Wear(c, eATTACHPART::WING, 13, 30, 0);
    Dress(model).Equipment(c);
    // The Warlord's default mace and shield have no item rows: they are skipped unheard.
    EXPECT_EQ(l->heard, (Strings{"13/30"}));
    EXPECT_EQ(Dress(model).GetAttachObject(A(eATTACHPART::WING))->name(), "Helper_030");
}

TEST_F(SwitchEquipmentTest, TheItemLightsBlinkOnTheirNodes) {
    // A fixed seed makes the blinking the same on each run.
    engine::Random random(7);
    quor::EffectBillboardLight::SetRandom(&random);
    Object* model = MakeModel("Runecaster");
    // The glows are looked for only after the model has had a first step.
    world().Step();
    auto* skeleton = model->GetComponent<engine::Skeleton>();
    for (const char* hand : {"L_Hand", "R_Hand"}) {
        SCOPED_TRACE(hand);
        Object* node = skeleton->Bone(hand);
        Object* glow = nullptr;
        for (Object* o : Live(node))
            if (o->GetComponent<quor::EffectBillboardLight>()) glow = o;
        ASSERT_NE(glow, nullptr);
        EXPECT_NEAR(glm::length(glow->Position() - node->Position()), 0.0f, 1e-5f);
        const auto* light = glow->GetComponent<quor::EffectBillboardLight>();
        EXPECT_EQ(light->m_itemLight.m_color, glm::vec4(0.2f, 0.6f, 1.0f, 1.0f));
        for (int f = 0; f < 10; ++f) {
            world().Step();
            const glm::vec4 col = AnyRenderer(glow)->MaterialAt(0)->color();
            // The blink adds one common offset to red, green and blue and leaves alpha alone. If
            // red reads 0.3, the offset is 0.1, so green must be 0.7 and blue 1.1; the blue value
            // is not clamped to 1.
            const float d = col.r - 0.2f;
            EXPECT_LE(std::abs(d), 0.15f + 1e-5f);
            EXPECT_NEAR(col.g - 0.6f, d, 1e-5f);
            EXPECT_NEAR(col.b - 1.0f, d, 1e-5f);
            EXPECT_FLOAT_EQ(col.a, 1.0f);
        }
    }
    // The plain form puts a glow on every node of a name, without blinking.
    auto* lights = model->GetComponent<quor::CharacterLight>();
    lights->AddNode(model, "Head_Bone");
    Object* head = skeleton->Bone("Head_Bone");
    int plain = 0;
    // A plain glow is a billboard without the blinking component, so both conditions are needed to
    // leave out blinking ones.
    for (Object* o : Live(head))
        if (o->GetComponent<quor::CameraFacingBillboard>() &&
            !o->GetComponent<quor::EffectBillboardLight>()) {
            ++plain;
            EXPECT_EQ(AnyRenderer(o)->MaterialAt(0)->color(), quor::CharacterLight::kPlainGlow);
        }
    EXPECT_EQ(plain, 1);
    // The generator is a local of this test, so the pointer to it is cleared before it goes out of
    // scope.
    quor::EffectBillboardLight::SetRandom(nullptr);
}

}  // namespace
}  // namespace dresstest
