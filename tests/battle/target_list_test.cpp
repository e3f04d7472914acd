/*
 * Runs one TargetList through a fixed chain of edits and, after each step, compares Contains for
 * six probe objects with a walk over the entries. The steps share the list, the lasting entry and
 * the objects, so a step starts from what the one before it left and the order of the table
 * matters. A last part leaves the counts aside and checks the exact order of entries after assign,
 * erase, append and move.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "battle/target_list.h"
#include "engine/object.h"
#include "support/test_world.h"

namespace {

using Entry = quor::TargetList::Entry;

// After every kind of edit, the list answers for each probe what a walk of its entries asking
// Refers would: the counts beside the entries follow every path that changes them.
TEST(TargetList, KnowsItsTargetsThroughEveryEdit) {
    testsupport::TestWorld tw;
    engine::Object* a = tw->CreateObject("A");
    engine::Object* b = tw->CreateObject("B");
    engine::Object* c = tw->CreateObject("C");
    engine::Object* d = tw->CreateObject("D");
    engine::Object* pooled = tw->CreateObject("Pooled");
    engine::Object* own = tw->CreateObject("Own");
    const std::vector<engine::Object*> probes{a, b, c, d, pooled, own};

    quor::TargetList list;
    const auto check = [&](const std::string& after) {
        SCOPED_TRACE(after);
        for (engine::Object* p : probes) {
            const bool walked =
                std::any_of(list.begin(), list.end(), [p](const Entry& e) { return e.Refers(p); });
            EXPECT_EQ(list.Contains(p), walked) << p->name();
        }
        // Holds even while the list has an empty entry, which the second edit appends: an empty
        // entry is not a reference to null.
        EXPECT_FALSE(list.Contains(nullptr));
    };
    // A reference taken by the object's own tree follows it across lives.
    Entry lasting;
    {
        // The block limits the running-as state to this one assignment, so the entries appended
        // later are taken from outside own's tree.
        engine::RunningAs as(own);
        lasting = own;
    }
    ASSERT_TRUE(lasting.IsLasting());

    const std::vector<std::pair<std::string, std::function<void()>>> edits{
        {"appends",
         [&] {
             list.Append(a);
             list.Append(b);
             list.Append(c);
             list.Append(pooled);
         }},
        {"a duplicate and an empty entry",
         [&] {
             list.Append(b);
             list.Append(nullptr);
         }},
        {"one duplicate taken out", [&] { list.EraseIf([&](const Entry& e) { return e.Get() == b; }); }},
        {"the pooled object's new life (its entry is stale)", [&] { pooled->BeginNewLife(); }},
        {"the new life appended beside the stale entry", [&] { list.Append(pooled); }},
        {"the stale entry taken out", [&] { list.EraseIf([](const Entry& e) { return e.IsGone(); }); }},
        {"a lasting entry, then the object's new life",
         [&] {
             list.Append(lasting);
             own->BeginNewLife();
         }},
        {"sorted",
         [&] { list.StableSort([](const Entry& x, const Entry& y) { return x.Key() > y.Key(); }); }},
        {"sorted by key",
         [&] {
             // An empty entry has no object to ask for a name, so it sorts under the empty string,
             // ahead of the named ones.
             list.StableSortBy([](const Entry& e) { return e ? e->name() : std::string(); },
                               [](const std::string& x, const std::string& y) { return x < y; });
         }},
        {"the last moved to the front", [&] { list.MoveToFront(list.size() - 1); }},
        {"the front taken out", [&] { list.EraseFront(); }},
        {"the lasting entry taken out", [&] { list.EraseIf([](const Entry& e) { return e.IsLasting(); }); }},
        {"assigned",
         [&] {
             // The lasting entry was made in own's first life and own has begun another since;
             // Contains and the walk must still agree on it.
             list.Assign({d, a, lasting});
         }},
        {"cleared", [&] { list.Clear(); }},
        {"appended again", [&] { list.Append(c); }},
    };
    for (const auto& [name, edit] : edits) {
        edit();
        check(name);
    }
    EXPECT_EQ(list.size(), 1u);
    EXPECT_TRUE(list.Contains(c));

    // The edits keep the entries' order as a vector's would.
    list.Assign({a, b, c, d});
    // The predicate takes out both matches: {a, b, c, d} becomes {a, c}, the append gives {a, c,
    // d}, and moving index 2 to the front gives {d, a, c}.
    list.EraseIf([&](const Entry& e) { return e.Get() == b || e.Get() == d; });
    list.Append(d);
    list.MoveToFront(2);
    std::vector<engine::Object*> order;
    for (const Entry& e : list) order.push_back(e.Get());
    EXPECT_EQ(order, (std::vector<engine::Object*>{d, a, c}));
}

}  // namespace
