/*
 * Finds files below a root from paths without extension and reads them whole, as text or parsed
 * JSON. LoadText and LoadJson go through Read, which asks Resolve for the file, while Exists stops
 * at Resolve. Failure gives nullopt plus a reason, if the caller passed a string for it.
 */
#include "engine/resources.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine {

namespace {
void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}
}  // namespace

std::filesystem::path Resources::DefaultRoot() {
#ifdef QUOR_ASSETS_DIR
    return std::filesystem::path(QUOR_ASSETS_DIR) / "resources";
#else
    return std::filesystem::path("assets") / "resources";
#endif
}

Resources::Resources() : root_(DefaultRoot()) {}
Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<std::filesystem::path> Resources::Resolve(std::string_view path,
                                                        std::initializer_list<const char*> exts,
                                                        std::string* error) const {
    const std::filesystem::path rel{std::string(path)};
    // A path such as "C:x" is relative on Windows, yet joining it could replace the root, hence
    // the root name test.
    if (path.empty() || rel.is_absolute() || rel.has_root_name() ||
        path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) {
        SetError(error, "invalid resource path: " + std::string(path));
        return std::nullopt;
    }
    for (const auto& part : rel)
        if (part == "..") {
            SetError(error, "invalid resource path: " + std::string(path));
            return std::nullopt;
        }
    for (const char* ext : exts) {
        std::filesystem::path p = root_ / rel;
        // Appends instead of replacing an extension, so "a.v2" becomes "a.v2.json". The first
        // match in list order wins.
        p += ext;
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    SetError(error, "resource not found: " + std::string(path));
    return std::nullopt;
}

bool Resources::Exists(std::string_view path) const {
    // Accepts any of these forms, so true does not promise that LoadJson, which tries fewer
    // extensions, finds the file.
    return Resolve(path, {".json", ".txt", ".bytes", ""}, nullptr).has_value();
}

std::optional<std::string> Resources::Read(std::string_view path, std::initializer_list<const char*> exts,
                                           std::string* error) const {
    auto file = Resolve(path, exts, error);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        SetError(error, "cannot read resource: " + std::string(path));
        return std::nullopt;
    }
    std::ostringstream ss;
    // An empty file gives an empty string, not nullopt.
    ss << in.rdbuf();
    return ss.str();
}

std::optional<std::string> Resources::LoadText(std::string_view path, std::string* error) const {
    return Read(path, {".txt", ".json", ".bytes", ""}, error);
}

std::optional<nlohmann::json> Resources::LoadJson(std::string_view path, std::string* error) const {
    auto text = Read(path, {".json", ""}, error);
    if (!text) return std::nullopt;
    // With exceptions off, bad input, including empty text, comes back as a discarded value.
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        SetError(error, "malformed JSON in resource: " + std::string(path));
        return std::nullopt;
    }
    return j;
}

}  // namespace engine
