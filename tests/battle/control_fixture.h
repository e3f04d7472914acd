#pragma once

// The battle world of the control tests: the battle fixture's walkable floor with a ground
// collider on "Ground" over it and 10 units past its edges, a main camera looking down at the
// floor on a 1280 x 720 screen, the world's input and the battle's input front; assembled
// characters carry their target cursor and outline. Taps go to world points through the camera.

#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "battle/battle_character_template.h"
#include "battle/input_manager.h"
#include "battle/player_control_slots.h"
#include "core/asset.h"
#include "engine/asset_data.h"
#include "engine/bytes.h"
#include "engine/camera.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform.h"
#include "support/battle_fixture.h"

namespace battletest {

class ControlFixture : public BattleFixture {
protected:
    ControlFixture() {
        platform_.set_screen_size(1280, 720);
        quor::PlayerControlSlots::Install();
        quor::BattleCharacterTemplate::EnsureLayers(world());
        input = &world().AddSystem<engine::Input>();
        ground = world().CreateObject("Ground");
        ground->SetLayer(physics().layers().FromName("Ground"));
        ground->SetPosition({0.0f, -0.1f, 0.0f});
        ground->AddComponent<engine::physics::BoxCollider>()->SetSize({60.0f, 0.2f, 60.0f});
        engine::Object* camObj = world().CreateObject("Main Camera");
        camObj->SetTag("MainCamera");
        camObj->SetPosition({0.0f, 18.0f, -12.0f});
        const glm::vec3 dir = glm::normalize(glm::vec3(0.0f, -18.0f, 12.0f));
        camObj->SetRotation(glm::quatLookAtLH(dir, glm::vec3(0.0f, 1.0f, 0.0f)));
        camera = camObj->AddComponent<engine::Camera>();
        camera->set_field_of_view(60.0f);
        front = world().CreateObject("InputManager")->AddComponent<quor::InputManager>();
    }

    engine::physics::PhysicsWorld& physics() { return world().AddSystem<engine::physics::PhysicsWorld>(); }

    glm::vec2 ScreenOf(const glm::vec3& p) const {
        const glm::vec3 s = camera->WorldToScreenPoint(p);
        return {s.x, s.y};
    }
    // A finger goes down at the screen point in the next frame and up in the one after it.
    void TapScreen(glm::vec2 s) {
        input->TouchBegan(0, s);
        Step();
        input->TouchEnded(0, s);
    }
    void Tap(const glm::vec3& worldPoint) { TapScreen(ScreenOf(worldPoint)); }

    // A template asset of the given builder (registered by the test), as a bundle would give it.
    static std::shared_ptr<const quor::Asset> TemplateAsset(const std::string& builder) {
        const std::string text = R"({"builder": ")" + builder + R"(", "params": {}})";
        auto asset =
            quor::Asset::FromBytes(builder + ".tpl", engine::AssetKind::Template, engine::AsBytes(text));
        return asset.ok() ? *asset : nullptr;
    }

    engine::Platform platform_;
    engine::ScopedPlatform scoped_{platform_};
    engine::Input* input = nullptr;
    engine::Object* ground = nullptr;
    engine::Camera* camera = nullptr;
    quor::InputManager* front = nullptr;
};

}  // namespace battletest
