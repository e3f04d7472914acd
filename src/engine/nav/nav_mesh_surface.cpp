/*
 * Takes a mesh source through NavMesh::BuildCached to the world's Navigation system, keeping the
 * result in mesh_ so that a later activation hands over the same mesh without asking for a build.
 */
#include "engine/nav/nav_mesh_surface.h"

#include "engine/nav/navigation.h"
#include "engine/world.h"

namespace engine::nav {

void NavMeshSurface::SetSource(NavMeshSource source, NavMeshBuildSettings settings) {
    source_ = std::move(source);
    settings_ = settings;
    // Without this, OnActivated would keep using the mesh of the previous source.
    mesh_.reset();
    if (IsActiveAndEnabled()) OnActivated();
}

void NavMeshSurface::OnActivated() {
    error_.clear();
    if (!mesh_) {
        if (source_.triangles.empty()) return;  // nothing yet
        auto built = NavMesh::BuildCached(source_, settings_);
        if (!built) {
            error_ = built.error();
            return;
        }
        mesh_ = *built;
    }
    world().AddSystem<Navigation>().SetMesh(mesh_);
}

void NavMeshSurface::OnDeactivated() {
    Navigation* nav = world().GetSystem<Navigation>();
    if (nav && mesh_ && nav->mesh() == mesh_.get()) nav->SetMesh(nullptr);
}

}  // namespace engine::nav
