#include "content/maps/CityProps.h"

#include <array>
#include <cmath>

#include "content/cells/CityCells.h"
#include "content/maps/CityRandom.h"
#include "content/maps/PropIds.h"
#include "platform/json/JsonList.h"
#include "platform/math/Color.h"
#include "world/VXSides.h"

namespace {

// Cell space as the templates lay it out: North is +x, South -x, West +z, East -z; a prop
// record gives x as pos0 and z as pos1, and its heading in degrees from +z towards +x.
struct Dir {
    int x = 0, z = 0;
    Dir operator-() const { return {-x, -z}; }
    Dir Right() const { return {z, -x}; }  // right of travel along this direction
};

Dir Outward(VXDirection side) {
    switch (side) {
        case VXNorth:
            return {1, 0};
        case VXSouth:
            return {-1, 0};
        case VXWest:
            return {0, 1};
        default:
            return {0, -1};
    }
}

int Heading(Dir d) {
    const int deg = static_cast<int>(std::lround(std::atan2(d.x, d.z) * 180.0 / 3.14159265358979));
    return (deg + 360) % 360;
}

int HalfWidth(int lanes) { return static_cast<int>(std::lround(lanes * 3.5 + 1.5)); }

// The four plots between the roads, one per corner of the cell.
struct Plot {
    int qx, qz;  // +1 or -1: the North or South half, the West or East half
    bool open = true;
    VXDirection XSide() const { return qx > 0 ? VXNorth : VXSouth; }
    VXDirection ZSide() const { return qz > 0 ? VXWest : VXEast; }
    bool Borders(VXDirection s) const { return s == XSide() || s == ZSide(); }
};

class Dresser {
public:
    Dresser(const CityGrid::Cell& cell, const CityLayout& layout)
        : _layout(layout),
          _cell(cell),
          _district(*cell.district),
          _rng(layout.seed, cell.x, cell.y),
          _plan(*CityCells::FindPlan(_cell.templateId)),
          _record(_cell.templateId, nullptr) {
        _roads = _plan.Exits();
        _rings = _plan.roundabout || _plan.RoadSides() == 1;
        const bool curve = _plan.RoadSides() == 2 && !(_roads == (VXNorth | VXSouth) || _roads == (VXWest | VXEast));
        for (int qx : {1, -1})
            for (int qz : {1, -1}) _plots.push_back({qx, qz});
        for (Plot& p : _plots) {
            // The inside of a curve is a small corner; rings leave room only far out.
            _plotDistance.push_back(_rings ? 36 : curve && (_roads & p.XSide()) && (_roads & p.ZSide()) ? 40 : 31);
        }
    }

    // snowBorder: a road of this place crosses into or out of a snow area.
    VXCellData Run(const std::vector<CityGrid::Site>& sites, bool snowBorder) {
        ServicePoint();
        EffectZones(snowBorder);
        for (const CityGrid::Site& s : sites)
            if (s.x == _cell.x && s.y == _cell.y) FireSite(s);
        if (_district.water)
            Water();
        else
            Plots();
        StreetFurniture();
        StreetSigns();
        DistrictSign();
        ParkedCars();
        Pedestrians();
        return _record;
    }

private:
    int Add(int prefab, int x, int z, int heading, JsonValue custom = {}) {
        VXAssetData a;
        a.idx = static_cast<int>(_record.assets.size());
        a.prefabid = prefab;
        a.pos0 = x;
        a.pos1 = z;
        a.rot = heading;
        a.custom = std::move(custom);
        _record.assets.push_back(a);
        return a.idx;
    }

    void Bind(int idx) {
        _record.destinations = true;
        _record.destassets = std::vector<int>{idx};
    }

    // The plot's building faces the road along its North or South edge if there is one,
    // else the road along its West or East edge.
    int FacingRoad(const Plot& p, VXDirection prefer = VXNone) const {
        const VXDirection road = prefer != VXNone ? prefer : (_roads & p.XSide()) ? p.XSide() : p.ZSide();
        return road == VXNorth || road == VXSouth ? Heading({0, -p.qz}) : Heading({-p.qx, 0});
    }

