#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene_manager.h"
#include "support/test_world.h"

namespace {

using Log = std::vector<std::string>;

class Recorder : public engine::Component {
public:
    explicit Recorder(Log* log, std::string tag = "") : log_(log), tag_(std::move(tag)) {}
    void OnCreate() override { Add("create"); }
    void OnActivated() override { Add("activated"); }
    void OnBegin() override { Add("begin"); }
    void OnPhysicsStep() override { Add("physics"); }
    void OnFrame() override { Add("frame"); }
    void OnLateFrame() override { Add("late"); }
    void OnDeactivated() override { Add("deactivated"); }
    void OnDestroyed() override { Add("destroyed"); }
    void Add(const std::string& s) { log_->push_back(tag_.empty() ? s : tag_ + ":" + s); }

private:
    Log* log_;
    std::string tag_;
};

engine::Routine FrameRoutine(Log* log) {
    for (;;) {
        co_await engine::NextFrame();
        log->push_back("routine");
    }
}

engine::Routine EndThenDestroy(Log* log, engine::Object* obj) {
    co_await engine::EndOfFrame();
    log->push_back("end-of-frame");
    obj->world().Destroy(obj);
}

TEST(FrameOrder, OneFrameRunsTheStagesInOrder) {
    Log log;  // outlives the world, whose end destroys the recorders
    testsupport::TestWorld tw;
    auto* obj = tw->CreateObject("A");
    auto* rec = obj->AddComponent<Recorder>(&log);
    tw->AddStageHook(engine::FrameStage::kInput, [&] { log.push_back("input"); });
    tw->AddStageHook(engine::FrameStage::kContacts, [&] { log.push_back("contacts"); });
    tw->AddStageHook(engine::FrameStage::kAnimation, [&] { log.push_back("animation"); });
    tw.Step(0.02);  // first frame: begin, one physics step
    ASSERT_EQ(log, (Log{"create", "activated", "begin", "input", "physics", "contacts", "frame", "animation",
                        "late"}));

    rec->StartRoutine(FrameRoutine(&log));
    rec->StartRoutine(EndThenDestroy(&log, obj));
    rec->Invoke(
        "call", [&] { log.push_back("invoke"); }, 0.0f);
    log.clear();
    tw.Step(0.04);  // two physics steps; destroyed at the end of the frame
    EXPECT_EQ(log, (Log{"input", "physics", "contacts", "physics", "contacts", "frame", "invoke", "routine",
                        "animation", "late", "end-of-frame", "deactivated", "destroyed"}));
    EXPECT_EQ(tw->ObjectCount(), 0u);
}

// Objects moved in the hierarchy between frames (nothing else to begin or list): each frame runs
// their components in the hierarchy's order as it stands then.
TEST(FrameOrder, AMoveInTheHierarchyBetweenFramesReordersTheNextFrame) {
    Log log;
    testsupport::TestWorld tw;
    engine::Object* a = tw->CreateObject("A");
    engine::Object* b = tw->CreateObject("B");
    engine::Object* c = tw->CreateObject("C");
    a->AddComponent<Recorder>(&log, "a");
    b->AddComponent<Recorder>(&log, "b");
    c->AddComponent<Recorder>(&log, "c");
    struct Case {
        const char* name;
        std::function<void()> change;
        Log frame;
    };
    const std::vector<Case> cases = {
        {"as made", [] {}, {"a", "b", "c"}},
        {"a under c", [&] { a->SetParent(c); }, {"b", "c", "a"}},
        {"c under b", [&] { c->SetParent(b); }, {"b", "c", "a"}},
        {"a back at the top", [&] { a->SetParent(nullptr); }, {"b", "c", "a"}},
        {"b under a", [&] { b->SetParent(a); }, {"a", "b", "c"}},
        {"c under a", [&] { c->SetParent(a); }, {"a", "b", "c"}},
        {"b under c", [&] { b->SetParent(c); }, {"a", "c", "b"}},
    };
    tw.Step(0.02);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        k.change();
        log.clear();
        tw.Step(0.02);
        Log frames;
        for (const std::string& line : log)
            if (line.size() > 6 && line.compare(line.size() - 6, 6, ":frame") == 0)
                frames.push_back(line.substr(0, line.size() - 6));
        EXPECT_EQ(frames, k.frame);
    }
}

