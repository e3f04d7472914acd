#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "support/test_world.h"

namespace {

struct A : engine::Component {};
struct B : engine::Component {};
struct SubA : A {};

TEST(Object, HierarchyOrderAndPaths) {
    testsupport::TestWorld tw;
    auto* root = tw->CreateObject("UI Root");
    auto* panel = tw->CreateObject("Panel", root);
    auto* b1 = tw->CreateObject("Button", panel);
    auto* b2 = tw->CreateObject("Button2", panel);
    EXPECT_EQ(panel->Children(), (std::vector<engine::Object*>{b1, b2}));
    b2->SetSiblingIndex(0);
    EXPECT_EQ(b1->SiblingIndex(), 1);
    EXPECT_EQ(b1->Path(), "UI Root/Panel/Button");
    EXPECT_EQ(root->FindChild("Panel/Button"), b1);
    EXPECT_EQ(tw->Find("UI Root/Panel/Button"), b1);
    EXPECT_EQ(tw->Find("Button2"), b2);
    EXPECT_EQ(tw->Find("UI Root/Nope"), nullptr);
    EXPECT_FALSE(root->SetParent(b1));  // no cycles
    panel->SetActive(false);
    EXPECT_EQ(tw->Find("Button2"), nullptr);         // finds skip inactive objects
    EXPECT_EQ(root->FindChild("Panel/Button"), b1);  // child paths do not
}

TEST(Object, PathsOfNoRootMatchTheirTrailingNames) {
    testsupport::TestWorld tw;
    auto* root = tw->CreateObject("UI Root");
    auto* manager = tw->CreateObject("LobbyUIManager", root);
    auto* hidden = tw->CreateObject("Popup", manager);
    auto* hiddenOk = tw->CreateObject("OKBtn", tw->CreateObject("Main", hidden));
    auto* shown = tw->CreateObject("Popup", manager);
    auto* shownOk = tw->CreateObject("OKBtn", tw->CreateObject("Main", shown));
    auto* other = tw->CreateObject("Other");
    tw->CreateObject("OKBtn", tw->CreateObject("Side", other));
    EXPECT_EQ(tw->Find("Popup/Main/OKBtn"), hiddenOk);  // the first in hierarchy order
    hidden->SetActive(false);
    struct Case {
        const char* path;
        engine::Object* found;
    };
    for (const Case& c : {
             Case{"Popup/Main/OKBtn", shownOk},  // the inactive first one is skipped
             Case{"LobbyUIManager/Popup/Main/OKBtn", shownOk},
             Case{"Main/OKBtn", shownOk},
             Case{"Popup/Side/OKBtn", nullptr},    // every trailing name must match
             Case{"Nope/Main/OKBtn", nullptr},     // so must the first
             Case{"UI Root/Main/OKBtn", nullptr},  // a root's name still anchors the path
             Case{"/Popup/Main/OKBtn", shownOk},
         })
        EXPECT_EQ(tw->Find(c.path), c.found) << c.path;
}

TEST(Object, TagsAndComponentSearches) {
    testsupport::TestWorld tw;
    auto* root = tw->CreateObject("R");
    auto* c1 = tw->CreateObject("C1", root);
    auto* c2 = tw->CreateObject("C2", root);
    auto* g = tw->CreateObject("G", c1);
    c1->SetTag("Enemy");
    c2->SetTag("Enemy");
    auto* a_g = g->AddComponent<SubA>();
    auto* a_c2 = c2->AddComponent<A>();
    auto* b_root = root->AddComponent<B>();
    EXPECT_EQ(tw->FindAllWithTag("Enemy"), (std::vector<engine::Object*>{c1, c2}));
    EXPECT_EQ(root->GetComponentsInChildren<A>(), (std::vector<A*>{a_g, a_c2}));
    EXPECT_EQ(g->GetComponentInParent<B>(), b_root);
    EXPECT_EQ(tw->FindComponent<A>(), a_g);
    c1->SetActive(false);
    EXPECT_EQ(root->GetComponentsInChildren<A>(), (std::vector<A*>{a_c2}));
    EXPECT_EQ(root->GetComponentsInChildren<A>(true), (std::vector<A*>{a_g, a_c2}));
    EXPECT_EQ(tw->FindComponent<A>(), a_c2);
    EXPECT_EQ(tw->FindWithTag("Enemy"), c2);
}

namespace {
template <int N>
struct Kind : engine::Component {};
}  // namespace

// More types than an object keeps quick answers for share its slots: every type asked in turn, in
// order and back again, answers its own component (or none), also once one of them is destroyed
// and after another is added.
TEST(Object, ComponentFindsOfManyTypesAnswerEachTypeOwnComponent) {
    testsupport::TestWorld tw;
    auto* o = tw->CreateObject("O");
    std::vector<engine::Component*> added;
    const auto add = [&]<int... N>(std::integer_sequence<int, N...>) {
        (added.push_back(o->AddComponent<Kind<N>>()), ...);
    };
    add(std::make_integer_sequence<int, 12>{});
    const auto answers = [&]<int... N>(std::integer_sequence<int, N...>) {
        return std::vector<engine::Component*>{o->GetComponent<Kind<N>>()...};
    };
    const auto backwards = [&]<int... N>(std::integer_sequence<int, N...>) {
        std::vector<engine::Component*> out{o->GetComponent<Kind<11 - N>>()...};
        std::reverse(out.begin(), out.end());
        return out;
    };
    const auto all = std::make_integer_sequence<int, 12>{};
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(answers(all), added) << "round " << round;
        EXPECT_EQ(backwards(all), added) << "round " << round;
    }
    tw->Destroy(added[5]);
    added[5] = nullptr;
    EXPECT_EQ(answers(all), added);
    EXPECT_EQ(backwards(all), added);
    EXPECT_EQ(o->GetComponent<Kind<12>>(), nullptr);
    auto* late = o->AddComponent<Kind<12>>();
    EXPECT_EQ(o->GetComponent<Kind<12>>(), late);
    EXPECT_EQ(answers(all), added);
    EXPECT_EQ(backwards(all), added);
}

