#include <gtest/gtest.h>

#include <vector>

#include "engine/kept_components.h"
#include "engine/world.h"
#include "support/test_world.h"

namespace {

struct Part : engine::Component {};

// A figure of a root with two children, each holding a part; the root holds one too.
struct KeptComponentsTest : ::testing::Test {
    void SetUp() override {
        root = world().CreateObject("Figure");
        root->AddComponent<Part>();
        left = world().CreateObject("Left", root);
        left->AddComponent<Part>();
        right = world().CreateObject("Right", root);
        right->AddComponent<Part>();
    }
    engine::World& world() { return tw.world(); }

    testsupport::TestWorld tw;
    engine::Object* root = nullptr;
    engine::Object* left = nullptr;
    engine::Object* right = nullptr;
};

TEST_F(KeptComponentsTest, AnswersAsAFreshWalkAfterEveryChangeBelowTheObject) {
    // Each change follows an answer that was kept; the next answer must be the walk's, in its
    // order, for active parts only and for all of them.
    struct Case {
        const char* what;
        void (*change)(KeptComponentsTest&);
    };
    const Case cases[] = {
        {"nothing", [](KeptComponentsTest&) {}},
        {"a part added below", [](KeptComponentsTest& t) { t.right->AddComponent<Part>(); }},
        {"a child made with a part",
         [](KeptComponentsTest& t) { t.world().CreateObject("Extra", t.left)->AddComponent<Part>(); }},
        {"a child switched off", [](KeptComponentsTest& t) { t.left->SetActive(false); }},
        {"a child switched on", [](KeptComponentsTest& t) { t.left->SetActive(true); }},
        {"a part destroyed", [](KeptComponentsTest& t) { t.world().Destroy(t.right->GetComponent<Part>()); }},
        {"a part freed", [](KeptComponentsTest& t) { t.tw.Step(1.0 / 30.0); }},
        {"a child moved away", [](KeptComponentsTest& t) { t.right->SetParent(nullptr, false); }},
        {"a child destroyed",
         [](KeptComponentsTest& t) {
             t.world().Destroy(t.left);
             t.tw.Step(1.0 / 30.0);
         }},
    };
    engine::KeptComponents<Part> active, all;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        active.Of(*root, false);
        all.Of(*root, true);
        c.change(*this);
        EXPECT_EQ(active.Of(*root, false), root->GetComponentsInChildren<Part>(false));
        EXPECT_EQ(all.Of(*root, true), root->GetComponentsInChildren<Part>(true));
    }
}

}  // namespace