// Stage hooks added and removed between frames (a removal repeated, one made inside a hook of
// its stage): each frame runs those still there, in the order they were added.
TEST(FrameOrder, StageHooksRunWhileTheyAreThere) {
    Log log;
    testsupport::TestWorld tw;
    std::vector<int> ids;
    const auto add = [&](engine::FrameStage stage, std::string name) {
        ids.push_back(tw->AddStageHook(stage, [&log, name] { log.push_back(name); }));
    };
    add(engine::FrameStage::kInput, "in1");
    add(engine::FrameStage::kContacts, "c1");
    add(engine::FrameStage::kInput, "in2");
    add(engine::FrameStage::kAnimation, "a1");
    struct Case {
        std::function<void()> change;
        Log frame;
    };
    const std::vector<Case> cases = {
        {[] {}, {"in1", "in2", "c1", "a1"}},
        {[&] { tw->RemoveStageHook(ids[0]); }, {"in2", "c1", "a1"}},
        {[&] { tw->RemoveStageHook(ids[0]); }, {"in2", "c1", "a1"}},
        {[&] { tw->RemoveStageHook(ids[2]); }, {"c1", "a1"}},
        {[&] { add(engine::FrameStage::kInput, "in3"); }, {"in3", "c1", "a1"}},
        {[&] {
             tw->RemoveStageHook(ids[1]);
             tw->RemoveStageHook(ids[3]);
         },
         {"in3"}},
        {[&] {
             // A hook that removes itself runs this once; one it adds runs after it in the same pass.
             const int self = static_cast<int>(ids.size());
             add(engine::FrameStage::kAnimation, "a2");
             ids.push_back(tw->AddStageHook(engine::FrameStage::kAnimation, [&, self] {
                 log.push_back("once");
                 tw->RemoveStageHook(ids[static_cast<std::size_t>(self) + 1]);
                 add(engine::FrameStage::kAnimation, "a3");
             }));
         },
         {"in3", "a2", "once", "a3"}},
        {[] {}, {"in3", "a2", "a3"}},
        {[&] { tw->RemoveStageHook(12345); }, {"in3", "a2", "a3"}},
        {[&] {
             // A hook that removes the next one of its stage, which then does not run in this
             // pass, and itself twice, which counts once.
             const std::size_t self = ids.size();
             ids.push_back(tw->AddStageHook(engine::FrameStage::kAnimation, [&, self] {
                 log.push_back("cut");
                 tw->RemoveStageHook(ids[self + 1]);
                 tw->RemoveStageHook(ids[self]);
                 tw->RemoveStageHook(ids[self]);
             }));
             add(engine::FrameStage::kAnimation, "a4");
         },
         {"in3", "a2", "a3", "cut"}},
        {[] {}, {"in3", "a2", "a3"}},
        {[&] { tw->RemoveStageHook(ids[5]); }, {"in3", "a3"}},
    };
    tw.Step(0.02);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        cases[i].change();
        log.clear();
        tw.Step(0.02);
        EXPECT_EQ(log, cases[i].frame);
    }
}

TEST(FrameOrder, ComponentAddedDuringAFrameBeginsBeforeItsFirstCallback) {
    Log log;  // outlives the world, whose end destroys the recorders
    testsupport::TestWorld tw;
    struct Spawner : engine::Component {
        Log* log;
        bool done = false;
        explicit Spawner(Log* l) : log(l) {}
        void OnFrame() override {
            if (done) return;
            done = true;
            object().AddComponent<Recorder>(log, "new");
        }
    };
    tw->CreateObject("S")->AddComponent<Spawner>(&log);
    tw.Step(0.02);
    EXPECT_EQ(log, (Log{"new:create", "new:activated", "new:begin", "new:late"}));
    log.clear();
    tw.Step(0.02);
    EXPECT_EQ(log, (Log{"new:physics", "new:frame", "new:late"}));
}

