// The battle scene's world overlay: HP bars and damage numbers placed through the main camera
// and the overlay's UI camera, their look, slots, lives, and the mended empty maximum.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/character_action_state.h"
#include "core/localize_string.h"
#include "engine/camera.h"
#include "engine/input/input.h"
#include "engine/object.h"
#include "engine/template_registry.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_camera.h"
#include "engine/world.h"
#include "modes/battle_ui.h"
#include "modes/game_ui_manager.h"
#include "modes/ui_damage.h"
#include "modes/ui_hp_bar.h"
#include "modes/ui_object_panel.h"
#include "support/app_fixture.h"
#include "support/data_assets.h"

namespace {

using DamageType = quor::HitDisplay::DamageType;
constexpr float kFrame = 1.0f / 30.0f;

// The main camera looks along +z from (0, 0, -10): a point on its axis is at the screen's
// centre, which the overlay camera at the origin maps to the overlay's (0, 0).
class OverlayTest : public testsupport::AppFixture {
protected:
    OverlayTest() {
        quor::BattleUI::RegisterTemplates(world().templates());
        engine::Object* camera = world().CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        camera->SetPosition({0.0f, 0.0f, -10.0f});
        camera->AddComponent<engine::Camera>();
        quor::BattleUI::Build(world(), false);
        Frame();
        game = quor::GameUIManager::Instance();
        panel = game->GetUI<quor::UIObjectPanel>("ObjectPanel");
    }

    // An object whose number and bar points (2.5 and 3 units above it) are on the camera's axis
    // when `onAxis` is the point's height.
    engine::Object* Target(const std::string& name, float raise) {
        engine::Object* o = world().CreateObject(name);
        o->SetPosition({0.0f, -raise, 10.0f});
        return o;
    }
    // The live numbers in the order they started, as shown now.
    std::vector<quor::UIDamage> Numbers() { return panel->Numbers(); }
    static std::vector<std::uint64_t> Serials(const std::vector<quor::UIDamage>& numbers) {
        std::vector<std::uint64_t> out;
        for (const auto& n : numbers) out.push_back(n.serial);
        return out;
    }
    static glm::vec2 At(const engine::Object& o) { return {o.Position().x, o.Position().y}; }
    static glm::vec2 At(const quor::UIDamage& n) { return {n.position.x, n.position.y}; }

    quor::GameUIManager* game = nullptr;
    quor::UIObjectPanel* panel = nullptr;
};

void ExpectNear(glm::vec2 got, glm::vec2 want) {
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
}

TEST_F(OverlayTest, NumbersOfOneTargetTakeTheSlotsInTurnAndRise) {
    engine::Object* monster = Target("mon_a", quor::UIDamage::kHeight);
    for (int i = 0; i < 5; ++i) game->AddDamage(monster, 10, DamageType::Normal);
    ASSERT_EQ(Numbers().size(), 5u);
    // At the start: on the point, no slot offset.
    for (const auto& n : Numbers()) ExpectNear(At(n), {0.0f, 0.0f});
    Frame();
    const auto numbers = Numbers();
    const float rise = 1.0f + kFrame * 40.0f;
    const glm::vec2 want[] = {
        {-50.0f, rise}, {50.0f, 50.0f + rise}, {-50.0f, -50.0f + rise}, {50.0f, rise}, {-50.0f, rise}};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(numbers[i].index_, static_cast<int>(i % 4));
        EXPECT_EQ(numbers[i].targetName_, "mon_a");
        ExpectNear(At(numbers[i]), want[i]);
    }
    EXPECT_EQ(quor::UIDamage::damageDic().at("mon_a"), 5);
}

// Bars and numbers take their places from the points of this frame: a camera that moved, a target
// that moved since the frame, and two targets at one place each come out right.
TEST_F(OverlayTest, PlacesFollowTheCameraAndTheTargetsOfEachFrame) {
    engine::Object* a = Target("mon_f", quor::UIDamage::kHeight);
    engine::Object* b = Target("mon_g", quor::UIDamage::kHeight);
    game->AddDamage(a, 10, DamageType::Normal);
    Frame();
    // b moves after the frame, onto a's place and then 1 unit up (the overlay camera's scale
    // keeps world units and pixels apart, so the expectation is measured from a's number).
    b->SetPosition(a->Position() + glm::vec3(0.0f, 1.0f, 0.0f));
    game->AddDamage(b, 10, DamageType::Normal);
    game->AddDamage(a, 10, DamageType::Normal);
    auto numbers = Numbers();
    ASSERT_EQ(numbers.size(), 3u);
    const glm::vec2 aAt = At(numbers[2]);
    ExpectNear(aAt, {0.0f, 0.0f});
    EXPECT_GT(At(numbers[1]).y, aAt.y + 1.0f) << "b's number over b's new place";
    // The main camera moves right: every number moves left on the overlay, the still ones too.
    const glm::vec2 before = At(numbers[2]);
    world().Find("Main Camera")->SetPosition({1.0f, 0.0f, -10.0f});
    Frame();
    numbers = Numbers();
    EXPECT_LT(At(numbers[2]).x, before.x + 50.0f - 1.0f) << "slot 1's offset and the camera's move";
    EXPECT_LT(At(numbers[0]).x, -50.0f - 1.0f) << "slot 0's offset and the camera's move";
}

