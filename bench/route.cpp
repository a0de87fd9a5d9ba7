// Route finding on the city map: VXManager::FindRouteToCell between opposite corners of the city
// and between two neighbouring districts, beside a plain breadth-first search over the same cell
// graph (the reference: the same moves, with each template's lane answers worked out once and
// the grid held as a flat array). The map is generated from content/maps/VXCityLayout.json in
// memory, as the map tool does; if that fails, a 40 x 40 grid of one-lane junctions stands in
// (the log and the counters say which).
//
// Counters: moves = the route's cell moves; bfs_moves = the fewest moves (the search is greedy
// best-first, so its routes may be longer); expanded = cells the reference took from its queue.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "content/cells/CityCells.h"
#include "content/maps/CityMapBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonValue.h"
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

std::filesystem::path ContentFolder() {
    if (const char* env = std::getenv("HYDRANT_CONTENT")) return env;
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "content";
}

std::optional<JsonDict> ReadDict(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return JsonReader::ParseDict(text.str());
}

struct Place {
    int x = 0, y = 0;
};

class City {
public:
    static City& Get() {
        static City city;
        return city;
    }

    VXManager* manager = nullptr;
    std::string source;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;

    // The recorded place nearest to (x, y).
    Place Nearest(int x, int y) const {
        Place best;
        long long bestD = std::numeric_limits<long long>::max();
        for (const auto& [key, rec] : VXManagerRouteAccess::Cells(*manager)) {
            const auto p = VXCellKey::Parse(key);
            if (!p) continue;
            const long long d =
                std::llabs(static_cast<long long>(p->x) - x) + std::llabs(static_cast<long long>(p->y) - y);
            if (d < bestD) {
                bestD = d;
                best = {p->x, p->y};
            }
        }
        return best;
    }

    // The place made live, and one of its entry lanes from which a route to `to` exists.
    TrafficWaypoint* StartLane(Place from, Place to) {
        VXCellData* rec = VXManagerRouteAccess::Cells(*manager).Find(VXCellKey::Make(from.x, from.y));
        VXCell* cell = rec->cell.get();
        if (!cell) {
            SceneObject* o = Instantiate(*manager->Prefabs().at(rec->prefabid));
            cell = o->GetComponent<VXCell>();
            cell->Initialize(from.x, from.y, from.x, from.y, 0, 0, VXManagerRouteAccess::Cells(*manager).HandleOf(rec));
            rec->cell = cell;
        }
        for (VXDirection side : VXSides::kOrder) {
            if (!cell->IsExit(side)) continue;
            for (const Ref<TrafficWaypoint>& lane : cell->TrafficEntries(side)) {
                if (!lane) continue;
                auto r = manager->FindRouteToCell(to.x, to.y, VXAny, lane.get(), VXDestination1, false);
                if (r && !r->path.empty()) return lane.get();
            }
        }
        return nullptr;
    }

    // The reference's view of the graph: template ids on a flat grid, and per template and
    // entry side the exit sides its lanes reach (the lane test done once per template).
    int Id(int x, int y) const {
        if (x < minX || x > maxX || y < minY || y > maxY) return -1;
        return grid[static_cast<std::size_t>((y - minY) * Width() + (x - minX))];
    }
    int Width() const { return maxX - minX + 1; }
    int Height() const { return maxY - minY + 1; }
    std::vector<int> grid;
    std::vector<std::array<VXDirection, 4>> exitsByEntry;  // by template id
    std::vector<VXDirection> roads;                        // by template id

private:
    City() {
        Engine::Reset();
        LogCapture quiet;
        SceneObject* o = SceneObject::Create("World");
        o->SetActive(false);
        manager = o->AddComponent<VXManager>();
        manager->CellPrefabs = CityCells::CellPrefabs();
        manager->NPCCap = 0;
        o->SetActive(true);
        if (!LoadCityMap()) Generate();
        std::cerr << "bench_route: " << source << ", " << VXManagerRouteAccess::Cells(*manager).size() << " cells\n";
        BuildReference();
    }

