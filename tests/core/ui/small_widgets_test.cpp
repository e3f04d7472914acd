// The small widgets that need only the engine: toggle groups, the flip-book, the gradual fill,
// press-and-hold, the aspect fitter, the particle clipper, the label re-layout and clips by index.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/log_sink.h"
#include "core/ui/animation_presenter.h"
#include "core/ui/custom_ui_clipper.h"
#include "core/ui/f_texture_animation.h"
#include "core/ui/f_toggle.h"
#include "core/ui/ui_aspect_ratio_fitter.h"
#include "core/ui/ui_button_press.h"
#include "core/ui/ui_ex_time_fill_amount.h"
#include "core/ui/ui_label_presenter.h"
#include "engine/clip_player.h"
#include "engine/object.h"
#include "engine/platform.h"
#include "engine/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/root.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture.h"
#include "engine/world.h"
#include "support/test_world.h"

namespace {

// The base for the widget tests: a bare test world without managers or a UI root. Make returns
// objects switched off, so a test can set up components and fields before the widget sees its
// first activation.
class SmallWidgetsTest : public testing::Test {
protected:
    // An inactive object under `parent`; the test adds components and then activates it.
    engine::Object* Make(const char* name, engine::Object* parent = nullptr) {
        engine::Object* o = world.CreateObject(name, parent);
        o->SetActive(false);
        return o;
    }

    testsupport::TestWorld tw;
    // Refers into tw, so tw must stay declared before it: members are initialised in the order of
    // declaration.
    engine::World& world = tw.world();
};

// ------------------------------------------------------------------ FToggle

class FToggleTest : public SmallWidgetsTest {
protected:
    void SetUp() override {
        // Left inactive at the end of SetUp, so a test can still choose kSelect before the toggle
        // is activated.
        group = Make("Toggle");
        for (const char* n : {"Off", "On"}) {
            engine::Object* o = world.CreateObject(n, group);
            o->AddComponent<engine::ui::Button>();
            states.push_back(o);
        }
        toggle = group->AddComponent<quor::FToggle>();
        // The position in kBtnList is the state number: 0 is "Off" and 1 is "On", the same order
        // as in states.
        for (engine::Object* o : states) toggle->kBtnList.push_back(o);
        // Notes each question the toggle asks and answers with allow. Returning false refuses the
        // change.
        toggle->EventCallBack = [this](int index, quor::SelectEvent e) {
            asked.push_back({index, e});
            return allow;
        };
    }
    // True when the object of the given state is active and the others are not. Shows(1) needs
    // states[0] off and states[1] on; two active objects fail for either number.
    bool Shows(int state) const {
        for (std::size_t i = 0; i < states.size(); ++i)
            if (states[i]->ActiveSelf() != (static_cast<int>(i) == state)) return false;
        return true;
    }