// Changes made by a frame callback: a destroyed recorder gets no callback after it (it is freed at
// the end of the frame), an object made empty and then given a recorder, a component without frame
// callbacks and one that only draws all take their places, the frame order stays the hierarchy's.
TEST(FrameOrder, ObjectsMadeAndDestroyedDuringAFrameKeepTheListsRight) {
    Log log;  // outlives the world, whose end destroys the recorders
    testsupport::TestWorld tw;
    struct Plain : engine::Component {};
    struct Drawer : engine::Component {
        Log* log = nullptr;
        void OnDebugDraw() override { log->push_back("draw"); }
    };
    struct Changer : engine::Component {
        Log* log = nullptr;
        engine::Object* doomed = nullptr;
        void OnFrame() override {
            if (!doomed) return;
            world().Destroy(doomed);
            doomed = nullptr;
            engine::Object* made = world().CreateObject("Made", object().Parent());
            object().AddComponent<Plain>();
            made->AddComponent<Recorder>(log, "made");
            made->AddComponent<Drawer>()->log = log;
        }
    };
    engine::Object* root = tw->CreateObject("Root");
    auto* changer = tw->CreateObject("C", root)->AddComponent<Changer>();
    changer->log = &log;
    tw->CreateObject("A", root)->AddComponent<Recorder>(&log, "a");
    engine::Object* doomed = tw->CreateObject("D", root);
    doomed->AddComponent<Recorder>(&log, "d");
    tw->CreateObject("Z")->AddComponent<Recorder>(&log, "z");
    tw.Step(0.0);
    log.clear();
    changer->doomed = doomed;
    tw.Step(0.0);
    tw->DebugDraw();
    EXPECT_EQ(log, (Log{"made:create", "made:activated", "a:frame", "z:frame", "made:begin", "a:late",
                        "made:late", "z:late", "d:deactivated", "d:destroyed", "draw"}));
    log.clear();
    tw.Step(0.0);
    EXPECT_EQ(log, (Log{"a:frame", "made:frame", "z:frame", "a:late", "made:late", "z:late"}));
}

