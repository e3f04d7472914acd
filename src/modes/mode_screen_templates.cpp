/*
 * Ties screen names to the functions that build them. Register walks a table of name and builder
 * pairs and hands the registry a callback for each, so a screen's object is built only when its
 * callback runs.
 */
#include "modes/mode_screen_templates.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/template_registry.h"

namespace quor {

void ModeScreenTemplates::Register(engine::TemplateRegistry& templates) {
    using Build = engine::Object* (*)(engine::World&);
    // The two battle builders take a site and a parent, so they do not fit this pointer type.
    const std::pair<const char*, Build> screens[] = {
        {"RankingPopup", &BuildRankingPopup},     {"RaidPanel", &BuildRaidPanel},
        {"RaidEnterPopup", &BuildRaidEnterPopup}, {"RaidRewardPopup", &BuildRaidRewardPopup},
        {"RewardPanel", &BuildRewardPanel},       {"RewardResultPopup", &BuildRewardResultPopup},
    };
    for (const auto& screen : screens) {
        const Build build = screen.second;  // a named copy: clang 14 cannot capture structured bindings
        templates.Register(screen.first,
                           [build](engine::World& w, const nlohmann::json&) { return build(w); });
    }
}

}  // namespace quor
