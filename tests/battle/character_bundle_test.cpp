// The character templates as the game reads them: from the packed "character" bundle through the
// resource manager.

#include <gtest/gtest.h>

#include "battle/battle_character_template.h"
#include "battle/chara_animation.h"
#include "battle/character_action_state.h"
#include "battle/sence_search_area.h"
#include "core/asset.h"
#include "core/resource_mgr.h"
#include "core/safe_instantiate.h"
#include "engine/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "support/data_bundles.h"

namespace {

// Adds nothing to the base; it gives these tests their own suite name.
class CharacterBundle : public coretest::BundleWorld {};

TEST_F(CharacterBundle, TheWarriorTemplateBuildsAWholeCharacter) {
    // The order matters: the bundle is packed before it is loaded, and the template builders are
    // registered before the asset is instantiated, since a template asset names the builder that
    // makes its object.
    PackDataBundle("character");
    LoadBundles({"character"});
    quor::BattleCharacterTemplate::Register(world().templates());
    auto asset =
        quor::ResourceMgr::Instance()->LoadFromAssetBundle("character", "character/battle/BattleWarrior.tpl");
    ASSERT_NE(asset, nullptr);
    engine::Object* w = quor::SafeInstantiate::Instance()->Instantiate(*asset, false);
    ASSERT_NE(w, nullptr);
    // A frame runs before the checks, so they see the character after its components have had a
    // first update, including the state Walking and the chosen controller.
    Frame();
    EXPECT_EQ(w->name(), "Warrior");
    EXPECT_EQ(w->tag(), "Player");
    auto* animator = w->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->ControllerName(), "Warrior_A");  // the A type's override controller
    EXPECT_TRUE(w->GetComponent<quor::CharaAnimation>()->IsExistNormalSkill());
    EXPECT_NE(w->GetComponent<engine::nav::NavMeshAgent>(), nullptr);
    EXPECT_NE(w->GetComponent<engine::physics::CapsuleCollider>(), nullptr);
    engine::Object* hit = w->FindChild("HitBody");
    ASSERT_NE(hit, nullptr);
    // Looked up by component type through the children, so the test does not depend on the name of
    // the sensing child.
    auto* sensing = w->GetComponentInChildren<quor::SenceSearchArea>();
    ASSERT_NE(sensing, nullptr);
    EXPECT_FLOAT_EQ(sensing->CheckTime(), 0.5f);
    EXPECT_EQ(w->GetComponent<quor::CharacterActionState>()->CurState(),
              quor::CharacterActionState::State::Walking);
}

}  // namespace
