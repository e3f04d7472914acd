/*
 * Checks the Z key each frame and, when it goes down, hands the unloading to ResourceMgr.
 */
#include "devtools/test_scene.h"

#include "core/resource_mgr.h"
#include "engine/input/input.h"
#include "engine/world.h"

namespace quor {

void TestScene::OnFrame() {
    const engine::Input* in = world().GetSystem<engine::Input>();
    if (!in || !in->GetKeyDown("z")) return;
    if (ResourceMgr* resources = ResourceMgr::Instance()) resources->UnloadUnusedAssets();
}

}  // namespace quor
