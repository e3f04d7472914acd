#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "battle/ai_ctrl.h"
#include "battle/battle_area_manager.h"
#include "battle/select_player.h"
#include "battle/self_ctrl.h"
#include "battle/sence_search_area.h"
#include "battle/target_cursor.h"
#include "control_fixture.h"
#include "core/app_mgr.h"
#include "core/log_sink.h"
#include "engine/input/input_script.h"
#include "engine/template_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/root.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_camera.h"

namespace battletest {
namespace {

using quor::SelfCtrl;
using Code = quor::InputManager::eInputCode;

class SelfCtrlTest : public ControlFixture {
protected:
    SelfCtrlTest() {
        world().templates().Register(
            "TestMarker", [](engine::World& w, const nlohmann::json&) { return w.CreateObject("Marker"); });
    }
    // The player's warrior at `at`, with a marker template on its cursor.
    engine::Object* Player(const glm::vec3& at = glm::vec3(0.0f)) {
        engine::Object* w = Warrior(at);
        w->GetComponent<quor::TargetCursor>()->CursorTemplateObject(TemplateAsset("TestMarker"));
        return w;
    }
    // A goblin standing still: its AI switched off.
    engine::Object* Dummy(const glm::vec3& at, const std::string& name = "Goblin") {
        engine::Object* g = Goblin(at, name);
        g->GetComponent<quor::AICtrl>()->SetEnabled(false);
        return g;
    }
    // The animator state the character's base layer plays.
    static std::string Swing(engine::Object* o) {
        return std::string(Bridge(o)->animator()->GetCurrentStateInfo(0).name);
    }
    static SelfCtrl* Ctrl(engine::Object* o) { return o->GetComponent<SelfCtrl>(); }
    static glm::vec3 Body(engine::Object* o) { return o->Position() + glm::vec3(0.0f, 1.0f, 0.0f); }
    static float Flat(engine::Object* a, engine::Object* b) {
        glm::vec3 d = a->Position() - b->Position();
        d.y = 0.0f;
        return glm::length(d);
    }
};

TEST_F(SelfCtrlTest, AGroundTapWalksThereAndADestinationOffTheMeshIsIgnored) {
    engine::Object* w = Player();
    Steps(2);
    Tap({5.0f, 0.0f, 3.0f});
    // The tap was taken in the frame (the marker is down), carried out in the next physics step.
    EXPECT_EQ(Ctrl(w)->reserveEvent.reserveState, State::Walking);
    EXPECT_TRUE(Ctrl(w)->reserveEvent.isRun);
    EXPECT_NEAR(glm::distance(Ctrl(w)->reserveEvent.destPosition, glm::vec3(5.0f, 0.0f, 3.0f)), 0.0f, 1e-3f);
    ASSERT_NE(world().Find("Marker"), nullptr);
    EXPECT_NEAR(world().Find("Marker")->Position().y, 0.1f, 1e-5f);
    Step();
    EXPECT_FALSE(Ctrl(w)->reserveEvent.isRun);
    EXPECT_NEAR(Move(w)->TargetPos().x, 5.0f, 1e-3f);
    ASSERT_TRUE(StepUntil([&] { return Move(w)->IsArrived(); }, 200));
    EXPECT_NEAR(w->Position().x, 5.0f, 0.06f);
    EXPECT_NEAR(w->Position().z, 3.0f, 0.06f);

    // The ground goes on past the walkable area: a tap there reserves a walk the mover ignores.
    const glm::vec3 before = Move(w)->TargetPos();
    const glm::vec2 off = ScreenOf({-24.0f, 0.0f, 8.0f});
    ASSERT_GT(off.x, 0.0f);
    TapScreen(off);
    Steps(3);
    EXPECT_EQ(Ctrl(w)->reserveEvent.reserveState, State::Walking);
    EXPECT_EQ(Move(w)->TargetPos(), before);
    EXPECT_EQ(Act(w)->CurState(), State::Walking);
}

TEST_F(SelfCtrlTest, ATapThatMeetsNothingRepeatsTheLastReservedWalk) {
    engine::Object* w = Player();
    Steps(2);
    Tap({4.0f, 0.0f, 2.0f});
    ASSERT_TRUE(StepUntil([&] { return Move(w)->IsArrived() && !Ctrl(w)->reserveEvent.isRun; }, 200));
    w->GetComponent<engine::nav::NavMeshAgent>()->Warp({-3.0f, 0.0f, -3.0f});
    Step();
    // The top corner of the screen: the scene ray meets nothing within 100 units.
    const glm::vec2 sky(0.0f, 719.0f);
    ASSERT_FALSE(physics().Raycast(camera->ScreenPointToRay(sky), nullptr, SelfCtrl::RayCastMaxDistance));
    TapScreen(sky);
    EXPECT_TRUE(Ctrl(w)->reserveEvent.isRun);
    ASSERT_TRUE(StepUntil([&] { return Move(w)->IsArrived() && !Ctrl(w)->reserveEvent.isRun; }, 200));
    EXPECT_NEAR(w->Position().x, 4.0f, 0.06f);
    EXPECT_NEAR(w->Position().z, 2.0f, 0.06f);
}

TEST_F(SelfCtrlTest, ATapOnAMonsterChasesItAndAttacksInReach) {
    engine::Object* w = Player();
    ProbeSkill* slash = AddSkill(w, State::NormalSkill, "slash", 201);
    slash->AttackDistance = 1.5f;
    engine::Object* g = Dummy({0.0f, 0.0f, 6.0f});
    Steps(2);
    Tap(Body(g));
    EXPECT_EQ(Ctrl(w)->reserveEvent.reserveState, State::Chasing);
    EXPECT_EQ(Ctrl(w)->reserveEvent.targetTransform.Get(), g);
    EXPECT_EQ(Act(w)->ClickedTarget(), g);
    EXPECT_TRUE(g->GetComponent<quor::SelectPlayer>()->m_bEnable);  // its outline
    EXPECT_EQ(world().Find("Marker"), nullptr);                     // no marker on a character
    Step();
    EXPECT_EQ(Act(w)->CurState(), State::Chasing);
    float reachedAt = -1.0f;
    ASSERT_TRUE(StepUntil(
        [&] {
            if (reachedAt < 0.0f && Act(w)->NextState() == State::NormalSkill) reachedAt = Flat(w, g);
            return Act(w)->CurState() == State::NormalSkill;
        },
        200));
    // The chase asked for the skill once in reach, with the goblin as the main target.
    EXPECT_LE(reachedAt, 1.5f + 0.01f);
    EXPECT_GT(reachedAt, 1.0f);
    EXPECT_EQ(slash->InTargetObject.Get(), g);
}

TEST_F(SelfCtrlTest, TheReachRules) {
    // At the same height and exactly at reach: the reservation (strictly less, in the ground
    // plane) starts a chase; the chase (at most, in space) asks for the skill in its first step.
    {
        engine::Object* w = Player();
        AddSkill(w, State::NormalSkill, "slash", 201)->AttackDistance = 2.0f;
        engine::Object* g = Dummy({0.0f, 0.0f, 2.0f});
        Steps(2);
        ASSERT_FLOAT_EQ(Flat(w, g), 2.0f);
        ASSERT_FLOAT_EQ(w->Position().y, g->Position().y);
        Tap(Body(g));
        Step();
        EXPECT_EQ(Act(w)->CurState(), State::Chasing);
        Step();
        EXPECT_EQ(Act(w)->NextState(), State::NormalSkill);
        world().Destroy(w);
        world().Destroy(g);
        Step();
    }
    // A target on a higher floor: 1.5 away in the ground plane, 2.5 in space.
    {
        engine::Object* w = Player({8.0f, 0.0f, 0.0f});
        AddSkill(w, State::NormalSkill, "slash", 202)->AttackDistance = 2.0f;
        engine::Object* g = Dummy({8.0f, 0.0f, 1.5f}, "High");
        Steps(2);
        g->SetPosition(w->Position() + glm::vec3(0.0f, 2.0f, 1.5f));
        Steps(1);
        // The chase measures in space: out of reach, it goes on.
        Act(w)->ClickedTarget(g);
        Act(w)->pushAction(State::Chasing);
        Steps(3);
        EXPECT_EQ(Act(w)->CurState(), State::Chasing);
        EXPECT_EQ(Act(w)->NextState(), State::Chasing);
        // The reservation measures in the ground plane: in reach, the skill at once.
        Tap(Body(g));
        Step();
        EXPECT_EQ(Act(w)->NextState(), State::NormalSkill);
    }
}

TEST_F(SelfCtrlTest, ATapOnTheInterfaceNeverReachesTheScene) {
    engine::Object* w = Player();
    engine::Object* g = Dummy({0.0f, 0.0f, 5.0f});
    // The interface, far from the battle: a button over the goblin's screen point and a joystick
    // pad (a collider on "JoystickUI") elsewhere.
    engine::Object* uiRoot = world().CreateObject("UI Root");
    uiRoot->SetPosition({5000.0f, 5000.0f, 0.0f});
    uiRoot->AddComponent<engine::ui::Root>();
    world().CreateObject("Camera", uiRoot)->AddComponent<engine::ui::UiCamera>();
    uiRoot->AddComponent<engine::ui::EventSystem>();
    const glm::vec2 goblinScreen = ScreenOf(Body(g));
    engine::Object* button = world().CreateObject("Button", uiRoot);
    button->SetLocalPosition({goblinScreen.x - 640.0f, goblinScreen.y - 360.0f, 0.0f});
    button->AddComponent<engine::ui::Sprite>()->SetSize(80.0f, 80.0f);
    button->AddComponent<engine::ui::Button>();
    const glm::vec3 padAt = {3.0f, 0.0f, 4.0f};
    const glm::vec2 padScreen = ScreenOf(padAt);
    engine::Object* pad = world().CreateObject("Joystick", uiRoot);
    pad->SetLayer(physics().layers().FromName("JoystickUI"));
    pad->SetLocalPosition({padScreen.x - 640.0f, padScreen.y - 360.0f, 0.0f});
    pad->AddComponent<engine::physics::BoxCollider>()->SetSize({100.0f, 100.0f, 1.0f});
    Steps(2);

    TapScreen(goblinScreen);
    Steps(2);
    TapScreen(padScreen);
    Steps(2);
    EXPECT_FALSE(Ctrl(w)->reserveEvent.isRun);
    EXPECT_EQ(Ctrl(w)->reserveEvent.targetTransform.Get(), nullptr);
    EXPECT_FALSE(g->GetComponent<quor::SelectPlayer>()->m_bEnable);
    EXPECT_EQ(world().Find("Marker"), nullptr);
    EXPECT_EQ(Act(w)->CurState(), State::Walking);

    // Without the interface in the way the same points reach the scene.
    button->SetActive(false);
    pad->SetActive(false);
    TapScreen(goblinScreen);
    EXPECT_EQ(Ctrl(w)->reserveEvent.targetTransform.Get(), g);
    Steps(2);
    TapScreen(padScreen);
    EXPECT_EQ(Ctrl(w)->reserveEvent.reserveState, State::Walking);
    EXPECT_NE(world().Find("Marker"), nullptr);
}

TEST_F(SelfCtrlTest, TheJoystickMovesAndTurnsAndStopsOnceWhenReleased) {
    engine::Object* w = Player();
    Steps(2);
    input->Queue(engine::InputEvent::VirtualAxis("Horizontal", 1.0f));
    Steps(20);
    EXPECT_TRUE(Ctrl(w)->IsPadControl());
    EXPECT_GT(w->Position().x, 1.0f);
    EXPECT_NEAR(w->Position().z, 0.0f, 1e-3f);
    const glm::vec3 fwd = w->Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(fwd.x, 1.0f, 1e-4f);
    // Forward and left together: the destination leads 1 unit along the diagonal.
    input->Queue(engine::InputEvent::VirtualAxis("Horizontal", -1.0f));
    input->Queue(engine::InputEvent::VirtualAxis("Vertical", 1.0f));
    Step();
    const glm::vec3 lead = Move(w)->TargetPos() - w->Position();
    EXPECT_NEAR(std::atan2(lead.x, lead.z), std::atan2(-1.0f, 1.0f), 0.05f);
    const glm::vec3 diag = w->Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(diag.x, -std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(diag.z, std::sqrt(0.5f), 1e-4f);
    // Released: stopped where it stands, once.
    input->Queue(engine::InputEvent::VirtualAxis("Horizontal", 0.0f));
    input->Queue(engine::InputEvent::VirtualAxis("Vertical", 0.0f));
    Step();
    EXPECT_FALSE(Ctrl(w)->IsPadControl());
    EXPECT_TRUE(w->GetComponent<engine::nav::NavMeshAgent>()->is_stopped());
    const glm::vec3 stoppedAt = w->Position();
    EXPECT_EQ(Move(w)->TargetPos(), stoppedAt);
    Steps(5);
    EXPECT_LT(glm::distance(w->Position(), stoppedAt), 0.2f);
}

TEST_F(SelfCtrlTest, ASkillButtonCastsInPlaceWithoutATargetAndChasesOneOutOfReach) {
    engine::Object* w = Player();
    ProbeSkill* whirl = AddSkill(w, State::Skill1, "whirl", 202);
    whirl->AttackDistance = 1.5f;
    Steps(2);
    // The HUD's pending code: taken in the Walking step, reserved in the frame, cast in the next step.
    front->InputCode(Code::Skill1);
    Step();
    EXPECT_EQ(front->InputCode(), Code::None);
    EXPECT_EQ(Ctrl(w)->currentSkillState, State::Skill1);
    EXPECT_TRUE(Ctrl(w)->reserveEvent.isRun);
    EXPECT_TRUE(Ctrl(w)->reserveEvent.isAutoChase);
    EXPECT_FLOAT_EQ(w->GetComponentInChildren<quor::SenceSearchArea>()->ScopeRadius(), 10.0f);
    const glm::vec3 at = w->Position();
    Step();
    EXPECT_EQ(Act(w)->NextState(), State::Skill1);
    ASSERT_TRUE(StepUntil([&] { return Act(w)->CurState() == State::Skill1; }, 20));
    EXPECT_EQ(w->Position(), at);
    ASSERT_TRUE(StepUntil([&] { return Act(w)->CurState() == State::Walking; }, 150));
    ASSERT_TRUE(StepUntil([&] { return !whirl->IsCoolTime(); }, 200));

    // A sensed goblin beyond the skill's reach: chased first, then the skill.
    engine::Object* g = Dummy({0.0f, 0.0f, 4.0f});
    Steps(30);
    input->Queue(engine::InputEvent::VirtualButton("Skill1", true));
    Steps(2);
    EXPECT_EQ(Act(w)->ClickedTarget(), g);
    EXPECT_EQ(Act(w)->CurState(), State::Chasing);
    EXPECT_TRUE(g->GetComponent<quor::SelectPlayer>()->m_bEnable);
    ASSERT_TRUE(StepUntil([&] { return Act(w)->NextState() == State::Skill1; }, 200));
    EXPECT_LE(Flat(w, g), 1.5f + 0.01f);
}

TEST_F(SelfCtrlTest, AButtonOfTheStateTheCharacterIsInReservesNothingAndLetsTheTapThrough) {
    engine::Object* w = Player();
    AddSkill(w, State::Skill1, "whirl", 202);
    Steps(2);
    Act(w)->pushAction(State::Skill1);
    ASSERT_TRUE(StepUntil([&] { return Act(w)->CurState() == State::Skill1; }, 20));
    Ctrl(w)->isPushSkill1 = true;
    Ctrl(w)->currentSkillState = State::NormalSkill;
    Tap({4.0f, 0.0f, 4.0f});
    EXPECT_FALSE(Ctrl(w)->isPushSkill1);
    EXPECT_EQ(Ctrl(w)->currentSkillState, State::Skill1);
    // Not the button: the tap of the same frame was taken.
    EXPECT_TRUE(Ctrl(w)->reserveEvent.isRun);
    EXPECT_EQ(Ctrl(w)->reserveEvent.reserveState, State::Walking);
    // It waits while the skill plays and is carried out once the character walks again.
    Steps(3);
    EXPECT_TRUE(Ctrl(w)->reserveEvent.isRun);
    ASSERT_TRUE(StepUntil([&] { return !Ctrl(w)->reserveEvent.isRun; }, 150));
    EXPECT_NEAR(Move(w)->TargetPos().x, 4.0f, 1e-3f);
}

// A chase whose target is gone ends in Walking: the target is held by a handle only.
struct LostTarget {
    const char* name;
    void (*lose)(engine::World& world, engine::Object* target);
};

class LostTargetTest : public SelfCtrlTest, public ::testing::WithParamInterface<LostTarget> {};

TEST_P(LostTargetTest, AChaseWhoseTargetIsGoneEndsInWalking) {
    engine::Object* w = Player();
    engine::Object* g = Dummy({0.0f, 0.0f, 9.0f});
    Steps(2);
    Tap(Body(g));
    Steps(3);
    ASSERT_EQ(Act(w)->CurState(), State::Chasing);
    GetParam().lose(world(), g);
    ASSERT_TRUE(StepUntil([&] { return Act(w)->CurState() == State::Walking; }, 5));
    EXPECT_EQ(Act(w)->ClickedTarget(), nullptr);
    Steps(5);
    EXPECT_EQ(Act(w)->CurState(), State::Walking);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, LostTargetTest,
    ::testing::Values(
        LostTarget{"Died", [](engine::World&,
                              engine::Object* g) { g->GetComponent<quor::CharacterStatus>()->Hp_ = 0; }},
        LostTarget{"Deactivated", [](engine::World&, engine::Object* g) { g->SetActive(false); }},
        LostTarget{"Destroyed", [](engine::World& world, engine::Object* g) { world.Destroy(g); }}),
    [](const ::testing::TestParamInfo<LostTarget>& info) { return std::string(info.param.name); });

TEST_F(SelfCtrlTest, AnAttackKeepsItsComboOnTheTargetUntilATapOnTheField) {
    engine::Object* w = Player();
    engine::Object* g = Dummy({0.0f, 0.0f, 1.2f});
    Steps(2);
    Act(w)->ClickedTarget(g);
    Act(w)->pushAction(State::Attacking);
    // With a clicked target the combo goes on with the next swing.
    ASSERT_TRUE(StepUntil([&] { return Swing(w) == "Attack2"; }, 80));
    EXPECT_EQ(Act(w)->CurState(), State::Attacking);
    // A tap on the field ends the pursuit; the combo runs out and the tap's walk follows.
    Tap({-4.0f, 0.0f, -3.0f});
    EXPECT_EQ(Act(w)->ClickedTarget(), nullptr);
    ASSERT_TRUE(StepUntil([&] { return Act(w)->CurState() == State::Walking; }, 120));
    ASSERT_TRUE(StepUntil([&] { return !Ctrl(w)->reserveEvent.isRun; }, 5));
    EXPECT_NEAR(Move(w)->TargetPos().x, -4.0f, 1e-3f);

    // Without a target (none left to retarget to) the HUD's normal-skill code, taken while
    // attacking, keeps the combo going.
    world().Destroy(g);
    Steps(5);
    Act(w)->pushAction(State::Attacking);
    ASSERT_TRUE(StepUntil([&] { return Act(w)->CurState() == State::Attacking; }, 10));
    Steps(5);  // into the swing: a press at its very start is cleared by the swing's start
    front->InputCode(Code::NormalSkill);
    Step();
    EXPECT_EQ(front->InputCode(), Code::None);

    ASSERT_TRUE(StepUntil([&] { return Swing(w) == "Attack2"; }, 80));
    ASSERT_TRUE(StepUntil([&] { return Act(w)->CurState() == State::Walking; }, 120));
}

TEST_F(SelfCtrlTest, RetargetingRunsEveryHalfSecond) {
    engine::Object* w = Player();
    for (int i = 0; i < 3; ++i)
        Dummy({-2.0f + 2.0f * static_cast<float>(i), 0.0f, 3.0f}, "G" + std::to_string(i));
    std::vector<float> at;
    for (int i = 0; i < 100; ++i) {
        Step();
        if (Act(w)->ClickedTarget()) {
            at.push_back(Now());
            Act(w)->ClickedTarget(nullptr);  // forgotten again: only the next retarget picks one
        }
    }
    ASSERT_GE(at.size(), 3u);
    for (std::size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], 0.5f, 0.021f) << i;
}

TEST_F(SelfCtrlTest, AtTheEndOfItsDeathMotionThePlayersControllerStopsAndTheBattleIsLost) {
    auto* manager = world().CreateObject("BattleAreaManager")->AddComponent<quor::BattleAreaManager>();
    quor::AppMgr::hooks().selectBattleArea = [manager](std::int32_t, quor::eGameType) -> engine::Component* {
        return manager;
    };
    quor::AppMgr::Instance()->SetBattleAreaManager();
    engine::Object* w = Player();
    Steps(2);
    Status(w)->Hp_ = 0;
    ASSERT_TRUE(StepUntil([&] { return Act(w)->CurState() == State::Died; }, 20));
    EXPECT_TRUE(Ctrl(w)->enabled());
    EXPECT_FALSE(manager->isGameOver());
    ASSERT_TRUE(StepUntil([&] { return !Ctrl(w)->enabled(); }, 300));
    EXPECT_TRUE(manager->isGameOver());
    EXPECT_NEAR(manager->gameoverTime(), 0.1f, 0.021f);  // counting down from 0.1 already
    // Taps no longer reach it.
    Tap({3.0f, 0.0f, 3.0f});
    Step();
    EXPECT_FALSE(Ctrl(w)->reserveEvent.isRun);
}

TEST_F(SelfCtrlTest, ThePointerOverTheInterface) {
    std::vector<std::string> lines;
    const int listener = quor::LogSink::Instance().AddListener(
        [&](std::string_view text, quor::eLogLevel level, quor::eSpecialLog) {
            if (level == quor::eLogLevel::Level2) lines.emplace_back(text);
        });
    engine::Object* uiRoot = world().CreateObject("UI Root");
    uiRoot->AddComponent<engine::ui::Root>();
    world().CreateObject("Camera", uiRoot)->AddComponent<engine::ui::UiCamera>();
    uiRoot->AddComponent<engine::ui::EventSystem>();
    engine::Object* button = world().CreateObject("Skill1Button", uiRoot);
    button->AddComponent<engine::ui::Sprite>()->SetSize(100.0f, 100.0f);
    button->AddComponent<engine::ui::Button>();
    Step();
    EXPECT_FALSE(SelfCtrl::IsTouchOverUI(world()));
    EXPECT_FALSE(SelfCtrl::IsTouchOverFullUI(world()));
    // The pointer on the button (screen centre): both tests answer, only the first one logs.
    input->Queue(engine::InputEvent::PointerMove({640.0f, 360.0f}));
    Step();
    EXPECT_TRUE(SelfCtrl::IsTouchOverFullUI(world()));
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(SelfCtrl::IsTouchOverUI(world()));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Skill1Button"), std::string::npos);
    // The button pressed by the first finger, the pointer dragged off it, a second finger on it.
    input->TouchBegan(0, {640.0f, 360.0f});
    Step();
    input->TouchMoved(0, {100.0f, 100.0f});
    input->TouchBegan(1, {650.0f, 350.0f});
    Step();
    lines.clear();
    EXPECT_TRUE(SelfCtrl::IsTouchOverUI(world()));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("selected Skill1Button"), std::string::npos);
    quor::LogSink::Instance().RemoveListener(listener);
}

// The same seed and the same input script give the same battle, step by step.
class ScriptedRun : public SelfCtrlTest {
public:
    void TestBody() override {}

