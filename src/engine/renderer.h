#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/component.h"

namespace engine {

// A material stand-in: a shader named by its name and named vector properties. Nothing draws.
struct Material {
    std::string name;
    std::string shader;
    std::map<std::string, glm::vec4, std::less<>> vectors;

    void SetVector(std::string_view property, const glm::vec4& value) {
        vectors[std::string(property)] = value;
    }
    std::optional<glm::vec4> GetVector(std::string_view property) const {
        auto it = vectors.find(property);
        if (it == vectors.end()) return std::nullopt;
        return it->second;
    }
};

// A renderer stand-in: the object's own material (a copy of the tree copies it too).
class Renderer : public Cloneable<Renderer> {
public:
    Material& material() { return material_; }
    const Material& material() const { return material_; }

private:
    Material material_;
};

}  // namespace engine
