#pragma once

#include <string>

#include "engine/ui/pointer_target.h"

namespace quor {

// A click target that sends a named message to its own object (so a copied row calls its own
// components): the item cells' click.
class UIButtonMessage : public engine::Cloneable<UIButtonMessage, engine::ui::PointerTarget> {
public:
    explicit UIButtonMessage(std::string name = "OnClick") : functionName(std::move(name)) {}
    std::string functionName;
    void OnPointerClick() override;
};

}  // namespace quor
