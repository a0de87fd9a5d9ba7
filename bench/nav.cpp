// A navigation path across a city cell (the crossroads template with a block of houses on each
// corner and a row of parked vans): NavMesh::CalculatePath on the cell's placed mesh, beside
// Detour's own queries on the same mesh (the nearest polygons, findPath and findStraightPath,
// and findPath alone). Run with --benchmark_repetitions=10 for the median and the worst run
// ("max").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "content/cells/CityCells.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"

namespace {
// v holds one figure per repetition and must not be empty, since the iterator is dereferenced
// straight away.
double Max(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

// Both are in the cell's own space. CalculatePath turns them into world space first, while
// DetourQueries hands them to Detour unchanged.
const Vector3 kFrom(-50, 0, -50), kTo(50, 0, 50);  // corner to corner across the cell

NavMeshSurface* Cell() {
    Engine::Reset();
    Log::SetLevel(LogLevel::Error);
    // Off the origin, so cell and world coordinates differ: with no rotation or scale, kFrom lands
    // at (58, 0, -266).
    SceneObject* cell = Instantiate(*CityCells::Find(CityCells::Crossroads), Vector3(108, 0, -216));
    auto box = [&](Vector3 at, Vector3 size) {
        SceneObject* o = SceneObject::Create("Block", &cell->transform());
        o->transform().SetLocalPosition(at);
        o->AddComponent<BoxCollider>()->SetSize(size);
    };
    // Three houses in each quadrant, centred 18, 30 and 42 out along x. At 8 wide they leave gaps
    // of 4 between them, and in z they span 13 to 27 from the middle.
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            for (int i = 0; i < 3; ++i) box({sx * (18.0f + i * 12.0f), 4, sz * 20.0f}, {8, 8, 14});
    // Vans 2 wide and 6 apart, so the gaps between them are 4.
    for (int i = 0; i < 6; ++i) box({-45.0f + i * 6.0f, 1, 7.5f}, {2, 2, 4.5f});
    auto* surface = cell->AddComponent<NavMeshSurface>();
    // Built last, because the boxes under the cell have to stand before the mesh is made from it.
    surface->navMeshData = NavMeshBuilder::Build(*cell, {});
    return surface;
}

void CalculatePath(benchmark::State& state) {
    NavMeshSurface* surface = Cell();
    // Converted before the loop, so the timing covers the path query alone.
    const Vector3 from = surface->ToWorld(kFrom), to = surface->ToWorld(kTo);
    NavMeshPath path;
    for (auto _ : state) {
        NavMesh::CalculatePath(from, to, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
    state.counters["corners"] = static_cast<double>(path.corners.size());
    // Size of the whole mesh, not of the path.
    state.counters["polygons"] = surface->navMeshData->polygonCount();
    Engine::Reset();
}

void DetourQueries(benchmark::State& state) {
    const bool whole = state.range(0) != 0;
    NavMeshSurface* surface = Cell();
    const NavMeshData& data = *surface->navMeshData;
    dtNavMeshQuery& q = data.query();
    // Half extents of the search box around each end: x, up, z.
    const float half[3] = {NavMesh::kReach, NavMesh::kReachUp, NavMesh::kReach};
    const float s[3] = {kFrom.x, kFrom.y, kFrom.z}, e[3] = {kTo.x, kTo.y, kTo.z};
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    // Run once untimed, because the findPath-only case still needs the polygon refs and the points
    // on them.
    q.findNearestPoly(s, half, &data.filter(), &startRef, start);
    q.findNearestPoly(e, half, &data.filter(), &endRef, end);
    std::vector<dtPolyRef> polys(NavMesh::kMaxPathPolygons);
    // Three floats for each corner.
    std::vector<float> corners(NavMesh::kMaxPathPolygons * 3);
    int count = 0, cornerCount = 0;
    for (auto _ : state) {
        if (whole) {
            q.findNearestPoly(s, half, &data.filter(), &startRef, start);
            q.findNearestPoly(e, half, &data.filter(), &endRef, end);
        }
        q.findPath(startRef, endRef, start, end, &data.filter(), polys.data(), &count, NavMesh::kMaxPathPolygons);
        // Works on the corridor findPath has just written: count polygons in polys.
        if (whole)
            q.findStraightPath(start, end, polys.data(), count, corners.data(), nullptr, nullptr, &cornerCount,
                               NavMesh::kMaxPathPolygons);
        benchmark::DoNotOptimize(polys.data());
    }
    state.counters["polygons on path"] = count;
    Engine::Reset();
}
}  // namespace

BENCHMARK(CalculatePath)->ComputeStatistics("max", Max)->Unit(benchmark::kMicrosecond);
// 1 times all the queries, 0 times findPath alone.
BENCHMARK(DetourQueries)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("nearest_and_straight")
    ->ComputeStatistics("max", Max)
    ->Unit(benchmark::kMicrosecond);
