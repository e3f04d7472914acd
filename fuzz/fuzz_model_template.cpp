// Arbitrary text as a model template and as a material. A template that loads is instantiated
// into a fresh world (its bones, sockets and parts bound by name); a material that loads holds
// only finite numbers.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <nlohmann/json.hpp>

#include "engine/model_template.h"
#include "engine/object.h"
#include "engine/renderer.h"
#include "engine/world.h"

namespace {

bool Finite(const float* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

void CheckTree(const engine::Object& o) {
    if (!Finite(glm::value_ptr(o.LocalPosition()), 3) || !Finite(glm::value_ptr(o.LocalRotation()), 4))
        std::abort();
    for (const engine::Object* child : o.Children()) CheckTree(*child);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return 0;
    if (auto m = engine::Material::FromJson(j)) {
        if (m->name.empty()) std::abort();
        for (const auto& [k, v] : m->vectors)
            if (!Finite(glm::value_ptr(v), 4)) std::abort();
        for (const auto& [k, v] : m->floats)
            if (!std::isfinite(v)) std::abort();
        for (const auto& [k, v] : m->matrices)
            if (!Finite(glm::value_ptr(v), 16)) std::abort();
        for (const auto& [k, v] : m->textures)
            if (!Finite(glm::value_ptr(v.offset), 2) || !Finite(glm::value_ptr(v.scale), 2)) std::abort();
    }
    if (auto t = engine::ModelTemplate::FromJson(j)) {
        engine::World world;
        engine::Object* root = (*t)->Instantiate(world);
        if (!root || root->name() != (*t)->name()) std::abort();
        CheckTree(*root);
    }
    return 0;
}
