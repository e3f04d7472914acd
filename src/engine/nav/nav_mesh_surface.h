#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/nav/nav_mesh.h"

namespace engine::nav {

// A scene's walkable area. When it becomes active its navigation mesh is built (or taken from the
// cache of built meshes) and made the world's; when it goes, the world has no mesh (unless another
// surface took over meanwhile). A build error leaves the world without a mesh and is kept in error().
class NavMeshSurface : public Cloneable<NavMeshSurface> {
public:
    void SetSource(NavMeshSource source, NavMeshBuildSettings settings = {});
    const NavMeshSource& source() const { return source_; }
    const std::string& error() const { return error_; }
    const NavMesh* mesh() const { return mesh_.get(); }

    void OnActivated() override;
    void OnDeactivated() override;

private:
    NavMeshSource source_;
    NavMeshBuildSettings settings_;
    std::shared_ptr<const NavMesh> mesh_;
    std::string error_;
};

}  // namespace engine::nav
