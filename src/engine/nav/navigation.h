#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/world_system.h"

class dtNavMeshQuery;

namespace engine::nav {

class NavMesh;
class NavMeshAgent;

inline constexpr int kAllAreas = -1;

struct NavMeshHit {
    glm::vec3 position{0.0f};
    float distance = 0.0f;
    std::uint64_t polygon = 0;
};

enum class PathStatus { kComplete, kPartial, kInvalid };

struct NavMeshPath {
    std::vector<glm::vec3> corners;  // the straight path, start and end included
    PathStatus status = PathStatus::kInvalid;
    float Length() const;
};

// The navigation of one world: its current mesh (from the scene's walkable area) and its agents.
// Agents move each physics step (after the OnPhysicsStep of every component), in the order they
// were switched on; nothing here reads the wall clock or uses threads.
class Navigation : public WorldSystem {
public:
    explicit Navigation(World& world);
    ~Navigation() override;

    // Makes the mesh the world's (nullptr: none). Agents leave the old mesh and place themselves
    // on the new one at their next step.
    void SetMesh(std::shared_ptr<const NavMesh> mesh);
    const NavMesh* mesh() const { return mesh_.get(); }
    const std::shared_ptr<const NavMesh>& shared_mesh() const { return mesh_; }
    std::uint64_t mesh_version() const { return version_; }

    // The nearest walkable point within max_distance of p, or false.
    bool SamplePosition(const glm::vec3& p, float max_distance, NavMeshHit* hit,
                        int area_mask = kAllAreas) const;
    // A path between two points (each snapped to the mesh within `snap` units). A destination that
    // cannot be reached gives a partial path to the nearest reachable point; false (kInvalid) when
    // either point is off the mesh.
    bool CalculatePath(const glm::vec3& from, const glm::vec3& to, NavMeshPath* path,
                       int area_mask = kAllAreas, float snap = 2.0f) const;
    // The straight path from a polygon and point to another (used by agents).
    bool StraightPath(std::uint64_t from_poly, const glm::vec3& from, std::uint64_t to_poly,
                      const glm::vec3& to, NavMeshPath* path, int area_mask) const;

    const std::vector<NavMeshAgent*>& agents() const { return agents_; }

    void OnPhysicsStep() override;

    void Register(NavMeshAgent* a);
    void Unregister(NavMeshAgent* a);

private:
    std::shared_ptr<const NavMesh> mesh_;
    dtNavMeshQuery* query_ = nullptr;
    std::uint64_t version_ = 0;
    std::vector<NavMeshAgent*> agents_;
    std::vector<NavMeshAgent*> stepping_;  // the copy walked by a step
    std::uint64_t agents_version_ = 0;     // moves on with each change of agents_
    // The last answers of SamplePosition (a pure function of the mesh and its arguments): the
    // monsters chasing one target ask for the same points in one step, each also for its own
    // position once. The answer used longest ago makes room for a new one, so that the shared
    // points stay while a crowd asks for its own.
    struct Sample {
        glm::vec3 p{0.0f};
        float max_distance = -1.0f;  // below 0: empty
        int area_mask = 0;
        bool found = false;
        NavMeshHit hit;
        std::uint64_t used = 0;  // the number of the ask that last read or made it
    };
    static constexpr std::size_t kSamples = 8;
    mutable Sample samples_[kSamples];
    mutable std::uint64_t asks_ = 0;
};

}  // namespace engine::nav
