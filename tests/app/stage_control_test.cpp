// Stage 1 on the real client with automatic play off: the player's character is worked by an
// input script through what the stage scene holds for it (the input front, the ground on
// "Ground", the main camera following the character).

#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "app/stage_run.h"
#include "battle/ai_ctrl.h"
#include "battle/battle_area_manager.h"
#include "battle/character_action_state.h"
#include "battle/character_generator_ctrl.h"
#include "battle/character_status.h"
#include "battle/follow_camera.h"
#include "battle/input_manager.h"
#include "battle/self_ctrl.h"
#include "battle/stage_manager.h"
#include "battle/stage_scene.h"
#include "engine/camera.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/object.h"
#include "engine/world.h"
#include "support/composed_client.h"

namespace {

using State = quor::CharacterActionStateTypes::State;

float Flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec3(a.x - b.x, 0.0f, a.z - b.z));
}

// What one hand-played run did.
struct ByHand {
    bool ready = false;            // the battle started with the player's character in the scene
    std::string script;            // every line the input played
    std::vector<std::string> log;  // the battle's event log, then what the test saw
    float offDestination = -1.0f;  // how far from the tapped ground point the walk ended
    bool walkedThere = false;
    bool chased = false;  // the tap on the monster started a chase
    bool struck = false;  // and the monster lost life
    std::int32_t monsterHpBefore = 0, monsterHpAfter = 0;
};

class HandPlay {
public:
    explicit HandPlay(std::uint32_t seed)
        : client_(Name(seed), Options(seed)), run_(client_.app(), 1, false) {}

    ByHand Play() {
        ByHand out;
        std::string error;
        if (!client_.Start(&error) || !run_.Begin(&error)) {
            ADD_FAILURE() << error;
            return out;
        }
        engine::World& world = client_.app().world();
        // The load is held 3.5 s; the battle starts once the scene is ready.
        for (int i = 0; i < 30 * 10 && !Started(); ++i) run_.Step();
        engine::Object* player = Player();
        if (!Started() || !player) {
            ADD_FAILURE() << "the battle did not start";
            return out;
        }
        out.ready = true;
        // Automatic play is off: the player's controller is the one working the character, and
        // the scene holds its input front and the world's input.
        EXPECT_TRUE(player->GetComponent<quor::SelfCtrl>()->enabled());
        EXPECT_FALSE(player->GetComponent<quor::AICtrl>()->enabled());
        const engine::Object* front = world.Find(quor::StageScene::kInputFrontName);
        EXPECT_TRUE(front && front->GetComponent<quor::InputManager>());
        input_ = world.GetSystem<engine::Input>();
        camera_ = engine::Camera::Main(world);
        if (!input_ || !camera_) {
            ADD_FAILURE() << "no input or no main camera";
            return out;
        }
        EXPECT_NE(camera_->object().GetComponent<quor::FollowCamera>()->lookTarget.Get(), nullptr);

        // A tap on the ground ahead of the character (it starts facing north, along +z).
        const glm::vec3 destination = player->Position() + glm::vec3(2.0f, 0.0f, 3.0f);
        out.script += Tap(destination);
        auto* state = player->GetComponent<quor::CharacterActionState>();
        // Walked until the character stands still again.
        glm::vec3 last = player->Position();
        for (int i = 0; i < 30 * 4; ++i) {
            Step(out);
            const bool still = player->Position() == last;
            last = player->Position();
            if (i > 3 && still && state->CurState() == State::Walking) break;
        }
        out.offDestination = Flat(player->Position(), destination);
        out.walkedThere = out.offDestination <= 0.5f;  // the mover's arrival

        // A tap on the nearest monster: chased, then struck.
        quor::AICtrl* monster = Nearest(player->Position());
        if (!monster) {
            ADD_FAILURE() << "no monster to tap";
            return out;
        }
        auto* life = monster->object().GetComponent<quor::CharacterStatus>();
        out.monsterHpBefore = life->HP();
        out.script += Tap(monster->object().Position() + glm::vec3(0.0f, 1.0f, 0.0f));
        for (int i = 0; i < 30 * 10 && life->HP() >= out.monsterHpBefore; ++i) {
            Step(out);
            if (state->ClickedTarget() == &monster->object() &&
                (state->CurState() == State::Chasing || state->CurState() == State::NormalSkill ||
                 state->CurState() == State::Attacking))
                out.chased = true;
        }
        out.monsterHpAfter = life->HP();
        out.struck = out.monsterHpAfter < out.monsterHpBefore;
        const auto* manager = quor::BattleAreaManager::Current();
        if (manager) out.log.insert(out.log.begin(), manager->EventLog().begin(), manager->EventLog().end());
        return out;
    }

private:
    static std::string Name(std::uint32_t seed) { return "stage-by-hand-" + std::to_string(seed); }
    static quor::AppOptions Options(std::uint32_t seed) {
        auto options = testsupport::ComposedClient::OfflineOptions();
        options.seed = seed;
        return options;
    }

