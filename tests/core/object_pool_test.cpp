// The object pool: categories, making copies, handing out, growth, giving back, delayed
// release and clearing.

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/app_mgr.h"
#include "core/object_pool.h"
#include "core/object_pool_mgr.h"
#include "engine/object.h"
#include "engine/template_registry.h"
#include "engine/ui/button.h"
#include "engine/world.h"
#include "support/data_bundles.h"

namespace quor {
namespace {

// The fixture's copy maker knows this bundle and these two paths; anything else yields nullptr,
// like a failed load.
constexpr const char* kBundle = "effect";
constexpr const char* kSlash = "Effect/Warrior/Slash.tpl";
constexpr const char* kPooledButton = "Effect/Warrior/Button.tpl";

// A record owned by a component: a rule that points back into the object and counts its uses.
struct OwnRule {
    // Both references point into the object that owns the record. They have to survive its reuse,
    // although references held by other objects must not.
    engine::Ref<engine::Object> self;
    engine::Ref<engine::ui::Button> button;
    int uses = 0;
};

// Wires its own button and message handler to itself when it is created, and owns a record with
// references into its own object.
class SelfWired : public engine::Cloneable<SelfWired> {
public:
    int clicks = 0, damages = 0;
    OwnRule rule;

    // Child 0 and its Button must exist before this component is added, because they are looked up
    // here without a check. The template builder below creates them in that order.
    void OnCreate() override {
        engine::Ref<SelfWired> self(this);
        auto* button = object().Child(0)->GetComponent<engine::ui::Button>();
        // The handler holds a reference and not a bare pointer, so a click does nothing once the
        // reference reads as gone. If reuse failed to renew this captured reference, the click
        // count would stop rising.
        button->AddClickHandler([self] {
            if (SelfWired* s = self.Get()) s->Clicked();
        });
        rule.self = &object();
        rule.button = button;
        OnMessage("Damage", &SelfWired::Damaged);
    }
    void Clicked() {
        ++clicks;
        // Uses are counted only while both references resolve, so a count equal to the clicks
        // proves that the record kept them.
        if (rule.self && rule.button) ++rule.uses;
    }
    void Damaged() { ++damages; }
};

// Another object that keeps a reference to the pooled object it saw first.
class Watcher : public engine::Component {
public:
    engine::Object* target = nullptr;
    engine::Ref<SelfWired> seen;
    engine::Ref<engine::Object> seenObject;
    // Runs at the first frame, not when the component is added, so the test has time to set the
    // target in between. It is read without a null check.
    void OnBegin() override {
        seen = target->GetComponent<SelfWired>();
        seenObject = target;
    }
};

// Counts its activations.
class Marker : public engine::Cloneable<Marker> {
public:
    int activations = 0;
    void OnActivated() override { ++activations; }
};

// Replaces the loading of templates by a copy maker that notes each request and can be told to
// fail. Tests can therefore count how many copies the pool tried to make, not just how many it
// got, and can simulate a template that stops loading between a push and a later pop.
class ObjectPoolTest : public coretest::BundleWorld {
protected:
    ObjectPoolTest() {
        // The marker on the root counts activations; the Trail child lets a test check that
        // references to children are renewed along with the root.
        world().templates().Register("Slash", [](engine::World& w, const nlohmann::json&) {
            engine::Object* o = w.CreateObject("Slash");
            o->AddComponent<Marker>();
            w.CreateObject("Trail", o);
            return o;
        });
        // The object is switched on only once it is complete. The Button child comes before
        // SelfWired, whose OnCreate looks it up as child 0.
        world().templates().Register("PooledButton", [](engine::World& w, const nlohmann::json&) {
            engine::Object* o = w.CreateObject("PooledButton");
            o->SetActive(false);
            w.CreateObject("Button", o)->AddComponent<engine::ui::Button>();
            o->AddComponent<SelfWired>();
            o->SetActive(true);
            return o;
        });
        // The copy maker is static and captures this fixture, so it must not outlive it; the
        // destructor takes it out again.
        ObjectPoolMgr::SetCopyMaker(
            [this](const std::string& bundle, const std::string& path) -> engine::Object* {
                // Noted before anything can fail, so the list counts attempts and includes those
                // that make nothing.
                calls.push_back(bundle + "|" + path);
                if (broken || bundle != kBundle) return nullptr;
                if (path == kPooledButton) return world().Instantiate("PooledButton");
                if (path != kSlash) return nullptr;
                return world().Instantiate("Slash");
            });
    }
    ~ObjectPoolTest() override { ObjectPoolMgr::SetCopyMaker(nullptr); }

