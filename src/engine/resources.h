#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Built-in resources by path below a root (by default QUOR_ASSETS_DIR "/resources"). A path has no
// extension: "System/Config" is read from "System/Config.json" as a data asset, text assets from
// "<path>.txt", then "<path>.json", "<path>.bytes" or the path itself. Paths that are absolute or
// climb out of the root ("..") are refused.
class Resources {
public:
    Resources();
    explicit Resources(std::filesystem::path root);

    const std::filesystem::path& Root() const { return root_; }
    void SetRoot(std::filesystem::path root) { root_ = std::move(root); }

    bool Exists(std::string_view path) const;
    // Text asset; nullopt (and a reason in *error) when missing or refused.
    std::optional<std::string> LoadText(std::string_view path, std::string* error = nullptr) const;
    // Data asset (JSON, parsed without exceptions); nullopt when missing, refused or malformed.
    std::optional<nlohmann::json> LoadJson(std::string_view path, std::string* error = nullptr) const;

    static std::filesystem::path DefaultRoot();

private:
    // The whole file of the first extension that exists.
    std::optional<std::string> Read(std::string_view path, std::initializer_list<const char*> exts,
                                    std::string* error) const;
    std::optional<std::filesystem::path> Resolve(std::string_view path,
                                                 std::initializer_list<const char*> exts,
                                                 std::string* error) const;
    std::filesystem::path root_;
};

}  // namespace engine
