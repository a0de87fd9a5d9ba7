#pragma once
#include "platform/math/Vector3.h"
#include "platform/nav/NavMeshHit.h"
#include "platform/nav/NavMeshPath.h"

class NavMeshSurface;

// Queries over the navigation meshes placed in the world (the active NavMeshSurfaces). A path
// stays on one surface: start and goal must lie on the same placed mesh.
class NavMesh {
public:
    // The nearest point of any surface within maxDistance of source.
    static bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance);
    // Plans from `from` to `to` (each within 2 m of the mesh). False, with an invalid path,
    // when either is off the mesh or no path joins them.
    static bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path);

    // Most polygons a path may cross; a longer way gives a partial path.
    static constexpr int kMaxPathPolygons = 512;
    // How far from a point the mesh is looked for: horizontally and vertically.
    static constexpr float kReach = 2.0f;
    static constexpr float kReachUp = 4.0f;

    // The surface nearest to a point within maxDistance, with that nearest point (world).
    static NavMeshSurface* FindSurface(const Vector3& world, float maxDistance, Vector3* nearest = nullptr);
};