    void ServicePoint() {
        if (_plan.station == CellStation::None) return;
        const bool ns = _roads == (VXNorth | VXSouth);
        // The forecourt lies on the West half of a North-South station, the South half of a
        // West-East one; the station fronts the road.
        const Dir pad = ns ? Dir{0, 1} : Dir{-1, 0};
        const int along = ns ? Heading({1, 0}) : Heading({0, 1});
        const int front = Heading(-pad);
        for (Plot& p : _plots)
            if ((ns && p.qz > 0) || (!ns && p.qx < 0)) p.open = false;
        const CityLayout::Special* s = _cell.special;
        if (s) StationSign(*s, pad, ns ? Dir{1, 0} : Dir{0, 1}, front);
        switch (_plan.station) {
            case CellStation::FireStation:
                Bind(Add(PropIds::FireDepot, pad.x * 16, pad.z * 16, front));
                Add(PropIds::DepotGarage, pad.x * 34, pad.z * 34, front);
                break;
            case CellStation::FuelStation:
                Bind(Add(PropIds::FuelStation, pad.x * 23, pad.z * 23, along));
                break;
            case CellStation::CarWash:
                Bind(Add(PropIds::CarWash, pad.x * 23, pad.z * 23, along));
                break;
            case CellStation::TollGate: {
                const bool ferry = s && s->kind == CityLayout::Kind::FerryGate;
                JsonList custom{ferry, s ? s->price : 0.1f, true};
                Bind(Add(ferry ? PropIds::FerryGate : PropIds::TollGate, 0, 0, along, custom));
                break;
            }
            default:
                break;
        }
    }

    // Where the weather changes for the truck. Zones only report being entered, so each place
    // that changes it has a zone for the way in and one for the way out: a snow area's border
    // cells and the cells just outside them, and the road past a canopy beside the canopy itself.
    void EffectZones(bool snowBorder) {
        const JsonList open{1, _district.snow ? 2 : 1};
        if (_plan.station == CellStation::FuelStation || _plan.station == CellStation::CarWash) {
            const bool ns = _roads == (VXNorth | VXSouth);
            const Dir pad = ns ? Dir{0, 1} : Dir{-1, 0};
            const int along = ns ? Heading({1, 0}) : Heading({0, 1});
            Add(PropIds::RoadZone, 0, 0, along, open);
            Add(PropIds::CoverZone, pad.x * 23, pad.z * 23, along, JsonList{0, _district.snow ? 2 : 1});
        } else if (snowBorder) {
            Add(PropIds::WeatherZone, 0, 0, 0, open);
        }
    }

    void FireSite(const CityGrid::Site& site) {
        VXDirection side = VXNone;
        for (VXDirection s : VXSides::kOrder)
            if ((site.access & s) && (_roads & s)) {
                side = s;
                break;
            }
        JsonList custom{site.number, site.access};
        for (std::size_t i = 0; i < _plots.size(); ++i) {
            Plot& p = _plots[i];
            if (!p.open || !p.Borders(side)) continue;
            p.open = false;
            Add(PropIds::FireSite, p.qx * _plotDistance[i], p.qz * _plotDistance[i], FacingRoad(p, side), custom);
            return;
        }
        // No plot left on that side (a station's forecourt): beside the road itself.
        const Dir o = Outward(side), r = o.Right();
        Add(PropIds::FireSite, o.x * 40 + r.x * 14, o.z * 40 + r.z * 14, Heading(-r), custom);
    }

    void Plots() {
        for (std::size_t i = 0; i < _plots.size(); ++i) {
            const Plot& p = _plots[i];
            if (!p.open) continue;
            const int d = _plotDistance[i];
            if (_rng.Chance(_district.buildingChance)) {
                Add(_rng.Pick(_district.buildings), p.qx * d, p.qz * d, FacingRoad(p));
            } else if (_rng.Chance(_district.treeChance)) {
                const int n = _rng.Range(1, 4);
                for (int k = 0; k < n; ++k)
                    Add(_rng.Pick(_district.trees), p.qx * (d + _rng.Range(-8, 9)), p.qz * (d + _rng.Range(-8, 9)),
                        _rng.Range(0, 360));
            }
        }
    }

