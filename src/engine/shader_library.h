#pragma once

#include <set>
#include <string>
#include <string_view>

#include "engine/world_system.h"

namespace engine {

// The shaders built into the runtime, by name: what a material that came with a bundle can be
// bound to again (a material names its shader; a bundle made elsewhere may carry a shader this
// runtime cannot use, and the built-in one of the same name replaces it).
class ShaderLibrary : public WorldSystem {
public:
    using WorldSystem::WorldSystem;

    void Add(std::string name) { names_.insert(std::move(name)); }
    // The built-in shader of that name; nullptr when the runtime has none.
    const std::string* Find(std::string_view name) const {
        auto it = names_.find(name);
        return it == names_.end() ? nullptr : &*it;
    }

private:
    std::set<std::string, std::less<>> names_;
};

}  // namespace engine
