#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"
#include "platform/nav/NavMeshBuildSettings.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

// A built navigation mesh (a Detour mesh of one tile) in the space of the object tree it was
// built from. It is shared: every placed copy of a cell template walks on its template's data
// through a NavMeshSurface, so placing and moving cells costs nothing here.
class NavMeshData {
public:
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    const NavMeshBuildSettings& settings() const { return _settings; }
    const Bounds& bounds() const { return _bounds; }
    int polygonCount() const { return _polygons; }
    // The walkable area as triangles (three corners each), for drawing and checks.
    std::vector<Vector3> Triangles() const;

    // Detour's objects, for the module's queries and agents.
    dtNavMesh& mesh() const { return *_mesh; }
    dtNavMeshQuery& query() const { return *_query; }
    const dtQueryFilter& filter() const { return *_filter; }

private:
    friend class NavMeshBuilder;
    NavMeshData() = default;
    dtNavMesh* _mesh = nullptr;
    dtNavMeshQuery* _query = nullptr;
    std::unique_ptr<dtQueryFilter> _filter;
    NavMeshBuildSettings _settings;
    Bounds _bounds;
    int _polygons = 0;
};
