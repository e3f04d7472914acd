// Arbitrary text as the parameters of the character and equipment templates a bundle carries
// (class models, item models, battle characters, their sensing area and target cursor): each is
// built into a fresh world and run a few frames, or builds nothing; never thrown. The first byte
// chooses the template; named assets are read from the data set's bundle folders.

#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "battle/battle_character_template.h"
#include "battle/dressing/equipment_templates.h"
#include "core/game_world.h"
#include "core/log_sink.h"
#include "engine/template_registry.h"
#include "engine/world.h"

namespace {

constexpr const char* kTemplates[] = {
    quor::EquipmentTemplates::kClassModel,
    quor::EquipmentTemplates::kItemModel,
    quor::BattleCharacterTemplate::kCharacterBuilder,
    quor::BattleCharacterTemplate::kSensingBuilder,
    quor::BattleCharacterTemplate::kCursorBuilder,
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quor::LogSink::Instance().SetSwitches({});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const nlohmann::json params = nlohmann::json::parse(
        std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), nullptr, false);
    if (params.is_discarded()) return 0;
    static const quor::BattleCharacterTemplate::AssetSource source =
        quor::BattleCharacterTemplate::FolderSource(QUOR_ASSETS_DIR "/bundles");
    engine::World world;
    quor::GameWorld::Set(&world);
    quor::EquipmentTemplates::Register(world.templates());
    quor::BattleCharacterTemplate::Register(world.templates(), source);
    quor::BattleCharacterTemplate::EnsureLayers(world);
    (void)world.Instantiate(kTemplates[data[0] % std::size(kTemplates)], params);
    for (int i = 0; i < 3; ++i) world.Step();
    quor::GameWorld::Set(nullptr);
    quor::LogSink::Instance().Clear();
    return 0;
}