// GetComponent answers by type as the component list stands: after an add, while a component is
// being destroyed (the next of its type answers) and after it is gone, on the object destroyed.
TEST(Object, ComponentFindsFollowAddsAndDestruction) {
    testsupport::TestWorld tw;
    auto* o = tw->CreateObject("O");
    EXPECT_EQ(o->GetComponent<A>(), nullptr);
    auto* b = o->AddComponent<B>();
    EXPECT_EQ(o->GetComponent<A>(), nullptr);
    auto* sub = o->AddComponent<SubA>();
    auto* a = o->AddComponent<A>();
    EXPECT_EQ(o->GetComponent<A>(), sub);
    EXPECT_EQ(o->GetComponent<SubA>(), sub);
    EXPECT_EQ(o->GetComponent<B>(), b);
    tw->Destroy(sub);
    EXPECT_EQ(o->GetComponent<A>(), a);
    EXPECT_EQ(o->GetComponent<SubA>(), nullptr);
    tw.Step(0.02);
    EXPECT_EQ(o->GetComponent<A>(), a);
    EXPECT_EQ(o->GetComponent<SubA>(), nullptr);
    auto* sub2 = o->AddComponent<SubA>();
    EXPECT_EQ(o->GetComponent<SubA>(), sub2);
    EXPECT_EQ(o->GetComponent<A>(), a);
    tw->Destroy(o);
    EXPECT_EQ(o->GetComponent<A>(), nullptr);
    EXPECT_EQ(o->GetComponent<B>(), nullptr);
}