    // These checks are here and not in the constructor because fatal assertions return from their
    // function, which a constructor does not allow.
    void SetUp() override {
        ASSERT_NE(AppMgr::Instance(), nullptr);
        pool = ObjectPoolMgr::Instance();
        ASSERT_NE(pool, nullptr);
    }

    // Folds both ways of getting nothing, no list and an empty list, into nullptr. Tests that care
    // about the difference call PopObject themselves.
    engine::Object* PopOne(eUnitType type = eUnitType::HitEffect, int32_t id = 7) {
        auto got = pool->PopObject(type, id, 1);
        return got && !got->empty() ? got->front() : nullptr;
    }
    // Counts the entries of one list, in use or free, and gives 0 where no list was made for the
    // id. The category must have a pool name, as at() throws for one that is not there.
    size_t ListSize(eUnitType type, int32_t id) const {
        const auto& pools = pool->dicPool().at(ObjectPoolMgr::GetPoolNameByUnitType(type));
        auto it = pools.find(id);
        return it == pools.end() ? 0 : it->second.size();
    }

    ObjectPoolMgr* pool = nullptr;
    std::vector<std::string> calls;
    bool broken = false;
};

// The values 4 and -1 lie just outside the four categories and map to an empty name. The other
// calls treat such a category as having no pool.
TEST_F(ObjectPoolTest, CategoriesHaveTheirPoolNames) {
    struct Case {
        eUnitType type;
        const char* name;
    };
    const Case cases[] = {{eUnitType::Character, "Character"},
                          {eUnitType::CharacterEffect, "CharacterEffect"},
                          {eUnitType::PassiveObject, "PassiveObject"},
                          {eUnitType::HitEffect, "HitEffect"},
                          {static_cast<eUnitType>(4), ""},
                          {static_cast<eUnitType>(-1), ""}};
    for (const auto& c : cases) EXPECT_EQ(ObjectPoolMgr::GetPoolNameByUnitType(c.type), c.name);

    // A new manager holds the four pools, each empty.
    ASSERT_EQ(pool->dicPool().size(), 4u);
    for (const auto& [name, pools] : pool->dicPool()) EXPECT_TRUE(pools.empty()) << name;
    EXPECT_TRUE(pool->object().IsKeptAlive());
}

TEST_F(ObjectPoolTest, ACategoryWithoutAPoolNameDoesNothing) {
    const auto bad = static_cast<eUnitType>(9);
    // Asking for the new objects as well (the last argument) makes the missing result meaningful:
    // with a valid category this call would hand out two.
    EXPECT_FALSE(pool->PushObject(kBundle, bad, 7, kSlash, 2, true));
    EXPECT_FALSE(pool->PushObjectTest(kBundle, bad, 7, kSlash, 2));
    EXPECT_TRUE(calls.empty()) << "nothing is made";
    EXPECT_EQ(pool->GetPushObjectNum(kBundle, bad, 7), 0);
    EXPECT_FALSE(pool->PopObject(bad, 7, 1));

    auto made = pool->PushObjectTest(kBundle, eUnitType::HitEffect, 7, kSlash, 1);
    ASSERT_TRUE(made && made->size() == 1);
    engine::Object* obj = made->front();
    // New copies are inactive, so the object is switched on by hand; otherwise a wrong return that
    // deactivates it would go unnoticed.
    obj->SetActive(true);
    pool->ReturnObject(bad, obj);
    pool->ReturnObject(bad, 7, obj);
    EXPECT_TRUE(obj->ActiveSelf()) << "untouched";
}

TEST_F(ObjectPoolTest, PushMakesInactiveFreeCopiesMarkedWithTheirPlace) {
    EXPECT_FALSE(pool->PushObject(kBundle, eUnitType::PassiveObject, 12, kSlash, 2, false))
        << "pop false: none";
    auto test = pool->PushObjectTest(kBundle, eUnitType::PassiveObject, 12, kSlash, 1);
    ASSERT_TRUE(test);
    ASSERT_EQ(test->size(), 1u);
    // 2 copies from the first push and 1 from the second. The bundle argument does not take part
    // in the count: category and table id pick the list.
    EXPECT_EQ(pool->GetPushObjectNum("any bundle", eUnitType::PassiveObject, 12), 3);
    EXPECT_EQ(calls, std::vector<std::string>(3, std::string(kBundle) + "|" + kSlash));

    // The place of a copy is recorded twice: the pool's entry has the use flag, bundle and
    // template, which growth needs later, while the component on the object has the table id, the
    // category and its own flags.
    for (const auto& e : pool->dicPool().at("PassiveObject").at(12)) {
        EXPECT_FALSE(e.use);
        EXPECT_EQ(e.bundleName, kBundle);
        EXPECT_EQ(e.templateName, kSlash);
        engine::Object* o = e.obj.Get();
        ASSERT_NE(o, nullptr);
        EXPECT_FALSE(o->ActiveSelf());
        auto* c = o->GetComponent<ObjectPool>();
        ASSERT_NE(c, nullptr) << "every pooled object carries the pool component";
        EXPECT_EQ(c->tableID(), 12);
        EXPECT_EQ(c->unitType(), eUnitType::PassiveObject);
        EXPECT_FALSE(c->IS_USE());
        EXPECT_FALSE(c->isUseSwitch);
    }

    // With pop the new objects are handed out at once.
    auto popped = pool->PushObject(kBundle, eUnitType::PassiveObject, 12, kSlash, 2, true);
    ASSERT_TRUE(popped);
    ASSERT_EQ(popped->size(), 2u);
    const auto& list = pool->dicPool().at("PassiveObject").at(12);
    // The three earlier copies sit at 0 to 2, so the new ones are 3 and 4. A push with pop hands
    // out the copies it has just made, even though older ones are still free.
    EXPECT_TRUE(list[3].use && list[4].use);
    EXPECT_TRUE(popped->front()->GetComponent<ObjectPool>()->IS_USE());

    // A count of 0 makes the list and nothing else; PushObjectTest then gives an empty list.
    auto none = pool->PushObjectTest(kBundle, eUnitType::Character, 40, kSlash, 0);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    // The list exists but is empty, which is not the same as an id that was never pushed.
    EXPECT_TRUE(pool->dicPool().at("Character").count(40));
    EXPECT_EQ(pool->GetPushObjectNum(kBundle, eUnitType::Character, 40), 0);
}

// Free entries are taken by their position in the list, not by when they came back. With entries 0
// and 1 out and 0 returned, the next pop gives 0 again and the one after it gives 2.
TEST_F(ObjectPoolTest, OldestFreeObjectsAreHandedOutFirst) {
    auto made = pool->PushObjectTest(kBundle, eUnitType::HitEffect, 7, kSlash, 3);
    ASSERT_TRUE(made && made->size() == 3);
    const std::vector<engine::Object*> objs = *made;

    engine::Object* first = PopOne();
    engine::Object* second = PopOne();
    EXPECT_EQ(first, objs[0]);
    EXPECT_EQ(second, objs[1]);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_TRUE(first->GetComponent<ObjectPool>()->IS_USE());
    EXPECT_EQ(first->GetComponent<Marker>()->activations, 2)
        << "made active, then activated again when handed out";

    pool->ReturnObject(eUnitType::HitEffect, first);
    EXPECT_EQ(PopOne(), objs[0]) << "the first object is free again and comes first";
    EXPECT_EQ(PopOne(), objs[2]);
    EXPECT_EQ(ListSize(eUnitType::HitEffect, 7), 3u) << "no growth while enough were free";
    EXPECT_EQ(calls.size(), 3u);
}

// Category and table id must both match a pushed list. The last line pops the pushed copy, so the
// refusals before it are not due to an empty pool.
TEST_F(ObjectPoolTest, NeverPushedGivesNone) {
    EXPECT_FALSE(pool->PopObject(eUnitType::Character, 1, 1));
    pool->PushObjectTest(kBundle, eUnitType::Character, 1, kSlash, 1);
    EXPECT_FALSE(pool->PopObject(eUnitType::Character, 2, 1)) << "another table id";
    EXPECT_FALSE(pool->PopObject(eUnitType::HitEffect, 1, 1)) << "another category";
    EXPECT_TRUE(pool->PopObject(eUnitType::Character, 1, 1));
}

// Growth: a table of pool states and requests.
TEST_F(ObjectPoolTest, GrowthCases) {
    // A request first takes the free entries, then makes as many copies as are still short, and
    // settles for what it has if those fail.
    struct Case {
        const char* name;
        int pushed;         // copies made before (0 with brokenAtPush: every load failed)
        bool brokenAtPush;  // the template never loaded
        int inUse;          // handed out before the request
        bool brokenLater;   // the template no longer loads when the pool grows
        int ask;
        int handed;    // -1: none
        size_t size;   // list length afterwards
        size_t makes;  // copy attempts for the request
    };
    // Growing by the shortfall: 3 made and 2 out leave 1 free; asking for 3 is 2 short, so 2 are
    // made and the list holds 5. Count 0 stands for the list's length: 3 asked, 2 free, 1 made, 4
    // held. With the template gone, 1 free and 3 asked, both attempts fail and the 1 is handed
    // out. In the last row the list is empty, so no attempt follows.
    const Case cases[] = {
        {"enough free", 3, false, 0, false, 2, 2, 3, 0},
        {"all in use: grows by one with the same template", 3, false, 3, false, 1, 1, 4, 1},
        {"grows by the shortfall", 3, false, 2, false, 3, 3, 5, 2},
        {"count 0 asks for the list's length", 3, false, 1, false, 0, 3, 4, 1},
        {"template gone, nothing free: none", 2, false, 2, true, 1, -1, 2, 1},
        {"template gone, some free: what exists", 3, false, 2, true, 3, 1, 3, 2},
        {"nothing ever made: none, no retry", 3, true, 0, false, 1, -1, 0, 0},
    };
    int32_t id = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new table id for each row keeps the lists apart, since the pool lives through the
        // whole loop.
        ++id;
        broken = c.brokenAtPush;
        pool->PushObjectTest(kBundle, eUnitType::CharacterEffect, id, kSlash, c.pushed);
        broken = false;
        for (int i = 0; i < c.inUse; ++i) ASSERT_NE(PopOne(eUnitType::CharacterEffect, id), nullptr);
        broken = c.brokenLater;
        // Forgets the attempts of the setup, so that the count below covers the request alone.
        calls.clear();
        auto got = pool->PopObject(eUnitType::CharacterEffect, id, c.ask);
        broken = false;
        // When nothing can be handed out the result is no list at all, not an empty one.
        if (c.handed < 0) {
            EXPECT_FALSE(got);
        } else {
            ASSERT_TRUE(got);
            EXPECT_EQ(static_cast<int>(got->size()), c.handed);
            // A set drops duplicates, so equal sizes mean that no object was handed out twice in
            // one request.
            std::set<engine::Object*> distinct(got->begin(), got->end());
            EXPECT_EQ(distinct.size(), got->size());
            for (engine::Object* o : *got) EXPECT_TRUE(o->ActiveSelf());
        }
        EXPECT_EQ(ListSize(eUnitType::CharacterEffect, id), c.size);
        // One attempt for each missing copy; a failed one is not repeated.
        EXPECT_EQ(calls.size(), c.makes) << "one growth attempt at most";
        for (const auto& call : calls) EXPECT_EQ(call, std::string(kBundle) + "|" + kSlash);
    }
}

// This form takes no table id and looks the object up among the category's lists. It detaches the
// object, resets its position and rotation, switches it off and frees its entry, but leaves the
// component's own flags alone. The form with a table id does nearly the reverse, so callers cannot
// swap the two freely.
TEST_F(ObjectPoolTest, ReturnByCategoryParksTheObjectAtTheOrigin) {
    pool->PushObjectTest(kBundle, eUnitType::PassiveObject, 3, kSlash, 1);
    pool->PushObjectTest(kBundle, eUnitType::PassiveObject, 9, kSlash, 1);
    engine::Object* obj = PopOne(eUnitType::PassiveObject, 9);
    ASSERT_NE(obj, nullptr);
    // A parent away from the origin, a local offset and a rotation give each part of the reset
    // something to undo.
    engine::Object* hand = world().CreateObject("Hand");
    hand->SetPosition({5.0f, 1.0f, 2.0f});
    obj->SetParent(hand);
    obj->SetLocalPosition({1.0f, 1.0f, 1.0f});
    obj->SetLocalRotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));

    pool->ReturnObject(eUnitType::PassiveObject, obj);  // found under table id 9
    EXPECT_EQ(obj->Parent(), nullptr);
    EXPECT_EQ(obj->Position(), glm::vec3(0.0f));
    // The quaternion is given with w first, so this is the identity, meaning no rotation.
    EXPECT_EQ(obj->LocalRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_FALSE(obj->ActiveSelf());
    EXPECT_FALSE(pool->dicPool().at("PassiveObject").at(9)[0].use);
    EXPECT_TRUE(obj->GetComponent<ObjectPool>()->IS_USE()) << "the component's flags are left";

    // An object the pool does not hold is left as it is.
    engine::Object* stranger = world().CreateObject("Stranger", hand);
    pool->ReturnObject(eUnitType::PassiveObject, stranger);
    EXPECT_EQ(stranger->Parent(), hand);
    EXPECT_TRUE(stranger->ActiveSelf());
}

