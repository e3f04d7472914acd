/*
 * Swaps sprite names on the notice panel for the global edition, once, when the component begins;
 * other editions keep the names set in the scene.
 */
#include "title/access_authorization.h"

#include <utility>

#include "core/app_mgr.h"
#include "engine/ui/sprite.h"

namespace quor {

void AccessAuthorization::OnBegin() {
    AppMgr* app = AppMgr::Instance();
    const Config* config = app ? app->ConfigData() : nullptr;
    if (!config || config->Nation != eNationType::GLOBAL) return;
    const std::pair<engine::Ref<engine::Object>*, const char*> pairs[] = {
        {&TitleSprite, "bg_gl"}, {&DescSprite1, "07_gl"},  {&DescSprite2, "19_gl"},
        {&DescSprite3, "20_gl"}, {&ButtonSprite, "bt_gl"},
    };
    for (const auto& [field, name] : pairs) {
        engine::Object* o = field->Get();
        auto* sprite = o ? o->GetComponent<engine::ui::Sprite>() : nullptr;
        // The set's transparent comparator lets count take the C string without building a
        // std::string.
        if (sprite && atlasSprites.count(name)) sprite->SetSpriteName(name);
    }
}

}  // namespace quor
