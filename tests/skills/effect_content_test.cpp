/*
 * Checks the effect and skill tables against the asset files they name, without playing anything:
 * the rows are turned into paths and names below assets/bundles, and the JSON found there is read
 * and compared. The first test covers the templates, that they exist and that the pooled ones do
 * not end themselves. The second follows names through the character bundle, from player template
 * to controller to state to clip to event. For that, Controllers() builds a PlayedController per
 * controller file, which answers as the controller would with its overrides applied.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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

// Parsing is told not to throw: broken text, and the empty text of a file that did not open, give
// a discarded value. Calling value() or at() on it then throws in the caller.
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
    // Both tables are dereferenced below, so a failed load has to stop the test here.
    ASSERT_TRUE(effect && skill);

    std::set<std::string> tags;
    for (const auto& [state, tag] : quor::CharacterEffectShow::aniStateToNormalTag()) tags.insert(tag);
    for (const auto& [state, tag] : quor::CharacterEffectShow::aniStateToWingTag()) tags.insert(tag);
    std::set<std::string> controllers;
    // Controllers are known by the name inside the JSON, not by their file name, because that is
    // what the effect rows refer to.
    for (const auto& e : std::filesystem::directory_iterator(Bundles() / "character" / "Animation"))
        if (e.path().extension() == ".json") controllers.insert(ReadJson(e.path()).value("name", ""));

    // Holds full file paths, so a template shared by several rows or tables is checked once.
    std::set<std::string> pooled;
    for (const auto& row : effect->Effects) {
        SCOPED_TRACE("effect row " + std::to_string(row.ID));
        // The bundle folder appears twice in the full path: a row with path fx/fire and effectName
        // Burn means fx/fx/fire/Burn.tpl below the bundles folder. A path without a slash is its
        // own bundle, as substr() then takes the whole string.
        const std::string tpl = row.path + "/" + row.effectName + ".tpl";
        const auto bundle = row.path.substr(0, row.path.find('/'));
        ASSERT_TRUE(std::filesystem::exists(Bundles() / bundle / tpl)) << tpl;
        EXPECT_EQ(ReadJson(Bundles() / bundle / tpl).value("builder", ""),
                  quor::EffectTemplate::kEffectBuilder);
        EXPECT_TRUE(tags.count(row.tag)) << row.tag;
        EXPECT_TRUE(controllers.count(row.animatorName)) << row.animatorName;
        EXPECT_EQ(row.condition, 0) << "a record of another condition never plays";
        // Effects with an ETC tag stay out of the set, so they are free to carry a spell duration.
        if (!quor::CharaAnimation::IsETCAnimation(row.tag))
            pooled.insert((Bundles() / bundle / tpl).string());
    }
    // Path and ObjectName are joined without a slash, so Path has to end in one, unlike the paths
    // of the effect rows and hit effects.
    for (const auto& p : skill->PASSIVE_OBJECT_INFOs)
        pooled.insert(
            (Bundles() / p.Path.substr(0, p.Path.find('/')) / (p.Path + p.ObjectName + ".tpl")).string());
    for (const auto& h : skill->HIT_EFFECTs) {
        const auto file =
            Bundles() / h.path.substr(0, h.path.find('/')) / (h.path + "/" + h.objectName + ".tpl");
        // A hit effect without a template file is passed over. A passive object is added
        // regardless, so its missing file fails at the is_object() check below.
        if (std::filesystem::exists(file)) pooled.insert(file.string());
    }
    for (const std::string& file : pooled) {
        SCOPED_TRACE(file);
        const auto j = ReadJson(file);
        // Must come before the next check: contains() returns false for a discarded value, so an
        // unreadable file would otherwise pass as one without a spell duration.
        ASSERT_TRUE(j.is_object());
        // The key's presence alone fails the test, whatever its value.
        EXPECT_FALSE(j.contains("params") && j.at("params").contains("spell_duration"));
    }
}

// A controller of the character bundle as the animator plays it: an override controller's clips
// are its base controller's with the overridden ones replaced.
struct PlayedController {
    nlohmann::json base;                       // the controller with the machine
    std::map<std::string, std::string> swaps;  // original clip -> override clip
    // Searches the base's clip list for an override's clip too, so such a clip has to be listed
    // there to be found. The pointer leads into base and is good only as long as this object
    // lives.
    const nlohmann::json* Clip(const std::string& name) const {
        for (const auto& c : base.at("clips"))
            if (c.value("name", "") == name) return &c;
        return nullptr;
    }
    // Looks up once and does not follow chains. With Attack replaced by AttackFire, Played of
    // Attack gives AttackFire, and Played of a clip without an entry gives the clip itself.
    std::string Played(const std::string& clip) const {
        auto it = swaps.find(clip);
        return it == swaps.end() ? clip : it->second;
    }
    bool HasParameter(const std::string& name) const {
        for (const auto& p : base.value("parameters", nlohmann::json::array()))
            if (p.value("name", "") == name) return true;
        return false;
    }
    // The base layer's state of that name (null when none).
    const nlohmann::json* State(const std::string& name) const {
        for (const auto& st : base.at("layers").at(0).at("states"))
            if (st.value("name", "") == name) return &st;
        return nullptr;
    }
};

std::map<std::string, PlayedController> Controllers() {
    // All files are read before the result is built, because an override controller needs its base
    // by name and the directory order is unspecified.
    std::map<std::string, nlohmann::json> files;
    for (const auto& e : std::filesystem::directory_iterator(Bundles() / "character" / "Animation"))
        if (e.path().extension() == ".json") {
            auto j = ReadJson(e.path());
            files[j.value("name", "")] = j;
        }
    std::map<std::string, PlayedController> out;
    for (const auto& [name, j] : files) {
        PlayedController c;
        // A controller with its own clips is a full one; a file without them is taken as an
        // override of the controller it names.
        if (j.contains("clips")) {
            c.base = j;
        } else {
            auto base = files.find(j.value("controller", ""));
            // An override whose base is not found is left out, so a template or row that uses it
            // fails later with the controller's name in the message.
            if (base == files.end()) continue;
            c.base = base->second;
            for (const auto& o : j.value("overrides", nlohmann::json::array()))
                c.swaps[o.value("original", "")] = o.value("override", "");
        }
        out[name] = c;
    }
    return out;
}

bool HasEvent(const nlohmann::json& clip, const std::string& function) {
    for (const auto& e : clip.value("events", nlohmann::json::array()))
        if (e.value("function", "") == function) return true;
    return false;
}

// Every skill row of a class with a player template is cast from a skill motion of the template's
// controller (the parameter that starts it, the state, a clip with its launch moment, under every
// override controller of the template too); every effect row names a clip that its controller
// plays in a state carrying the row's tag, at a point within the clip.
TEST(EffectContent, SkillRowsHaveTheirMotionsAndEffectRowsNameMotionsThatExist) {
    auto effect = datatest::LoadSystemTable<quor::EffectTable>("Effect.asset");
    auto skill = datatest::LoadSystemTable<quor::SkillTable>("skill.asset");
    ASSERT_TRUE(effect && skill);
    const auto controllers = Controllers();
    ASSERT_TRUE(controllers.count("Sorcerer"));

    std::set<std::string> classesSeen;
    for (const auto& e :
         std::filesystem::directory_iterator(Bundles() / "character" / "character" / "battle")) {
        const std::string file = e.path().filename().string();
        // rfind() with position 0 can only match at the start, so this is a test for the prefix
        // Player.
        if (file.rfind("Player", 0) != 0) continue;
        SCOPED_TRACE(file);
        const auto params = ReadJson(e.path()).at("params");
        // This name ties the template to the tables: it is compared with Class in the skill rows
        // and with character in the effect rows.
        const std::string cls = params.value("name", "");
        classesSeen.insert(cls);
        const std::string controllerName =
            ReadJson(Bundles() / "character" / params.value("controller", "")).value("name", "");
        ASSERT_TRUE(controllers.count(controllerName)) << controllerName;
        // The pointers lead into controllers, which is const and outlives the loop, so they stay
        // valid.
        std::vector<const PlayedController*> played = {&controllers.at(controllerName)};
        for (const auto& o : params.value("overrides", nlohmann::json::array())) {
            const std::string n = ReadJson(Bundles() / "character" / o.get<std::string>()).value("name", "");
            ASSERT_TRUE(controllers.count(n)) << n;
            played.push_back(&controllers.at(n));
        }
        int rows = 0;
        for (const auto& r : skill->QUOR_SKILLs) {
            if (r.Class != cls) continue;
            ++rows;
            SCOPED_TRACE(r.SkillName + " from " + r.ActionState);
            for (const PlayedController* c : played) {
                EXPECT_TRUE(c->HasParameter(r.ActionState));
                EXPECT_TRUE(c->HasParameter("NormalSkill")) << "without it every skill request is an attack";
                const nlohmann::json* state = c->State(r.ActionState);
                ASSERT_NE(state, nullptr);
                // The state names the original clip, Played() swaps it for the override's if there
                // is one, and Clip() fetches its data. The event is thus checked on the motion
                // really shown under this controller.
                const nlohmann::json* clip = c->Clip(c->Played(state->value("clip", "")));
                ASSERT_NE(clip, nullptr);
                EXPECT_TRUE(HasEvent(*clip, "StartSkill")) << clip->value("name", "");
            }
        }
        // Without this a misspelt class name would match no row and pass the loop above unchecked.
        EXPECT_GT(rows, 0) << "a played class without skill rows";
        // The class's effect rows are keyed by a controller the template plays.
        std::set<std::string> names = {controllerName};
        for (const auto& o : params.value("overrides", nlohmann::json::array()))
            names.insert(ReadJson(Bundles() / "character" / o.get<std::string>()).value("name", ""));
        for (const auto& row : effect->Effects) {
            if (row.character == cls) {
                EXPECT_TRUE(names.count(row.animatorName)) << "effect row " << row.ID;
            }
        }
    }
    // Guards against a folder or prefix that matches too little, which would leave the loop with
    // nothing to check.
    EXPECT_TRUE(classesSeen.count("Warrior") && classesSeen.count("Sorcerer"));

    for (const auto& row : effect->Effects) {
        SCOPED_TRACE("effect row " + std::to_string(row.ID) + " " + row.clipname);
        auto it = controllers.find(row.animatorName);
        ASSERT_NE(it, controllers.end()) << row.animatorName;
        const PlayedController& c = it->second;
        // One matching state in some layer is enough, but the delay is checked for each match.
        bool found = false;
        for (const auto& layer : c.base.at("layers"))
            for (const auto& st : layer.at("states")) {
                // Clip and tag must match on the same state; a state that plays the clip under
                // another tag does not count.
                if (c.Played(st.value("clip", "")) != row.clipname || st.value("tag", "") != row.tag)
                    continue;
                found = true;
                const nlohmann::json* clip = c.Clip(row.clipname);
                ASSERT_NE(clip, nullptr);
                // A looping motion has no end to run past, so its delay is not limited. For others
                // the delay is a share of the clip: 0.5 passes, 1.0 already fails.
                if (clip->value("wrap", "") != "loop") {
                    EXPECT_GE(row.startDelayRate, 0.0);
                    EXPECT_LT(row.startDelayRate, 1.0) << "a point past the end of the motion";
                }
            }
        EXPECT_TRUE(found) << "no state of " << row.animatorName << " plays " << row.clipname << " as "
                           << row.tag;
    }
}

}  // namespace
