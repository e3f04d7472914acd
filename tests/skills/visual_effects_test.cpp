/*
 * Checks combat visuals frame by frame: the blink of a struck figure, a fading after-image, scaled
 * particles, a flying bolt and a glowing item. The tests set component fields, trigger the effect
 * by a hit, a message or a direct call, and read colours, sizes and positions back. Time moves
 * through Step, Steps and StepUntil, one step being 0.02 s at normal time scale. A measured time
 * can therefore be a step off, which the tolerance of 0.021 allows for.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "battle/dressing/effect_billboard_light.h"
#include "battle/quor_skill_controller.h"
#include "effects_fixture.h"
#include "engine/input/input.h"
#include "engine/particle_system.h"
#include "engine/renderer.h"
#include "skills/effects/blink_effect.h"
#include "skills/effects/db_manager.h"
#include "skills/effects/sc_projectile.h"
#include "skills/effects/sc_spell_duration.h"
#include "skills/effects/scale_particles.h"
#include "skills/effects/vanish.h"

namespace effectstest {
namespace {

using quor::BlinkEffect;

// The renderer field points to the body made by the latest Struck call and starts out null, so
// Struck has to run before Blink.
class VisualEffectsTest : public EffectsFixture {
protected:
    // A goblin with a body renderer of two materials, standing still.
    engine::Object* Struck(const glm::vec3& at) {
        engine::Object* g = Enemy(at, "Struck");
        // The body joins the goblin after Enemy has set it up, so a blink that gathered its
        // renderers during set-up would miss it.
        engine::Object* body = world().CreateObject("Body", g);
        auto* r = body->AddComponent<engine::SkinnedMeshRenderer>();
        r->SetSharedMaterials({std::make_shared<engine::Material>(), std::make_shared<engine::Material>()});
        renderer = r;
        return g;
    }
    void Hit(engine::Object* g) {
        quor::AttackArea::AttackInfo info;
        // Clear comes first, so that it cannot wipe the values filled in below.
        info.Clear();
        info.attacker = caster;
        info.attackPower = 1;
        info.hitSkillIndex = 0;
        quor::QUORSkillController::Damage(g, info);
    }
    glm::vec4 Blink(std::size_t slot = 0) {
        // A slot whose colour was never set gives -1 in all four parts, which differs from kRest,
        // so an untouched material cannot pass for a finished blink.
        return renderer->MaterialAt(slot)->GetColor(BlinkEffect::kBlinkColor).value_or(glm::vec4(-1.0f));
    }
    engine::SkinnedMeshRenderer* renderer = nullptr;
};

const glm::vec4 kRest(0.0f, 0.0f, 0.0f, 1.0f);

TEST_F(VisualEffectsTest, AStruckFigureBlinksForItsBlinkTime) {
    engine::Object* g = Struck({1, 0, 3});
    auto* blink = g->GetComponent<BlinkEffect>();
    ASSERT_NE(blink, nullptr) << "every character gets its blink from its set-up";
    blink->m_blinkColor = {1.0f, 0.5f, 0.25f, 1.0f};
    blink->m_lightBlinkTime = 0.1f;
    Step();
    const int before = Hits(g);
    Hit(g);
    // Shows that the blow landed; otherwise a missing blink could just as well come from a missed
    // hit.
    ASSERT_EQ(Hits(g), before + 1);
    EXPECT_EQ(Blink(0), blink->m_blinkColor);
    EXPECT_EQ(Blink(1), blink->m_blinkColor) << "every material of every renderer";
    // With Invert off the property is not written at all, so the optional is empty; with it on,
    // the value goes to 1 and returns to 0 after the blink.
    EXPECT_FALSE(renderer->MaterialAt(0)->GetFloat(BlinkEffect::kInvert).has_value()) << "Invert off";
    const float start = Now();
    ASSERT_TRUE(StepUntil([&] { return !blink->IsBlinking(); }, 20));
    EXPECT_NEAR(Now() - start, 0.1f, 0.021f);
    EXPECT_EQ(Blink(0), kRest);
    EXPECT_EQ(Blink(1), kRest);
}

TEST_F(VisualEffectsTest, ABlinkDuringABlinkExtendsItAndAPausedGameHoldsIt) {
    engine::Object* g = Struck({1, 0, 3});
    auto* blink = g->GetComponent<BlinkEffect>();
    blink->m_lightBlinkTime = 0.1f;
    blink->Invert = true;
    Step();
    engine::SendMessage(g, "StartBlink");
    EXPECT_EQ(renderer->MaterialAt(0)->GetFloat(BlinkEffect::kInvert), 1.0f);
    Steps(2);  // 0.04 s (one step less than 0.05 to stay inside the blink)
    // This third step makes 0.06 s since the first start, still short of 0.1 s. If the second
    // start were ignored, the blink would end about 0.04 s after it; extended, it ends 0.1 s after
    // it, or 0.16 s after the first.
    Step();
    engine::SendMessage(g, "StartBlink");
    const float second = Now();
    ASSERT_TRUE(StepUntil([&] { return !blink->IsBlinking(); }, 20));
    EXPECT_NEAR(Now() - second, 0.1f, 0.021f) << "ends 0.1 s after the second start";
    EXPECT_EQ(renderer->MaterialAt(0)->GetFloat(BlinkEffect::kInvert), 0.0f);

    // Paused: the blink stays on until the game runs again.
    engine::SendMessage(g, "StartBlink");
    world().clock().SetTimeScale(0.0f);
    // Twenty steps would be 0.4 s at normal speed, four times the blink, but at time scale 0 they
    // add no game time.
    Steps(20);
    EXPECT_TRUE(blink->IsBlinking());
    EXPECT_NE(Blink(0), kRest);
    world().clock().SetTimeScale(1.0f);
    EXPECT_TRUE(StepUntil([&] { return !blink->IsBlinking(); }, 20));
}

// The blink keeps the renderers it found; each change of the model shows in the next blink.
TEST_F(VisualEffectsTest, ABlinkColoursTheRenderersTheFigureHasNow) {
    engine::Object* g = Struck({1, 0, 3});
    auto* blink = g->GetComponent<BlinkEffect>();
    blink->m_blinkColor = {1.0f, 0.5f, 0.25f, 1.0f};
    Step();
    auto colour = [](engine::Renderer* r) {
        return r->MaterialAt(0)->GetColor(BlinkEffect::kBlinkColor).value_or(glm::vec4(-1.0f));
    };
    // Waits out a running blink, starts a new one and returns while it is on, so colours can be
    // read at once. A failed ASSERT leaves only the lambda, and the test itself goes on.
    auto blinkOnce = [&] {
        ASSERT_TRUE(StepUntil([&] { return !blink->IsBlinking(); }, 20));
        engine::SendMessage(g, "StartBlink");
    };
    auto withRenderer = [&](const char* name, engine::Object* parent) {
        auto* r = world().CreateObject(name, parent)->AddComponent<engine::MeshRenderer>();
        r->SetSharedMaterials({std::make_shared<engine::Material>()});
        return r;
    };
    engine::SkinnedMeshRenderer* body = renderer;
    blinkOnce();
    EXPECT_EQ(colour(body), blink->m_blinkColor);

    // A weapon taken up after the first blink.
    engine::MeshRenderer* weapon = withRenderer("Weapon", g);
    blinkOnce();
    EXPECT_EQ(colour(weapon), blink->m_blinkColor);

    // The body switched off (after the last blink ended): only the weapon blinks.
    ASSERT_TRUE(StepUntil([&] { return !blink->IsBlinking(); }, 20));
    // The wait above brings the body to rest first, so kRest after the next start means that this
    // blink passed it over.
    body->object().SetActive(false);
    blinkOnce();
    EXPECT_EQ(colour(body), kRest);
    EXPECT_EQ(colour(weapon), blink->m_blinkColor);
    body->object().SetActive(true);

    // The weapon's renderer removed and a shield put deep under the body.
    world().Destroy(weapon);
    // The weapon goes while the last blink is still on and has coloured it, so that blink ends
    // with one of its renderers gone. The shield hangs two levels below the body, so the next
    // blink has to search deeper than direct children.
    engine::MeshRenderer* shield = withRenderer("Shield", world().CreateObject("Arm", &body->object()));
    blinkOnce();
    EXPECT_EQ(colour(body), blink->m_blinkColor);
    EXPECT_EQ(colour(shield), blink->m_blinkColor);

    // A copy of the figure blinks its own renderers, not the original's.
    ASSERT_TRUE(StepUntil([&] { return !blink->IsBlinking(); }, 20));
    // Copied at rest, and only the copy gets the message. If its blink still held the original's
    // renderers, the body and the shield would change colour.
    engine::Object* copy = world().Instantiate(*g);
    auto* copyBody = copy->FindChild("Body")->GetComponent<engine::Renderer>();
    ASSERT_NE(copyBody, nullptr);
    engine::SendMessage(copy, "StartBlink");
    EXPECT_EQ(colour(copyBody), blink->m_blinkColor);
    EXPECT_EQ(colour(body), kRest);
    EXPECT_EQ(colour(shield), kRest);
}

// A model whose state names are its clip names, as the after-image looks clips up by state name.
std::shared_ptr<const engine::AnimatorController> ModelController() {
    auto made = engine::AnimatorController::FromJson(nlohmann::json::parse(R"({
        "name": "Model",
        "clips": [{"name": "Stand", "length": 1.0, "wrap": "loop"}, {"name": "Swing", "length": 1.0, "wrap": "loop"}],
        "layers": [{"name": "Base", "default_state": "Stand", "states": [
            {"name": "Stand", "clip": "Stand"}, {"name": "Swing", "clip": "Swing"}]}]})"));
    return made ? *made : nullptr;
}

TEST_F(VisualEffectsTest, AnAfterImageFreezesInTheSourcePoseFadesInFiveTicksAndIsRemoved) {
    engine::Object* source = world().CreateObject("Source");
    auto* sourceAnimator = source->AddComponent<engine::Animator>();
    sourceAnimator->SetController(ModelController());
    sourceAnimator->Play("Swing", 0, 0.4f);
    Step();
    EXPECT_EQ(quor::Vanish::CurrentAnimationName(sourceAnimator), "Swing");

    engine::Object* copy = world().CreateObject("AfterImage");
    auto* copyAnimator = copy->AddComponent<engine::Animator>();
    copyAnimator->SetController(ModelController());
    auto* skin = copy->AddComponent<engine::SkinnedMeshRenderer>();
    auto* fader = copy->AddComponent<quor::Vanish>();
    // Puts the copy into the state the source is playing, at the normalized time m_Time, and
    // disables the animator so that later frames cannot move the pose. The copy's controller must
    // already be set and know the same state name.
    fader->StartUpdate(sourceAnimator);
    fader->m_majorColor = {1.0f, 0.0f, 0.0f, 1.0f};
    const float start = Now();
    EXPECT_TRUE(copyAnimator->GetCurrentStateInfo(0).IsName("Swing"));
    EXPECT_NEAR(copyAnimator->GetCurrentStateInfo(0).normalized_time, fader->m_Time, 1e-5f);
    EXPECT_FALSE(copyAnimator->enabled()) << "frozen";

    // The colour drawn in each frame, read after the delayed calls (before the frame's
    // destructions).
    auto log = std::make_shared<std::vector<std::pair<float, float>>>();
    // The hook can still run once the after-image is destroyed, so it goes through a Ref that then
    // gives null.
    const engine::Ref<engine::SkinnedMeshRenderer> skinRef = skin;
    const int hook = world().AddStageHook(engine::FrameStage::kAnimation, [&, log] {
        if (auto* r = skinRef.Get()) log->emplace_back(Now(), r->material().color().a);
    });
    const engine::Ref<engine::Object> ref = copy;
    for (int i = 0; i < 20 && ref.Get(); ++i) Step();
    std::vector<float> alphas;
    std::vector<float> times;
    // Frames with unchanged alpha fold into one entry. A tick of 0.05 s spans two or three frames
    // of 0.02 s, and what remains is each value with the time it first appeared.
    for (const auto& [t, a] : *log)
        if (alphas.empty() || std::abs(alphas.back() - a) > 1e-4f) {
            alphas.push_back(a);
            times.push_back(t - start);
        }
    // Removed ahead of the next ASSERT, since a failed one returns at once and would leave the
    // hook referring to dead locals.
    world().RemoveStageHook(hook);
    ASSERT_EQ(alphas.size(), 5u);
    const float expected[] = {1.0f, 0.8f, 0.5f, 0.3f, 0.1f};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(alphas[i], expected[i], 1e-4f) << i;
        EXPECT_NEAR(times[i], 0.05f * static_cast<float>(i), 0.021f) << i;
    }
    EXPECT_NEAR(log->back().first - start, 0.2f, 0.021f) << "removed at the fifth tick";
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(VisualEffectsTest, ParticleSizesFollowTheLengthOfTheLocalScale) {
    engine::Object* fx =
        world().Instantiate(quor::EffectTemplate::kEffectBuilder,
                            nlohmann::json::parse(R"({"name": "Fx", "effect": {"duration": 1},
                                               "parts": [{"name": "Arc", "duration": 1}], "scale_particles": true})"));
    ASSERT_NE(fx, nullptr);
    auto* root = fx->GetComponent<engine::ParticleSystem>();
    auto* arc = fx->FindChild("Arc")->GetComponent<engine::ParticleSystem>();
    auto* arcRenderer = fx->FindChild("Arc")->GetComponent<engine::ParticleSystemRenderer>();
    ASSERT_TRUE(root && arc && arcRenderer);
    EXPECT_EQ(fx->GetComponent<quor::ScaleParticles>()->initialSizes.size(), 4u) << "1 + 3 with a renderer";
    fx->SetLocalScale(glm::vec3(2.0f));
    Step();
    // The factor is the length of the scale vector, for (2, 2, 2) the root of 12, or 3.4641. A
    // length scale of 2 thus becomes 6.9282, while a velocity scale of 0 stays 0.
    EXPECT_NEAR(root->start_size, 3.4641f, 1e-3f);
    EXPECT_NEAR(arc->start_size, 3.4641f, 1e-3f);
    EXPECT_NEAR(arcRenderer->length_scale, 2.0f * 3.4641f, 1e-3f);
    EXPECT_NEAR(arcRenderer->velocity_scale, 0.0f, 1e-6f);
    fx->SetLocalScale(glm::vec3(1.0f));
    Step();
    // Sizes are worked out from the recorded ones: 1 * 1.732. Scaling the current 3.4641 once more
    // would give 6.
    EXPECT_NEAR(root->start_size, 1.732f, 1e-3f) << "a scale of one is not one";
}

TEST_F(VisualEffectsTest, AStraightFlyingEffectAimsOneUnitAboveItsTargetAndEndsByItsDuration) {
    engine::Object* target = Enemy({4, 0, 1}, "Target");
    engine::Object* fx = world().Instantiate(
        quor::EffectTemplate::kEffectBuilder,
        nlohmann::json::parse(
            R"({"name": "Bolt", "projectile": {"moving": false, "speed": 5}, "spell_duration": 0.5})"));
    // Set before FireProjectile, which takes the direction from where the effect stands at that
    // moment.
    fx->SetPosition({0, 0, 1});
    auto* projectile = fx->GetComponent<quor::SC_Projectile>();
    projectile->FireProjectile(target);
    const glm::vec3 aim = target->Position() + glm::vec3(0, 1, 0);
    // From (0, 0, 1) to (4, 1, 1) the way is (4, 1, 0), of length 4.1231, so the direction is
    // about (0.9701, 0.2425, 0).
    EXPECT_NEAR(glm::distance(projectile->projectileDirection, glm::normalize(aim - glm::vec3(0, 0, 1))),
                0.0f, 1e-5f);
    Step();
    EXPECT_NEAR(
        glm::distance(fx->Position(), glm::vec3(0, 0, 1) + projectile->projectileDirection * 5.0f * 0.02f),
        0.0f, 1e-4f);
    const engine::Ref<engine::Object> ref = fx;
    const float start = Now();
    ASSERT_TRUE(StepUntil([&] { return !ref.Get(); }, 60));
    // In 0.5 s the bolt covers 2.5 of about 4.12 units, so its duration ends it and not its
    // arrival. One step had passed before the start was taken, hence the wider tolerance.
    EXPECT_NEAR(Now() - start, 0.5f, 0.05f);
}

TEST_F(VisualEffectsTest, AnItemGlowOfBlinkRateZeroChangesColourInEveryFrameTheGameTimeAdvances) {
    engine::Object* glow = world().CreateObject("Glow");
    auto* sprite = glow->AddComponent<engine::Renderer>();
    auto* light = glow->AddComponent<quor::EffectBillboardLight>();
    light->m_itemLight.m_color = {0.5f, 0.5f, 0.5f, 0.2f};
    light->m_itemLight.m_blinkRandomRange = 0.3f;
    light->m_itemLight.m_blinkRate = 0.0f;
    int changes = 0;
    glm::vec4 last = sprite->material().color();
    for (int i = 0; i < 10; ++i) {
        Step();
        const glm::vec4 c = sprite->material().color();
        EXPECT_FLOAT_EQ(c.a, 1.0f) << "the base alpha is not used";
        EXPECT_NEAR(c.r - 0.5f, c.g - 0.5f, 1e-6f) << "one amount for the three channels";
        EXPECT_LE(std::abs(c.r - 0.5f), 0.3f + 1e-6f);
        if (c != last) ++changes;
        last = c;
    }
    // One frame in ten may repeat the colour before it.
    EXPECT_GE(changes, 9);
    world().clock().SetTimeScale(0.0f);
    Steps(5);
    EXPECT_EQ(sprite->material().color(), last) << "no game time, no change";
    world().clock().SetTimeScale(1.0f);
}

// Nothing is added to either registry, so each lookup has to answer null and not some default
// template.
TEST(EffectRegistries, AnswerTheFirstRecordOrNone) {
    quor::DBManager db;
    EXPECT_EQ(db.GetHitEffectTemplate("Fire"), nullptr);
    EXPECT_EQ(db.GetPassiveObjectTemplate(quor::PassiveObjectIndex::RuinationStrike), nullptr);
    quor::HitEffectManager hits;
    EXPECT_EQ(hits.GetEffectTemplateObject(""), nullptr);
    const quor::MinMaxRangeAttribute range(0.0f, 1.0f);
    EXPECT_LT(range.minLimit, range.maxLimit);
}

}  // namespace
}  // namespace effectstest