TEST_F(ObjectPoolTest, ReturnByTableIdLeavesThePlaceAndClearsTheFlags) {
    pool->PushObjectTest(kBundle, eUnitType::HitEffect, 7, kSlash, 1);
    engine::Object* obj = PopOne();
    ASSERT_NE(obj, nullptr);
    engine::Object* hand = world().CreateObject("Hand");
    obj->SetParent(hand);
    obj->SetLocalPosition({1.0f, 2.0f, 3.0f});
    // The physics step copies the use flag into isUseSwitch. Without it that switch would still be
    // false, and the check after the return would prove nothing.
    Frame();  // a physics step marks it
    auto* c = obj->GetComponent<ObjectPool>();
    EXPECT_TRUE(c->isUseSwitch);

    // With an id given only that list is searched: under 8 the object is not found, so it stays
    // active and in use.
    pool->ReturnObject(eUnitType::HitEffect, 8, obj);  // the wrong table id
    EXPECT_TRUE(obj->ActiveSelf());
    EXPECT_TRUE(pool->dicPool().at("HitEffect").at(7)[0].use);

    pool->ReturnObject(eUnitType::HitEffect, 7, obj);
    EXPECT_FALSE(obj->ActiveSelf());
    EXPECT_FALSE(pool->dicPool().at("HitEffect").at(7)[0].use);
    EXPECT_FALSE(c->IS_USE());
    EXPECT_FALSE(c->isUseSwitch);
    // Unlike the return by category, the object stays under its parent and where it was, so
    // whoever takes it next has to place it.
    EXPECT_EQ(obj->Parent(), hand);
    EXPECT_EQ(obj->LocalPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
}

// One call serves two kinds of object: one from the pool is given back after the delay, any other
// is destroyed.
TEST_F(ObjectPoolTest, DelayedReleaseRunsInGameTime) {
    pool->PushObjectTest(kBundle, eUnitType::HitEffect, 7, kSlash, 1);
    engine::Object* obj = PopOne();
    ASSERT_NE(obj, nullptr);
    engine::Object* plain = world().CreateObject("Plain");
    // The plain object will be destroyed, so its fate is read through a reference; the bare
    // pointer would dangle by then.
    engine::Ref<engine::Object> plainRef = plain;

    pool->DestroyObject(obj, 0.5f);
    pool->DestroyObject(plain, 0.5f);
    pool->DestroyObject(nullptr, 0.5f);  // nothing
    RunSeconds(0.4);
    EXPECT_TRUE(obj->ActiveSelf());
    EXPECT_TRUE(plainRef);

    // Game time stands still at time scale 0: nothing is released.
    world().clock().SetTimeScale(0.0f);
    RunSeconds(1.0);
    EXPECT_TRUE(obj->ActiveSelf());
    world().clock().SetTimeScale(1.0f);
    // Only game time counts: 0.4 s, then nothing at scale 0, then 0.2 s make 0.6 s, past the delay
    // of 0.5 s.
    RunSeconds(0.2);
    EXPECT_FALSE(obj->ActiveSelf()) << "given back";
    EXPECT_FALSE(pool->dicPool().at("HitEffect").at(7)[0].use);
    EXPECT_FALSE(plainRef) << "an object outside the pool is destroyed";

    // ObjectPool's own forms: at once and delayed.
    engine::Object* again = PopOne();
    // Getting the same object back shows that the delayed release had really made its entry free.
    ASSERT_EQ(again, obj);
    again->GetComponent<ObjectPool>()->Destroy(nullptr);
    EXPECT_FALSE(again->ActiveSelf());
}

// The object is the same in memory for each use, so old references and pending releases could hit
// its next user. Handing it out again ends the previous life: references to the object and its
// children read as gone, and a release asked for in that life no longer applies.
TEST_F(ObjectPoolTest, ReuseRenewsHandlesAndDropsStaleReleases) {
    pool->PushObjectTest(kBundle, eUnitType::HitEffect, 7, kSlash, 1);
    engine::Object* obj = PopOne();
    ASSERT_NE(obj, nullptr);
    engine::Ref<engine::Object> firstUse = obj;
    engine::Ref<engine::Object> child = obj->Child(0);
    obj->GetComponent<ObjectPool>()->Destroy(nullptr, 1.0f);  // a release from the first use...
    pool->ReturnObject(eUnitType::HitEffect, obj);            // ...but it comes back earlier
    EXPECT_TRUE(firstUse) << "still the same object until it is reused";

    engine::Object* reused = PopOne();
    ASSERT_EQ(reused, obj);
    EXPECT_FALSE(firstUse) << "handles of the last use read as gone";
    EXPECT_FALSE(child);
    engine::Ref<engine::Object> secondUse = reused;
    // Goes past the 1 s of the release asked for during the first use, which would otherwise have
    // come due while the object is out again.
    RunSeconds(1.5);
    EXPECT_TRUE(reused->ActiveSelf()) << "the stale release does not take it back";
    EXPECT_TRUE(secondUse);
    EXPECT_TRUE(pool->dicPool().at("HitEffect").at(7)[0].use);
    EXPECT_EQ(pool->GetPushObjectNum(kBundle, eUnitType::HitEffect, 7), 1);
}

// Reuse has to tell two kinds of reference apart. Those kept inside the object, in its handlers
// and its own record, carry over to the new life; those kept by other objects must end with the
// old one.
TEST_F(ObjectPoolTest, AReusedObjectKeepsItsSelfWiredHandlersAndOthersLoseTheirReferences) {
    pool->PushObjectTest(kBundle, eUnitType::PassiveObject, 3, kPooledButton, 1);
    engine::Object* obj = PopOne(eUnitType::PassiveObject, 3);
    ASSERT_NE(obj, nullptr);
    auto* wired = obj->GetComponent<SelfWired>();
    auto* button = obj->Child(0)->GetComponent<engine::ui::Button>();

    auto* watcher = world().CreateObject("Watcher")->AddComponent<Watcher>();
    // Set before the first frame, because the watcher's OnBegin reads it there.
    watcher->target = obj;
    Frame();
    ASSERT_TRUE(watcher->seen) << "another object sees the first life";

    // Each life gets one click and one message, so after four lives every counter stands at 4. A
    // lost handler would leave its count behind, and one wired twice would run ahead. The watcher
    // resolves its references in life 1 only.
    for (int life = 1; life <= 4; ++life) {
        SCOPED_TRACE(life);
        EXPECT_TRUE(button->Click());
        engine::SendMessage(obj, "Damage");
        EXPECT_EQ(wired->clicks, life) << "the self-wired click handler still reaches its component";
        EXPECT_EQ(wired->damages, life);
        EXPECT_EQ(wired->rule.uses, life) << "the owned record keeps its references and its count";
        EXPECT_EQ(watcher->seen.Get() != nullptr, life == 1)
            << "another object's reference to the first life";
        EXPECT_EQ(watcher->seenObject.Get() != nullptr, life == 1);
        pool->ReturnObject(eUnitType::PassiveObject, obj);
        // The list holds a single entry, so the pop must give the same object; it is this pop that
        // ends the life, not the return before it.
        ASSERT_EQ(PopOne(eUnitType::PassiveObject, 3), obj) << "the same object is handed out again";
        Frame();
    }
    EXPECT_EQ(pool->GetPushObjectNum(kBundle, eUnitType::PassiveObject, 3), 1);
}

TEST_F(ObjectPoolTest, DelayReleaseModeParksNewObjectsAndDeactivatesThemAtThePhysicsStep) {
    // Set before the push, since the load way decides how new copies are put aside: here they stay
    // active, far from the origin, until a physics step switches them off.
    AppMgr::Instance()->ConfigData()->loadWay = eMemoryPoolLoad::DelayRelease;
    auto made = pool->PushObjectTest(kBundle, eUnitType::Character, 5, kSlash, 2);
    ASSERT_TRUE(made && made->size() == 2);
    engine::Object* a = (*made)[0];
    engine::Object* b = (*made)[1];
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_EQ(a->Position(), glm::vec3(-300.0f));

    Frame();  // one physics step
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf());

    // The entry counts as free from the start, so a copy can be handed out after it was switched
    // off, and popping makes it active again.
    engine::Object* used = PopOne(eUnitType::Character, 5);
    ASSERT_EQ(used, a);
    Frame();
    EXPECT_TRUE(used->ActiveSelf()) << "an object in use stays";
    EXPECT_TRUE(used->GetComponent<ObjectPool>()->isUseSwitch);

    // A free object something activated goes inactive again.
    b->SetActive(true);
    Frame();
    EXPECT_FALSE(b->ActiveSelf());
}