    // Open water on both sides of a straight road: strips 44 wide along the road.
    void Water() {
        if (_plan.RoadSides() != 2) return;
        const bool ns = _roads == (VXNorth | VXSouth);
        for (int side : {1, -1}) {
            if (ns)
                Add(PropIds::Water, 0, side * 32, Heading({1, 0}));
            else
                Add(PropIds::Water, side * 32, 0, Heading({0, 1}));
        }
    }

    void StreetFurniture() {
        if (_district.streetLights) {
            for (VXDirection s : VXSides::kOrder) {
                if (!(_roads & s)) continue;
                const Dir o = Outward(s), r = o.Right();
                const int along = _rings ? 40 : 30, off = HalfWidth(_plan.Lanes(s)) + 2;
                Add(PropIds::StreetLight, o.x * along + r.x * off, o.z * along + r.z * off, Heading(-r));
            }
        }
        if (_plan.RoadSides() >= 3 && !_rings && _rng.Chance(_district.hydrants)) {
            const Plot& p = _plots[static_cast<std::size_t>(_rng.Range(0, 4))];
            const int c = HalfWidth(_plan.MaxLanes()) + 3;
            Add(PropIds::Hydrant, p.qx * c, p.qz * c, 0);
        }
    }

    // A sign's custom data: its text, the font size, the background and the scale.
    static JsonList Sign(const std::string& text, int size, Color back) {
        return JsonList{text, size, JsonList{back.r, back.g, back.b, back.a}, 1.0f};
    }

    // The station's name stands beside the forecourt's entrance, facing the road.
    void StationSign(const CityLayout::Special& s, Dir pad, Dir along, int front) {
        auto text = _layout.stationSigns.find(s.kind);
        if (text == _layout.stationSigns.end()) return;
        const int out = HalfWidth(_plan.MaxLanes()) + 2;
        Add(PropIds::StationSign, pad.x * out + along.x * 16, pad.z * out + along.z * 16, front,
            Sign(text->second, 32, Color(0.62f, 0.08f, 0.06f, 1)));
    }

    // At a junction, the names of the avenue and the ring road it lies on, each on a post at a
    // corner of its own, facing the road it names.
    void StreetSigns() {
        if (_plan.RoadSides() < 3 || _rings || _plan.station != CellStation::None || _cell.area < 0) return;
        const CityLayout::Area& area = _layout.areas[static_cast<std::size_t>(_cell.area)];
        struct Named {
            const std::string* name;
            bool northSouth;  // the road runs North-South (along grid y) through the cell
        };
        std::vector<Named> roads;
        for (std::size_t i = 0; i < area.avenueNamesX.size(); ++i)
            if (area.avenuesX[i] == _cell.x) roads.push_back({&area.avenueNamesX[i], true});
        for (std::size_t i = 0; i < area.avenueNamesY.size(); ++i)
            if (area.avenuesY[i] == _cell.y) roads.push_back({&area.avenueNamesY[i], false});
        if (!area.ringName.empty()) {
            if (_cell.x == area.x.min || _cell.x == area.x.max) roads.push_back({&area.ringName, true});
            if (_cell.y == area.y.min || _cell.y == area.y.max) roads.push_back({&area.ringName, false});
        }
        const int c = HalfWidth(_plan.MaxLanes()) + 4;
        const std::array<Plot, 2> corners{Plot{1, 1}, Plot{-1, -1}};
        for (std::size_t i = 0; i < roads.size() && i < corners.size(); ++i) {
            const Plot& p = corners[i];
            // A North-South road's sign is read from it: its face turns across the road, to z.
            const int heading = roads[i].northSouth ? Heading({0, -p.qz}) : Heading({-p.qx, 0});
            Add(PropIds::StreetSign, p.qx * c, p.qz * c, heading, Sign(*roads[i].name, 24, Color(0.05f, 0.32f, 0.16f, 1)));
        }
    }