TEST(Object, WorldPoseFollowsTheParent) {
    testsupport::TestWorld tw;
    auto* p = tw->CreateObject("P");
    auto* c = tw->CreateObject("C", p);
    p->SetLocalPosition({10, 0, 0});
    p->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    p->SetLocalScale({2, 2, 2});
    c->SetLocalPosition({0, 0, 1});
    const glm::vec3 w = c->Position();
    EXPECT_NEAR(w.x, 12.0f, 1e-4f);
    EXPECT_NEAR(w.z, 0.0f, 1e-4f);
    c->SetPosition({0, 5, 0});
    EXPECT_NEAR(c->Position().y, 5.0f, 1e-4f);
    c->SetParent(nullptr, true);  // keeps the world pose
    EXPECT_NEAR(c->LocalPosition().y, 5.0f, 1e-4f);
    EXPECT_NEAR(c->LossyScale().x, 2.0f, 1e-4f);
}

TEST(Ref, HandlesGoStaleOnDestroyAndRenewal) {
    testsupport::TestWorld tw;
    auto* o = tw->CreateObject("O");
    auto* a = o->AddComponent<A>();
    auto* b = o->AddComponent<B>();
    engine::Ref<engine::Object> ro = o;
    engine::Ref<A> ra = a;
    engine::Ref<B> rb = b;
    engine::Ref<engine::Component> rbase = rb;
    tw->Destroy(b);
    EXPECT_TRUE(rb);  // deferred to the end of the frame
    EXPECT_TRUE(b->IsBeingDestroyed());
    EXPECT_EQ(o->GetComponent<B>(), nullptr);
    tw.Step();
    EXPECT_FALSE(rb);
    EXPECT_FALSE(rbase);
    EXPECT_EQ(ra.Get(), a);

    o->BeginNewLife();  // what a pool does on reuse: references taken from outside read as gone
    EXPECT_FALSE(ro);
    EXPECT_FALSE(ra);
    engine::Ref<engine::Object> fresh = o;
    EXPECT_EQ(fresh.Get(), o);

    tw->Destroy(o);
    tw.Step();
    EXPECT_FALSE(fresh);
    // A new object may take the slot; old handles stay gone.
    auto* o2 = tw->CreateObject("O2");
    EXPECT_FALSE(fresh);
    EXPECT_EQ(engine::Ref<engine::Object>(o2).Get(), o2);
}

TEST(Object, DestroyIsDeferredAndCoversTheSubtree) {
    testsupport::TestWorld tw;
    int destroyed = 0;
    struct D : engine::Component {
        int* n;
        explicit D(int* p) : n(p) {}
        void OnDestroyed() override { ++*n; }
    };
    auto* p = tw->CreateObject("P");
    auto* c = tw->CreateObject("C", p);
    p->AddComponent<D>(&destroyed);
    c->AddComponent<D>(&destroyed);
    tw->Destroy(p);
    tw->Destroy(p);  // twice is once
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(tw->Find("C"), nullptr);
    tw.Step();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(tw->ObjectCount(), 0u);
}

TEST(World, QuitDeliversOnAppQuitThenDestroysEverything) {
    std::vector<std::string> log;
    struct Q : engine::Component {
        std::vector<std::string>* log;
        explicit Q(std::vector<std::string>* l) : log(l) {}
        void OnAppQuit() override { log->push_back("quit:" + object().name()); }
        void OnDestroyed() override { log->push_back("destroyed:" + object().name()); }
    };
    testsupport::TestWorld tw;
    auto* kept = tw->CreateObject("Kept");
    tw->DontDestroyOnLoad(kept);
    kept->AddComponent<Q>(&log);
    auto* off = tw->CreateObject("Off");
    off->SetActive(false);
    off->AddComponent<Q>(&log);  // never active: never created, no callbacks
    tw.Step();
    tw->Quit();
    EXPECT_TRUE(tw->app().QuitRequested());
    EXPECT_EQ(log, (std::vector<std::string>{"quit:Kept", "destroyed:Kept"}));
    EXPECT_EQ(tw->ObjectCount(), 0u);
}

}  // namespace