TEST_F(ObjectPoolTest, APhysicsStepMirrorsTheUseFlagAndParksAFreeObjectOnDelayedRelease) {
    // The flags before a step (the object active) and after it, for each load way.
    struct Case {
        eMemoryPoolLoad way;
        bool use, switched;
        bool switchedAfter, activeAfter;
    };
    // After the step the switch equals the use flag, whatever it was before. The object goes
    // inactive only when the way is DelayRelease and it is not in use, so the last two rows are
    // the ones that end inactive.
    const Case cases[] = {
        {eMemoryPoolLoad::None, true, true, true, true},
        {eMemoryPoolLoad::None, true, false, true, true},
        {eMemoryPoolLoad::None, false, true, false, true},
        {eMemoryPoolLoad::None, false, false, false, true},
        {eMemoryPoolLoad::DelayRelease, true, true, true, true},
        {eMemoryPoolLoad::DelayRelease, true, false, true, true},
        {eMemoryPoolLoad::DelayRelease, false, true, false, false},
        {eMemoryPoolLoad::DelayRelease, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "way " << static_cast<int>(c.way) << " use " << c.use << " switched " << c.switched);
        AppMgr::Instance()->ConfigData()->loadWay = c.way;
        // The component is added by hand to a plain object, so the outcome is due to its own
        // physics step and not to the manager.
        engine::Object* o = world().CreateObject("Pooled");
        auto* p = o->AddComponent<ObjectPool>();
        p->SetIS_USE(c.use);
        p->isUseSwitch = c.switched;
        Frame();  // one physics step
        EXPECT_EQ(p->isUseSwitch, c.switchedAfter);
        EXPECT_EQ(o->ActiveSelf(), c.activeAfter);
        // Removed again, so that a row's object does not go on stepping under the load way of the
        // next row.
        world().Destroy(o);
    }
}