    engine::Object* group = nullptr;
    std::vector<engine::Object*> states;
    quor::FToggle* toggle = nullptr;
    std::vector<std::pair<int, quor::SelectEvent>> asked;
    bool allow = true;
};

TEST_F(FToggleTest, ActivationShowsTheStoredStateAndClicksSwitch) {
    toggle->kSelect = 1;
    group->SetActive(true);
    EXPECT_TRUE(Shows(1));
    ASSERT_EQ(asked.size(), 1u);
    // Activation reports the stored state through the same callback as a click, told apart by the
    // event kind.
    EXPECT_EQ(asked[0], std::make_pair(1, quor::SelectEvent::Enable));

    struct Case {
        int clicked, selected;
    };
    // The argument is the state that was clicked, and the one after it gets selected: 0 gives 1,
    // and 1 runs past the end and gives 0. For 2 the next would be 3, also past the end, so it
    // gives 0; a remainder by 2 would give 1 instead.
    for (const Case c : {Case{0, 1}, Case{1, 0}, Case{2, 0}}) {
        SCOPED_TRACE(c.clicked);
        toggle->OnClickToggle(c.clicked);
        EXPECT_EQ(toggle->kSelect, c.selected);
        EXPECT_TRUE(Shows(c.selected));
        EXPECT_EQ(asked.back(), std::make_pair(c.selected, quor::SelectEvent::Click));
    }

    // The shown object's button is bound to its own state.
    toggle->SetToggle(1, quor::SelectEvent::Code);
    // Goes through the real button instead of OnClickToggle. State 1 is shown, so its button must
    // pass 1 and lead back to 0.
    EXPECT_TRUE(states[1]->GetComponent<engine::ui::Button>()->Click());
    EXPECT_EQ(toggle->kSelect, 0);
    EXPECT_TRUE(Shows(0));
}

TEST_F(FToggleTest, VetoKeepsTheOldState) {
    group->SetActive(true);
    ASSERT_TRUE(Shows(0));
    // Refusing starts only after activation, so state 0 is already shown. The refusal must hold
    // for a click and for a change from code alike, leaving both kSelect and the visible object as
    // they were.
    allow = false;
    toggle->OnClickToggle(0);
    toggle->SetToggle(1, quor::SelectEvent::Code);
    EXPECT_EQ(toggle->kSelect, 0);
    EXPECT_TRUE(Shows(0));
}

// ------------------------------------------------------------------ FTextureAnimation

TEST_F(SmallWidgetsTest, FlipBookRunsFromTheStartFrameThenFromOne) {
    std::vector<std::pair<std::string, std::string>> loads;
    quor::FTextureAnimation::SetTextureLoader([&](const std::string& bundle, const std::string& path) {
        loads.push_back({bundle, path});
        return true;
    });
    engine::Object* o = Make("Anim");
    auto* tex = o->AddComponent<engine::ui::Texture>();
    auto* anim = o->AddComponent<quor::FTextureAnimation>();
    anim->kBundle = "ui";
    anim->kPath = "UI/Loading/frame_";
    anim->kExt = "png";
    // The run starts at 3, and kTextureNum is an upper bound that is not itself shown: 3, 4, then
    // 1, 2, 3, 4. Numbers are padded to two digits, so 3 becomes "frame_03.png".
    anim->kStartNum = 3;
    anim->kTextureNum = 5;
    anim->kTime = 0.1f;
    o->SetActive(true);

    std::vector<std::string> shown;
    std::vector<int> frames;  // the frame of each change
    // Changes fall at f = 2, 5, 8, 11, 14, 17 and 20, which with the entry at f = 0 makes the
    // eight names wanted. The ninth would come at 23, so 22 steps end before it.
    for (int f = 0; f < 22; ++f) {
        tw.Step(0.04);
        // Only a change of name is recorded, because each picture stays for several steps.
        if (shown.empty() || shown.back() != tex->TextureName()) {
            shown.push_back(tex->TextureName());
            frames.push_back(f);
        }
    }
    const std::vector<std::string> want = {"UI/Loading/frame_03.png", "UI/Loading/frame_04.png",
                                           "UI/Loading/frame_01.png", "UI/Loading/frame_02.png",
                                           "UI/Loading/frame_03.png", "UI/Loading/frame_04.png",
                                           "UI/Loading/frame_01.png", "UI/Loading/frame_02.png"};
    EXPECT_EQ(shown, want);
    // Each frame stays for kTime: three steps of 0.04 s (the first also counts the step of the
    // frame in which it was shown).
    EXPECT_EQ(frames[1] - frames[0], 2);
    for (std::size_t i = 2; i < frames.size(); ++i) EXPECT_EQ(frames[i] - frames[i - 1], 3) << i;
    ASSERT_FALSE(loads.empty());
    EXPECT_EQ(loads[0].first, "ui");

    // A frame the bundle does not hold shows no texture.
    quor::FTextureAnimation::SetTextureLoader([](const std::string&, const std::string&) { return false; });
    // Three steps make 0.12 s, more than the kTime of 0.1 s, so at least one change of picture
    // goes through the refusing loader.
    tw.StepFrames(3, 0.04);
    EXPECT_EQ(tex->TextureName(), "");
    // The loader is static and would otherwise stay in place for later tests.
    quor::FTextureAnimation::SetTextureLoader(nullptr);
}

// ------------------------------------------------------------------ UIExTimeFillAmount

TEST_F(SmallWidgetsTest, GradualFillStepsTowardsTheTarget) {
    engine::Object* o = Make("Bar");
    auto* tex = o->AddComponent<engine::ui::Texture>();
    tex->SetFillAmount(0.0f);
    auto* fill = o->AddComponent<quor::UIExTimeFillAmount>();
    // The amount added per step, not a duration: from 0 to 0.75 the fill takes 0.25, 0.5 and 0.75,
    // the first within the call itself and the others one per frame.
    fill->time = 0.25f;
    o->SetActive(true);

    fill->SetFillAmountTime(0.75f);
    EXPECT_FLOAT_EQ(tex->FillAmount(), 0.25f);  // the first step at once
    EXPECT_TRUE(fill->IsFilling());
    tw.Step();
    EXPECT_FLOAT_EQ(tex->FillAmount(), 0.5f);
    tw.Step();
    EXPECT_FLOAT_EQ(tex->FillAmount(), 0.75f);
    EXPECT_FALSE(fill->IsFilling());

    // The same target again: nothing starts.
    fill->SetFillAmountTime(0.75f);
    EXPECT_FALSE(fill->IsFilling());
    // A target below the fill is reached in one step.
    fill->SetFillAmountTime(0.1f);
    // From 0.75 down to 0.1 there are no steps in between, since the gradual way is only upwards.
    EXPECT_FLOAT_EQ(tex->FillAmount(), 0.1f);
    EXPECT_FALSE(fill->IsFilling());

    // A new target replaces the running fill: only one fill moves the bar.
    fill->time = 0.1f;
    // Starts at 0.1 and takes its first step to 0.2. The call after it replaces this fill and
    // steps to 0.3 at once.
    fill->SetFillAmountTime(1.0f);
    EXPECT_NEAR(tex->FillAmount(), 0.2f, 1e-5f);
    fill->SetFillAmountTime(0.5f);
    EXPECT_NEAR(tex->FillAmount(), 0.3f, 1e-5f);
    tw.Step();
    // One step from 0.3. If the replaced fill were still running too, the bar would have moved
    // twice and stand at 0.5.
    EXPECT_NEAR(tex->FillAmount(), 0.4f, 1e-5f);
    tw.StepFrames(3);
    EXPECT_FLOAT_EQ(tex->FillAmount(), 0.5f);
    EXPECT_FALSE(fill->IsFilling());
}

TEST_F(SmallWidgetsTest, GradualFillTakesTheSpriteWithoutATextureAndEndsWithNeither) {
    engine::Object* withSprite = Make("Sprite");
    auto* sprite = withSprite->AddComponent<engine::ui::Sprite>();
    sprite->SetFillAmount(0.0f);
    auto* fill = withSprite->AddComponent<quor::UIExTimeFillAmount>();
    fill->time = 0.5f;
    withSprite->SetActive(true);
    // The call takes the sprite to 0.5 and the single frame after it to 1, so it follows the same
    // steps as a texture.
    fill->SetFillAmountTime(1.0f);
    tw.Step();
    EXPECT_FLOAT_EQ(sprite->FillAmount(), 1.0f);
    EXPECT_FALSE(fill->IsFilling());

    engine::Object* bare = Make("Bare");
    auto* none = bare->AddComponent<quor::UIExTimeFillAmount>();
    bare->SetActive(true);
    none->SetFillAmountTime(0.5f);
    EXPECT_FALSE(none->IsFilling()) << "nothing to fill: the routine ends instead of looping";
    // Counts the routines of the whole world, so it also shows that the finished sprite fill left
    // none behind.
    EXPECT_EQ(world.scheduler().RoutineCount(), 0u);
}

TEST_F(SmallWidgetsTest, GradualFillStopsWithItsObjectAndClampsTheTarget) {
    engine::Object* o = Make("Bar");
    auto* tex = o->AddComponent<engine::ui::Texture>();
    tex->SetFillAmount(0.0f);
    auto* fill = o->AddComponent<quor::UIExTimeFillAmount>();
    fill->time = 0.3f;
    o->SetActive(true);
    fill->SetFillAmountTime(7.0f);  // taken as 1
    // With steps of 0.3 the fill goes 0.3, 0.6, 0.9 and then 1, where the last step is cut short.
    // The call and three frames do it, so five are enough.
    tw.StepFrames(5);
    EXPECT_FLOAT_EQ(tex->FillAmount(), 1.0f);
    EXPECT_FALSE(fill->IsFilling());

    tex->SetFillAmount(0.0f);
    fill->SetFillAmountTime(1.0f);
    // Switched off right after the first step. The bar must stay at 0.3 for the next five frames,
    // and the fill must count as ended, not as paused.
    o->SetActive(false);
    tw.StepFrames(5);
    EXPECT_FLOAT_EQ(tex->FillAmount(), 0.3f);
    EXPECT_FALSE(fill->IsFilling());
}

// ------------------------------------------------------------------ UIButtonPress

class ButtonPressTest : public SmallWidgetsTest {
protected:
    // Builds a held-button widget whose firings are stored as game times, and leaves it ready to
    // be pressed.
    void SetUp() override {
        o = Make("Plus");
        button = o->AddComponent<engine::ui::Button>();
        press = o->AddComponent<quor::UIButtonPress>();
        press->OnPress.push_back([this] { fired.push_back(Now()); });
        o->SetActive(true);
        tw.Step(kDt);  // the first frame: it listens to the button from now on
    }
    double Now() { return world.clock().GameTimeSeconds(); }
    // The times of the firings after `start`, as gaps: first from the press, then between firings.
    std::vector<double> Gaps(double start) const {
        std::vector<double> out;
        double last = start;
        for (double t : fired) {
            out.push_back(t - last);
            last = t;
        }
        return out;
    }
    static void ExpectGaps(const std::vector<double>& got, const std::vector<double>& want) {
        // A failed ASSERT leaves only this helper, which is enough to keep the loop from indexing
        // past the shorter vector.
        ASSERT_EQ(got.size(), want.size());
        // A firing can only happen on a step, so each gap may be off by one step of 0.01 s, plus a
        // little for rounding.
        for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], kDt + 1e-4) << i;
    }

    static constexpr double kDt = 0.01;
    engine::Object* o = nullptr;
    engine::ui::Button* button = nullptr;
    quor::UIButtonPress* press = nullptr;
    std::vector<double> fired;
};

