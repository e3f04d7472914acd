// Arbitrary text as each JSON table asset.

#include <cstdint>
#include <string_view>

#include "data/effect_table.h"
#include "data/game_table.h"
#include "data/skill_table.h"
#include "data/zyr_online_data_table.h"

// Gives the same text to four independent loaders, whichever table it resembles. Results are
// dropped, so a refusal passes and only a crash or escaping exception fails.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)quor::GameTable::Load(text);
    (void)quor::ZyrOnlineDataTable::Load(text);
    (void)quor::SkillTable::Load(text);
    (void)quor::EffectTable::Load(text);
    return 0;
}
