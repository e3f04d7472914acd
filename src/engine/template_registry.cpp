/*
 * Keeps object builders in a map by name, for lookup without making a string.
 */
#include "engine/template_registry.h"

namespace engine {

// An empty builder is ignored, so a found one can be called; a known name is replaced.
void TemplateRegistry::Register(std::string name, Builder builder) {
    if (!builder) return;
    builders_[std::move(name)] = std::move(builder);
}

bool TemplateRegistry::Has(std::string_view name) const { return builders_.find(name) != builders_.end(); }

const TemplateRegistry::Builder* TemplateRegistry::Find(std::string_view name) const {
    auto it = builders_.find(name);
    return it == builders_.end() ? nullptr : &it->second;
}

}  // namespace engine
