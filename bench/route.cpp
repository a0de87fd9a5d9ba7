// Route finding on the city map (the committed map and its sub-level, as the game loads them):
// VXManager::FindRouteToCell over many trips of every length, beside a plain breadth-first
// search over the same cell graph (the reference: the same moves, with each template's lane
// answers worked out once and the grid held as a flat array). Trips are drawn with a fixed seed
// between recorded places at a Manhattan distance in the bucket's range, each from an entry
// lane of its start cell from which the city has a route.
//
// Per bucket: one iteration plans every trip once. Counters: trips; median_us and worst_us, the
// processor time of one trip; moves, the mean route length in cell moves; bfs_moves, the reference's
// mean (the fewest moves; the search is greedy best-first, so its routes may be longer);
// longer_pct, the share of trips whose route is longer than the fewest moves. The program fails
// when it cannot load the city map.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/BenchSupport.h"
#include "content/maps/CityWorld.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "world/TrafficWaypoint.h"
#include "world/VXCell.h"
#include "world/VXCellData.h"
#include "world/VXCellKey.h"
#include "world/VXManager.h"
#include "world/VXSides.h"

struct VXManagerRouteAccess {
    static VXCellTable& Cells(VXManager& m) { return m._cells; }
};

namespace {

constexpr const char* kMap = "VXCity.json";

struct Place {
    int x = 0, y = 0;
};

struct Trip {
    Place from, to;
    TrafficWaypoint* lane = nullptr;  // an entry lane of the start cell with a route to `to`
    VXDirection firstExits = VXNone;  // the sides that lane can leave the start cell by
};

// The distance buckets: [lo, hi] cell moves apart (Manhattan).
struct Bucket {
    int lo, hi;
};
constexpr std::array<Bucket, 4> kBuckets{{{1, 4}, {5, 15}, {16, 40}, {41, 1000}}};
constexpr int kTripsPerBucket = 150;

class City {
public:
    static City& Get() {
        static City city;
        return city;
    }

    VXManager* manager = nullptr;
    bool loaded = false;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    std::array<std::vector<Trip>, kBuckets.size()> trips;

    // The start cell made live where the trip begins: one object per template, moved there.
    void PlaceStart(const Trip& t) {
        VXCellTable& cells = VXManagerRouteAccess::Cells(*manager);
        VXCellData* rec = cells.Find(VXCellKey::Make(t.from.x, t.from.y));
        VXCell*& cell = _starts[rec->prefabid];
        if (!cell) cell = Instantiate(*manager->Prefabs().at(rec->prefabid))->GetComponent<VXCell>();
        cell->Initialize(t.from.x, t.from.y, t.from.x, t.from.y, 0, 0, cells.HandleOf(rec));
    }

    // The reference's view of the graph: template ids on a flat grid, and per template and
    // entry side the exit sides its lanes reach (the lane test done once per template).
    int Id(int x, int y) const {
        if (x < minX || x > maxX || y < minY || y > maxY) return -1;
        return grid[static_cast<std::size_t>((y - minY) * Width() + (x - minX))];
    }
    int Width() const { return maxX - minX + 1; }
    std::vector<int> grid;
    std::vector<std::array<VXDirection, 4>> exitsByEntry;  // by template id

private:
    std::unordered_map<int, VXCell*> _starts;

    City() {
        Engine::Reset();
        Log::SetLevel(LogLevel::Warning);
        VXManager::SetMapFolder(Content() / "maps");
        manager = CityWorld::CreateManager();
        loaded = manager->LoadWorld(kMap) && !manager->Cells().empty();
        if (!loaded) return;
        Log::SetLevel(LogLevel::Error);  // the searches' own lines
        BuildReference();
        DrawTrips();
    }