// Where the numbers and bars are seen does not hang on the overlay's own pose: turned or scaled on
// the screen, its numbers and bars stand at the same world places.
TEST_F(OverlayTest, TheOverlaysOwnPoseLeavesWhereNumbersAndBarsAreSeen) {
    struct Case {
        const char* what;
        glm::quat rotation;
        glm::vec3 scale;
    };
    const Case cases[] = {
        {"as it is", glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(1.0f)},
        {"turned", glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f)), glm::vec3(1.0f)},
        {"turned and scaled", glm::angleAxis(glm::radians(30.0f), glm::vec3(0.0f, 0.0f, 1.0f)),
         glm::vec3(2.0f, 0.5f, 1.0f)},
        {"tilted out of the screen", glm::angleAxis(glm::radians(30.0f), glm::vec3(1.0f, 0.0f, 0.0f)),
         glm::vec3(1.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        panel->object().SetLocalRotation(c.rotation);
        panel->object().SetLocalScale(c.scale);
        engine::Object* hit = Target("mon_p", quor::UIDamage::kHeight);
        engine::Object* barred = Target("mon_q", quor::UIHPBar::kHeight);
        game->AddDamage(hit, 10, DamageType::Normal);
        game->AddDamage(hit, 10, DamageType::Normal);
        game->AddHP(barred, 1, 2, 0, "Goblin");
        ExpectNear(At(Numbers().front()), {0.0f, 0.0f});
        ExpectNear(At(*panel->FindBar(*barred)), {0.0f, 0.0f});
        Frame();
        const float rise = 1.0f + kFrame * 40.0f;
        ExpectNear(At(Numbers()[0]), {-50.0f, rise});
        ExpectNear(At(Numbers()[1]), {50.0f, 50.0f + rise});
        ExpectNear(At(*panel->FindBar(*barred)), {0.0f, 0.0f});
        game->DelHP(barred);
        world().Destroy(hit);
        world().Destroy(barred);
        for (int i = 0; i < 31; ++i) Frame();
        ASSERT_TRUE(Numbers().empty());
    }
}

TEST_F(OverlayTest, NumbersOverThePlayersOwnCharacterHaveNoOffset) {
    engine::Object* player = Target("player", quor::UIDamage::kHeight);
    player->AddComponent<quor::CharacterActionState>()->IS_MY_CONTROL(true);
    game->AddDamage(player, 10, DamageType::Normal);
    game->AddDamage(player, 10, DamageType::Normal);
    Frame();
    for (const auto& n : Numbers()) ExpectNear(At(n), {0.0f, 1.0f + kFrame * 40.0f});
}

TEST_F(OverlayTest, EachKindItsTextColourAndSize) {
    struct Case {
        DamageType type;
        int damage;
        const char* text;
        int r, g, b, size;
    };
    const Case cases[] = {
        {DamageType::Normal, 12345, "12,345", 229, 138, 0, 20},
        {DamageType::Critical, 7, "7", 1, 127, 203, 25},
        {DamageType::Superior, 1000000, "1,000,000", 0, 242, 147, 30},
        {DamageType::DoubleDamage, 0, "0", 210, 49, 215, 35},
        {DamageType::IgnoreDefense, 12345, "12,345", 255, 248, 249, 35},
        {DamageType::Miss, 999, "Miss", 229, 138, 0, 20},
    };
    engine::Object* monster = Target("mon_b", quor::UIDamage::kHeight);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        game->AddDamage(monster, c.damage, c.type);
        const quor::UIDamage shown = Numbers().back();
        EXPECT_EQ(shown.text, c.text);
        EXPECT_EQ(shown.color, engine::ui::Color::FromBytes(c.r, c.g, c.b));
        EXPECT_EQ(shown.fontSize, c.size);
    }
    // A kind outside the tables: red, size 10.
    const auto unknown = static_cast<DamageType>(9);
    EXPECT_EQ(quor::UIDamage::ColorOf(unknown), (engine::ui::Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(panel->numberLook.FontSizeOf(unknown), 10);
}

// The number's text: the damage's digits in groups of three, for any damage.
TEST(DamageText, IsTheGroupedFormatOfTheDamage) {
    const std::vector<std::pair<std::int32_t, const char*>> cases = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {12345, "12,345"},
        {100000, "100,000"},
        {1000000, "1,000,000"},
        {999999999, "999,999,999"},
        {-1, "-1"},
        {-999, "-999"},
        {-1000, "-1,000"},
        {-1234567, "-1,234,567"},
        {std::numeric_limits<std::int32_t>::max(), "2,147,483,647"},
        {std::numeric_limits<std::int32_t>::min(), "-2,147,483,648"},
    };
    for (const auto& [damage, text] : cases) {
        SCOPED_TRACE(damage);
        EXPECT_EQ(quor::UIDamage::DamageText(damage), text);
    }
}

