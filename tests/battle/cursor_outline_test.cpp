/*
 * Steps a small battle world and checks what appears after a tap on the ground or the selection of
 * a character. The cursor tests call SetPosition on one TargetCursor and find the marker and arrow
 * it creates by object name. Creation shows within the call, while removal and timeouts need steps
 * to pass. The outline test sends StartSelectPlayer to a character and watches the shader on its
 * child's renderer change and return.
 */
#include <gtest/gtest.h>

#include "battle/select_player.h"
#include "battle/target_cursor.h"
#include "battle/target_cursor_fade_out.h"
#include "control_fixture.h"
#include "engine/particle_system.h"
#include "engine/renderer.h"
#include "engine/template_registry.h"
#include "support/battle_fixture.h"

namespace battletest {
namespace {

using quor::SelectPlayer;
using quor::TargetCursor;

class CursorTest : public ControlFixture {
protected:
    // The arrow template carries TargetCursorFadeOut so that a test can read which cursor it was
    // tied to; the marker template has none. The closing step runs before a test's first tap, with
    // both templates and the 1 s duration already set.
    CursorTest() {
        world().templates().Register(
            "TestMarker", [](engine::World& w, const nlohmann::json&) { return w.CreateObject("Marker"); });
        world().templates().Register("TestArrow", [](engine::World& w, const nlohmann::json&) {
            engine::Object* o = w.CreateObject("Arrow");
            o->AddComponent<quor::TargetCursorFadeOut>();
            return o;
        });
        holder = world().CreateObject("Holder");
        cursor = holder->AddComponent<TargetCursor>();
        cursor->CursorTemplateObject(TemplateAsset("TestMarker"));
        cursor->ArrowTemplateObject(TemplateAsset("TestArrow"));
        cursor->duration = 1.0f;
        Step();
    }
    // Counts root objects, so one under a parent is not found. Inactive objects and those already
    // being destroyed are left out.
    int Named(const std::string& name) {
        int n = 0;
        for (engine::Object* r : world().Roots())
            if (r->name() == name && r->ActiveInHierarchy() && !r->IsBeingDestroyed()) ++n;
        return n;
    }
    engine::Object* holder = nullptr;
    TargetCursor* cursor = nullptr;
};

TEST_F(CursorTest, MarkerHeightsAndLifetimes) {
    const float start = Now();
    cursor->SetPosition({1.0f, 0.03f, 2.0f});
    // A tap at height 0.03 ends at 0.1, not 0.13, while the later tap at 2.0 ends at 2.1, so the
    // raise is not a plain addition for low points.
    EXPECT_EQ(cursor->destination, glm::vec3(1.0f, 0.1f, 2.0f));
    engine::Object* marker = world().Find("Marker");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->Position(), glm::vec3(1.0f, 0.1f, 2.0f));
    EXPECT_EQ(world().Find("Arrow")->GetComponent<quor::TargetCursorFadeOut>()->cursor.Get(), cursor);
    Steps(10);
    // The second tap removes the first arrow at once; the first marker lives its full duration.
    cursor->SetPosition({3.0f, 2.0f, 0.0f});
    EXPECT_EQ(cursor->destination, glm::vec3(3.0f, 2.1f, 0.0f));
    // The old arrow still counts here, because its removal shows after the next step.
    EXPECT_EQ(Named("Arrow"), 2);
    Step();
    EXPECT_EQ(Named("Arrow"), 1);
    EXPECT_EQ(Named("Marker"), 2);
    ASSERT_TRUE(StepUntil([&] { return Named("Marker") == 1; }, 60));
    // Measured from the first tap, so the second one neither shortened nor extended the first
    // marker's life.
    EXPECT_NEAR(Now() - start, 1.0f, 0.021f);
    ASSERT_TRUE(StepUntil([&] { return Named("Marker") == 0 && Named("Arrow") == 0; }, 60));
}

TEST_F(CursorTest, MissingTemplates) {
    // Without an arrow: the marker only; without a marker: nothing, not even the destination.
    cursor->ArrowTemplateObject(nullptr);
    cursor->SetPosition({1.0f, 0.0f, 1.0f});
    EXPECT_EQ(Named("Marker"), 1);
    EXPECT_EQ(Named("Arrow"), 0);
    cursor->CursorTemplateObject(nullptr);
    cursor->ArrowTemplateObject(TemplateAsset("TestArrow"));
    cursor->SetPosition({5.0f, 0.0f, 5.0f});
    // Still the first tap's point, (1, 0, 1) raised to 0.1: without a marker template the call
    // leaves the destination unwritten.
    EXPECT_EQ(cursor->destination, glm::vec3(1.0f, 0.1f, 1.0f));
    EXPECT_EQ(Named("Marker"), 1);
    EXPECT_EQ(Named("Arrow"), 0);
    // Started without templates and without a bundle to load them from: a tap shows nothing.
    auto* bare = world().CreateObject("Bare")->AddComponent<TargetCursor>();
    Step();
    bare->SetPosition({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(Named("Marker"), 1);
}

TEST_F(CursorTest, TheShippedCursorTemplates) {
    // The data set's "effect" bundle, at the paths the cursor loads them from.
    cursor->CursorTemplateObject(source_(TargetCursor::kBundle, TargetCursor::cursorTemplatePath()));
    cursor->ArrowTemplateObject(source_(TargetCursor::kBundle, TargetCursor::cursorArrowTemplatePath()));
    ASSERT_NE(cursor->CursorTemplateObject(), nullptr);
    ASSERT_NE(cursor->ArrowTemplateObject(), nullptr);
    cursor->SetPosition({2.0f, 0.0f, 2.0f});
    engine::Object* marker = world().Find("TargetCursorParticleObject");
    engine::Object* arrow = world().Find("TargetCursorParticleObjectArrow");
    ASSERT_NE(marker, nullptr);
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(marker->GetComponent<engine::ParticleSystem>(), nullptr);
    EXPECT_FLOAT_EQ(marker->GetComponent<engine::ParticleSystem>()->duration, 3.0f);
    EXPECT_EQ(marker->GetComponent<quor::TargetCursorFadeOut>(), nullptr);
    EXPECT_EQ(arrow->GetComponent<quor::TargetCursorFadeOut>()->cursor.Get(), cursor);
}

using OutlineTest = BattleFixture;

TEST_F(OutlineTest, TheOutlineShowsForItsTimeAndRestartsOnANewMessage) {
    engine::Object* c = world().CreateObject("Character");
    engine::Object* body = world().CreateObject("Body", c);
    // The renderer sits on a child while SelectPlayer is on the parent, so the outline has to
    // reach renderers below its own object.
    auto* skin = body->AddComponent<engine::SkinnedMeshRenderer>();
    skin->material().shader = "Chara/Skin";
    auto* select = c->AddComponent<SelectPlayer>();
    select->m_selectTime = 0.5f;
    select->thickness = 0.1f;
    select->m_bSelectColor = {1.0f, 0.0f, 0.0f, 1.0f};
    Step();
    EXPECT_EQ(select->shaderNormal, SelectPlayer::kNormalShader);
    EXPECT_EQ(select->shaderOutline, SelectPlayer::kOutlineShader);

    c->SendMessage("StartSelectPlayer");
    EXPECT_TRUE(select->m_bEnable);
    EXPECT_EQ(skin->material().shader, SelectPlayer::kOutlineShader);
    EXPECT_EQ(skin->material().GetColor("_OutlineColor"), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(skin->material().GetFloat("_Outline"), 0.1f);
    Steps(15);
    c->SendMessage("StartSelectPlayer");  // the time starts again
    Steps(20);
    // 15 + 20 steps of 0.02 s make 0.7 s since the first message, past the 0.5 s limit, but 0.4 s
    // since the second. An outline here proves the restart; about five more steps end it.
    EXPECT_EQ(skin->material().shader, SelectPlayer::kOutlineShader);
    ASSERT_TRUE(StepUntil([&] { return !select->m_bEnable; }, 10));
    EXPECT_EQ(skin->material().shader, "Chara/Skin");
}

}  // namespace
}  // namespace battletest