// Clearing covers objects in use as well as idle ones. The lists go at once and the objects at the
// end of the frame; the two forms differ in what happens until then, as Clear also switches the
// objects off.
TEST_F(ObjectPoolTest, ClearEmptiesEveryPool) {
    auto made = pool->PushObjectTest(kBundle, eUnitType::HitEffect, 7, kSlash, 2);
    pool->PushObjectTest(kBundle, eUnitType::Character, 1, kSlash, 1);
    ASSERT_TRUE(made);
    // Popping takes the first copy, so entry 1 of the made list is still free and stands for the
    // idle ones.
    engine::Ref<engine::Object> inUse = PopOne();
    engine::Ref<engine::Object> idle = (*made)[1];

    pool->Clear();
    EXPECT_FALSE(inUse->ActiveSelf()) << "gone from the scene at once";
    EXPECT_EQ(pool->GetPushObjectNum(kBundle, eUnitType::HitEffect, 7), 0);
    // With the lists gone there is no recorded template to grow from, so the id behaves as if it
    // had never been pushed.
    EXPECT_FALSE(pool->PopObject(eUnitType::HitEffect, 7, 1));
    EXPECT_FALSE(pool->PopObject(eUnitType::Character, 1, 1));
    // The four categories themselves stay, so the same id can be pushed again right away, as the
    // second half does.
    ASSERT_EQ(pool->dicPool().size(), 4u);
    for (const auto& [name, pools] : pool->dicPool()) EXPECT_TRUE(pools.empty()) << name;
    Frame();
    EXPECT_FALSE(inUse);
    EXPECT_FALSE(idle);

    // The deferred form: the objects stay until the end of the frame.
    pool->PushObjectTest(kBundle, eUnitType::HitEffect, 7, kSlash, 1);
    engine::Ref<engine::Object> next = PopOne();
    pool->ClearDestroy();
    // Still alive and already out of the pool: in this form the object outlasts its entry until
    // the frame is over.
    EXPECT_TRUE(next);
    EXPECT_EQ(pool->GetPushObjectNum(kBundle, eUnitType::HitEffect, 7), 0);
    Frame();
    EXPECT_FALSE(next);
}

