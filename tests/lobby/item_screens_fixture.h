#pragma once

// A world for the inventory scene's screens: the app manager with its configuration (stage game
// type, server connection off, the equip button on), the screen framework and the generic
// popups, texts by id ("text <id>", and real formats for the few the screens format), the player
// state on the data set's tables with the built-in Sorcerer, a lobby screen manager with its
// generic popups and a main panel, the "Inventory" scene's managers and screens, and the lobby
// stage seam recording its calls.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/app_mgr.h"
#include "core/ui/f_component.h"
#include "core/ui/f_list.h"
#include "core/ui/popup_services.h"
#include "core/ui/screen_framework.h"
#include "core/ui/ui_information_popup.h"
#include "core/ui/ui_parameter.h"
#include "core/ui/ui_text.h"
#include "core/ui/ui_yes_no_popup.h"
#include "data/char_data.h"
#include "data/game_info.h"
#include "data/item_types.h"
#include "data/mobile_item_data.h"
#include "engine/object.h"
#include "engine/ui/label.h"
#include "engine/ui/texture.h"
#include "engine/world.h"
#include "lobby/inventory_effect_ui_manager.h"
#include "lobby/inventory_screen_templates.h"
#include "lobby/inventory_ui_manager.h"
#include "lobby/item_screens.h"
#include "lobby/lobby_stage_seam.h"
#include "lobby/lobby_ui_manager.h"
#include "lobby/ui_delete_confirm_popup.h"
#include "lobby/ui_inventory_popup.h"
#include "lobby/ui_item_cell.h"
#include "lobby/ui_item_detail_info_popup.h"
#include "lobby/ui_mixer_popup.h"
#include "lobby/ui_str_popup.h"
#include "net/dispatch_screen_hooks.h"
#include "support/app_fixture.h"
#include "support/state_test_util.h"
#include "support/ui_driver.h"

namespace itemtest {

using ItemPtr = std::shared_ptr<quor::MobileItemData>;
using Inv = quor::UIInventoryPopup::Inventory;

// A screen that counts its refreshes.
class CountingPanel : public quor::FComponent {
public:
    CountingPanel() : FComponent(TYPE::Panel) {}
    int renewals = 0;
    void Renewal(bool b) override {
        ++renewals;
        FComponent::Renewal(b);
    }
};

inline std::optional<std::string> TestText(int32_t id) {
    static const std::map<int32_t, std::string> formats = {
        {5099, "{0}"},        {5108, "{0}%"}, {1933, "Grade {0}"}, {1929, "g{0} target"}, {1930, "rate {0}%"},
        {1936, "g{0} ready"}, {1952, "All"},  {1954, "Equipment"}, {1955, "Consumables"}};
    auto it = formats.find(id);
    if (it != formats.end()) return it->second;
    return "text " + std::to_string(id);
}

class ItemScreensFixture : public testsupport::AppFixture {
protected:
    ItemScreensFixture() : ui(world()) {
        config.GameType = quor::eGameType::ZyrQira2;
        config.ConnectServer = quor::eServerType::None;
        config.EquipmentButton = true;
        quor::ScreenFramework::Install();
        quor::ScreenFramework::RegisterTemplates(world().templates());
        quor::DispatchScreenHooks::Get() = {};
        quor::PopupServices::Get() = {};
        quor::ItemScreens::Install();
        quor::ItemScreens::RegisterTemplates(world().templates());
        quor::UIParameter::Instance().ClearParameter();
        quor::UIText::SetSource(&TestText);
        quor::UIItemCell::SetTextureProbe([](const std::string&, const std::string&) { return true; });
        quor::UIItemCell::InvenEnchantBackup().clear();
        auto& seam = quor::LobbyStageSeam::Get();
        seam.setDefaultEquipment = [this] { stageCalls.push_back("default"); };
        seam.setEquipment = [this] { stageCalls.push_back("dress"); };
        quor::AppMgr::Instance();
        quor::GameInfo::SetTableAssetSource([](std::string_view) { return std::optional<std::string>(); });
        info = quor::GameInfo::Instance();
        const auto& t = statetest::DataSet();
        info->SetTables(t.game, t.zyr, t.skill, t.effect);
    }
    ~ItemScreensFixture() override {
        quor::UIText::SetSource(nullptr);
        quor::UIItemCell::SetTextureProbe(nullptr);
        quor::UIItemCell::InvenEnchantBackup().clear();
        quor::LobbyStageSeam::Get() = {};
        quor::DispatchScreenHooks::Get() = {};
        quor::PopupServices::Get() = {};
        quor::UIParameter::Instance().ClearParameter();
        quor::GameInfo::SetTableAssetSource(nullptr);
    }

