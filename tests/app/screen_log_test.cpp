// `quor --screens`: a line for each screen that opens or closes, by path, and nothing while the
// set of open screens stays the same.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/screen_log.h"
#include "core/ui/f_component.h"
#include "core/ui/f_manager.h"
#include "engine/object.h"
#include "engine/world.h"
#include "support/app_fixture.h"
#include "support/printed_stream.h"

namespace quor {
namespace {

class ScreenLogTest : public testsupport::AppFixture {
protected:
    std::string Printed() { return out_.Printed(); }

    testsupport::PrintedStream out_;
};

TEST_F(ScreenLogTest, PrintsEachScreenThatOpensOrClosesByPath) {
    engine::Object* root = world().CreateObject("UI Root");
    engine::Object* manager = world().CreateObject("Manager", root);
    manager->AddComponent<FManager>();
    engine::Object* hud = world().CreateObject("Hud", manager);
    hud->AddComponent<FComponent>(FComponent::TYPE::Fixed);
    engine::Object* popup = world().CreateObject("Popup", manager);
    popup->AddComponent<FComponent>(FComponent::TYPE::Popup);
    engine::Object* plain = world().CreateObject("Plain", manager);  // no screen
    Frame();

    ScreenLog log(out_.file());
    log.Look();
    EXPECT_EQ(Printed(), "quor: screen open UI Root/Manager/Hud\n");
    log.Look();
    plain->SetActive(false);
    log.Look();
    EXPECT_EQ(Printed(), "quor: screen open UI Root/Manager/Hud\n") << "nothing changed";

    popup->SetActive(true);
    hud->SetActive(false);
    log.Look();
    EXPECT_EQ(Printed(),
              "quor: screen open UI Root/Manager/Hud\n"
              "quor: screen closed UI Root/Manager/Hud\n"
              "quor: screen open UI Root/Manager/Popup\n");
    // A screen below an inactive parent is closed too.
    manager->SetActive(false);
    log.Look();
    EXPECT_NE(Printed().find("quor: screen closed UI Root/Manager/Popup\n"), std::string::npos) << Printed();
}

}  // namespace
}  // namespace quor
