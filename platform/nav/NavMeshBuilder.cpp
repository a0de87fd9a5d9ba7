/*
 * Turns an object tree's colliders and meshes into a one-tile Detour navigation mesh.
 * CollectTriangles flattens the tree into a list of corners in the root's space, and
 * BuildTriangles runs that list through Recast's stages, each working on the result of the one
 * before, then packs the polygons into a NavMeshData that owns mesh, query and filter. A stage
 * that fails gives null, which Build logs and passes on. ForTemplate puts a process-wide cache in
 * front of Build.
 */
#include "platform/nav/NavMeshBuilder.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/nav/NavMeshData.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshFilter.h"

namespace {
// Set on each polygon and in the query filter's include flags; Detour visits a polygon only when
// the two share a bit, so both sides must use this one.
constexpr unsigned short kWalkFlag = 1;
constexpr int kMaxQueryNodes = 4096;

// Recast's objects, freed with their own functions.
struct RecastParts {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* compact = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* polys = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    // Runs on each return of BuildTriangles, early ones included; the free functions accept null,
    // so stages not reached need no check.
    ~RecastParts() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polys);
        rcFreePolyMeshDetail(detail);
    }
};

void AddTriangles(const Matrix4x4& m, const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                  std::vector<Vector3>& out) {
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            const int index = indices[i + k];
            if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) break;
            out.push_back(m.MultiplyPoint3x4(vertices[index]));
        }
    out.resize(out.size() / 3 * 3);
}

void AddBox(const Matrix4x4& m, Vector3 center, Vector3 size, std::vector<Vector3>& out) {
    const Vector3 h = size * 0.5f;
    std::vector<Vector3> v;
    // Bits 0, 1 and 2 of i choose the positive side in x, y and z: corner 5 (binary 101) is +x,
    // -y, +z.
    for (int i = 0; i < 8; ++i)
        v.push_back(center + Vector3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
    // Clockwise seen from outside, face by face: -x, +x, -y, +y, -z, +z.
    static const std::vector<int> faces = {0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5, 0, 1, 5, 0, 5, 4,
                                           2, 6, 7, 2, 7, 3, 0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6};
    AddTriangles(m, v, faces, out);
}

void Collect(const SceneObject& o, const Matrix4x4& rootInverse, const NavMeshBuildSettings& s,
             std::vector<Vector3>& out) {
    // The layer decides only about this object's own sources; its children are visited below
    // either way.
    if (LayerMask::Contains(s.layerMask, o.layer)) {
        // The root's own pose and scale cancel out, so the walker's sizes count in root units:
        // under a root scaled by 2 a radius of 0.4 covers 0.8 in the world.
        const Matrix4x4 m = rootInverse * o.transform().localToWorldMatrix();
        if (s.useColliders) {
            for (const MeshCollider* c : o.GetComponents<MeshCollider>())
                if (c->enabled() && !c->isTrigger()) AddTriangles(m, c->vertices(), c->triangles(), out);
            for (const BoxCollider* c : o.GetComponents<BoxCollider>())
                if (c->enabled() && !c->isTrigger()) AddBox(m, c->center(), c->size(), out);
        }
        if (s.useMeshes)
            if (const MeshFilter* f = o.GetComponent<MeshFilter>(); f && f->sharedMesh)
                AddTriangles(m, f->sharedMesh->vertices(), f->sharedMesh->triangles(), out);
    }
    for (const Transform* child : o.transform().children()) Collect(child->sceneObject(), rootInverse, s, out);
}
}  // namespace

// The query points into the mesh and so goes first. Either may be null after a build that stopped
// halfway, which Detour's free functions accept. Defined here, where dtQueryFilter is a complete
// type, so that _filter can be deleted.
NavMeshData::~NavMeshData() {
    dtFreeNavMeshQuery(_query);
    dtFreeNavMesh(_mesh);
}