namespace {

// The managers' find-or-create pattern: a component is findable from its own OnCreate, so a
// lookup made while it is being created returns it instead of making a second one.
struct Manager : engine::Component {
    Manager* seen_during_create = nullptr;
    void OnCreate() override { seen_during_create = world().FindComponent<Manager>(); }
};

TEST(Object, AComponentIsFindableDuringItsOwnOnCreate) {
    testsupport::TestWorld tw;
    auto* m = tw->CreateObject("Manager")->AddComponent<Manager>();
    EXPECT_EQ(m->seen_during_create, m);
    tw->Destroy(&m->object());
    EXPECT_EQ(tw->FindComponent<Manager>(), nullptr);  // being destroyed: no longer found
}

}  // namespace

TEST(Ref, LivesOfAPooledTreeAndWhoseReferencesFollowThem) {
    testsupport::TestWorld tw;
    auto* monster = tw->CreateObject("Monster");
    monster->MarkLifeDomain();
    auto* weapon = tw->CreateObject("Weapon", monster);
    auto* own = weapon->AddComponent<A>();
    auto* effect = tw->CreateObject("Effect", weapon);  // another pooled object attached below
    effect->MarkLifeDomain();
    auto* other = tw->CreateObject("Stage")->AddComponent<B>();

    engine::Ref<A> outside = own;  // taken outside any component's code
    engine::Ref<A> fromOther, fromOwnTree, onBehalf;
    engine::Ref<engine::Object> toEffect;
    {
        engine::RunningAs as(other);
        fromOther = own;
    }
    {
        engine::RunningAs as(own);
        fromOwnTree = own;
        toEffect = effect;  // the effect lives its own lives
    }
    {
        engine::RunningAs as(monster);  // a factory building the monster's records from outside
        onBehalf = own;
    }
    EXPECT_FALSE(outside.IsLasting());
    EXPECT_FALSE(fromOther.IsLasting());
    EXPECT_TRUE(fromOwnTree.IsLasting());
    EXPECT_TRUE(onBehalf.IsLasting());
    EXPECT_FALSE(toEffect.IsLasting());

    const auto effectLife = effect->Life();
    monster->BeginNewLife();
    EXPECT_FALSE(outside);
    EXPECT_FALSE(fromOther);
    EXPECT_EQ(fromOwnTree.Get(), own);
    EXPECT_EQ(onBehalf.Get(), own);
    EXPECT_EQ(effect->Life(), effectLife) << "an attached pooled object keeps its own life";
    EXPECT_TRUE(toEffect);
    effect->BeginNewLife();
    EXPECT_FALSE(toEffect) << "the monster's reference to the effect's last use reads as gone";

    tw->Destroy(monster);
    tw.Step();
    EXPECT_FALSE(fromOwnTree) << "gone once destroyed";
    EXPECT_FALSE(engine::Ref<A>::Lasting(nullptr));
}

namespace {

// The active, not destroyed objects with the tag, walked in hierarchy order.
std::vector<engine::Object*> WalkedWithTag(engine::World& world, std::string_view tag) {
    std::vector<engine::Object*> out;
    std::vector<engine::Object*> stack(world.Roots().rbegin(), world.Roots().rend());
    while (!stack.empty()) {
        engine::Object* o = stack.back();
        stack.pop_back();
        if (!o->ActiveInHierarchy()) continue;
        if (!o->IsBeingDestroyed() && o->tag() == tag) out.push_back(o);
        for (auto c = o->Children().rbegin(); c != o->Children().rend(); ++c) stack.push_back(*c);
    }
    return out;
}

}  // namespace

