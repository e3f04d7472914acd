/*
 * Checks in a test world that a cloth component and a camera's output settings survive
 * Instantiate, and that cloth counts a restart when its object is switched on. Both tests set
 * values on an original, copy its whole object and read the values back from the component found
 * on the copy.
 */
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/cloth.h"
#include "engine/object.h"
#include "support/test_world.h"

namespace {

TEST(ClothTest, ACopiedPartKeepsItsClothAndEachSwitchOnRestartsIt) {
    testsupport::TestWorld tw;
    engine::Object* cape = tw->CreateObject("Cape");
    auto* cloth = cape->AddComponent<engine::Cloth>();
    cloth->stiffness = 0.5f;
    // Attaching the component to an active object already counts as the first start, so one switch
    // off and on brings the count to 2.
    EXPECT_EQ(cloth->restarts(), 1);
    cape->SetActive(false);
    cape->SetActive(true);
    EXPECT_EQ(cloth->restarts(), 2);

    engine::Object* copy = tw->Instantiate(*cape);
    auto* copied = copy->GetComponent<engine::Cloth>();
    ASSERT_NE(copied, nullptr);
    EXPECT_FLOAT_EQ(copied->stiffness, 0.5f);
    // Found below a model like any other component, also while switched off.
    engine::Object* wing = tw->CreateObject("Wing");
    copy->SetParent(wing);
    copy->SetActive(false);
    EXPECT_EQ(wing->GetComponentInChildren<engine::Cloth>(), nullptr);
    EXPECT_EQ(wing->GetComponentInChildren<engine::Cloth>(true), copied);
}

TEST(CameraOutputTest, HoldsItsBackgroundColourAndTarget) {
    testsupport::TestWorld tw;
    auto* cam = tw->CreateObject("CharRenderCamera")->AddComponent<engine::Camera>();
    EXPECT_EQ(cam->target_texture(), "");
    cam->set_background_color({0.1f, 0.2f, 0.3f, 1.0f});
    cam->set_target_texture("CharRenderTexture");
    engine::Camera* copy = tw->Instantiate(cam->object())->GetComponent<engine::Camera>();
    EXPECT_EQ(copy->background_color(), glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(copy->target_texture(), "CharRenderTexture");
}

}  // namespace