    void BuildReference() {
        bool first = true;
        std::vector<Place> places;
        for (const auto& [key, rec] : manager->Cells()) {
            const auto p = VXCellKey::Parse(key);
            if (!p) continue;
            places.push_back({p->x, p->y});
            minX = first ? p->x : std::min(minX, p->x);
            maxX = first ? p->x : std::max(maxX, p->x);
            minY = first ? p->y : std::min(minY, p->y);
            maxY = first ? p->y : std::max(maxY, p->y);
            first = false;
        }
        grid.assign(static_cast<std::size_t>(Width() * (maxY - minY + 1)), -1);
        int maxId = 0;
        for (const auto& [key, rec] : manager->Cells()) {
            const auto p = VXCellKey::Parse(key);
            grid[static_cast<std::size_t>((p->y - minY) * Width() + (p->x - minX))] = rec->prefabid;
            maxId = std::max(maxId, rec->prefabid);
        }
        exitsByEntry.assign(static_cast<std::size_t>(maxId + 1), {VXNone, VXNone, VXNone, VXNone});
        for (const auto& [id, t] : manager->Prefabs()) {
            if (id < 0 || id > maxId) continue;
            VXCell* cell = t->Prototype().GetComponent<VXCell>();
            for (std::size_t e = 0; e < 4; ++e) {
                const VXDirection in = VXSides::kOrder[e];
                if (!cell->IsExit(in)) continue;
                for (VXDirection out : VXSides::kOrder)
                    if (out != in && cell->IsExit(out) &&
                        manager->IsExitAvailable(&cell->TrafficEntries(in), cell->TrafficExits(out), &cell->Transf()))
                        exitsByEntry[static_cast<std::size_t>(id)][e] |= out;
            }
        }
        _places = std::move(places);
    }

    void DrawTrips() {
        std::mt19937 random(20260101);
        std::uniform_int_distribution<std::size_t> pick(0, _places.size() - 1);
        for (std::size_t b = 0; b < kBuckets.size(); ++b) {
            for (int tries = 0; trips[b].size() < kTripsPerBucket && tries < 200000; ++tries) {
                Trip t{_places[pick(random)], _places[pick(random)]};
                const int d = std::abs(t.from.x - t.to.x) + std::abs(t.from.y - t.to.y);
                if (d < kBuckets[b].lo || d > kBuckets[b].hi) continue;
                if (!FindLane(t)) continue;
                trips[b].push_back(t);
            }
        }
    }

    bool FindLane(Trip& t) {
        PlaceStart(t);
        VXCell* cell = _starts[VXManagerRouteAccess::Cells(*manager).Find(VXCellKey::Make(t.from.x, t.from.y))->prefabid];
        for (VXDirection side : VXSides::kOrder) {
            if (!cell->IsExit(side)) continue;
            for (const Ref<TrafficWaypoint>& lane : cell->TrafficEntries(side)) {
                if (!lane) continue;
                auto r = manager->FindRouteToCell(t.to.x, t.to.y, VXAny, lane.get(), VXDestination1, false);
                if (!r || r->path.empty()) continue;
                t.lane = lane.get();
                for (const auto& p : manager->GetAdjacentCells(cell, t.lane))
                    t.firstExits |= VXManager::GetExitDirection(t.from.x, t.from.y, p->X, p->Y);
                return true;
            }
        }
        return false;
    }

