// Arbitrary text as a scene's walkable area. A source that reads has finite vertices, whole
// triangles that point at them and one walkable flag each, and a digest that depends on its content
// alone; small ones are also built into a navigation mesh, which may fail but never crash.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/nav/nav_mesh.h"

namespace {

// Keeps the build cheap: a few faces over a small area.
constexpr std::size_t kBuildTriangles = 32;
constexpr float kBuildExtent = 24.0f;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using engine::nav::NavMeshSource;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return 0;
    auto src = NavMeshSource::FromJson(j);
    if (!src) return 0;
    const std::size_t nt = src->triangles.size() / 3;
    if (nt == 0 || src->triangles.size() % 3 != 0 || src->walkable.size() != nt) std::abort();
    bool small = nt <= kBuildTriangles;
    for (const auto& v : src->vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) std::abort();
        small = small && std::fabs(v.x) <= kBuildExtent && std::fabs(v.y) <= kBuildExtent &&
                std::fabs(v.z) <= kBuildExtent;
    }
    for (int i : src->triangles)
        if (i < 0 || static_cast<std::size_t>(i) >= src->vertices.size()) std::abort();
    const NavMeshSource copy = *src;
    if (copy.Hash({}) != src->Hash({})) std::abort();
    if (small) (void)engine::nav::NavMesh::Build(*src);
    return 0;
}