TEST_F(ButtonPressTest, HoldingRepeatsFasterDownToTheMinimumUntilRelease) {
    const double start = Now();
    button->Press(true);
    // The wanted gaps add up to firings at 1.0, 1.5, 1.9, 2.2, 2.4, 2.5, 2.6 and 2.7 s. The time
    // of 2.75 s ends between the eighth and the ninth, so a small drift does not change the count.
    tw.StepSeconds(2.75, 100);
    ExpectGaps(Gaps(start), {1.0, 0.5, 0.4, 0.3, 0.2, 0.1, 0.1, 0.1});
    EXPECT_EQ(press->processCount, 8);
    button->Press(false);
    const std::size_t n = fired.size();
    // A full second is ten times the shortest gap, so a repeat that outlived the release would be
    // noticed.
    tw.StepSeconds(1.0, 100);
    EXPECT_EQ(fired.size(), n);
    EXPECT_FALSE(press->IsRepeating());
}

TEST_F(ButtonPressTest, LoopLimitsTheFiringsOfOnePress) {
    struct Case {
        int loop;
        std::size_t firings;
    };
    // -1 means no limit: eight firings up to 2.7 s and a ninth at 2.8 s fit into 2.85 s. With 0
    // nothing fires, and 1 and 3 stop there although the button is still held.
    for (const Case c : {Case{3, 3}, Case{1, 1}, Case{0, 0}, Case{-1, 9}}) {
        SCOPED_TRACE(c.loop);
        fired.clear();
        press->loop = c.loop;
        button->Press(true);
        tw.StepSeconds(2.85, 100);
        EXPECT_EQ(fired.size(), c.firings);
        // The release ends this press, so the next row starts again with the full delay and a new
        // count.
        button->Press(false);
    }
}