    bool LoadCityMap() {
        const std::filesystem::path content = ContentFolder();
        std::optional<JsonDict> layout = ReadDict(content / "maps" / std::string(CityMapBuilder::kLayoutFile));
        if (!layout) return false;
        std::optional<JsonDict> fires = ReadDict(content / layout->Get("fireTable").AsString());
        if (!fires) return false;
        std::optional<CityMapBuilder::Files> files = CityMapBuilder::Build(*layout, *fires);
        if (!files || files->empty()) return false;
        std::optional<JsonDict> map = JsonReader::ParseDict(files->front().second);
        if (!map) return false;
        const JsonDict cells = map->Get("Cells").AsDict();
        if (cells.IsNull() || cells.empty()) return false;
        bool first = true;
        for (const auto& entry : cells) {
            const auto p = VXCellKey::Parse(entry.Key());
            if (!p) continue;
            VXCellData& rec = VXManagerRouteAccess::Cells(*manager).GetOrAdd(entry.Key());
            if (!rec.SetData(entry.Value().AsDict())) return false;
            Grow(p->x, p->y, first);
            first = false;
        }
        source = "city map " + files->front().first;
        return true;
    }

    void Generate() {
        VXManagerRouteAccess::Cells(*manager).Clear();
        constexpr int n = 40;
        for (int x = 0; x < n; ++x) {
            for (int y = 0; y < n; ++y) {
                VXDirection mask = VXNone;
                if (y + 1 < n) mask |= VXNorth;
                if (y > 0) mask |= VXSouth;
                if (x + 1 < n) mask |= VXWest;
                if (x > 0) mask |= VXEast;
                int id = 0;
                for (const CellPlan& plan : CityCells::Plans())
                    if (plan.Exits() == mask && plan.MaxLanes() == 1 && plan.station == CellStation::None &&
                        !plan.roundabout && !plan.trafficLights) {
                        id = plan.id;
                        break;
                    }
                VXManagerRouteAccess::Cells(*manager).GetOrAdd(VXCellKey::Make(x, y), id);
                Grow(x, y, x == 0 && y == 0);
            }
        }
        source = "generated 40 x 40 grid (the city map could not be built)";
    }

