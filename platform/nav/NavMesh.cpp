/*
 * Answers position and path queries by running Detour on the mesh of each active surface. World
 * points are taken into a surface's own space for the query, and the results are brought back to
 * world space before they reach the caller. The surface nearest to the start is chosen first, and
 * the whole path is then planned on that one mesh. Nothing is kept between calls.
 */
#include "platform/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/math/Mathf.h"
#include "platform/math/Matrix4x4.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavMeshSurface.h"

namespace {
// Works wholly in the surface's space; extents are half sizes of the search box.
bool Nearest(const NavMeshData& data, const Vector3& local, const Vector3& extents, dtPolyRef& ref, Vector3& at) {
    const float centre[3] = {local.x, local.y, local.z};
    const float half[3] = {extents.x, extents.y, extents.z};
    float found[3];
    ref = 0;
    // Detour reports success with a zero ref when the box holds no polygon, so both are checked.
    if (dtStatusFailed(data.query().findNearestPoly(centre, half, &data.filter(), &ref, found)) || !ref) return false;
    at = {found[0], found[1], found[2]};
    return true;
}
}  // namespace

namespace {
// The surface whose mesh comes nearest to a world point within the extents, with the polygon
// and the point (in the surface's space).
NavMeshSurface* NearestOnSurfaces(const Vector3& world, const Vector3& extents, float maxDistance, dtPolyRef& ref,
                                  Vector3& local, Vector3* nearestWorld) {
    NavMeshSurface* best = nullptr;
    float bestDistance = maxDistance;
    for (NavMeshSurface* s : NavMeshSurface::Active()) {
        if (!s->navMeshData) continue;
        dtPolyRef r;
        Vector3 at;
        if (!Nearest(*s->navMeshData, s->ToLocal(world), extents, r, at)) continue;
        const Vector3 w = s->ToWorld(at);
        const float d = Vector3::Distance(w, world);
        // The search box reaches further at its corners than maxDistance, so the real distance is
        // tested here. It is measured in world space to be comparable between surfaces; on a tie
        // the later surface wins.
        if (d <= bestDistance) {
            bestDistance = d;
            best = s;
            ref = r;
            local = at;
            if (nearestWorld) *nearestWorld = w;
        }
    }
    return best;
}
}  // namespace

NavMeshSurface* NavMesh::FindSurface(const Vector3& world, float maxDistance, Vector3* nearest) {
    dtPolyRef ref;
    Vector3 local;
    return NearestOnSurfaces(world, Vector3(maxDistance, maxDistance, maxDistance), maxDistance, ref, local, nearest);
}

bool NavMesh::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance) {
    hit = NavMeshHit{};
    Vector3 at;
    // Written as a negated >= so that a NaN distance is refused as well.
    if (!(maxDistance >= 0) || !FindSurface(source, maxDistance, &at)) return false;
    hit.position = at;
    hit.distance = Vector3::Distance(at, source);
    hit.hit = true;
    return true;
}

bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) {
    // Cleared before anything can fail, so a false return leaves no corners of an earlier path.
    path.Clear();
    const Vector3 reach(kReach, kReachUp, kReach);
    dtPolyRef startRef, endRef;
    Vector3 start, end;
    // With an infinite distance the reach box alone limits the search.
    NavMeshSurface* surface = NearestOnSurfaces(from, reach, Mathf::Infinity, startRef, start, nullptr);
    if (!surface) return false;
    const NavMeshData& data = *surface->navMeshData;
    // The goal is sought on the start's surface only, which is what keeps a path on one mesh.
    if (!Nearest(data, surface->ToLocal(to), reach, endRef, end)) return false;
    dtPolyRef polys[kMaxPathPolygons];
    int count = 0;
    const float s[3] = {start.x, start.y, start.z}, e[3] = {end.x, end.y, end.z};
    const dtStatus status = data.query().findPath(startRef, endRef, s, e, &data.filter(), polys, &count, kMaxPathPolygons);
    if (dtStatusFailed(status) || count == 0) return false;
    float goal[3] = {e[0], e[1], e[2]};
    // The path stops short of the goal's polygon, so aim for the point of its last polygon closest
    // to the goal.
    if (polys[count - 1] != endRef) data.query().closestPointOnPoly(polys[count - 1], e, goal, nullptr);
    float corners[kMaxPathPolygons * 3];
    int cornerCount = 0;
    if (dtStatusFailed(data.query().findStraightPath(s, goal, polys, count, corners, nullptr, nullptr, &cornerCount,
                                                     kMaxPathPolygons)))
        return false;
    const Matrix4x4 toWorld = surface->toWorld();
    path.corners.reserve(static_cast<std::size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i)
        path.corners.push_back(toWorld.MultiplyPoint3x4({corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]}));
    // Both tests count: a path cut off at kMaxPathPolygons shows by its last polygon, an
    // unreachable goal also by Detour's partial flag.
    path.status = polys[count - 1] == endRef && !dtStatusDetail(status, DT_PARTIAL_RESULT) ? NavMeshPathStatus::Complete
                                                                                         : NavMeshPathStatus::Partial;
    return true;
}