    // The district's name in the cell at its middle.
    void DistrictSign() {
        if (_district.sign.empty() || !_district.x || !_district.y) return;
        const auto middle = [](const CityLayout::Range& r) { return r.min + (r.max - r.min) / 2; };
        if (_cell.x != middle(*_district.x) || _cell.y != middle(*_district.y)) return;
        const int c = HalfWidth(_plan.MaxLanes()) + 6;
        Add(PropIds::DistrictSign, -c, c, Heading({1, 0}), Sign(_district.sign, 28, Color(0.10f, 0.16f, 0.36f, 1)));
    }

    // Cars stand at the kerb on the right of each direction of travel of a plain straight.
    void ParkedCars() {
        const bool straight = _roads == (VXNorth | VXSouth) || _roads == (VXWest | VXEast);
        if (!straight || _plan.station != CellStation::None || _district.parkedCars <= 0) return;
        for (VXDirection s : VXSides::kOrder) {
            if (!(_roads & s) || !_rng.Chance(_district.parkedCars)) continue;
            const Dir travel = Outward(s), r = travel.Right();
            const int off = HalfWidth(_plan.Lanes(s)) + 1, along = _rng.Range(-22, 16);
            const int prefab = _rng.Chance(0.25) ? PropIds::ParkedVan : PropIds::ParkedCar;
            Add(prefab, travel.x * along + r.x * off, travel.z * along + r.z * off, Heading(travel),
                JsonList{_rng.Range(0, 4)});
        }
    }

    // Four nodes round the cell's corners, each leading to its two neighbours.
    void Pedestrians() {
        if (_district.maxPedestrians <= 0 || _plan.station != CellStation::None || _rings) return;
        const int c = HalfWidth(_plan.MaxLanes()) + 2;
        const std::array<Dir, 4> corners{Dir{c, c}, Dir{c, -c}, Dir{-c, -c}, Dir{-c, c}};
        std::vector<VXNPCData> nodes;
        for (int i = 0; i < 4; ++i) {
            VXNPCData n(i + 1);
            n.posx = corners[static_cast<std::size_t>(i)].x;
            n.posz = corners[static_cast<std::size_t>(i)].z;
            n.targets = {(i + 3) % 4 + 1, (i + 1) % 4 + 1};
            nodes.push_back(n);
        }
        _record.npctargets = std::move(nodes);
        _record.minnpcs = _district.minPedestrians;
        _record.maxnpcs = _district.maxPedestrians;
    }

    const CityLayout& _layout;
    const CityGrid::Cell& _cell;
    const CityLayout::District& _district;
    CityRandom _rng;
    const CellPlan& _plan;
    VXCellData _record;
    VXDirection _roads = VXNone;
    bool _rings = false;
    std::vector<Plot> _plots;
    std::vector<int> _plotDistance;
};

}  // namespace

VXCellData CityProps::Dress(const CityGrid& grid, int cell, const CityLayout& layout,
                            const std::vector<CityGrid::Site>& sites) {
    const CityGrid::Cell& c = grid.Cells()[static_cast<std::size_t>(cell)];
    bool snowBorder = false;
    const VXDirection roads = grid.RoadSides(cell);
    for (VXDirection side : VXSides::kOrder) {
        if (!(roads & side)) continue;
        // North is y + 1, West is x + 1.
        const int dx = side == VXWest ? 1 : side == VXEast ? -1 : 0, dy = side == VXNorth ? 1 : side == VXSouth ? -1 : 0;
        const int n = grid.Find(c.x + dx, c.y + dy);
        if (n >= 0 && grid.Cells()[static_cast<std::size_t>(n)].district->snow != c.district->snow) snowBorder = true;
    }
    return Dresser(c, layout).Run(sites, snowBorder);
}