TEST_F(ObjectPoolTest, QuitClearsThePoolAndForgetsTheManager) {
    pool->PushObjectTest(kBundle, eUnitType::HitEffect, 7, kSlash, 2);
    // Two copies are still in the pool when the world quits. Afterwards the manager no longer
    // exists, so the fixture's bare pool pointer must not be used any more.
    world().Quit();
    EXPECT_FALSE(ObjectPoolMgr::Exists());
}

TEST_F(ObjectPoolTest, CopiesComeFromTheBundleThroughTheResourceManager) {
    ObjectPoolMgr::SetCopyMaker(nullptr);  // the game's path: ResourceMgr, then SafeInstantiate
    // One template that can be built, one that names a builder nobody registered, and one asset
    // that is no template: the last two are found in the bundle but still make nothing.
    MakeBundle("effect", {{"Effect/Warrior/Slash.tpl", R"({"builder": "Slash"})"},
                          {"Effect/Warrior/Ghost.tpl", R"({"builder": "NotRegistered"})"},
                          {"Effect/Warrior/Notes.txt", "not a template"}});
    LoadBundles({"effect"});

    // The bundle was made as "effect" and is asked for as "Effect", so the lookup must not depend
    // on the case of the name.
    auto made = pool->PushObjectTest("Effect", eUnitType::CharacterEffect, 3, kSlash, 2);
    ASSERT_TRUE(made);
    ASSERT_EQ(made->size(), 2u);
    for (engine::Object* o : *made) {
        EXPECT_EQ(o->name(), "Slash");
        EXPECT_NE(o->GetComponent<Marker>(), nullptr) << "made by the template's builder";
        ASSERT_NE(o->GetComponent<ObjectPool>(), nullptr);
        // The builder does not add the pool component; the pool does, and exactly once.
        EXPECT_EQ(o->GetComponents<ObjectPool>().size(), 1u);
        EXPECT_FALSE(o->ActiveSelf());
    }
    // Growth takes the same bundle and template.
    ASSERT_TRUE(pool->PopObject(eUnitType::CharacterEffect, 3, 3));
    EXPECT_EQ(pool->GetPushObjectNum("", eUnitType::CharacterEffect, 3), 3);

    // Absent, unbuildable and non-template assets make nothing.
    for (const char* path :
         {"Effect/Warrior/Missing.tpl", "Effect/Warrior/Ghost.tpl", "Effect/Warrior/Notes.txt"}) {
        SCOPED_TRACE(path);
        auto none = pool->PushObjectTest("effect", eUnitType::CharacterEffect, 4, path, 1);
        // A push that makes nothing still returns a list, an empty one; only an unnamed category
        // gives none.
        ASSERT_TRUE(none);
        EXPECT_TRUE(none->empty());
    }
    // The three failed pushes left an empty list for id 4, and an empty list is not grown.
    EXPECT_FALSE(pool->PopObject(eUnitType::CharacterEffect, 4, 1));
}

// ActiveSelf reads an object's own flag. The middle and the leaf must therefore be switched
// themselves; switching off the root alone would not change what they report. The root is included
// in both directions.
TEST_F(ObjectPoolTest, SetChildActiveReachesEveryDescendant) {
    engine::Object* root = world().CreateObject("Root");
    engine::Object* mid = world().CreateObject("Mid", root);
    engine::Object* leaf = world().CreateObject("Leaf", mid);
    ObjectPoolMgr::SetChildActive(root, false);
    EXPECT_FALSE(root->ActiveSelf() || mid->ActiveSelf() || leaf->ActiveSelf());
    ObjectPoolMgr::SetChildActive(root, true);
    EXPECT_TRUE(root->ActiveSelf() && mid->ActiveSelf() && leaf->ActiveSelf());
    ObjectPoolMgr::SetChildActive(nullptr, true);  // nothing
}

}  // namespace
}  // namespace quor
