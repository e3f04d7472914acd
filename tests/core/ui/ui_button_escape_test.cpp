#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "lobby/lobby_ui_manager.h"
#include "screen_fixture.h"

namespace quor::testing_ui {
namespace {

class UIButtonEscapeTest : public ScreenFixture {
protected:
    UIButtonEscapeTest() {
        lobby = MakeManager<LobbyUIManager>("LobbyUIManager", {"YesNoPopup", "InformationPopup"});
        Frame();
    }
    // The back key as a player presses it: taken at the next frame's input stage, polled in the
    // app manager's frame.
    void Back() {
        events->PressBackKey();
        Frame();
    }
    std::vector<std::string> StackNames() const {
        std::vector<std::string> out;
        for (UIButtonEscape* e : UIButtonEscape::ButtonEscapeList()) out.push_back(e->object().Path());
        return out;
    }
    LobbyUIManager* lobby = nullptr;
};

TEST_F(UIButtonEscapeTest, BackClosesTheUpperPopupThenTheLowerAndThenNothing) {
    lobby->ShowUI("InformationPopup", 0.0f);
    lobby->ShowUI("YesNoPopup", 0.0f);
    Frame();
    ASSERT_EQ(StackNames(), (std::vector<std::string>{"UI Root/LobbyUIManager/InformationPopup/BtnOK",
                                                      "UI Root/LobbyUIManager/YesNoPopup/BtnCancel"}));

    Back();  // the yes/no popup's Cancel
    EXPECT_FALSE(lobby->GetUI("YesNoPopup")->IsPreActive);
    EXPECT_TRUE(lobby->GetUI("InformationPopup")->IsPreActive);
    RunSeconds(0.5);
    EXPECT_EQ(StackNames().size(), 1u);

    Back();  // the information popup's OK
    EXPECT_FALSE(lobby->GetUI("InformationPopup")->IsPreActive);
    RunSeconds(0.5);
    // The last entry stays in the stack with its popup closed, and the back key still runs its
    // button (the closed popup's OK, which closes nothing more).
    EXPECT_EQ(StackNames().size(), 1u);
    EXPECT_FALSE(ui.IsActive("UI Root/LobbyUIManager/InformationPopup"));
    int oks = 0;
    UIButtonEscape::ButtonEscapeList().back()->GetComponent<engine::ui::Button>()->AddClickHandler(
        [&] { ++oks; });
    EXPECT_TRUE(UIButtonEscape::Escape());
    Back();
    EXPECT_EQ(oks, 2);
    EXPECT_FALSE(ui.IsActive("UI Root/LobbyUIManager/InformationPopup"));

    // Shown again, it is the entry the back key reaches.
    lobby->ShowUI("InformationPopup", 0.0f);
    Back();
    EXPECT_FALSE(lobby->GetUI("InformationPopup")->IsPreActive);
}

TEST_F(UIButtonEscapeTest, APopupWithAHandlerBelowIsNotPushedItself) {
    lobby->ShowUI("YesNoPopup", 0.0f);
    for (UIButtonEscape* e : UIButtonEscape::ButtonEscapeList()) EXPECT_NE(e->object().name(), "YesNoPopup");
    // The popup's own handler exists (every popup gets one) but stays out of the stack.
    auto* own = lobby->GetUI("YesNoPopup")->GetComponent<UIButtonEscape>();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->depth, -1);
}

TEST_F(UIButtonEscapeTest, AHandlerWithoutAButtonDoesNothingAndDestroyedHandlersLeave) {
    engine::Object* bare = world().CreateObject("Bare", uiRoot);
    auto* handler = bare->AddComponent<UIButtonEscape>();
    EXPECT_EQ(handler->depth, static_cast<int>(UIButtonEscape::ButtonEscapeList().size()) - 1);
    EXPECT_FALSE(UIButtonEscape::Escape());
    world().Destroy(bare);
    Frame();
    EXPECT_TRUE(UIButtonEscape::ButtonEscapeList().empty());
}

}  // namespace
}  // namespace quor::testing_ui