TEST_F(OverlayTest, ANumberLivesItsLifeAndStaysPutOnceItsTargetWent) {
    engine::Object* monster = Target("mon_c", quor::UIDamage::kHeight);
    game->AddDamage(monster, 10, DamageType::Normal);
    game->AddDamage(monster, 10, DamageType::Normal);
    world().Destroy(monster);
    Frame();  // the target goes at the end of this frame
    const glm::vec2 last = At(Numbers().front());
    for (int i = 0; i < 20; ++i) Frame();
    ASSERT_EQ(Numbers().size(), 2u);
    ExpectNear(At(Numbers().front()), last);
    // 1 s after they were made (their life) both are gone, their count back to 0.
    for (int i = 0; i < 8; ++i) Frame();
    EXPECT_EQ(Numbers().size(), 2u) << "alive until their life's end";
    for (int i = 0; i < 2; ++i) Frame();
    EXPECT_TRUE(Numbers().empty());
    EXPECT_EQ(quor::UIDamage::damageDic().at("mon_c"), 0);
}

// A number lives until the first frame whose game time reaches its start plus its life, however
// the frames fall about that moment, and rises by each frame's game time until then.
TEST_F(OverlayTest, ANumberEndsInTheFrameItsLifeEndsIn) {
    struct Case {
        std::vector<std::int64_t> frames;  // micros; the number is gone after the last
    };
    const Case cases[] = {{{500000, 500000}}, {{400000, 400000, 250000}}, {{999999, 1}}, {{1500000}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames.front());
        engine::Object* monster = Target("mon_e", quor::UIDamage::kHeight);
        game->AddDamage(monster, 10, DamageType::Normal);
        ASSERT_EQ(Numbers().size(), 1u);
        float rise = 1.0f;
        for (std::size_t i = 0; i + 1 < c.frames.size(); ++i) {
            Frame(c.frames[i]);
            rise += static_cast<float>(c.frames[i]) * 1e-6f * 40.0f;
            ASSERT_EQ(Numbers().size(), 1u) << "frame " << i;
            EXPECT_NEAR(Numbers().front().f_, rise, 1e-3f);
        }
        Frame(c.frames.back());
        EXPECT_TRUE(Numbers().empty());
        EXPECT_EQ(quor::UIDamage::damageDic().at("mon_e"), 0);
        world().Destroy(monster);
        Frame();
    }
}

// Adds a number in its frame callback when armed: before the overlay's pass on an object ahead of
// the overlay, after it on one behind.
class HitInFrame : public engine::Component {
public:
    void OnFrame() override {
        if (target)
            quor::GameUIManager::Instance()->AddDamage(std::exchange(target, nullptr), 10,
                                                       DamageType::Normal);
    }
    engine::Object* target = nullptr;
};

// A number started during the frame callbacks, a new one or one used again, before or after the
// overlay's pass, keeps its start place in that frame and first rises in the next.
TEST_F(OverlayTest, ANumberStartedInTheFrameCallbacksFirstRisesInTheNextFrame) {
    engine::Object* ahead = world().Find("Main Camera");  // a root made before the overlay's
    engine::Object* behind = world().CreateObject("Behind");
    for (engine::Object* host : {ahead, behind})
        for (const bool after : {false, true}) {
            SCOPED_TRACE(std::string(host->name()) + (after ? " after another" : " the first"));
            engine::Object* monster = Target("mon_h", quor::UIDamage::kHeight);
            if (after) {
                game->AddDamage(monster, 10, DamageType::Normal);
                for (int i = 0; i < 31; ++i) Frame();
                ASSERT_TRUE(Numbers().empty());
            }
            auto* hit = host->AddComponent<HitInFrame>();
            Frame();  // the component's first frame
            hit->target = monster;
            Frame();
            ASSERT_EQ(Numbers().size(), 1u);
            ExpectNear(At(Numbers().front()), {0.0f, 0.0f});
            EXPECT_FLOAT_EQ(Numbers().front().f_, 1.0f);
            Frame();
            ExpectNear(At(Numbers().front()), {-50.0f, 1.0f + kFrame * 40.0f});
            // It lives its life's length from its start.
            for (int i = 0; i < 29; ++i) Frame();
            EXPECT_EQ(Numbers().size(), 1u);
            Frame();
            EXPECT_TRUE(Numbers().empty());
            world().Destroy(hit);
            world().Destroy(monster);
            Frame();
        }
}

