#pragma once

// Helpers the item screens' tests share: the offline screens opened on the inventory, a seeded
// generator for the local rolls, and unit counts of an item in the inventory.

#include <cstdint>
#include <functional>

#include <gtest/gtest.h>

#include "engine/random.h"
#include "item_screens_fixture.h"

namespace itemtest {

// The item screens without the server connection, the inventory open.
class OfflineItemScreens : public ItemScreensFixture {
protected:
    void SetUp() override {
        Build();
        OpenInventory();
    }
};

// Seeds the process-wide generator so that its next draws satisfy `pred`.
inline void SeedWhere(const std::function<bool(engine::Random&)>& pred) {
    for (std::uint32_t s = 1; s < 10000; ++s) {
        engine::SeedDefaultRandom(s);
        if (pred(engine::DefaultRandom())) {
            engine::SeedDefaultRandom(s);
            return;
        }
    }
    FAIL() << "no seed";
}

// The units of item `type`/`index` over all of the character's records.
inline int Units(quor::CharData& c, int type, int index) {
    quor::CharData::ItemList list;
    for (const auto& r : c.Inven)
        if (r->ItemNum == quor::GetItemNum(type, index)) list.push_back(r);
    return quor::CharData::GetNumList(list);
}

}  // namespace itemtest
