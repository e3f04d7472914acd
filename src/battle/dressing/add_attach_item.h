#pragma once

#include <string>

#include "engine/component.h"

namespace quor {

// On an item's model: an extra object the dressing hangs on the character with the item (a glow,
// a trail, an aura), always or from an enhancement level on.
class AddAttachItem : public engine::Cloneable<AddAttachItem> {
public:
    enum class ADDATTACHTYPE : int { ALWAYS = 0, FORCE = 1 };

    struct Param {
        ADDATTACHTYPE kAttachType = ADDATTACHTYPE::ALWAYS;
        int kAttachValue = 0;          // the lowest item level at which a FORCE entry applies
        std::string kAttachTemplate;   // asset path without extension, bundle "equipment"
        std::string kAttachSoketBone;  // path of the socket node below the model root
        int kTemp = 0;                 // the item's level, set when the entry is gathered

        virtual ~Param() = default;
        // A member-wise copy.
        virtual Param Clone() const { return *this; }
    };

    AddAttachItem() = default;
    explicit AddAttachItem(Param data) : kData(std::move(data)) {}

    Param kData;
};

}  // namespace quor