// Numbers started after others ended start as new ones (text, colour, size, slot by the numbers of
// that name still alive, rise, start place, life), and Numbers lists the live ones in the order
// they started.
TEST_F(OverlayTest, NumbersStartedAfterOthersEndedStartAsNewOnesInTheirOrder) {
    engine::Object* monster = Target("mon_i", quor::UIDamage::kHeight);
    game->AddDamage(monster, 10, DamageType::Normal);
    game->AddDamage(monster, 10, DamageType::Normal);
    for (int i = 0; i < 15; ++i) Frame();
    game->AddDamage(monster, 10, DamageType::Normal);
    const auto made = Numbers();  // a, b, c in the order they started
    ASSERT_EQ(made.size(), 3u);
    EXPECT_LT(made[0].serial, made[1].serial);
    EXPECT_LT(made[1].serial, made[2].serial);
    for (int i = 0; i < 17; ++i) Frame();  // a and b end; one frame more passes
    ASSERT_EQ(Numbers().size(), 1u);
    game->AddDamage(monster, 12345, DamageType::IgnoreDefense);
    game->AddDamage(monster, 0, DamageType::Miss);
    auto live = Numbers();
    ASSERT_EQ(live.size(), 3u);
    EXPECT_EQ(live[0].serial, made[2].serial);
    EXPECT_GT(live[1].serial, made[2].serial);
    EXPECT_EQ(live[1].text, "12,345");
    EXPECT_EQ(live[1].fontSize, 35);
    EXPECT_EQ(live[2].text, "Miss");
    EXPECT_EQ(live[2].fontSize, 20);
    EXPECT_EQ(live[1].index_, 1);
    EXPECT_EQ(live[2].index_, 2);
    EXPECT_FLOAT_EQ(live[2].f_, 1.0f);
    ExpectNear(At(live[2]), {0.0f, 0.0f});
    Frame();
    ExpectNear(At(Numbers()[2]), {-50.0f, -50.0f + 1.0f + kFrame * 40.0f});
    // c ends, then the two others; a number after them takes slot 0 again.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_TRUE(Numbers().empty());
    game->AddDamage(monster, 1, DamageType::Normal);
    live = Numbers();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live.front().index_, 0);
    EXPECT_EQ(live.front().text, "1");
    EXPECT_EQ(quor::UIDamage::damageDic().at("mon_i"), 1);
}

// Many numbers coming and going (more than the overlay first has room for, the first ones ending
// while others start) stay listed in the order they started, each until its life is over.
TEST_F(OverlayTest, ManyNumbersStayInTheOrderTheyStartedAsTheyComeAndGo) {
    engine::Object* monster = Target("mon_w", quor::UIDamage::kHeight);
    constexpr int kPerFrame = 5;
    for (int frame = 0; frame < 80; ++frame) {
        SCOPED_TRACE(frame);
        if (frame < 45)
            for (int i = 0; i < kPerFrame; ++i) game->AddDamage(monster, frame, DamageType::Normal);
        Frame();
        // The hits of the last 30 frames are alive (a life is 30 frames), the earliest first.
        const int last = std::min(frame, 44);
        const int first = std::max(0, frame - 29);
        const auto numbers = Numbers();
        ASSERT_EQ(numbers.size(), static_cast<std::size_t>(std::max(0, last - first + 1) * kPerFrame));
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            EXPECT_EQ(numbers[i].text, std::to_string(first + static_cast<int>(i) / kPerFrame));
            if (i > 0) {
                EXPECT_LT(numbers[i - 1].serial, numbers[i].serial);
            }
        }
    }
    EXPECT_EQ(quor::UIDamage::damageDic().at("mon_w"), 0);
}

// Each number shows its own hit's text (the damage or "Miss"), whatever the numbers before it on
// that target showed.
TEST_F(OverlayTest, ANumberShowsItsOwnHitsTextWhateverTheNumbersBeforeItShowed) {
    engine::Object* monster = Target("mon_t", quor::UIDamage::kHeight);
    const auto endAll = [this] {
        for (int i = 0; i < 60 && !Numbers().empty(); ++i) Frame();
        ASSERT_TRUE(Numbers().empty());
    };
    struct Step {
        int damage;
        DamageType type;
        const char* shown;
    };
    const Step steps[] = {
        {1234, DamageType::Normal, "1,234"}, {1234, DamageType::Critical, "1,234"},
        {1234, DamageType::Normal, "1,234"}, {55, DamageType::Normal, "55"},
        {55, DamageType::Miss, "Miss"},      {55, DamageType::Miss, "Miss"},
        {55, DamageType::Superior, "55"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.shown);
        endAll();
        game->AddDamage(monster, step.damage, step.type);
        ASSERT_EQ(Numbers().size(), 1u);
        EXPECT_EQ(Numbers().front().text, step.shown);
    }
}