// What is destroyed leaves the frame at the end of the frame it was destroyed in, whatever else
// that frame changed, and the others keep their order; an object switched off before keeps its
// place when switched on again.
TEST(FrameOrder, DestroyedComponentsLeaveTheFrameAndTheOthersKeepTheirOrder) {
    struct Case {
        const char* name;
        std::function<void(engine::World&, engine::Object* b, engine::Object* d, Log* log)> change;
        Log next;  // the frame callbacks of the frame after
    };
    const Case cases[] = {
        {"an object",
         [](engine::World& w, engine::Object* b, engine::Object*, Log*) { w.Destroy(b); },
         {"a:frame", "c:frame", "d:frame"}},
        {"a component",
         [](engine::World& w, engine::Object* b, engine::Object*, Log*) {
             w.Destroy(b->GetComponent<Recorder>());
         },
         {"a:frame", "c:frame", "d:frame"}},
        {"two, one inactive",
         [](engine::World& w, engine::Object* b, engine::Object* d, Log*) {
             d->SetActive(false);
             w.Destroy(b);
             w.Destroy(d->Child(0));
         },
         {"a:frame", "c:frame"}},
        {"one and a new one",
         [](engine::World& w, engine::Object* b, engine::Object*, Log* log) {
             w.Destroy(b);
             w.CreateObject("E")->AddComponent<Recorder>(log, "e");
         },
         {"a:frame", "c:frame", "d:frame", "e:frame"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Log log;
        testsupport::TestWorld tw;
        struct Driver : engine::Component {
            std::function<void()> once;
            void OnFrame() override {
                if (once) std::exchange(once, nullptr)();
            }
        };
        auto* driver = tw->CreateObject("Driver")->AddComponent<Driver>();
        tw->CreateObject("A")->AddComponent<Recorder>(&log, "a");
        engine::Object* b = tw->CreateObject("B");
        b->AddComponent<Recorder>(&log, "b");
        tw->CreateObject("C")->AddComponent<Recorder>(&log, "c");
        engine::Object* d = tw->CreateObject("D");
        d->AddComponent<Recorder>(&log, "d");
        tw->CreateObject("DChild", d)->AddComponent<engine::Component>();
        tw.Step(0.0);
        driver->once = [&] { k.change(tw.world(), b, d, &log); };
        tw.Step(0.0);
        log.clear();
        tw.Step(0.0);
        Log frames;
        for (const auto& e : log)
            if (e.find(":frame") != std::string::npos) frames.push_back(e);
        EXPECT_EQ(frames, k.next);
        if (!d->ActiveSelf()) {
            d->SetActive(true);
            log.clear();
            tw.Step(0.0);
            tw.Step(0.0);
            frames.clear();
            for (const auto& e : log)
                if (e.find(":frame") != std::string::npos) frames.push_back(e);
            EXPECT_EQ(frames, (Log{"a:frame", "c:frame", "d:frame", "a:frame", "c:frame", "d:frame"}));
        }
    }
}

TEST(FrameOrder, DisabledAndInactiveComponentsGetNoFrameCallbacks) {
    Log log;  // outlives the world, whose end destroys the recorders
    testsupport::TestWorld tw;
    auto* parent = tw->CreateObject("P");
    auto* child = tw->CreateObject("C", parent);
    auto* rec = child->AddComponent<Recorder>(&log);
    tw.Step(0.02);
    log.clear();
    rec->SetEnabled(false);
    tw.Step(0.02);
    EXPECT_EQ(log, (Log{"deactivated"}));
    rec->SetEnabled(true);
    parent->SetActive(false);
    log.clear();
    tw.Step(0.02);
    EXPECT_TRUE(log.empty());
    parent->SetActive(true);
    EXPECT_EQ(log, (Log{"activated"}));
}

// One frame: the tags of the recorders that got OnFrame, in order.
Log FrameCallbacks(testsupport::TestWorld& tw, Log& log) {
    log.clear();
    tw.Step(0.0);
    Log out;
    for (const auto& entry : log)
        if (entry.ends_with(":frame")) out.push_back(entry.substr(0, entry.find(':')));
    return out;
}

// An object switched off and on again (as a pool does) keeps its place in the frame, whether or not
// the frame lists were built again while it was off.
TEST(FrameOrder, AnObjectSwitchedOffAndOnAgainKeepsItsPlaceInTheFrame) {
    Log log;  // outlives the world, whose end destroys the recorders
    testsupport::TestWorld tw;
    std::vector<engine::Object*> objects;
    for (const char* name : {"A", "B", "C"}) {
        objects.push_back(tw->CreateObject(name));
        objects.back()->AddComponent<Recorder>(&log, name);
    }
    const auto frames = [&] { return FrameCallbacks(tw, log); };
    frames();
    objects[1]->SetActive(false);
    EXPECT_EQ(frames(), (Log{"A", "C"}));
    objects[1]->SetActive(true);
    EXPECT_EQ(frames(), (Log{"A", "B", "C"}));
    // Off while something else makes the lists be built again.
    objects[1]->SetActive(false);
    tw->CreateObject("D")->AddComponent<Recorder>(&log, "D");
    EXPECT_EQ(frames(), (Log{"A", "C", "D"}));
    objects[1]->SetActive(true);
    EXPECT_EQ(frames(), (Log{"A", "B", "C", "D"}));
    // What an earlier component does in its frame callback.
    struct Switcher : engine::Component {
        std::function<void()> action;
        void OnFrame() override {
            if (action) std::exchange(action, nullptr)();
        }
    };
    auto* switcher = objects[0]->AddComponent<Switcher>();
    frames();
    // Off and on within one frame: it still runs in that frame.
    switcher->action = [&] {
        objects[2]->SetActive(false);
        objects[2]->SetActive(true);
    };
    EXPECT_EQ(frames(), (Log{"A", "B", "C", "D"}));
    // Off in a frame, on again before the next: it runs in the next.
    switcher->action = [&] { objects[2]->SetActive(false); };
    EXPECT_EQ(frames(), (Log{"A", "B", "D"}));
    objects[2]->SetActive(true);
    EXPECT_EQ(frames(), (Log{"A", "B", "C", "D"}));
    // Off before a frame and on again during it: it waits for the frame after, as one that became
    // active during a frame does.
    objects[2]->SetActive(false);
    switcher->action = [&] { objects[2]->SetActive(true); };
    EXPECT_EQ(frames(), (Log{"A", "B", "D"}));
    EXPECT_EQ(frames(), (Log{"A", "B", "C", "D"}));
    // Destroyed while off: gone for good.
    objects[1]->SetActive(false);
    tw->Destroy(objects[1]);
    EXPECT_EQ(frames(), (Log{"A", "C", "D"}));
}

// Switched on again after the lists were built without it (its object off, the component disabled,
// an object under an inactive parent that never ran), a component takes its place in the hierarchy
// order without the lists being built again, as does one made at the end of the hierarchy; an
// object moved with such components or a component added before others has them built.
TEST(FrameOrder, ComponentsSwitchedOnAgainTakeTheirPlacesWithoutANewBuild) {
    Log log;  // outlives the world, whose end destroys the recorders
    testsupport::TestWorld tw;
    const auto frames = [&] { return FrameCallbacks(tw, log); };
    engine::Object* a = tw->CreateObject("A");
    a->AddComponent<Recorder>(&log, "A");
    engine::Object* b = tw->CreateObject("B");
    auto* bRec = b->AddComponent<Recorder>(&log, "B");
    engine::Object* c = tw->CreateObject("C");
    c->AddComponent<Recorder>(&log, "C");
    engine::Object* p = tw->CreateObject("P");
    p->SetActive(false);
    tw->CreateObject("Q", p)->AddComponent<Recorder>(&log, "Q");
    tw->CreateObject("Z")->AddComponent<Recorder>(&log, "Z");
    EXPECT_EQ(frames(), (Log{"A", "B", "C", "Z"}));

    bRec->SetEnabled(false);
    c->SetActive(false);
    tw->CreateObject("E")->AddComponent<Recorder>(&log, "E");
    EXPECT_EQ(frames(), (Log{"A", "Z", "E"}));
    const std::uint64_t builds = tw->ListBuilds();
    bRec->SetEnabled(true);
    c->SetActive(true);
    p->SetActive(true);
    EXPECT_EQ(frames(), (Log{"A", "B", "C", "Q", "Z", "E"}));
    EXPECT_EQ(tw->ListBuilds(), builds);

    // Switched off and on again with the lists standing: no build either.
    p->SetActive(false);
    EXPECT_EQ(frames(), (Log{"A", "B", "C", "Z", "E"}));
    p->SetActive(true);
    EXPECT_EQ(frames(), (Log{"A", "B", "C", "Q", "Z", "E"}));
    EXPECT_EQ(tw->ListBuilds(), builds);

    // Moved while off: built again, in the new order.
    c->SetActive(false);
    c->SetSiblingIndex(0);
    EXPECT_EQ(frames(), (Log{"A", "B", "Q", "Z", "E"}));
    c->SetActive(true);
    EXPECT_EQ(frames(), (Log{"C", "A", "B", "Q", "Z", "E"}));
    EXPECT_GT(tw->ListBuilds(), builds);

    // Made at the end of the hierarchy, object by object from the top (as a template is): no
    // build; a component added to an object with something after it has them built.
    const std::uint64_t built = tw->ListBuilds();
    engine::Object* f = tw->CreateObject("F");
    f->AddComponent<Recorder>(&log, "F");
    tw->CreateObject("G", f)->AddComponent<Recorder>(&log, "G");
    EXPECT_EQ(frames(), (Log{"C", "A", "B", "Q", "Z", "E", "F", "G"}));
    EXPECT_EQ(tw->ListBuilds(), built);
    // An object holding no component with frame callbacks moves without a build.
    struct Plain : engine::Component {};
    engine::Object* h = tw->CreateObject("H");
    h->AddComponent<Plain>();
    h->SetParent(a);
    h->SetSiblingIndex(0);
    EXPECT_EQ(frames(), (Log{"C", "A", "B", "Q", "Z", "E", "F", "G"}));
    EXPECT_EQ(tw->ListBuilds(), built);
    b->AddComponent<Recorder>(&log, "B2");
    EXPECT_EQ(frames(), (Log{"C", "A", "B", "B2", "Q", "Z", "E", "F", "G"}));
    EXPECT_GT(tw->ListBuilds(), built);
}

TEST(FrameOrder, AComponentDisabledByAnEarlierOneIsSkippedThatFrame) {
    Log log;  // outlives the world, whose end destroys the recorders
    testsupport::TestWorld tw;
    struct Disabler : engine::Component {
        engine::Component* target = nullptr;
        void OnFrame() override {
            if (target) target->SetEnabled(false);
        }
    };
    auto* d = tw->CreateObject("D")->AddComponent<Disabler>();
    auto* rec = tw->CreateObject("R")->AddComponent<Recorder>(&log);
    tw.Step(0.0);
    d->target = rec;
    log.clear();
    tw.Step(0.0);
    EXPECT_EQ(log, (Log{"deactivated"}));
}

}  // namespace

namespace {

class RecordingSystem : public engine::WorldSystem {
public:
    RecordingSystem(engine::World& w, Log* log, std::string name)
        : engine::WorldSystem(w), log_(log), name_(std::move(name)) {}
    void OnInput() override { log_->push_back(name_ + ":input"); }
    void OnPhysicsStep() override { log_->push_back(name_ + ":step"); }
    void OnContacts() override { log_->push_back(name_ + ":contacts"); }
    void OnAnimation() override { log_->push_back(name_ + ":animation"); }
    void OnLateFrame() override { log_->push_back(name_ + ":late"); }

private:
    Log* log_;
    std::string name_;
};

class SecondSystem : public RecordingSystem {
public:
    SecondSystem(engine::World& w, Log* log) : RecordingSystem(w, log, "B") {}
};

TEST(FrameOrder, SystemsJoinTheirStagesInTheOrderTheyWereAdded) {
    Log log;
    testsupport::TestWorld tw;
    auto& a = tw->AddSystem<RecordingSystem>(&log, "A");
    tw->AddSystem<SecondSystem>(&log);
    EXPECT_EQ(&tw->AddSystem<RecordingSystem>(&log, "again"), &a);  // one system per type
    EXPECT_EQ(tw->GetSystem<RecordingSystem>(), &a);
    tw->CreateObject("R")->AddComponent<Recorder>(&log);
    tw->AddStageHook(engine::FrameStage::kContacts, [&] { log.push_back("hook:contacts"); });
    tw.Step(0.02);
    log.clear();
    tw.Step(0.02);
    EXPECT_EQ(log, (Log{"A:input", "B:input", "physics", "A:step", "B:step", "A:contacts", "B:contacts",
                        "hook:contacts", "frame", "A:animation", "B:animation", "late", "A:late", "B:late"}));
}

// A system overriding a few stages runs in those only; one added during a stage joins it at once,
// after the systems added before it.
class LateSystem : public RecordingSystem {
public:
    LateSystem(engine::World& w, Log* log) : RecordingSystem(w, log, "C") {}
};

class ContactsSystem : public engine::WorldSystem {
public:
    ContactsSystem(engine::World& w, Log* log) : engine::WorldSystem(w), log_(log) {}
    void OnContacts() override {
        log_->push_back("D:contacts");
        world().AddSystem<LateSystem>(log_);
    }

private:
    Log* log_;
};

TEST(FrameOrder, ASystemAddedDuringAStageJoinsItAtOnce) {
    Log log;
    testsupport::TestWorld tw;
    tw->AddSystem<RecordingSystem>(&log, "A");
    tw->AddSystem<ContactsSystem>(&log);
    tw.Step(0.02);
    EXPECT_EQ(log, (Log{"A:input", "A:step", "A:contacts", "D:contacts", "C:contacts", "A:animation",
                        "C:animation", "A:late", "C:late"}));
    log.clear();
    tw.Step(0.02);
    EXPECT_EQ(log, (Log{"A:input", "C:input", "A:step", "C:step", "A:contacts", "D:contacts", "C:contacts",
                        "A:animation", "C:animation", "A:late", "C:late"}));
}

// GetSystem keeps its answers: a system missing when asked is found once added, and a system
// leaving the world at its end is not given to one that asks for it from its destructor.
class AskingSystem : public engine::WorldSystem {
public:
    AskingSystem(engine::World& w, bool* secondSeenAtEnd) : engine::WorldSystem(w), seen_(secondSeenAtEnd) {}
    ~AskingSystem() override { *seen_ = world().GetSystem<SecondSystem>() != nullptr; }

private:
    bool* seen_;
};

TEST(FrameOrder, AnAskedForSystemIsFoundOnceAddedAndNotAfterItLeft) {
    Log log;
    bool secondSeenAtEnd = true;
    {
        testsupport::TestWorld tw;
        tw->AddSystem<AskingSystem>(&secondSeenAtEnd);
        EXPECT_EQ(tw->GetSystem<SecondSystem>(), nullptr);
        auto& b = tw->AddSystem<SecondSystem>(&log);
        EXPECT_EQ(tw->GetSystem<SecondSystem>(), &b);
        EXPECT_EQ(tw->GetSystem<RecordingSystem>(), nullptr);  // a base is not its derived type
        auto& a = tw->AddSystem<RecordingSystem>(&log, "A");
        EXPECT_EQ(tw->GetSystem<RecordingSystem>(), &a);
        EXPECT_EQ(tw->GetSystem<SecondSystem>(), &b);
    }
    EXPECT_FALSE(secondSeenAtEnd);  // systems leave in reverse order: the second one went first
}

}  // namespace
