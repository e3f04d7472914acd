#pragma once

// A world for the dressing and the lobby character stage: the local bundles "equipment" and
// "character" packed from the data set (with a few test-only entries), the player state on the
// data set's item table (with a few test-only rows), the content's builders, and the debug log
// and the animation log to read misses from.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "battle/dressing/equipment_templates.h"
#include "battle/dressing/switch_equipment.h"
#include "core/app_mgr.h"
#include "core/asset_bundle_mgr.h"
#include "core/log_sink.h"
#include "core/resource_mgr.h"
#include "core/safe_instantiate.h"
#include "data/char_data.h"
#include "data/game_info.h"
#include "data/zyr_online_data_table.h"
#include "engine/anim_log.h"
#include "engine/animation_system.h"
#include "engine/bundle_writer.h"
#include "engine/object.h"
#include "engine/renderer.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "support/app_fixture.h"
#include "support/state_test_util.h"
#include "support/test_paths.h"

namespace dresstest {

using engine::Object;
using engine::SkinnedMeshRenderer;
using quor::eATTACHPART;
using quor::eBODYPART;
using quor::eCLASS_TYPE;
using Parts = quor::SwitchEquipment::Parts;

// Test-only items: models that do not exist, a Brawler-cut row, an extra attachment on a socket
// no model has and a switch of a node no model has.
constexpr int kLostArmor = 200;  // type 8: no model at all
constexpr int kMaleArmor = 201;  // type 8: row in "equipment/new_Male01", no model
constexpr int kLostStaff = 499;  // type 5: no model
constexpr int kOddSword = 500;   // type 0: an attachment on a missing socket, a missing switch node

inline std::shared_ptr<const quor::ZyrOnlineDataTable> TestItemTable() {
    static const auto table = [] {
        auto t = std::make_shared<quor::ZyrOnlineDataTable>(*statetest::DataSet().zyr);
        auto row = [&](int type, int index, const char* path, const char* file) {
            quor::ZyrOnlineDataTable::Item::Param r{};
            r.ID = 90000 + type * 1000 + index;
            r.Type = type;
            r.ItemIndex = index;
            r.Name = file;
            r.ModelPath = path;
            r.ModelFile = file;
            t->Items.push_back(r);
        };
        row(8, kLostArmor, "Item/Armor", "Armor_200.fbx");
        row(8, kMaleArmor, "equipment/new_Male01", "Armor_201.fbx");
        row(5, kLostStaff, "Item/Staff", "Staff_499.fbx");
        row(0, kOddSword, "Item/Test", "Sword_500.fbx");
        return std::shared_ptr<const quor::ZyrOnlineDataTable>(t);
    }();
    return table;
}

class DressingFixture : public testsupport::AppFixture {
protected:
    DressingFixture() {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '_');
        dir_ = testsupport::FreshDir("lobby-dressing-" + test);
        quor::AssetBundleMgr::SetCacheDir(dir_ / "cache");
        quor::AssetBundleMgr::SetLocalBundleDir(dir_);
        quor::ResourceMgr::SetResourceRoot(engine::Resources::DefaultRoot());
        config.resLoadType = quor::eResLoadType::AssetBundle_Local;
        quor::LogSink::Instance().Clear();
    }
    ~DressingFixture() override {
        quor::SwitchEquipment::SetAttachPartHandler(nullptr);
        quor::AssetBundleMgr::SetCacheDir({});
        quor::AssetBundleMgr::SetLocalBundleDir({});
    }