    // The built-in Sorcerer, the lobby manager and the inventory scene; one frame registers them.
    void Build() {
        info->SetupOffline(quor::eCLASS_TYPE::CLASS_Sorcerer);
        engine::Object* root = world().CreateObject("Lobby UI");
        engine::Object* lobbyObj = world().CreateObject("LobbyUIManager", root);
        lobby = lobbyObj->AddComponent<quor::LobbyUIManager>();
        lobby->TemplateLoadList = {"InformationPopup", "YesNoPopup"};
        mainPanel = world().CreateObject("LobbyMainPanel", lobbyObj)->AddComponent<CountingPanel>();
        quor::InventoryScreenTemplates::BuildScene(world());
        Frame();
        inv = quor::InventoryUIManager::Instance();
        fx = quor::InventoryEffectUIManager::Instance();
        ASSERT_NE(inv, nullptr);
        ASSERT_NE(fx, nullptr);
        popup = inv->GetUI<quor::UIInventoryPopup>("InventoryPopup");
        ASSERT_NE(popup, nullptr);
    }

    // Opens the inventory screen and lets its open clip end.
    void OpenInventory() {
        ASSERT_NE(inv->ShowUI("InventoryPopup", 0.0f), nullptr);
        RunSeconds(0.4);
    }

    quor::CharData& Char() { return *info->CharData; }

    // The pooled rows of a screen's list that show an item (each knows its item index).
    static std::vector<quor::UIItemCell*> Cells(quor::FList& list) {
        std::vector<quor::UIItemCell*> out;
        for (auto& item : list.mListItem)
            if (engine::Object* row = item.mRowObject.Get(); row && row->ActiveSelf())
                if (auto* c = row->GetComponent<quor::UIItemCell>()) out.push_back(c);
        return out;
    }
    quor::FList& InventoryList() { return *popup->_listInstance.Get(); }
    // The pooled cell showing that record; nullptr when none does.
    quor::UIItemCell* CellOf(const ItemPtr& record) {
        for (quor::UIItemCell* c : Cells(InventoryList()))
            if (c->MOBILE_ITEM_DATA() == record) return c;
        return nullptr;
    }
    // The first record of that item at that level.
    ItemPtr Record(int type, int index, int level) {
        for (const auto& r : Char().Inven)
            if (r->ItemNum == quor::GetItemNum(type, index) && r->ItemLevel == level) return r;
        return nullptr;
    }
    static bool Shown(const engine::Object& o, const std::string& child) {
        const engine::Object* c = o.FindChild(child);
        return c && c->ActiveSelf();
    }
    // A tap on an item cell (its click message).
    static void Tap(quor::UIItemCell* cell) {
        ASSERT_NE(cell, nullptr);
        cell->object().SendMessage("OnClickItem");
    }

    std::string Text(const std::string& path) { return ui.Text(path).value_or("<missing>"); }

    // The item detail popup showing a record.
    quor::UIItemDetailInfoPopup* OpenDetail(const ItemPtr& record) {
        auto* detail = dynamic_cast<quor::UIItemDetailInfoPopup*>(inv->ShowUI("ItemDetailInfoPopup", 0.0f));
        if (!detail) return nullptr;
        detail->MOBILE_ITEM_DATA(record);
        detail->ShowPopup();
        return detail;
    }
    // The detail popup of a record, then its enhance button; the open enhancement popup or none.
    quor::UIStrPopup* OpenStr(const ItemPtr& record) {
        if (!OpenDetail(record)) return nullptr;
        EXPECT_TRUE(ui.Press(std::string(kDetail) + "/BtnStr"));
        RunSeconds(0.4);
        return fx->GetActiveUI<quor::UIStrPopup>("StrPopup");
    }
    // The detail popup of a record, then its mix button; the open mix popup or none.
    quor::UIMixerPopup* OpenMixer(const ItemPtr& record) {
        if (!OpenDetail(record)) return nullptr;
        EXPECT_TRUE(ui.Press(std::string(kDetail) + "/BtnMix"));
        return fx->GetActiveUI<quor::UIMixerPopup>("MixerPopup");
    }

    testsupport::UiDriver ui;
    quor::GameInfo* info = nullptr;
    quor::LobbyUIManager* lobby = nullptr;
    CountingPanel* mainPanel = nullptr;
    quor::InventoryUIManager* inv = nullptr;
    quor::InventoryEffectUIManager* fx = nullptr;
    quor::UIInventoryPopup* popup = nullptr;
    std::vector<std::string> stageCalls;

    static constexpr const char* kInv = "Inventory UI/InventoryUIManager/InventoryPopup";
    static constexpr const char* kDetail = "Inventory UI/InventoryUIManager/ItemDetailInfoPopup";
    static constexpr const char* kDelete = "Inventory UI/InventoryUIManager/DeleteConfirmPopup";
};

}  // namespace itemtest