TEST_F(ButtonPressTest, ReleaseBeforeTheDelayNeverFiresAndAPressStartsOver) {
    button->Press(true);
    // Just short of the 1.0 s delay. The half second after the release goes past it, so a delay
    // that was not cancelled would fire there.
    tw.StepSeconds(0.9, 100);
    button->Press(false);
    tw.StepSeconds(0.5, 100);
    EXPECT_TRUE(fired.empty());

    // Held through a few firings, released, pressed again: the full delay and the first gap again.
    button->Press(true);
    tw.StepSeconds(2.0, 100);
    button->Press(false);
    // The firings at 1.0, 1.5 and 1.9 s have shortened the interval. The release puts it back, not
    // the next press.
    EXPECT_FLOAT_EQ(press->interval, press->defaultInterval);
    fired.clear();
    const double start = Now();
    button->Press(true);
    // Room for the firings at 1.0 and 1.5 s but not for the next one at 1.9 s.
    tw.StepSeconds(1.6, 100);
    ExpectGaps(Gaps(start), {1.0, 0.5});
}

// ------------------------------------------------------------------ UIAspectRatioFitter

class AspectTest : public SmallWidgetsTest {
protected:
    void SetUp() override {
        rootObj = world.CreateObject("UI Root");
        root = rootObj->AddComponent<engine::ui::Root>();
        // The design size, 16:9. The expected scales come from the screen's aspect divided by this
        // one.
        root->SetManualSize(1280, 720);
        platform.set_screen_size(1280, 720);
    }
    engine::Platform platform;
    // Declared after platform, so it is destroyed first and lets go of the platform while that
    // still exists.
    engine::ScopedPlatform scoped{platform};
    engine::Object* rootObj = nullptr;
    engine::ui::Root* root = nullptr;
};

