#pragma once
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "WorldTestSupport.h"
#include "core/QVObject.h"
#include "world/VXAssetData.h"
#include "world/VXCellData.h"
#include "world/VXCellKey.h"
#include "world/VXCellTable.h"
#include "world/VXDestination.h"

// The manager's records, spawn lane and live-cell list, for grids laid out by hand.
struct VXManagerRouteAccess {
    static VXCellTable& Cells(VXManager& m) { return m._cells; }
    static void SetSpawnWaypoint(VXManager& m, TrafficWaypoint* w) { m._spawnWaypoint = w; }
    static std::vector<Ref<VXCell>>& VisibleCells(VXManager& m) { return m._visibleCells; }
    static std::unordered_map<std::string, std::shared_ptr<VXManager::VXRouteData>>& RouteVisited(VXManager& m) {
        return m._routeVisited;
    }
};

namespace route_test {

using RouteData = VXManager::VXRouteData;
using PathData = VXManager::VXPathData;

// Everything the route code does to cells and every route event, in order, as text.
inline std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

inline std::string SideLetters(VXDirection d) {
    std::string s;
    if (d & VXNorth) s += 'N';
    if (d & VXSouth) s += 'S';
    if (d & VXWest) s += 'W';
    if (d & VXEast) s += 'E';
    return s.empty() ? "0" : s;
}

// A cell that records its arrow operations into Events().
class RecordingCell : public VXCell {
public:
    void HideDirectionArrow() override {
        Events().push_back("hide " + GetKey());
        VXCell::HideDirectionArrow();
    }
    void ShowDirectionArrow(VXDirection cellentry, VXDirection cellexit) override {
        Events().push_back("show " + GetKey() + " " + SideLetters(cellentry) + ">" + SideLetters(cellexit));
        VXCell::ShowDirectionArrow(cellentry, cellexit);
    }
};

// A test road cell: one lane each way on every road side. Each entry lane runs "In X" -> "Mid X"
// and the middle waypoint forks to the exit lanes "Out Y" of the sides in leadsTo[X] (its own
// side only with uTurn).
struct RouteCellPlan {
    int id = 0;
    VXDirection roads = VXNone;
    std::array<VXDirection, 4> leadsTo{VXAny, VXAny, VXAny, VXAny};  // per entry side N, S, W, E
    bool uTurn = false;
    std::vector<std::pair<VXDestinationType, VXDirection>> markers;  // type, access sides
};

inline Template MakeRouteCell(std::string name, RouteCellPlan plan) {
    return Template(std::move(name), [plan](SceneObject& root) {
        auto* cell = root.AddComponent<RecordingCell>();
        cell->PrefabId = plan.id;
        cell->SetExits(plan.roads);
        std::array<TrafficWaypoint*, 4> in{}, mid{}, out{};
        auto lane = [&](const std::string& n) {
            return SceneObject::Create(n, &root.transform())->AddComponent<TrafficWaypoint>();
        };
        for (std::size_t s = 0; s < 4; ++s) {
            const VXDirection side = VXSides::kOrder[s];
            if (!(plan.roads & side)) continue;
            const std::string letter = SideLetters(side);
            in[s] = lane("In " + letter);
            mid[s] = lane("Mid " + letter);
            out[s] = lane("Out " + letter);
            in[s]->Destinations = TrafficWaypoint::Array{mid[s]};
            cell->SetTrafficEntries(side, {in[s]});
            cell->SetTrafficExits(side, {out[s]});
        }
        for (std::size_t s = 0; s < 4; ++s) {
            if (!mid[s]) continue;
            TrafficWaypoint::Array to;
            for (std::size_t t = 0; t < 4; ++t)
                if (out[t] && (plan.leadsTo[s] & VXSides::kOrder[t]) && (t != s || plan.uTurn)) to.emplace_back(out[t]);
            if (!to.empty()) mid[s]->Destinations = to;
        }
        for (std::size_t k = 0; k < plan.markers.size(); ++k) {
            auto* d =
                SceneObject::Create("Dest " + std::to_string(k), &root.transform())->AddComponent<VXDestination>();
            d->Type = plan.markers[k].first;
            d->SetAccessFrom(plan.markers[k].second);
            cell->Destinations.emplace_back(d);
        }
    });
}

// Template ids of the standard set: the road-side mask, plus 16 * t for a cell with one marker
// of destination type t (1 to 5) reachable from every side.
inline int StandardId(VXDirection roads, int type = 0) { return static_cast<int>(roads) + 16 * type; }

inline const std::vector<Template>& StandardCells() {
    static const std::vector<Template> cells = [] {
        std::vector<Template> out;
        for (int type = 0; type <= 5; ++type) {
            for (int mask = 1; mask <= 15; ++mask) {
                RouteCellPlan plan;
                plan.roads = static_cast<VXDirection>(mask);
                plan.id = StandardId(plan.roads, type);
                plan.uTurn = VXSides::Count(plan.roads) == 1;  // a turning circle
                if (type > 0) plan.markers.push_back({static_cast<VXDestinationType>(type), VXAny});
                out.push_back(MakeRouteCell("Cell" + std::to_string(plan.id), plan));
            }
        }
        return out;
    }();
    return cells;
}

// A world manager with the standard cells and `extra` templates, and grids drawn as text.
class RouteTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Events().clear();
    }
    void TearDown() override {
        Events().clear();
        WorldTest::TearDown();
    }

    VXManager* MakeRouteManager(std::vector<const Template*> extra = {}) {
        std::vector<const Template*> all;
        for (const Template& t : StandardCells()) all.push_back(&t);
        all.insert(all.end(), extra.begin(), extra.end());
        m = MakeManager(all);
        return m;
    }

    VXCellTable& Cells() { return VXManagerRouteAccess::Cells(*m); }
    VXCellData& Record(int x, int y) { return *Cells().Find(VXCellKey::Make(x, y)); }

    // Rows drawn North up and East right: the first character of the first row is (x0, y0), the
    // next one in a row is one place East (x - 1), the next row one place South (y - 1). Any
    // character but a blank is a road cell with roads to every drawn neighbour; a digit 1 to 5
    // carries a destination of that type (its slot served by prop 0).
    void Lay(const std::vector<std::string>& rows, int x0 = 0, int y0 = 0) {
        auto at = [&](int r, int c) {
            if (r < 0 || r >= static_cast<int>(rows.size()) || c < 0) return ' ';
            const std::string& row = rows[static_cast<std::size_t>(r)];
            return c < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(c)] : ' ';
        };
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            for (int c = 0; c < static_cast<int>(rows[static_cast<std::size_t>(r)].size()); ++c) {
                const char ch = at(r, c);
                if (ch == ' ') continue;
                VXDirection roads = VXNone;
                if (at(r - 1, c) != ' ') roads |= VXNorth;
                if (at(r + 1, c) != ' ') roads |= VXSouth;
                if (at(r, c - 1) != ' ') roads |= VXWest;
                if (at(r, c + 1) != ' ') roads |= VXEast;
                const int type = ch >= '1' && ch <= '5' ? ch - '0' : 0;
                VXCellData& rec = Cells().GetOrAdd(VXCellKey::Make(x0 - c, y0 - r), StandardId(roads, type));
                if (type > 0) Serve(rec, {0});
            }
        }
    }
    // Marks the record's destination slots as served by the given prop indexes (< 0: unbound)
    // and gives it those props.
    static void Serve(VXCellData& rec, std::vector<int> slots) {
        rec.destinations = true;
        rec.destassets = slots;
        rec.assets.clear();
        for (int idx : slots) {
            if (idx < 0) continue;
            VXAssetData a;
            a.idx = idx;
            a.prefabid = 500 + idx;
            rec.assets.push_back(a);
        }
    }

    // Makes the place live from its record's template, at the origin (0, 0).
    VXCell* Live(int x, int y) {
        VXCellData& rec = Record(x, y);
        const Template* t = m->Prefabs().at(rec.prefabid);
        VXCell* c = Place(*t, x, y);
        c->Initialize(x, y, 0, 0, 0, 0, VXManagerRouteAccess::Cells(*m).HandleOf(&rec));
        c->sceneObject().name = VXCellKey::Make(x, y);
        rec.cell = c;
        VXManagerRouteAccess::VisibleCells(*m).emplace_back(c);
        return c;
    }

    static TrafficWaypoint* Lane(VXCell* c, const std::string& name) {
        Transform* t = c->Transf().Find(name);
        return t ? t->sceneObject().GetComponent<TrafficWaypoint>() : nullptr;
    }
    // The entry lane of a side ("In N"), the waypoint inside the cell behind it ("Mid N").
    static TrafficWaypoint* In(VXCell* c, VXDirection side) { return Lane(c, "In " + SideLetters(side)); }
    static TrafficWaypoint* Mid(VXCell* c, VXDirection side) { return Lane(c, "Mid " + SideLetters(side)); }

    // Steps as "x,y:entry>exit" with side letters, joined by blanks.
    static std::string Steps(const std::vector<std::shared_ptr<PathData>>& path) {
        std::string s;
        for (const auto& p : path) {
            if (!s.empty()) s += ' ';
            s += std::to_string(p->X) + "," + std::to_string(p->Y) + ":" + SideLetters(p->entry) + ">" +
                 SideLetters(p->exit);
        }
        return s;
    }
    static std::string Steps(const RouteData* r) { return r ? Steps(r->path) : std::string("none"); }

    // The steps join up: each is the neighbour across the previous step's exit, entered by the
    // facing side; no step leaves by the side it came in by; with `once`, a place recurs only by
    // another side (a search's paths; a tour may pass the same way again).
    static void ExpectConnected(const std::vector<std::shared_ptr<PathData>>& path, bool once = true) {
        for (std::size_t i = 0; i < path.size(); ++i) {
            const PathData& p = *path[i];
            EXPECT_NE(p.cd.get(), nullptr) << p.key;
            if (i + 1 == path.size()) {
                EXPECT_EQ(p.exit, VXNone) << "the last step has no exit";
                break;
            }
            EXPECT_NE(p.exit, p.entry) << "U-turn at " << p.key;
            int nx = 0, ny = 0;
            ASSERT_TRUE(VXCell::NeighborPlace(p.X, p.Y, p.exit, nx, ny));
            EXPECT_EQ(path[i + 1]->X, nx) << i;
            EXPECT_EQ(path[i + 1]->Y, ny) << i;
            EXPECT_EQ(path[i + 1]->entry, VXSides::Facing(p.exit)) << i;
            for (std::size_t j = 0; once && j < i; ++j)
                EXPECT_FALSE(path[j]->key == p.key && path[j]->entry == p.entry) << "repeated step " << p.key;
        }
    }

    // A handler that records the event name and its argument into Events().
    static QVTools::CallbackArg Recorder(std::string name) {
        return QVTools::CallbackArg([name](const QVObject& arg) {
            std::string text = name;
            if (arg.IsList() && arg.Count() == 2) {
                const VXCell* c = arg.At(0).As<Ref<VXCell>>().get();
                text += " " + (c ? c->GetKey() : std::string("none"));
            } else if (arg.IsList() && arg.Count() == 4) {
                const auto target = arg.At(1).As<std::shared_ptr<RouteData>>();
                text += " " + (target ? target->key : std::string("none")) + " " +
                        std::to_string(arg.At(2).As<int>(-1)) + "/" + std::to_string(arg.At(3).As<int>(-1));
                if (!arg.At(0).As<Ref<VXDestination>>()) text += " no destination";
            } else if (const auto* target = arg.Get<std::shared_ptr<RouteData>>()) {
                text += " " + (*target)->key + " @" + std::to_string((*target)->pathidx);
            }
            Events().push_back(text);
        });
    }

    VXManager* m = nullptr;
    LogCapture _quiet;  // route logs stay out of the test output
};

}  // namespace route_test
