// The inventory screen and the lobby character stage together: an item worn or taken off on the
// inventory screen shows on the lobby model.

#include <gtest/gtest.h>

#include <string>

#include "battle/dressing/equipment_templates.h"
#include "battle/dressing/switch_equipment.h"
#include "core/asset_bundle_mgr.h"
#include "core/resource_mgr.h"
#include "engine/bundle_writer.h"
#include "engine/renderer.h"
#include "engine/resources.h"
#include "item_screens_fixture.h"
#include "lobby/lobby_char_rt.h"
#include "support/test_paths.h"

namespace itemtest {
namespace {

// Packs the equipment and character bundles, builds the lobby stage from them and opens the
// inventory in the same world, so that a press on the item screen can be followed through to the
// model.
class InventoryAndStage : public ItemScreensFixture {
protected:
    // The order matters: the bundle folders and load type come before the bundles are loaded, the
    // bundles and templates before the stage, and the stage before the inventory, whose actions it
    // has to answer.
    void SetUp() override {
        Build();
        dir_ = testsupport::FreshDir("lobby-stage-inventory");
        quor::AssetBundleMgr::SetCacheDir(dir_ / "cache");
        quor::AssetBundleMgr::SetLocalBundleDir(dir_);
        quor::AppMgr::Instance()->ConfigData()->resLoadType = quor::eResLoadType::AssetBundle_Local;
        // Each bundle is packed from the source assets under its own name, then loaded from the
        // fresh folder, so the test uses current assets.
        for (const char* name : {"equipment", "character"}) {
            engine::BundleWriter writer;
            ASSERT_TRUE(writer.AddFolder(testsupport::SourceDir() / "assets" / "bundles" / name));
            ASSERT_TRUE(writer.WriteFile(dir_ / name));
            ASSERT_TRUE(quor::AssetBundleMgr::Instance()->LoadLocalBundle(name));
        }
        quor::EquipmentTemplates::Register(world().templates());
        stage = quor::LobbyCharRT::BuildStage(world());
        Frame();
        stage->InitLobbyCharRT();
        // Without a model there is nothing to dress, so setup stops here and the inventory is not
        // opened.
        ASSERT_TRUE(stage->_chargo);
        OpenInventory();
    }
    // The two folders are static state of AssetBundleMgr and would otherwise carry over into later
    // tests.
    ~InventoryAndStage() override {
        quor::AssetBundleMgr::SetCacheDir({});
        quor::AssetBundleMgr::SetLocalBundleDir({});
    }
    // The material of what the model holds in its right hand.
    const engine::Material* RightHand() const {
        auto* dress = stage->_chargo->GetComponent<quor::SwitchEquipment>();
        // An empty hand, or a held object without a renderer, gives null instead of failing, so
        // the caller checks for null first.
        engine::Object* o = dress->GetAttachObject(static_cast<int>(quor::eATTACHPART::WEAPON_R));
        auto* r = o ? o->GetComponentInChildren<engine::Renderer>(true) : nullptr;
        return r ? r->MaterialAt(0) : nullptr;
    }

    quor::LobbyCharRT* stage = nullptr;

private:
    std::filesystem::path dir_;
};

TEST_F(InventoryAndStage, WearingAndTakingOffOnTheInventoryScreenRedressTheLobbyModel) {
    ASSERT_NE(RightHand(), nullptr);
    EXPECT_EQ(RightHand()->GetTexture("_MatCap"), "matcap_14");  // the Sorcerer's own staff, level 14
    popup->SortInventory(Inv::Equipment, true);
    const ItemPtr staff = Record(5, 0, 8);
    ASSERT_NE(staff, nullptr);
    Tap(CellOf(staff));
    RunSeconds(0.4);
    ASSERT_TRUE(ui.Press(std::string(kDetail) + "/BtnEquip"));
    EXPECT_EQ(staff->Use, 1);
    // Checked straight after the press with no time run, so the model must change within the press
    // itself. The texture number follows the staff's level, here 8.
    EXPECT_EQ(RightHand()->GetTexture("_MatCap"), "matcap_08");
    EXPECT_TRUE(stageCalls.empty()) << "the stage took the seam over";

    RunSeconds(0.4);
    Tap(CellOf(staff));
    RunSeconds(0.4);
    // The same button takes off an item that is worn.
    ASSERT_TRUE(ui.Press(std::string(kDetail) + "/BtnEquip"));
    EXPECT_EQ(staff->Use, 0);
    // Taking the staff off brings back the character's own staff and does not leave the hand
    // empty.
    EXPECT_EQ(RightHand()->GetTexture("_MatCap"), "matcap_14");
}

}  // namespace
}  // namespace itemtest