// The tag finds read the world's lists by tag (no walk of the world) and still answer in hierarchy
// order, through re-tagging, re-parenting, sibling moves, switching off and destruction; a tag
// carried by many objects is found by the walk, with the same answers.
// The switch stamp moves on with every switch a cached look at objects and components could miss,
// and stands through what changes none (a move, a message, a read).
TEST(Object, TheSwitchStampMovesWithEverySwitchAndOnlyThen) {
    testsupport::TestWorld tw;
    auto* root = tw->CreateObject("Root");
    auto* child = tw->CreateObject("Child", root);
    auto* a = child->AddComponent<A>();
    auto* pooled = tw->CreateObject("Pooled");
    pooled->MarkLifeDomain();
    struct Case {
        const char* name;
        std::function<void()> change;
        bool moves;
    };
    const Case cases[] = {
        {"a move", [&] { child->SetPosition(glm::vec3(1.0f, 2.0f, 3.0f)); }, false},
        {"a read", [&] { (void)child->GetComponent<A>(); }, false},
        {"a component switched off", [&] { a->SetEnabled(false); }, true},
        {"switched off again", [&] { a->SetEnabled(false); }, false},
        {"a component switched on", [&] { a->SetEnabled(true); }, true},
        {"the parent switched off", [&] { root->SetActive(false); }, true},
        {"the parent switched on", [&] { root->SetActive(true); }, true},
        {"a component added", [&] { child->AddComponent<B>(); }, true},
        {"a component destroyed", [&] { tw->Destroy(a); }, true},
        {"an object made", [&] { tw->CreateObject("Other"); }, true},
        {"a new life", [&] { pooled->BeginNewLife(); }, true},
        {"an object destroyed", [&] { tw->Destroy(child); }, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::uint64_t before = engine::handles::SwitchStamp();
        k.change();
        EXPECT_EQ(engine::handles::SwitchStamp() != before, k.moves);
    }
}

TEST(Object, TagFindsKeepHierarchyOrderWithoutAWalk) {
    testsupport::TestWorld tw;
    std::vector<engine::Object*> all;
    for (int i = 0; i < 6; ++i) {
        auto* root = tw->CreateObject("R" + std::to_string(i));
        all.push_back(root);
        for (int j = 0; j < 4; ++j) all.push_back(tw->CreateObject("C", all[all.size() - 1 - j % 2]));
    }
    for (std::size_t k = 0; k < all.size(); ++k)
        all[k]->SetTag(k % 3 == 0 ? "Enemy" : k % 3 == 1 ? "Player" : "Untagged");
    const auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        for (const char* tag : {"Enemy", "Player", "Untagged", "Nobody"}) {
            const auto walked = WalkedWithTag(tw.world(), tag);
            const std::uint64_t before = tw->SearchCount();
            EXPECT_EQ(tw->FindAllWithTag(tag), walked) << tag;
            EXPECT_EQ(tw->FindWithTag(tag), walked.empty() ? nullptr : walked.front()) << tag;
            if (std::string_view(tag) != "Untagged") {
                EXPECT_EQ(tw->SearchCount(), before) << tag;
            }
        }
    };
    check("built");
    all[4]->SetTag("Enemy");
    all[0]->SetTag("Player");
    check("re-tagged");
    all[7]->SetParent(all[2]);
    all[13]->SetSiblingIndex(0);
    all[11]->SetParent(nullptr);
    check("moved");
    all[5]->SetActive(false);
    tw->Destroy(all[16]);
    check("switched off and being destroyed");
    tw->DestroyPendingNow();
    check("destroyed");
    // Many carriers: the walk answers, and is counted.
    for (int i = 0; i < 80; ++i) tw->CreateObject("Crowd")->SetTag("Enemy");
    const std::uint64_t before = tw->SearchCount();
    EXPECT_EQ(tw->FindAllWithTag("Enemy"), WalkedWithTag(tw.world(), "Enemy"));
    EXPECT_GT(tw->SearchCount(), before);
    EXPECT_EQ(engine::TagId("Enemy"), all[3]->tag_id());
    EXPECT_NE(engine::TagId("Enemy"), engine::TagId("Player"));
}