std::vector<Vector3> NavMeshData::Triangles() const {
    std::vector<Vector3> out;
    const dtNavMesh& nav = *_mesh;
    for (int t = 0; t < nav.getMaxTiles(); ++t) {
        const dtMeshTile* tile = nav.getTile(t);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            const dtPolyDetail& d = tile->detailMeshes[p];
            for (int k = 0; k < d.triCount; ++k) {
                const unsigned char* tri = &tile->detailTris[(d.triBase + k) * 4];
                for (int j = 0; j < 3; ++j) {
                    // Indices below vertCount name the polygon's own corners, the rest its extra
                    // detail vertices: with 4 corners and vertBase 10, index 5 is detail vertex 10
                    // + 5 - 4 = 11.
                    const float* v = tri[j] < poly.vertCount
                                         ? &tile->verts[poly.verts[tri[j]] * 3]
                                         : &tile->detailVerts[(d.vertBase + tri[j] - poly.vertCount) * 3];
                    out.emplace_back(v[0], v[1], v[2]);
                }
            }
        }
    }
    return out;
}

std::vector<Vector3> NavMeshBuilder::CollectTriangles(const SceneObject& root, const NavMeshBuildSettings& settings) {
    std::vector<Vector3> out;
    Collect(root, root.transform().localToWorldMatrix().inverse(), settings, out);
    return out;
}

std::shared_ptr<NavMeshData> NavMeshBuilder::Build(const SceneObject& root, const NavMeshBuildSettings& settings) {
    auto data = BuildTriangles(CollectTriangles(root, settings), settings);
    if (!data) Log::Warning("NavMeshBuilder: nothing walkable under '" + root.name + "'");
    return data;
}

std::shared_ptr<NavMeshData> NavMeshBuilder::ForTemplate(const Template& source, const NavMeshBuildSettings& s) {
    // Keyed by the prototype's instance id, never reused: a template made again at the same
    // address (or its prototype rebuilt after Engine::Reset) is built afresh.
    using Key = std::tuple<std::int64_t, float, float, float, float, float, float, float, int, bool, bool>;
    static std::map<Key, std::shared_ptr<NavMeshData>> built;
    const SceneObject& prototype = source.Prototype();
    // Each field of the settings has to be part of the key; calls that differ only in a field left
    // out would share one mesh.
    const Key key{prototype.GetInstanceID(), s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellSize,
                  s.cellHeight, s.minRegionArea, s.layerMask, s.useColliders, s.useMeshes};
    auto it = built.find(key);
    if (it != built.end()) return it->second;
    auto data = Build(prototype, s);
    // A null result is kept too, so a template with nothing walkable is neither tried nor warned
    // about again. Entries stay until exit.
    built.emplace(key, data);
    return data;
}