    bool Started() const {
        const auto* m = quor::BattleAreaManager::Current();
        return m && m->battleState == quor::BattleAreaTypes::BATTLE_STATE::BATTLE_STATE_START && Player();
    }
    engine::Object* Player() const {
        const auto* generator = client_.app().world().FindComponent<quor::CharacterGeneratorCtrl>();
        return generator ? generator->SelfCtrl.Get() : nullptr;
    }
    quor::AICtrl* Nearest(const glm::vec3& from) const {
        const quor::StageManager* stage = quor::StageManager::InstanceIfExists();
        quor::AICtrl* best = nullptr;
        for (const auto& ref : stage ? stage->monsterlist() : std::vector<engine::Ref<quor::AICtrl>>{}) {
            quor::AICtrl* m = ref.Get();
            if (!m || !m->object().ActiveInHierarchy()) continue;
            if (!best || Flat(m->object().Position(), from) < Flat(best->object().Position(), from)) best = m;
        }
        return best;
    }

    // A finger down on the world point's screen point and up a tenth of a second later, played
    // by the world's input from the next frame.
    std::string Tap(const glm::vec3& at) {
        const glm::vec3 s = camera_->WorldToScreenPoint(at);
        const std::string text =
            fmt::format("0.00 touch began 0 {0:.1f} {1:.1f}\n0.10 touch ended 0 {0:.1f} {1:.1f}\n", s.x, s.y);
        auto script = engine::InputScript::Parse(text);
        EXPECT_TRUE(script.ok()) << text;
        if (script.ok()) input_->Play(std::move(*script));
        return text;
    }

    void Step(ByHand& out) {
        run_.Step();
        engine::Object* player = Player();
        if (!player || ++frame_ % 10 != 0) return;
        const auto* state = player->GetComponent<quor::CharacterActionState>();
        out.log.push_back(fmt::format("frame {} player {:.3f},{:.3f} state {}", frame_, player->Position().x,
                                      player->Position().z, static_cast<int>(state->CurState())));
    }

    mutable testsupport::ComposedClient client_;
    quor::StageRun run_;
    engine::Input* input_ = nullptr;
    engine::Camera* camera_ = nullptr;
    int frame_ = 0;
};

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

TEST(StageControl, ATapOnTheGroundWalksThereAndATapOnAMonsterChasesAndStrikesIt) {
    const ByHand first = HandPlay(21).Play();
    ASSERT_TRUE(first.ready);
    EXPECT_TRUE(first.walkedThere) << "ended " << first.offDestination << " from the tap\n"
                                   << Join(first.log);
    EXPECT_TRUE(first.chased) << Join(first.log);
    EXPECT_TRUE(first.struck) << first.monsterHpBefore << " -> " << first.monsterHpAfter << "\n"
                              << Join(first.log);

    // The same seed and the same input script: the same battle.
    const ByHand again = HandPlay(21).Play();
    EXPECT_EQ(again.script, first.script);
    EXPECT_EQ(again.log, first.log);
}

}  // namespace
