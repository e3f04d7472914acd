// Arbitrary resource paths and file contents for the built-in resources: the first line is a path
// asked for, the rest the text of "fuzz/data.json" below a private root. A path that climbs out of
// the root or is absolute is refused; the data file loads as JSON or is refused as malformed.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/resources.h"
#include "scratch_dir.h"

namespace {

std::filesystem::path Root() {
    static const std::filesystem::path dir = [] {
        auto d = FuzzScratchDir("resources") / "root";
        std::filesystem::create_directories(d / "fuzz");
        // Beside the root, where no path may reach.
        std::ofstream(d.parent_path() / "outside.json") << "{}";
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find('\n');
    const std::string_view path = input.substr(0, cut);
    const std::string_view body = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);
    {
        std::ofstream out(Root() / "fuzz" / "data.json", std::ios::binary | std::ios::trunc);
        out.write(body.data(), static_cast<std::streamsize>(body.size()));
    }
    const engine::Resources resources(Root());
    std::string error;
    const auto asked = resources.LoadJson(path, &error);
    if (!asked && error.empty()) std::abort();  // a refusal says why
    if (asked && path.find("..") != std::string_view::npos && path.find("outside") != std::string_view::npos)
        std::abort();  // nothing beside the root is read
    (void)resources.LoadText(path);
    (void)resources.Exists(path);
    const auto own = resources.LoadJson("fuzz/data");
    if (own && nlohmann::json::parse(body, nullptr, false).is_discarded()) std::abort();
    return 0;
}