    void Grow(int x, int y, bool first) {
        if (first) {
            minX = maxX = x;
            minY = maxY = y;
            return;
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }

    void BuildReference() {
        grid.assign(static_cast<std::size_t>(Width() * Height()), -1);
        int maxId = 0;
        for (const auto& [key, rec] : VXManagerRouteAccess::Cells(*manager)) {
            const auto p = VXCellKey::Parse(key);
            grid[static_cast<std::size_t>((p->y - minY) * Width() + (p->x - minX))] = rec->prefabid;
            maxId = std::max(maxId, rec->prefabid);
        }
        exitsByEntry.assign(static_cast<std::size_t>(maxId + 1), {VXNone, VXNone, VXNone, VXNone});
        roads.assign(static_cast<std::size_t>(maxId + 1), VXNone);
        for (const auto& [id, t] : manager->Prefabs()) {
            if (id < 0 || id > maxId) continue;
            VXCell* cell = t->Prototype().GetComponent<VXCell>();
            roads[static_cast<std::size_t>(id)] = cell->Exits();
            for (std::size_t e = 0; e < 4; ++e) {
                const VXDirection in = VXSides::kOrder[e];
                if (!cell->IsExit(in)) continue;
                for (VXDirection out : VXSides::kOrder)
                    if (out != in && cell->IsExit(out) &&
                        manager->IsExitAvailable(&cell->TrafficEntries(in), cell->TrafficExits(out), &cell->Transf()))
                        exitsByEntry[static_cast<std::size_t>(id)][e] |= out;
            }
        }
    }
};

// Fewest moves from the start cell (left by `firstExits`) to the goal; -1 when none.
int ReferenceBfs(const City& c, Place from, VXDirection firstExits, Place to, int& expanded) {
    const int w = c.Width(), h = c.Height();
    std::vector<int> dist(static_cast<std::size_t>(w * h * 4), -1);
    std::deque<int> open;
    auto push = [&](int x, int y, VXDirection in, int d) {
        if (c.Id(x, y) < 0) return false;
        const std::size_t s = static_cast<std::size_t>(((y - c.minY) * w + (x - c.minX)) * 4 + VXSides::Index(in));
        if (dist[s] >= 0) return false;
        dist[s] = d;
        open.push_back(static_cast<int>(s));
        return true;
    };
    for (VXDirection s : VXSides::kOrder) {
        if (!(firstExits & s)) continue;
        int nx = 0, ny = 0;
        VXCell::NeighborPlace(from.x, from.y, s, nx, ny);
        if (nx == to.x && ny == to.y) return 1;
        push(nx, ny, VXSides::Facing(s), 1);
    }
    expanded = 0;
    while (!open.empty()) {
        const int s = open.front();
        open.pop_front();
        ++expanded;
        const int place = s / 4;
        const int x = place % w + c.minX, y = place / w + c.minY;
        const VXDirection exits = c.exitsByEntry[static_cast<std::size_t>(c.Id(x, y))][static_cast<std::size_t>(s % 4)];
        for (VXDirection out : VXSides::kOrder) {
            if (!(exits & out)) continue;
            int nx = 0, ny = 0;
            VXCell::NeighborPlace(x, y, out, nx, ny);
            if (nx == to.x && ny == to.y) return dist[static_cast<std::size_t>(s)] + 1;
            push(nx, ny, VXSides::Facing(out), dist[static_cast<std::size_t>(s)] + 1);
        }
    }
    return -1;
}

struct Trip {
    Place from, to;
};

// 0: opposite corners of the city; 1: the Centre district to Northside, next to it.
Trip TripFor(const City& c, int which) {
    if (which == 0) return {c.Nearest(c.minX, c.minY), c.Nearest(c.maxX, c.maxY)};
    if (c.source.rfind("city map", 0) == 0) return {c.Nearest(-172, -138), c.Nearest(-172, -124)};
    return {c.Nearest(10, 10), c.Nearest(10, 24)};
}

void SetLabel(benchmark::State& state, const City& c, const Trip& t) {
    state.SetLabel(VXCellKey::Make(t.from.x, t.from.y) + " to " + VXCellKey::Make(t.to.x, t.to.y) + ", " +
                   (c.source.rfind("city map", 0) == 0 ? "city map" : "generated grid"));
}

void FindRouteToCell(benchmark::State& state) {
    City& c = City::Get();
    const Trip t = TripFor(c, static_cast<int>(state.range(0)));
    TrafficWaypoint* lane = c.StartLane(t.from, t.to);
    if (!lane) {
        state.SkipWithError("no route between the places");
        return;
    }
    std::size_t moves = 0;
    for (auto _ : state) {
        auto r = c.manager->FindRouteToCell(t.to.x, t.to.y, VXAny, lane, VXDestination1, false);
        moves = r->path.size() - 1;
        benchmark::DoNotOptimize(r);
    }
    state.counters["moves"] = static_cast<double>(moves);
    SetLabel(state, c, t);
}
BENCHMARK(FindRouteToCell)->Arg(0)->Arg(1)->ArgName("trip")->Unit(benchmark::kMicrosecond);

void ReferenceBreadthFirst(benchmark::State& state) {
    City& c = City::Get();
    const Trip t = TripFor(c, static_cast<int>(state.range(0)));
    TrafficWaypoint* lane = c.StartLane(t.from, t.to);
    if (!lane) {
        state.SkipWithError("no route between the places");
        return;
    }
    // The start cell is left by the sides its live lane reaches, as the search's seeds are.
    VXCell* start = lane->GetComponentInParent<VXCell>();
    VXDirection firstExits = VXNone;
    for (const auto& p : c.manager->GetAdjacentCells(start, lane))
        firstExits |= VXManager::GetExitDirection(t.from.x, t.from.y, p->X, p->Y);
    int moves = 0, expanded = 0;
    for (auto _ : state) {
        moves = ReferenceBfs(c, t.from, firstExits, t.to, expanded);
        benchmark::DoNotOptimize(moves);
    }
    state.counters["bfs_moves"] = moves;
    state.counters["expanded"] = expanded;
    SetLabel(state, c, t);
}
BENCHMARK(ReferenceBreadthFirst)->Arg(0)->Arg(1)->ArgName("trip")->Unit(benchmark::kMicrosecond);

}  // namespace