// Numbers of other lives started one after another (a shorter life after a longer one) each end
// at their own end, and numbers whose overlay is switched off over their ends end only once its
// frame runs again.
TEST_F(OverlayTest, NumbersEndAtTheirOwnLivesAndOnlyWhileTheirFramesRun) {
    engine::Object* monster = Target("mon_o", quor::UIDamage::kHeight);
    game->AddDamage(monster, 10, DamageType::Normal);  // 1 s
    panel->numberLook.lifeSeconds = 0.3f;
    game->AddDamage(monster, 10, DamageType::Normal);  // 0.3 s
    panel->numberLook.lifeSeconds = quor::UIDamage::kLifeSeconds;
    game->AddDamage(monster, 10, DamageType::Normal);  // 1 s
    const auto numbers = Numbers();
    ASSERT_EQ(numbers.size(), 3u);
    for (int i = 0; i < 9; ++i) Frame();
    EXPECT_EQ(Numbers().size(), 3u);
    Frame();  // 0.3 s passed
    EXPECT_EQ(Serials(Numbers()), (std::vector<std::uint64_t>{numbers[0].serial, numbers[2].serial}));
    EXPECT_NEAR(Numbers()[1].f_, 1.0f + 10.0f * kFrame * 40.0f, 1e-3f);
    panel->object().SetActive(false);
    for (int i = 0; i < 26; ++i) Frame();  // over 1 s: the overlay's frames do not run
    EXPECT_EQ(Numbers().size(), 2u);
    EXPECT_EQ(quor::UIDamage::damageDic().at("mon_o"), 2);
    panel->object().SetActive(true);
    EXPECT_EQ(Numbers().size(), 2u);
    Frame();
    EXPECT_TRUE(Numbers().empty());
    EXPECT_EQ(quor::UIDamage::damageDic().at("mon_o"), 0);
    // A number started after them lives its whole life again.
    game->AddDamage(monster, 10, DamageType::Normal);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(Numbers().size(), 1u);
    Frame();
    EXPECT_TRUE(Numbers().empty());
}

// The numbers start from their template's look, taken at the first number: the sizes its fields
// give after its creation step, its rise speed and slot offsets, and as their life its clip's
// length (0 without a clip: they end in the next frame). A name that is no template, or one
// without a UIDamage, gives the defaults. The template's object made for this does not stay.
TEST_F(OverlayTest, TheNumbersStartFromTheirTemplatesLook) {
    auto& templates = world().templates();
    const auto fromDamage = [&templates](const char* name, const char* params) {
        templates.Register(name,
                           [json = nlohmann::json::parse(params)](engine::World& w, const nlohmann::json&) {
                               return w.Instantiate("Damage", json);
                           });
    };
    fromDamage("DamageBig", R"({"normal_font_size": 40, "critical_font_size": 41,
        "superior_font_size": 42, "doubledamage_font_size": 43, "ignoredefense_font_size": 44,
        "miss_font_size": 45, "up_scroll_speed": 90,
        "damage_offset_pos": [[-10, 1], [10, 2], [-10, 3], [10, 4]],
        "clips": [{"name": "Up", "length": 0.5}]})");
    fromDamage("DamageStill", R"({"clips": []})");
    templates.Register("DamageBare", [](engine::World& w, const nlohmann::json&) {
        engine::Object* o = w.CreateObject("Bare");
        o->AddComponent<quor::UIDamage>();
        return o;
    });
    struct Case {
        const char* what;
        const char* name;
        std::array<int, 6> sizes;  // Normal .. Miss
        float speed;
        glm::vec2 slot0;
        int lifeFrames;  // of 0.1 s
    };
    const std::array<int, 6> defaults{20, 25, 30, 35, 35, 20};
    const Case cases[] = {
        {"changed fields, a 0.5 s clip", "DamageBig", {40, 41, 42, 43, 44, 45}, 90.0f, {-10.0f, 1.0f}, 5},
        {"an empty clip list", "DamageStill", defaults, 40.0f, {-50.0f, 0.0f}, 0},
        {"no clip player", "DamageBare", defaults, 40.0f, {-50.0f, 0.0f}, 0},
        {"the scene's own", "Damage", defaults, 40.0f, {-50.0f, 0.0f}, 10},
        {"no such template", "NoSuchTemplate", defaults, 40.0f, {-50.0f, 0.0f}, 10},
        {"a template without a UIDamage", "HPBar", defaults, 40.0f, {-50.0f, 0.0f}, 10},
    };
    constexpr std::int64_t kStep = 100000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Object* host = world().CreateObject("Overlay", panel->object().Parent());
        auto* overlay = host->AddComponent<quor::UIObjectPanel>();
        overlay->kUICamera = panel->kUICamera;
        overlay->kResList[1] = c.name;
        Frame(kStep);
        engine::Object* monster = Target(std::string("mon_look_") + c.name, quor::UIDamage::kHeight);
        for (int type = 0; type < 6; ++type) overlay->AddDamage(monster, 10, static_cast<DamageType>(type));
        auto numbers = overlay->Numbers();
        ASSERT_EQ(numbers.size(), 6u);
        for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(numbers[i].fontSize, c.sizes[i]) << "type " << i;
        Frame(kStep);
        EXPECT_EQ(host->ChildCount(), 0u) << "the template's object went";
        if (c.lifeFrames == 0) {
            EXPECT_TRUE(overlay->Numbers().empty());
        } else {
            const float rise = 1.0f + 0.1f * c.speed;
            EXPECT_NEAR(overlay->Numbers().front().f_, rise, 1e-3f);
            ExpectNear(At(overlay->Numbers().front()), c.slot0 + glm::vec2(0.0f, rise));
            for (int i = 2; i < c.lifeFrames; ++i) Frame(kStep);
            EXPECT_EQ(overlay->Numbers().size(), 6u) << "alive until their life's end";
            Frame(kStep);
            EXPECT_TRUE(overlay->Numbers().empty());
        }
        world().Destroy(host);
        world().Destroy(monster);
        Frame(kStep);
    }
}

