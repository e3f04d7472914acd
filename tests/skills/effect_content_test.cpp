#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/chara_animation.h"
#include "data/effect_table.h"
#include "data/skill_table.h"
#include "engine/object.h"
#include "skills/character_effect_show.h"
#include "skills/effects/effect_template.h"
#include "support/data_assets.h"
#include "support/test_paths.h"

namespace {

std::filesystem::path Bundles() { return testsupport::SourceDir() / "assets" / "bundles"; }

nlohmann::json ReadJson(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return nlohmann::json::parse(ss.str(), nullptr, false);
}

// The character-effect rows name templates of the bundle of their path's first folder, tags the
// figures' motions carry and controllers the character bundle holds; no template the pool keeps
// (character effects of ordinary tags, passive objects, hit effects) ends itself with
// SC_SpellDuration, which would destroy the pooled copy instead of giving it back.
TEST(EffectContent, EffectRowsNameTemplatesTagsAndControllersAndPooledTemplatesDoNotDestroyThemselves) {
    auto effect = datatest::LoadSystemTable<quor::EffectTable>("Effect.asset");
    auto skill = datatest::LoadSystemTable<quor::SkillTable>("skill.asset");
    ASSERT_TRUE(effect && skill);

    std::set<std::string> tags;
    for (const auto& [state, tag] : quor::CharacterEffectShow::aniStateToNormalTag()) tags.insert(tag);
    for (const auto& [state, tag] : quor::CharacterEffectShow::aniStateToWingTag()) tags.insert(tag);
    std::set<std::string> controllers;
    for (const auto& e : std::filesystem::directory_iterator(Bundles() / "character" / "Animation"))
        if (e.path().extension() == ".json") controllers.insert(ReadJson(e.path()).value("name", ""));

    std::set<std::string> pooled;
    for (const auto& row : effect->Effects) {
        SCOPED_TRACE("effect row " + std::to_string(row.ID));
        const std::string tpl = row.path + "/" + row.effectName + ".tpl";
        const auto bundle = row.path.substr(0, row.path.find('/'));
        ASSERT_TRUE(std::filesystem::exists(Bundles() / bundle / tpl)) << tpl;
        EXPECT_EQ(ReadJson(Bundles() / bundle / tpl).value("builder", ""),
                  quor::EffectTemplate::kEffectBuilder);
        EXPECT_TRUE(tags.count(row.tag)) << row.tag;
        // A figure with controllers of its own names one of them (the Sorcerer has no battle
        // figure yet: its rows wait for one).
        const bool figureHasControllers =
            std::any_of(controllers.begin(), controllers.end(),
                        [&](const auto& c) { return c.rfind(row.character, 0) == 0; });
        if (figureHasControllers) {
            EXPECT_TRUE(controllers.count(row.animatorName)) << row.animatorName;
        }
        EXPECT_EQ(row.condition, 0) << "a record of another condition never plays";
        if (!quor::CharaAnimation::IsETCAnimation(row.tag))
            pooled.insert((Bundles() / bundle / tpl).string());
    }
    for (const auto& p : skill->PASSIVE_OBJECT_INFOs)
        pooled.insert(
            (Bundles() / p.Path.substr(0, p.Path.find('/')) / (p.Path + p.ObjectName + ".tpl")).string());
    for (const auto& h : skill->HIT_EFFECTs) {
        const auto file =
            Bundles() / h.path.substr(0, h.path.find('/')) / (h.path + "/" + h.objectName + ".tpl");
        if (std::filesystem::exists(file)) pooled.insert(file.string());
    }
    for (const std::string& file : pooled) {
        SCOPED_TRACE(file);
        const auto j = ReadJson(file);
        ASSERT_TRUE(j.is_object());
        EXPECT_FALSE(j.contains("params") && j.at("params").contains("spell_duration"));
    }
}

}  // namespace