TEST_F(AspectTest, ScaleForScreenAndMode) {
    using M = engine::ui::ScaleMode;
    struct Case {
        const char* name;
        M mode;
        int w, h;
        glm::vec3 start, want;
    };
    // Against the design aspect of 1.778, a 2560x1080 screen has 2.370, a ratio of 4/3, and a
    // 1024x768 screen has 1.333, a ratio of 3/4. Envelope enlarges one axis: y by 4/3 when wider,
    // x by 1 / 0.75 = 4/3 when narrower. HeightControlsWidth shrinks instead: y by 0.75 when
    // narrower, x by 0.75 when wider. In the scaled rows z goes with y.
    const Case cases[] = {
        {"envelope, design aspect: the noted scale", M::EnvelopeParent, 1280, 720, {2, 2, 1}, {2, 2, 1}},
        {"envelope, wider screen", M::EnvelopeParent, 2560, 1080, {1, 1, 1}, {1, 4.0f / 3, 4.0f / 3}},
        {"envelope, narrower screen", M::EnvelopeParent, 1024, 768, {1, 1, 1}, {4.0f / 3, 1, 1}},
        {"height controls width, narrower", M::HeightControlsWidth, 1024, 768, {1, 1, 1}, {1, 0.75f, 0.75f}},
        {"height controls width, wider", M::HeightControlsWidth, 2560, 1080, {1, 1, 1}, {0.75f, 1, 1}},
        {"none", M::None, 1024, 768, {1, 2, 1}, {1, 2, 1}},
        {"fit in parent", M::FitInParent, 1024, 768, {1, 2, 1}, {1, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.set_screen_size(c.w, c.h);
        engine::Object* o = Make("Screen", rootObj);
        // Set before activation, because the fitter takes the object's scale at that moment as its
        // base. The first row keeps its 2 for that reason.
        o->SetLocalScale(c.start);
        o->AddComponent<engine::ui::Widget>()->SetScaleMode(c.mode);
        auto* fitter = o->AddComponent<quor::UIAspectRatioFitter>();
        o->SetActive(true);
        EXPECT_EQ(fitter->scaleMode, c.mode);
        EXPECT_NEAR(o->LocalScale().x, c.want.x, 1e-4f);
        EXPECT_NEAR(o->LocalScale().y, c.want.y, 1e-4f);
        EXPECT_NEAR(o->LocalScale().z, c.want.z, 1e-4f);
        // Each row gets a new object, and the step lets the destruction happen before the screen
        // size changes for the next row.
        world.Destroy(o);
        tw.Step();
    }
}

TEST_F(AspectTest, PanelModeWinsAndASoftClippedPanelScalesItsParentAndClipWidth) {
    platform.set_screen_size(2560, 1080);
    engine::Object* holder = world.CreateObject("Holder", rootObj);
    engine::Object* o = Make("List", holder);
    // The widget's mode differs from the panel's on purpose. If it were used, y of the holder
    // would become 4/3 instead of x becoming 0.75.
    o->AddComponent<engine::ui::Widget>()->SetScaleMode(engine::ui::ScaleMode::EnvelopeParent);
    auto* panel = o->AddComponent<engine::ui::Panel>();
    panel->SetScaleMode(engine::ui::ScaleMode::HeightControlsWidth);
    panel->SetClipping(engine::ui::Panel::Clipping::SoftClip);
    panel->SetBaseClipRegion({5, 6, 1000, 400});
    auto* sv = o->AddComponent<engine::ui::ScrollView>();
    sv->MoveRelative({0, 50, 0});
    auto* fitter = o->AddComponent<quor::UIAspectRatioFitter>();
    o->SetActive(true);
    EXPECT_EQ(fitter->scaleMode, engine::ui::ScaleMode::HeightControlsWidth);
    EXPECT_NEAR(holder->LocalScale().x, 0.75f, 1e-4f);
    EXPECT_NEAR(holder->LocalScale().y, 1.0f, 1e-4f);
    // The clipped panel keeps its own scale; the factor goes to its parent, the holder.
    EXPECT_EQ(o->LocalScale(), glm::vec3(1.0f));
    // The width of 1000 is replaced by 1280 / 0.75 = 1706.67, which the holder's scale of 0.75
    // brings back to the 1280 of the design. Height and offset of the region stay as set.
    EXPECT_NEAR(panel->BaseClipRegion().z, 1280.0f / 0.75f, 0.01f);
    EXPECT_FLOAT_EQ(panel->BaseClipRegion().w, 400.0f);
    EXPECT_FLOAT_EQ(panel->BaseClipRegion().x, 5.0f);

    // The screen changes later: the next frame applies again.
    platform.set_screen_size(1280, 720);
    tw.Step();
    EXPECT_NEAR(holder->LocalScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(panel->BaseClipRegion().z, 1280.0f, 0.01f);
}

TEST_F(AspectTest, NothingWithoutAUiRoot) {
    platform.set_screen_size(1024, 768);
    // SetUp did make a UI root, but this object is not below it. At 1024x768 a fitter under the
    // root would have scaled x to 4/3.
    engine::Object* o = Make("Loose");
    o->AddComponent<engine::ui::Widget>()->SetScaleMode(engine::ui::ScaleMode::EnvelopeParent);
    o->AddComponent<quor::UIAspectRatioFitter>();
    o->SetActive(true);
    EXPECT_EQ(o->LocalScale(), glm::vec3(1.0f));
}

// ------------------------------------------------------------------ CustomUIClipper

class ClipperTest : public AspectTest {
protected:
    void SetUp() override {
        AspectTest::SetUp();
        quor::LogSink::Instance().Clear();
        quor::LogSink::Switches s;
        s.configured = true;
        // The log must be switched on before the test, or the error lines it looks for would not
        // be stored.
        s.pushLog = true;
        s.logLevel = quor::eLogLevel::Level3;
        quor::LogSink::Instance().SetSwitches(s);
    }
    void TearDown() override {
        quor::LogSink::Instance().Clear();
        // The sink is shared by the whole process, so its switches go back to their defaults for
        // the next test.
        quor::LogSink::Instance().SetSwitches({});
    }
    engine::Object* Particles(engine::Object* parent, const char* name, bool active) {
        engine::Object* p = world.CreateObject(name, parent);
        // Starts with the plain shader, so a test can tell from the name whether the clipper has
        // touched this renderer.
        p->AddComponent<engine::Renderer>()->material().shader = "Particles/Additive";
        p->SetActive(active);
        return p;
    }
    bool Logged(const std::string& part) const {
        for (const auto& line : quor::LogSink::Instance().Lines())
            if (line.log.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(ClipperTest, FeedsTheClipAreaToTheActiveRenderersBelow) {
    engine::Object* o = Make("Clip", rootObj);
    o->SetLocalPosition({10, 20, 0});
    auto* panel = o->AddComponent<engine::ui::Panel>();
    panel->SetClipping(engine::ui::Panel::Clipping::SoftClip);
    panel->SetBaseClipRegion({0, 0, 400, 200});
    engine::Object* on = Particles(o, "Fx", true);
    engine::Object* off = Particles(o, "FxOff", false);
    auto* clipper = o->AddComponent<quor::CustomUIClipper>();
    o->SetActive(true);
    tw.Step();

    EXPECT_TRUE(clipper->error().empty());
    const engine::Material& m = on->GetComponent<engine::Renderer>()->material();
    EXPECT_EQ(m.shader, "ParticlesAdditiveAreaClip");
    ASSERT_TRUE(m.GetVector("_Area"));
    // UI units to clip units for a height of 720. The half width of 200 becomes 0.5556 and the
    // half height of 100 becomes 0.2778, so around the position (10, 20) the area runs from
    // (9.4444, 19.7222) to (10.5556, 20.2778).
    const float d = 2.0f / 720.0f;
    const glm::vec4 area = *m.GetVector("_Area");
    EXPECT_NEAR(area.x, 10 - 200 * d, 1e-4f);
    EXPECT_NEAR(area.y, 20 - 100 * d, 1e-4f);
    EXPECT_NEAR(area.z, 10 + 200 * d, 1e-4f);
    EXPECT_NEAR(area.w, 20 + 100 * d, 1e-4f);
    EXPECT_EQ(off->GetComponent<engine::Renderer>()->material().shader, "Particles/Additive");

    // A narrower screen takes the smaller of the two factors.
    platform.set_screen_size(1024, 768);
    auto a = quor::CustomUIClipper::ClipArea(*panel);
    ASSERT_TRUE(a);
    // Here the width decides: 2 * 1.3333 / 1280 = 0.002083 is below 2 / 720 = 0.002778, so a width
    // of 400 becomes 0.8333. The area is worked out from the panel directly, without a frame.
    EXPECT_NEAR(a->z - a->x, 400 * std::min(2.0f * (1024.0f / 768.0f) / 1280.0f, d), 1e-4f);
}

TEST_F(ClipperTest, ABadSettingIsLoggedAndChangesNothing) {
    struct Case {
        const char* name;
        bool panel;
        engine::ui::Panel::Clipping clipping;
        const char* error;
    };
    const Case cases[] = {
        {"no panel", false, engine::ui::Panel::Clipping::None, "Panel not found"},
        {"no soft clip", true, engine::ui::Panel::Clipping::ConstrainButDontClip, "Don't need to clip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each row, so a message of the row before cannot satisfy the check.
        quor::LogSink::Instance().Clear();
        engine::Object* o = Make("Clip", rootObj);
        if (c.panel) o->AddComponent<engine::ui::Panel>()->SetClipping(c.clipping);
        engine::Object* fx = Particles(o, "Fx", true);
        auto* clipper = o->AddComponent<quor::CustomUIClipper>();
        o->SetActive(true);
        tw.Step();
        EXPECT_EQ(clipper->error(), c.error);
        EXPECT_TRUE(Logged(c.error));
        EXPECT_EQ(fx->GetComponent<engine::Renderer>()->material().shader, "Particles/Additive");
        // Not only the shader but also the area must be left alone when the setting is refused.
        EXPECT_FALSE(fx->GetComponent<engine::Renderer>()->material().GetVector("_Area"));
    }
}

// ------------------------------------------------------------------ UILabelPresenter

TEST_F(SmallWidgetsTest, LabelChangesLayTheParentTableOutAgain) {
    engine::Object* tableObj = world.CreateObject("Table");
    auto* table = tableObj->AddComponent<engine::ui::Table>();
    engine::Object* o = Make("Text", tableObj);
    auto* label = o->AddComponent<engine::ui::Label>();
    label->SetText("one");
    auto* presenter = o->AddComponent<quor::UILabelPresenter>();
    o->SetActive(true);
    tw.Step();
    tw.Step();
    // Only a baseline: the first layouts may be more than one, so later checks compare with this
    // count instead of a fixed number.
    const int first = table->RepositionCount();
    EXPECT_GE(first, 1);
    EXPECT_EQ(presenter->text, "one");
    tw.StepFrames(3);
    EXPECT_EQ(table->RepositionCount(), first) << "no change, no layout";
    label->SetText("two lines\nnow");
    // Two steps, as the text change is noticed by the presenter first and the table's layout may
    // come a frame later. Together they must cause exactly one more layout.
    tw.Step();
    tw.Step();
    EXPECT_EQ(table->RepositionCount(), first + 1);
    EXPECT_EQ(presenter->text, "two lines\nnow");

    // Without a table it only follows the text.
    engine::Object* loose = Make("Loose");
    loose->AddComponent<engine::ui::Label>()->SetText("x");
    auto* alone = loose->AddComponent<quor::UILabelPresenter>();
    loose->SetActive(true);
    tw.Step();
    EXPECT_EQ(alone->text, "x");
}

// ------------------------------------------------------------------ AnimationPresenter

TEST_F(SmallWidgetsTest, ClipsByIndex) {
    engine::Object* o = world.CreateObject("Popup");
    auto* player = o->AddComponent<engine::ClipPlayer>();
    // The order of adding is the index used below: 0 is "Open", 1 "Close" and 2 "Shake".
    for (auto [name, length] : {std::pair{"Open", 0.3f}, {"Close", 0.2f}, {"Shake", 0.5f}}) {
        engine::AnimationClip clip;
        clip.name = name;
        clip.length = length;
        player->AddClip(clip);
    }

    // A player without a presenter gets one.
    quor::AnimationPresenter::PlayAnimation(o, 1);
    auto* presenter = o->GetComponent<quor::AnimationPresenter>();
    ASSERT_NE(presenter, nullptr);
    EXPECT_EQ(presenter->clipNames, (std::vector<std::string>{"Open", "Close", "Shake"}));
    EXPECT_TRUE(player->IsPlaying("Close"));
    EXPECT_EQ(presenter->GetClipName(2), "Shake");
    EXPECT_EQ(presenter->GetClipName(3), "");
    // Both ends are checked: an index past the last clip and a negative one give an empty name.
    EXPECT_EQ(presenter->GetClipName(-1), "");

    quor::AnimationPresenter::PlayAnimation(player, 2);
    EXPECT_TRUE(player->IsPlaying("Shake"));
    quor::AnimationPresenter::PlayAnimation(player, 9);  // no such clip: the playing one goes on
    EXPECT_TRUE(player->IsPlaying("Shake"));

    // Through a host, with the game's time scale: at scale 0 the clip stands still.
    engine::Object* hostObj = world.CreateObject("Host");
    // Any component can be the host; this toggle has no states and serves for nothing else here.
    auto* host = hostObj->AddComponent<quor::FToggle>();
    world.clock().SetTimeScale(0.0f);
    bool completed = false;
    quor::AnimationPresenter::PlayAnimationRealtime(host, presenter, 0, [&] { completed = true; });
    EXPECT_TRUE(player->IsPlaying("Open"));
    EXPECT_FALSE(player->IsRealtime());
    // Longer than the 0.3 s of "Open", so the clip would be over if it ran on real time.
    tw.StepSeconds(1.0);
    EXPECT_TRUE(player->IsPlaying("Open"));
    world.clock().SetTimeScale(1.0f);
    tw.StepSeconds(1.0);
    EXPECT_FALSE(player->IsPlaying());
    // The clip has ended by now, and the callback passed to the call has still not been run.
    EXPECT_FALSE(completed);

    // Nothing without a player.
    engine::Object* bare = world.CreateObject("Bare");
    quor::AnimationPresenter::PlayAnimation(bare, 0);
    // Without a clip player the call returns without adding a presenter to the object.
    EXPECT_EQ(bare->GetComponent<quor::AnimationPresenter>(), nullptr);
}

}  // namespace