// A bar that goes from outside (its object destroyed with a frame between) leaves the overlay's
// pass: the other bar and every number still follow and rise, nothing is touched again.
TEST_F(OverlayTest, BarsDestroyedFromOutsideLeaveThePass) {
    engine::Object* a = Target("mon_j", quor::UIHPBar::kHeight);
    engine::Object* b = Target("mon_k", quor::UIHPBar::kHeight);
    for (engine::Object* m : {a, b}) {
        game->AddHP(m, 10, 20, 0, "Goblin");
        game->AddDamage(m, 10, DamageType::Normal);
        game->AddDamage(m, 10, DamageType::Normal);
    }
    world().Destroy(panel->FindBar(*a));
    Frame();
    EXPECT_EQ(panel->FindBar(*a), nullptr);
    EXPECT_EQ(quor::UIDamage::damageDic().at("mon_j"), 2);
    auto numbers = Numbers();
    ASSERT_EQ(numbers.size(), 4u);
    // b moves up by one unit: its bar and numbers follow it, a's numbers stay over a.
    const glm::vec2 barWas = At(*panel->FindBar(*b));
    const glm::vec2 aWas = At(numbers[0]);
    const glm::vec2 bWas = At(numbers[2]);
    b->SetPosition(b->Position() + glm::vec3(0.0f, 1.0f, 0.0f));
    Frame();
    numbers = Numbers();
    EXPECT_GT(At(*panel->FindBar(*b)).y, barWas.y + 1.0f);
    EXPECT_NEAR(At(numbers[0]).y, aWas.y + kFrame * 40.0f, 0.01f);
    EXPECT_GT(At(numbers[2]).y, bWas.y + kFrame * 40.0f + 1.0f);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_TRUE(Numbers().empty());
    EXPECT_EQ(quor::UIDamage::damageDic().at("mon_j"), 0);
    EXPECT_EQ(quor::UIDamage::damageDic().at("mon_k"), 0);
}

// The manager forwards to the overlay that "ObjectPanel" holds at each call: a new overlay
// component on the registered object once the first is gone (whose numbers go with it, their
// counts dropped); none once the object is being destroyed.
TEST_F(OverlayTest, TheForwardingReachesTheOverlayRegisteredNow) {
    engine::Object* monster = Target("mon_l", quor::UIDamage::kHeight);
    game->AddDamage(monster, 10, DamageType::Normal);
    ASSERT_EQ(Numbers().size(), 1u);
    engine::Object& screen = panel->object();
    world().Destroy(panel);
    auto* again = screen.AddComponent<quor::UIObjectPanel>();
    again->kUICamera = panel->kUICamera;
    ASSERT_EQ(game->GetUI<quor::UIObjectPanel>("ObjectPanel"), again);
    game->AddDamage(monster, 10, DamageType::Normal);
    game->AddHP(monster, 1, 2, 0, "Goblin");
    EXPECT_EQ(panel->tally().numbers, 1);
    EXPECT_EQ(again->tally().numbers, 1);
    EXPECT_EQ(again->tally().barsMade, 1);
    Frame();
    EXPECT_EQ(quor::UIDamage::damageDic().at("mon_l"), 1) << "the first overlay's number went with it";
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(again->NumbersAlive(), 0u);
    EXPECT_EQ(quor::UIDamage::damageDic().at("mon_l"), 0);
    world().Destroy(&screen);
    game->AddDamage(monster, 10, DamageType::Normal);
    game->AddHP(monster, 1, 2, 0, "Goblin");
    game->DelHP(monster);
    EXPECT_EQ(again->tally().numbers, 1) << "an overlay being destroyed gets nothing";
    EXPECT_EQ(again->tally().barsRemoved, 0);
    Frame();
    EXPECT_EQ(game->GetUI<quor::UIObjectPanel>("ObjectPanel"), nullptr);
    game->AddDamage(monster, 10, DamageType::Normal);
}

