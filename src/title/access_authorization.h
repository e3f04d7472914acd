#pragma once

#include <set>
#include <string>

#include "core/ui/f_component.h"
#include "engine/object.h"
#include "engine/ref.h"

namespace quor {

// The permission notice panel's look: in the global edition its five sprites take their global
// names, each only when the panel's atlas holds that name.
class AccessAuthorization : public FComponent {
public:
    engine::Ref<engine::Object> TitleSprite, DescSprite1, DescSprite2, DescSprite3, ButtonSprite;
    // The sprite names the panel's atlas holds (scene data).
    std::set<std::string, std::less<>> atlasSprites;

    void OnBegin() override;
};

}  // namespace quor