    // The bundles, the builders and the player state; `character` replaces the data set's class
    // models when given ((path, content) pairs).
    void Load(std::vector<std::pair<std::string, std::string>> character = {}) {
        Pack("equipment", true,
             {
                 {"Equipment/Test/Sword_500.tpl", R"({"builder": "ItemModel", "params": {"name": "Sword_500",
                "meshes": [{"name": "Sword_500_Mesh", "mesh": "sword_500", "materials": ["Sword_500"]}],
                "attach": [{"type": "ALWAYS", "template": "Equipment/Effect/Aura_Staff_051", "socket": "Bip01/Tail"},
                           {"type": "ALWAYS", "template": "Equipment/Effect/Nothing", "socket": ""}],
                "switches": [{"on": false, "parts": "Bip01/Tail"}]}})"},
             });
        Pack("character", character.empty(), character);
        ASSERT_NE(quor::AppMgr::Instance(), nullptr);
        auto* bundles = quor::AssetBundleMgr::Instance();
        for (const char* name : {"equipment", "character"})
            ASSERT_TRUE(bundles->LoadLocalBundle(name)) << name << ": " << bundles->ErrorText();
        quor::EquipmentTemplates::Register(world().templates());
        quor::GameInfo::SetTableAssetSource([](std::string_view) { return std::optional<std::string>(); });
        info = quor::GameInfo::Instance();
        const auto& t = statetest::DataSet();
        info->SetTables(t.game, TestItemTable(), t.skill, t.effect);
        Log().Clear();
    }

    // The built-in test character of a class (its default look worn), the current character.
    quor::CharData& TestCharacter(eCLASS_TYPE cls) {
        EXPECT_TRUE(info->TestAccountCharData(cls));
        return *info->CharData;
    }

    // A class model made from its template, as the lobby stage and the battle make it.
    Object* MakeModel(const std::string& cls) {
        auto asset = quor::ResourceMgr::Instance()->LoadFromAssetBundle(
            "character", "character/class_character/" + cls + ".tpl");
        EXPECT_TRUE(asset) << cls;
        return asset ? quor::SafeInstantiate::Instance()->Instantiate(*asset, false) : nullptr;
    }

    static quor::SwitchEquipment& Dress(Object* model) {
        auto* s = model->GetComponent<quor::SwitchEquipment>();
        EXPECT_NE(s, nullptr);
        return *s;
    }

    engine::AnimLog& Log() { return engine::Animation(world()).log(); }

    // Lines of the debug log holding `part`.
    static int LogLines(const std::string& part) {
        int n = 0;
        for (const auto& l : quor::LogSink::Instance().Lines())
            if (l.log.find(part) != std::string::npos) ++n;
        return n;
    }

    // The children of a node that are not on their way out.
    static std::vector<Object*> Live(const Object* node) {
        std::vector<Object*> out;
        if (node)
            for (Object* c : node->Children())
                if (!c->IsBeingDestroyed()) out.push_back(c);
        return out;
    }

    static const SkinnedMeshRenderer* Skinned(const Object* o) {
        return o ? o->GetComponentInChildren<SkinnedMeshRenderer>(true) : nullptr;
    }
    static const engine::Renderer* AnyRenderer(const Object* o) {
        return o ? o->GetComponentInChildren<engine::Renderer>(true) : nullptr;
    }

    quor::GameInfo* info = nullptr;

    // The data set's bundle `name` written again with the files of `changed` ((path in the bundle,
    // content) pairs) in place of its own, loaded in place of the bundle loaded before.
    void Reload(const std::string& name, const std::vector<std::pair<std::string, std::string>>& changed) {
        const std::filesystem::path copy = dir_ / (name + "-changed");
        std::filesystem::copy(
            testsupport::SourceDir() / "assets" / "bundles" / name, copy,
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        for (const auto& [path, content] : changed) std::ofstream(copy / path, std::ios::binary) << content;
        engine::BundleWriter writer;
        auto added = writer.AddFolder(copy);
        ASSERT_TRUE(added) << added.error();
        auto written = writer.WriteFile(dir_ / name);
        ASSERT_TRUE(written) << written.error();
        auto* bundles = quor::AssetBundleMgr::Instance();
        bundles->DeleteBundle(name);
        ASSERT_TRUE(bundles->LoadLocalBundle(name)) << name << ": " << bundles->ErrorText();
    }

private:
    void Pack(const std::string& name, bool withDataSet,
              const std::vector<std::pair<std::string, std::string>>& extra) {
        engine::BundleWriter writer;
        if (withDataSet) {
            auto added = writer.AddFolder(testsupport::SourceDir() / "assets" / "bundles" / name);
            ASSERT_TRUE(added) << added.error();
        }
        for (const auto& [path, content] : extra) {
            auto added = writer.Add(path, engine::AsBytes(content));
            ASSERT_TRUE(added) << path << ": " << added.error();
        }
        auto written = writer.WriteFile(dir_ / name);
        ASSERT_TRUE(written) << written.error();
    }

    std::filesystem::path dir_;
};

}  // namespace dresstest