// A hit finds its bar and its slot count by the struck object's name at that hit, whatever the
// overlay kept from the object's earlier hits: a renamed object, a bar gone, renamed or taken over
// by another, and the counts emptied each change the answer.
TEST_F(OverlayTest, EachHitFindsTheBarAndTheCountOfTheNameAtThatHit) {
    struct Case {
        const char* what;
        std::function<void(engine::Object& monster, engine::Object& bar)> change;
        const char* countedAs;  // the name the second number counts in
        int slot;               // the second number's slot
        bool newBar;            // the second hit makes a bar
        const char* name = "mon_m";
    };
    // Names of other lengths, renamed to one of the same length that differs in one place.
    const auto renameTo = [](const char* name) {
        return [name](engine::Object& m, engine::Object&) { m.SetName(name); };
    };
    const Case cases[] = {
        {"nothing", [](engine::Object&, engine::Object&) {}, "mon_m", 1, false},
        {"the object renamed", [](engine::Object& m, engine::Object&) { m.SetName("mon_n"); }, "mon_n", 0,
         true},
        {"its bar removed", [this](engine::Object& m, engine::Object&) { game->DelHP(&m); }, "mon_m", 1,
         true},
        {"its bar destroyed",
         [this](engine::Object&, engine::Object& bar) {
             world().Destroy(&bar);
             Frame();
         },
         "mon_m", 1, true},
        {"its bar renamed", [](engine::Object&, engine::Object& bar) { bar.SetName("mon_x"); }, "mon_m", 1,
         true},
        {"the counts emptied", [](engine::Object&, engine::Object&) { quor::UIDamage::damageDic().clear(); },
         "mon_m", 0, false},
        {"a short name renamed", renameTo("mx"), "mx", 0, true, "mo"},
        {"a name of two words renamed at its front", renameTo("monXter_a_01"), "monXter_a_01", 0, true,
         "monster_a_01"},
        {"a name of two words renamed at its end", renameTo("monster_a_0x"), "monster_a_0x", 0, true,
         "monster_a_01"},
        {"a name of two words kept", [](engine::Object&, engine::Object&) {}, "monster_a_01", 1, false,
         "monster_a_01"},
        {"a long name renamed", renameTo("a_monster_of_long_nXme"), "a_monster_of_long_nXme", 0, true,
         "a_monster_of_long_name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Object* monster = Target(c.name, quor::UIDamage::kHeight);
        game->AddHP(monster, 10, 20, 0, "Goblin");
        game->AddDamage(monster, 10, DamageType::Normal);
        ASSERT_EQ(Numbers().size(), 1u);
        engine::Object* bar = panel->FindBar(*monster);
        ASSERT_NE(bar, nullptr);
        const int made = panel->tally().barsMade;
        c.change(*monster, *bar);
        game->AddHP(monster, 5, 20, 0, "Goblin");
        game->AddDamage(monster, 10, DamageType::Normal);
        const auto numbers = Numbers();
        ASSERT_EQ(numbers.size(), 2u);
        EXPECT_EQ(numbers[1].index_, c.slot);
        EXPECT_EQ(quor::UIDamage::damageDic().at(c.countedAs), c.slot + 1);
        EXPECT_EQ(panel->tally().barsMade, made + (c.newBar ? 1 : 0));
        engine::Object* now = panel->FindBar(*monster);
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->name(), monster->name());
        EXPECT_FLOAT_EQ(now->GetComponent<quor::UIHPBar>()->kFG.Get()->FillAmount(), 0.25f);
        // Both end; no count is left over nor goes below 0.
        for (int i = 0; i < 31; ++i) Frame();
        EXPECT_TRUE(Numbers().empty());
        EXPECT_EQ(quor::UIDamage::damageDic().at(c.countedAs), 0);
        for (engine::Object* b = panel->FindBar(*monster); b; b = panel->FindBar(*monster))
            game->DelHP(monster);
        world().Destroy(monster);
        Frame();
    }
}

TEST_F(OverlayTest, OneBarPerNameFollowingItsObjectThroughBothCameras) {
    // A bar stands 3 units above its object (written out, not the bar's constant, so a change of
    // that constant shows here): on the camera's axis for an object 3 units below it.
    constexpr float kBarHeight = 3.0f;
    engine::Object* monster = Target("mon_d", kBarHeight);
    game->AddHP(monster, 50, 100, 0, "Goblin");
    engine::Object* bar = panel->FindBar(*monster);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->name(), "mon_d");
    EXPECT_EQ(bar->GetComponent<quor::UIHPBar>()->kName.Get(), nullptr) << "a normal bar has no name line";
    ExpectNear(At(*bar), {0.0f, 0.0f});
    EXPECT_FLOAT_EQ(bar->GetComponent<quor::UIHPBar>()->kFG.Get()->FillAmount(), 0.5f);
    // A second call reuses the bar and refills it; another object of that name shares it.
    game->AddHP(monster, 25, 100, 0, "Goblin");
    engine::Object* twin = Target("mon_d", kBarHeight);
    game->AddHP(twin, 10, 100, 0, "Goblin");
    EXPECT_EQ(panel->BarsAlive(), 1);
    EXPECT_FLOAT_EQ(bar->GetComponent<quor::UIHPBar>()->kFG.Get()->FillAmount(), 0.1f);
    // The bar follows its object each frame; the overlay camera moves the whole overlay.
    monster->SetPosition(monster->Position() + glm::vec3(0.0f, 0.0f, 0.0f));
    world().Find("UI Root/Camera")->SetPosition({100.0f, 50.0f, 0.0f});
    Frame();
    ExpectNear(At(*bar), {100.0f, 50.0f});
    // DelHP removes it; a second DelHP and a bar for a missing object change nothing.
    game->DelHP(monster);
    EXPECT_EQ(panel->FindBar(*monster), nullptr);
    game->DelHP(monster);
    game->AddHP(nullptr, 1, 1, 0, "x");
    EXPECT_EQ(panel->BarsAlive(), 0);
    EXPECT_EQ(panel->tally().barsMade, 1);
    EXPECT_EQ(panel->tally().barsRemoved, 1);
}

