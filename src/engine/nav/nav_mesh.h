#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/expected.h"

class dtNavMesh;

namespace engine::nav {

// How a walkable area becomes a navigation mesh (Recast's voxel sizes and the agent it is built for).
struct NavMeshBuildSettings {
    float cell_size = 0.2f;
    float cell_height = 0.1f;
    float agent_height = 2.0f;
    float agent_radius = 0.3f;
    float agent_max_climb = 0.5f;
    float agent_max_slope = 45.0f;  // degrees
    int region_min_size = 2;
    int region_merge_size = 20;
    float edge_max_length = 12.0f;
    float edge_max_error = 1.3f;
    int verts_per_poly = 6;
    float detail_sample_distance = 6.0f;
    float detail_sample_max_error = 1.0f;
};

// A scene's walkable area as triangles: walkable ones (kept where not too steep) and blocking ones
// (obstacles: what lies under or inside them is not walkable).
struct NavMeshSource {
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;          // three vertex indices each
    std::vector<std::uint8_t> walkable;  // one per triangle

    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, bool is_walkable = true);
    // Corners in order around the quad.
    void AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                 bool is_walkable = true);
    // An axis-aligned blocking box (all six faces).
    void AddBox(const glm::vec3& center, const glm::vec3& size);

    // Scene data: {"vertices": [[x, y, z], ...], "triangles": [[i, j, k], ...],
    // "polygons": [[i, j, k, l, ...], ...] (convex, fanned into triangles),
    // "blocked": [[i, j, k], ...] (blocking triangles)}. Bad data is an error, never a crash.
    static Expected<NavMeshSource> FromJson(const nlohmann::json& j);

    // A digest of the content and the settings (the key of the built-mesh cache).
    std::uint64_t Hash(const NavMeshBuildSettings& settings) const;
};

// A built Detour navigation mesh (one tile), shared and never changed after the build. Polygons
// are of area 0 ("Walkable"), area mask bit 1.
class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    static Expected<std::shared_ptr<const NavMesh>> Build(const NavMeshSource& source,
                                                          const NavMeshBuildSettings& settings = {});
    // The same, from a process-wide cache keyed by the content: a scene loaded again reuses its mesh.
    static Expected<std::shared_ptr<const NavMesh>> BuildCached(const NavMeshSource& source,
                                                                const NavMeshBuildSettings& settings = {});

    const dtNavMesh* detour() const { return mesh_; }
    int PolygonCount() const { return polygons_; }
    const NavMeshBuildSettings& settings() const { return settings_; }

private:
    NavMesh() = default;
    dtNavMesh* mesh_ = nullptr;
    int polygons_ = 0;
    NavMeshBuildSettings settings_;
};

}  // namespace engine::nav