    std::vector<Place> _places;
};

// Fewest moves from the start cell (left by `firstExits`) to the goal; -1 when none.
int ReferenceBfs(const City& c, const Trip& t, std::vector<int>& dist, std::deque<int>& open) {
    const int w = c.Width();
    dist.assign(c.grid.size() * 4, -1);
    open.clear();
    auto push = [&](int x, int y, VXDirection in, int d) {
        if (c.Id(x, y) < 0) return;
        const std::size_t s = static_cast<std::size_t>(((y - c.minY) * w + (x - c.minX)) * 4 + VXSides::Index(in));
        if (dist[s] >= 0) return;
        dist[s] = d;
        open.push_back(static_cast<int>(s));
    };
    for (VXDirection s : VXSides::kOrder) {
        if (!(t.firstExits & s)) continue;
        int nx = 0, ny = 0;
        VXCell::NeighborPlace(t.from.x, t.from.y, s, nx, ny);
        if (nx == t.to.x && ny == t.to.y) return 1;
        push(nx, ny, VXSides::Facing(s), 1);
    }
    while (!open.empty()) {
        const int s = open.front();
        open.pop_front();
        const int place = s / 4;
        const int x = place % w + c.minX, y = place / w + c.minY;
        const VXDirection exits = c.exitsByEntry[static_cast<std::size_t>(c.Id(x, y))][static_cast<std::size_t>(s % 4)];
        for (VXDirection out : VXSides::kOrder) {
            if (!(exits & out)) continue;
            int nx = 0, ny = 0;
            VXCell::NeighborPlace(x, y, out, nx, ny);
            if (nx == t.to.x && ny == t.to.y) return dist[static_cast<std::size_t>(s)] + 1;
            push(nx, ny, VXSides::Facing(out), dist[static_cast<std::size_t>(s)] + 1);
        }
    }
    return -1;
}

bool failed = false;

// Times every trip of the bucket once per iteration with plan(trip) -> moves.
template <class Plan>
void RunTrips(benchmark::State& state, Plan plan) {
    City& c = City::Get();
    if (!c.loaded) {
        failed = true;
        state.SkipWithError("the city map does not load");
        return;
    }
    const std::vector<Trip>& trips = c.trips[static_cast<std::size_t>(state.range(0))];
    const Bucket bucket = kBuckets[static_cast<std::size_t>(state.range(0))];
    if (trips.empty()) {
        failed = true;
        state.SkipWithError("no trips of this length in the city");
        return;
    }
    std::vector<double> us;
    long long moves = 0;
    for (auto _ : state) {
        us.clear();
        moves = 0;
        double total = 0;
        for (const Trip& t : trips) {
            c.PlaceStart(t);
            const double t0 = ThreadSeconds();
            const int m = plan(c, t);
            const double s = ThreadSeconds() - t0;
            total += s;
            us.push_back(s * 1e6);
            moves += m;
        }
        state.SetIterationTime(total);
    }
    std::sort(us.begin(), us.end());
    state.counters["trips"] = static_cast<double>(trips.size());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["worst_us"] = us.back();
    state.counters["moves"] = static_cast<double>(moves) / static_cast<double>(trips.size());
    state.SetLabel(std::to_string(bucket.lo) + "-" + std::to_string(bucket.hi) + " cells apart");
}

void FindRouteToCell(benchmark::State& state) {
    long long longer = 0, trips = 0;
    std::vector<int> dist;
    std::deque<int> open;
    RunTrips(state, [&](City& c, const Trip& t) {
        auto r = c.manager->FindRouteToCell(t.to.x, t.to.y, VXAny, t.lane, VXDestination1, false);
        return r ? static_cast<int>(r->path.size()) - 1 : 0;
    });
    // The fewest moves beside each route, outside the timing.
    City& c = City::Get();
    if (!c.loaded) return;
    double bfs = 0;
    for (const Trip& t : c.trips[static_cast<std::size_t>(state.range(0))]) {
        c.PlaceStart(t);
        auto r = c.manager->FindRouteToCell(t.to.x, t.to.y, VXAny, t.lane, VXDestination1, false);
        const int fewest = ReferenceBfs(c, t, dist, open);
        bfs += fewest;
        ++trips;
        if (r && static_cast<int>(r->path.size()) - 1 > fewest) ++longer;
    }
    if (trips == 0) return;
    state.counters["bfs_moves"] = bfs / static_cast<double>(trips);
    state.counters["longer_pct"] = 100.0 * static_cast<double>(longer) / static_cast<double>(trips);
}
BENCHMARK(FindRouteToCell)->DenseRange(0, kBuckets.size() - 1)->ArgName("bucket")->UseManualTime()->Unit(benchmark::kMicrosecond);

void ReferenceBreadthFirst(benchmark::State& state) {
    std::vector<int> dist;
    std::deque<int> open;
    RunTrips(state, [&](City& c, const Trip& t) { return ReferenceBfs(c, t, dist, open); });
}
BENCHMARK(ReferenceBreadthFirst)
    ->DenseRange(0, kBuckets.size() - 1)
    ->ArgName("bucket")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!std::filesystem::is_regular_file(Content() / "maps" / kMap)) {
        std::fprintf(stderr, "bench_route: no city map %s (set HYDRANT_CONTENT to the content folder)\n",
                     (Content() / "maps" / kMap).string().c_str());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return failed ? 1 : 0;
}
