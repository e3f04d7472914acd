#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Object;
class World;

// Object templates by name: a builder makes the object (with its children and components) from
// optional JSON parameters (null when none) and returns its root.
class TemplateRegistry {
public:
    using Builder = std::function<Object*(World& world, const nlohmann::json& params)>;

    void Register(std::string name, Builder builder);
    bool Has(std::string_view name) const;
    // nullptr when there is no such template.
    const Builder* Find(std::string_view name) const;

private:
    std::map<std::string, Builder, std::less<>> builders_;
};

}  // namespace engine