    Strings Play() {
        engine::Object* w = Player();
        AddSkill(w, State::NormalSkill, "slash", 201)->AttackDistance = 1.8f;
        AddSkill(w, State::Skill1, "whirl", 202)->AttackDistance = 2.5f;
        engine::Object* g1 = Goblin({4.0f, 0.0f, 6.0f}, "G1");
        Goblin({-5.0f, 0.0f, 4.0f}, "G2");
        Steps(2);
        std::ostringstream script;
        const auto screen = [&](const glm::vec3& p) {
            const glm::vec2 s = ScreenOf(p);
            return fmt::format("{:.1f} {:.1f}", s.x, s.y);
        };
        script << "0.10 touch began 0 " << screen({3.0f, 0.0f, 2.0f}) << "\n"
               << "0.15 touch ended 0 " << screen({3.0f, 0.0f, 2.0f}) << "\n"
               << "1.00 vbutton down Skill1\n1.05 vbutton up Skill1\n"
               << "2.50 vaxis 1 Horizontal\n3.00 vaxis 0 Horizontal\n"
               << "3.20 touch began 0 " << screen(Body(g1)) << "\n"
               << "3.25 touch ended 0 " << screen(Body(g1)) << "\n";
        auto parsed = engine::InputScript::Parse(script.str());
        EXPECT_TRUE(parsed.ok());
        if (!parsed.ok()) return {};
        input->Play(*parsed);
        Strings out;
        for (int i = 0; i < 300; ++i) {
            Step();
            std::string line = fmt::format("{} {:.4f} {:.4f} {}", static_cast<int>(Act(w)->CurState()),
                                           w->Position().x, w->Position().z, Status(w)->HP());
            for (engine::Object* c : world().FindAllWithTag("Enemy"))
                if (c->GetComponent<quor::CharacterStatus>())
                    line += fmt::format(" | {} {} {:.4f} {:.4f} {}", c->name(),
                                        static_cast<int>(Act(c)->CurState()), c->Position().x,
                                        c->Position().z, Status(c)->HP());
            out.push_back(line);
        }
        return out;
    }
};

TEST(SelfCtrlScriptTest, TheSameSeedAndInputsGiveTheSameBattle) {
    Strings first, second;
    {
        ScriptedRun run;
        first = run.Play();
    }
    {
        ScriptedRun run;
        second = run.Play();
    }
    ASSERT_EQ(first.size(), 300u);
    EXPECT_EQ(first, second);
    EXPECT_NE(first.front(), first.back());  // something happened
}

}  // namespace
}  // namespace battletest