TEST_F(OverlayTest, TheFillIsHpOverMaxAndAnEmptyMaximumFillsNothing) {
    struct Case {
        int now, max;
        float fill;
    };
    const Case cases[] = {{50, 100, 0.5f}, {0, 100, 0.0f}, {100, 100, 1.0f}, {0, 0, 0.0f}, {30, 0, 0.0f}};
    engine::Object* monster = Target("mon_e", quor::UIHPBar::kHeight);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.now) + "/" + std::to_string(c.max));
        game->AddHP(monster, c.now, c.max, 0, "Goblin");
        const float fill = panel->FindBar(*monster)->GetComponent<quor::UIHPBar>()->kFG.Get()->FillAmount();
        EXPECT_FALSE(std::isnan(fill));
        EXPECT_FLOAT_EQ(fill, c.fill);
    }
}

TEST_F(OverlayTest, TheBossBarStaysAtItsPlaceWithTheBossNameInEachLanguage) {
    struct Case {
        quor::eLANGUAGE language;
        const char* file;
        const char* name;
    };
    const Case cases[] = {{quor::eLANGUAGE::KOR, "String_KOR.asset", "보스 DarkKnight"},
                          {quor::eLANGUAGE::ENG, "String_ENG.asset", "Boss DarkKnight"},
                          {quor::eLANGUAGE::JPN, "String_JPN.asset", "ボス DarkKnight"}};
    engine::Object* boss = Target("mon_boss", quor::UIHPBar::kHeight);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string table = datatest::ReadSystemAsset(c.file);
        quor::LocalizeString::SetTableLoader(
            [table](const std::string&, const std::string&) -> std::optional<std::string> { return table; });
        quor::LocalizeString::Instance().InitLocalize(c.language);
        game->AddHP(boss, 300, 1200, 1, "DarkKnight");
        engine::Object* bar = panel->FindBar(*boss);
        ASSERT_NE(bar, nullptr);
        const auto* hp = bar->GetComponent<quor::UIHPBar>();
        EXPECT_EQ(hp->type, quor::UIHPBar::SpawnType::Boss);
        EXPECT_EQ(hp->kName.Get()->Text(), c.name);
        EXPECT_EQ(hp->kHPLabel.Get()->Text(), "300/1200");
        EXPECT_FLOAT_EQ(hp->kFG.Get()->FillAmount(), 0.25f);
    }
    // The later tests of the program read the Korean texts, as at start-up.
    const std::string korean = datatest::ReadSystemAsset("String_KOR.asset");
    quor::LocalizeString::SetTableLoader(
        [korean](const std::string&, const std::string&) -> std::optional<std::string> { return korean; });
    quor::LocalizeString::Instance().InitLocalize(quor::eLANGUAGE::KOR);
    quor::LocalizeString::SetTableLoader(nullptr);
    engine::Object* bar = panel->FindBar(*boss);
    boss->SetPosition({5.0f, 5.0f, 10.0f});
    Frame();
    EXPECT_EQ(bar->LocalPosition(), glm::vec3(0.0f, 204.0f, 0.0f));
}

TEST_F(OverlayTest, WithoutTheEffectAssetNoMissionEffectIsMade) {
    engine::Object* player = Target("player", 0.0f);
    const std::size_t before = panel->object().Children().size();
    game->AddEffect(player, quor::GameUIManager::EffectKind::MISSION2);
    game->AddEffect(nullptr, quor::GameUIManager::EffectKind::MISSION2);
    EXPECT_EQ(panel->object().Children().size(), before);
}

TEST_F(OverlayTest, TheDeveloperKeysWorkOnTheTestMonster) {
    engine::Object* test = Target("mon_test", quor::UIHPBar::kHeight);
    auto& input = world().AddSystem<engine::Input>();
    input.PressKey("f1");
    Frame();
    ASSERT_NE(panel->FindBar(*test), nullptr);
    EXPECT_FLOAT_EQ(panel->FindBar(*test)->GetComponent<quor::UIHPBar>()->kFG.Get()->FillAmount(), 1.0f);
    input.PressKey("f2");
    Frame();
    ASSERT_EQ(Numbers().size(), 1u);
    EXPECT_EQ(Numbers().front().text, "100");
    EXPECT_EQ(Numbers().front().fontSize, 25);
}

}  // namespace