std::shared_ptr<NavMeshData> NavMeshBuilder::BuildTriangles(const std::vector<Vector3>& triangles,
                                                            const NavMeshBuildSettings& s) {
    // Written as negations so that a NaN size is refused as well.
    if (triangles.size() < 3 || !(s.cellSize > 0) || !(s.cellHeight > 0)) return nullptr;
    const int vertexCount = static_cast<int>(triangles.size());
    const int triangleCount = vertexCount / 3;
    std::vector<float> verts(static_cast<std::size_t>(vertexCount) * 3);
    std::vector<int> tris(static_cast<std::size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        verts[i * 3] = triangles[i].x;
        verts[i * 3 + 1] = triangles[i].y;
        verts[i * 3 + 2] = triangles[i].z;
        tris[i] = i;
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = std::clamp(s.agentSlope, 0.0f, 89.0f);
    // Rounded against the walker: height and radius up, climb down. The defaults give 18 voxels of
    // headroom, 3 of climb and 2 cells of radius.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Recast counts region areas in cells: 4 square metres at 0.2 are about 100.
    cfg.minRegionArea = static_cast<int>(std::max(0.0f, s.minRegionArea) / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(20.0f / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts.data(), vertexCount, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Detour keeps vertices as 16-bit voxel coordinates.
    if (cfg.width <= 0 || cfg.height <= 0 || cfg.width > 0xfff0 || cfg.height > 0xfff0) {
        Log::Warning("NavMeshBuilder: the area is too large for one mesh at this cell size");
        return nullptr;
    }

    rcContext ctx(false);
    RecastParts r;
    r.solid = rcAllocHeightfield();
    if (!r.solid || !rcCreateHeightfield(&ctx, *r.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return nullptr;
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), 0);
    // Takes the normal from each triangle's winding and marks those flat enough; the box top 2, 6,
    // 7 comes out as +y. Steep and downward faces keep area 0 but are still rasterised, so they
    // block the way.
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), vertexCount, tris.data(), triangleCount,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), vertexCount, tris.data(), areas.data(), triangleCount, *r.solid,
                              cfg.walkableClimb))
        return nullptr;
    // This filter has to precede the ledge filter, whose marks it would otherwise undo: it makes
    // low steps within the climb walkable again.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *r.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *r.solid);
    r.compact = rcAllocCompactHeightfield();
    if (!r.compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid, *r.compact))
        return nullptr;
    // Shrinks the area by the radius, so walkers can later be handled as points; passages narrower
    // than twice the radius close.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *r.compact)) return nullptr;
    if (!rcBuildDistanceField(&ctx, *r.compact)) return nullptr;
    if (!rcBuildRegions(&ctx, *r.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;
    r.contours = rcAllocContourSet();
    if (!r.contours || !rcBuildContours(&ctx, *r.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.contours))
        return nullptr;
    r.polys = rcAllocPolyMesh();
    if (!r.polys || !rcBuildPolyMesh(&ctx, *r.contours, cfg.maxVertsPerPoly, *r.polys)) return nullptr;
    r.detail = rcAllocPolyMeshDetail();
    if (!r.detail ||
        !rcBuildPolyMeshDetail(&ctx, *r.polys, *r.compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *r.detail))
        return nullptr;
    if (r.polys->npolys == 0) return nullptr;
    for (int i = 0; i < r.polys->npolys; ++i) {
        // Detour uses the area as an index into its cost table; ground becomes area 0.
        if (r.polys->areas[i] == RC_WALKABLE_AREA) r.polys->areas[i] = 0;
        r.polys->flags[i] = kWalkFlag;
    }

    dtNavMeshCreateParams params{};
    params.verts = r.polys->verts;
    params.vertCount = r.polys->nverts;
    params.polys = r.polys->polys;
    params.polyAreas = r.polys->areas;
    params.polyFlags = r.polys->flags;
    params.polyCount = r.polys->npolys;
    params.nvp = r.polys->nvp;
    params.detailMeshes = r.detail->meshes;
    params.detailVerts = r.detail->verts;
    params.detailVertsCount = r.detail->nverts;
    params.detailTris = r.detail->tris;
    params.detailTriCount = r.detail->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    // The polygon vertices are voxel offsets from bmin, so the box must come from the same mesh.
    rcVcopy(params.bmin, r.polys->bmin);
    rcVcopy(params.bmax, r.polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* navData = nullptr;
    int navSize = 0;
    if (!dtCreateNavMeshData(&params, &navData, &navSize)) return nullptr;

    // The constructor is private and open to this class as a friend, which make_shared is not.
    std::shared_ptr<NavMeshData> out(new NavMeshData());
    out->_mesh = dtAllocNavMesh();
    if (!out->_mesh || dtStatusFailed(out->_mesh->init(navData, navSize, DT_TILE_FREE_DATA))) {
        // init takes over the buffer only on success; after that the mesh frees it.
        dtFree(navData);
        return nullptr;
    }
    out->_query = dtAllocNavMeshQuery();
    if (!out->_query || dtStatusFailed(out->_query->init(out->_mesh, kMaxQueryNodes))) return nullptr;
    out->_filter = std::make_unique<dtQueryFilter>();
    out->_filter->setIncludeFlags(kWalkFlag);
    out->_settings = s;
    // Covers all source triangles, not just the walkable ones, with the walkers' headroom added on
    // top by Recast.
    out->_bounds.SetMinMax({r.polys->bmin[0], r.polys->bmin[1], r.polys->bmin[2]},
                           {r.polys->bmax[0], r.polys->bmax[1], r.polys->bmax[2]});
    out->_polygons = r.polys->npolys;
    return out;
}
