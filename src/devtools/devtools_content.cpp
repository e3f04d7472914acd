/*
 * Builds the object trees of the developer console and of the lobby's item preview, and ties them
 * to scene loads. Install registers one handler; at a load it looks below "UI Root" for the screen
 * managers and, depending on which it finds, calls AddCharPopup and then AddConsole. The two
 * builders create the objects, add their components and hand these the pointers they need to each
 * other.
 */
#include "devtools/devtools_content.h"

#include <string>

#include "core/ui/f_list.h"
#include "core/ui/f_tab.h"
#include "devtools/command_test.h"
#include "devtools/input_test.h"
#include "devtools/ui_char_popup.h"
#include "devtools/ui_manager.h"
#include "engine/object.h"
#include "engine/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"
#include "engine/world.h"
#include "lobby/screen_parts.h"

namespace quor {

namespace {

using engine::Object;
using engine::World;
namespace ui = engine::ui;

using screenparts::AddButton;
using screenparts::AddLabel;
using screenparts::Child;

}  // namespace

Object* DevtoolsContent::AddConsole(World& w, Object* parent) {
    Object* root = Child(w, parent, InputTest::kObjectName);
    // The root stays inactive until the box has its input object and field and all three
    // components are added, so nothing in the tree is active while half built.
    root->SetActive(false);
    Object* input = Child(w, root, InputTest::kInputName, 0.0f, 300.0f);
    input->AddComponent<ui::Widget>()->SetSize(800.0f, 40.0f);
    AddLabel(w, input, "Label");
    auto* field = input->AddComponent<ui::InputField>();
    auto* manager = root->AddComponent<UIManager>();
    manager->inputBox = input;
    manager->uiInput = field;
    root->AddComponent<InputTest>();
    root->AddComponent<CommandTest>();
    root->SetActive(true);
    return root;
}

Object* DevtoolsContent::AddCharPopup(World& w, Object* lobbyManager) {
    // A popup directly below the manager counts as well as one under "CC", so a repeated call
    // builds no second one.
    if (!lobbyManager || lobbyManager->FindChild("CharPopup") || lobbyManager->FindChild("CC/CharPopup"))
        return nullptr;
    Object* cc = lobbyManager->FindChild("CC");
    if (!cc) cc = Child(w, lobbyManager, "CC");
    Object* root = screenparts::ScreenRoot(w, cc, "CharPopup", 50);
    auto* popup = root->AddComponent<UICharPopup>();
    // The button callbacks capture this reference instead of the raw pointer, and a click does
    // nothing once Get() yields null.
    engine::Ref<UICharPopup> ref(popup);
    Object* main = Child(w, root, "Main");
    popup->kTestLabel = AddLabel(w, main, "TestLabel", 0.0f, 250.0f);

    Object* tabs = Child(w, main, "Tabs", -500.0f, 200.0f);
    auto* tab = tabs->AddComponent<FTab>();
    for (int i = 0; i < kTabCount; ++i) {
        // The added zero keeps the names two digits wide: i = 3 gives "Tab03" at y = -120, i = 13
        // gives "Tab13" at y = -520.
        const std::string name = std::string("Tab") + (i < 10 ? "0" : "") + std::to_string(i);
        tab->kBtnList.emplace_back(AddButton(
            w, tabs, name, [] {}, 0.0f, -40.0f * static_cast<float>(i)));
    }
    popup->kItemTestTab = tab;
    popup->kItemHand = Child(w, main, "Hand")->AddComponent<FTab>();

    Object* listObj = Child(w, main, "List");
    auto* panel = listObj->AddComponent<ui::Panel>();
    panel->SetClipping(ui::Panel::Clipping::SoftClip);
    panel->SetClipSoftness({0.0f, 0.0f});
    panel->SetBaseClipRegion({0.0f, 0.0f, 600.0f, 400.0f});
    auto* sv = listObj->AddComponent<ui::ScrollView>();
    sv->SetMovement(ui::ScrollView::Movement::Vertical);
    Object* row = Child(w, listObj, "Row");
    // The row handed to the list as mTargetItem is itself inactive. Its 600 by 40 equals
    // mItemSize, and the 400 high clip region has room for ten such rows.
    row->SetActive(false);
    row->AddComponent<ui::Widget>()->SetSize(600.0f, 40.0f);
    AddLabel(w, row, "Name");
    auto* list = listObj->AddComponent<FList>();
    list->mItemSize = {600.0f, 40.0f};
    list->mTargetItem = row;
    list->mPanel = panel;
    list->mScrollView = sv;
    popup->_listInstance = list;

    AddButton(
        w, main, "UpBtn",
        [ref] {
            if (UICharPopup* p = ref.Get()) p->OnClickTest(1);
        },
        150.0f, 250.0f);
    AddButton(
        w, main, "DownBtn",
        [ref] {
            if (UICharPopup* p = ref.Get()) p->OnClickTest(0);
        },
        -150.0f, 250.0f);
    AddButton(
        w, main, "CloseBtn",
        [ref] {
            if (UICharPopup* p = ref.Get()) p->OnClickClose();
        },
        500.0f, 300.0f);
    return root;
}

void DevtoolsContent::Install(World& world) {
    world.scenes().AddSceneLoadedHandler([&w = world](const std::string& scene, engine::LoadSceneMode) {
        Object* uiRoot = w.Find("UI Root");
        // An existing console ends the handler before either builder runs, so the preview is not
        // tried again either.
        if (!uiRoot || uiRoot->FindChild(InputTest::kObjectName)) return;
        Object* lobby = uiRoot->FindChild("LobbyUIManager");
        Object* game = uiRoot->FindChild("GameUIManager");
        if (scene == "Lobby" && lobby) AddCharPopup(w, lobby);
        if ((scene == "Lobby" && lobby) || game) AddConsole(w, uiRoot);
    });
}

}  // namespace quor
