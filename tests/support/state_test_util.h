#pragma once

// Shared helpers of the player-state tests: the data set's tables (loaded once) and frames built
// from wire records.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <gtest/gtest.h>

#include "data/char_data.h"
#include "data/effect_table.h"
#include "data/game_table.h"
#include "data/skill_table.h"
#include "data/zyr_online_data_table.h"
#include "proto/wire_writer.h"
#include "support/data_assets.h"

namespace statetest {

struct Tables {
    std::shared_ptr<const quor::GameTable> game;
    std::shared_ptr<const quor::ZyrOnlineDataTable> zyr;
    std::shared_ptr<const quor::SkillTable> skill;
    std::shared_ptr<const quor::EffectTable> effect;
};

inline const Tables& DataSet() {
    static const Tables t = [] {
        Tables x;
        x.game = datatest::LoadSystemTable<quor::GameTable>("Game.asset");
        x.zyr = datatest::LoadSystemTable<quor::ZyrOnlineDataTable>("ZyrOnlineData.asset");
        x.skill = datatest::LoadSystemTable<quor::SkillTable>("skill.asset");
        x.effect = datatest::LoadSystemTable<quor::EffectTable>("Effect.asset");
        return x;
    }();
    return t;
}

// A character of the data set's tables.
inline quor::CharData MakeChar(quor::eCLASS_TYPE cls) {
    quor::CharData c(1, cls, 10, "tester");
    c.SetTables(DataSet().game, DataSet().zyr);
    return c;
}

// Appends the wire image of each value (a record, or a vector/array of sub-records).
class FrameBuilder {
public:
    template <class T>
    FrameBuilder& Add(const T& v) {
        std::vector<std::uint8_t> buf(64 * 1024);
        quor::WireWriter w(buf);
        EXPECT_TRUE(w.Write(v)) << w.error();
        bytes_.insert(bytes_.end(), buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(w.size()));
        return *this;
    }
    template <class T>
    FrameBuilder& AddRun(std::span<const T> run) {
        for (const auto& v : run) Add(v);
        return *this;
    }
    std::vector<std::uint8_t> Bytes() const { return bytes_; }
    // The frame without its last `n` bytes.
    std::vector<std::uint8_t> Cut(std::size_t n) const {
        return {bytes_.begin(), bytes_.end() - static_cast<std::ptrdiff_t>(n)};
    }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace statetest
