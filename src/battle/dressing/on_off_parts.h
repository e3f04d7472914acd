#pragma once

#include <string>

#include "engine/component.h"

namespace quor {

// On an item's model: a node of the character switched on or off while the item is worn (a helm
// that hides the hair, a cape that hides a back ornament).
class OnOffParts : public engine::Cloneable<OnOffParts> {
public:
    struct Param {
        bool kOn = false;    // the state to set
        std::string kParts;  // path of a node below the model root

        virtual ~Param() = default;
        // A member-wise copy.
        virtual Param Clone() const { return *this; }
    };

    OnOffParts() = default;
    explicit OnOffParts(Param data) : kData(std::move(data)) {}

    Param kData;
};

}  // namespace quor
