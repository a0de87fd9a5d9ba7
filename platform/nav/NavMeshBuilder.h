#pragma once
#include <memory>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/nav/NavMeshBuildSettings.h"

class SceneObject;
class Template;
class NavMeshData;

// Builds navigation meshes with Recast: the triangles of an object tree's sources are
// voxelised, the walkable surfaces found by slope, headroom and climb, shrunk by the walker's
// radius and turned into Detour's polygons.
class NavMeshBuilder {
public:
    // The walkable surfaces of `root` and everything below it (inactive objects too, so a
    // template's prototype can be used), in root's own space. None, with a warning, when there
    // is nothing walkable.
    static std::shared_ptr<NavMeshData> Build(const SceneObject& root, const NavMeshBuildSettings& settings);
    // The same for a template, built once from its prototype and kept (per template and
    // settings), so each placed copy shares it.
    static std::shared_ptr<NavMeshData> ForTemplate(const Template& source, const NavMeshBuildSettings& settings);
    // From triangles (three corners each, wound clockwise seen from their walkable side).
    static std::shared_ptr<NavMeshData> BuildTriangles(const std::vector<Vector3>& triangles,
                                                       const NavMeshBuildSettings& settings);
    // The source triangles that Build would use.
    static std::vector<Vector3> CollectTriangles(const SceneObject& root, const NavMeshBuildSettings& settings);
};
