#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/JsonDict.h"

// The layout description the city map is generated from: rectangular areas with a ring road and
// avenues, straight links between them, districts that set the look and the street pattern, and
// the special cells (stations, gates, roundabouts, lights). See content/maps/VXCityLayout.json.
class CityLayout {
public:
    struct Range {
        int min = 0;
        int max = -1;
        bool Contains(int v) const { return v >= min && v <= max; }
    };

    // A rectangle of the grid whose border cells carry a ring road.
    struct Area {
        std::string name;
        std::string subLevel;  // empty: the area's cells go into the map itself
        Range x, y;
        int ringLanes = 1;
        std::vector<int> avenuesX, avenuesY;  // two-lane roads across the area, ring to ring
        // The names on the street signs: of the ring road, and of each avenue in order (none, or
        // one per avenue).
        std::string ringName;
        std::vector<std::string> avenueNamesX, avenueNamesY;
    };

    // A straight run of road cells from one cell to another, joining areas.
    struct Link {
        std::string name;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };

    // The street pattern and the look of part of the map. The first district that contains a
    // cell applies; the last one has no bounds and takes the rest.
    struct District {
        std::string name;
        std::optional<Range> x, y;
        float openness = 0;     // chance that a street between two cells is left out
        bool deadEnds = false;  // cells may keep a single road side
        float joins = 0.5f;     // chance that a street meets an avenue or the ring
        float lights = 0;       // chance that a plain crossing has traffic lights
        std::vector<int> buildings;
        float buildingChance = 0;
        std::vector<int> trees;
        float treeChance = 0;
        bool streetLights = false;
        float parkedCars = 0;
        float hydrants = 0;
        bool water = false;  // open water beside the road instead of plots
        bool snow = false;   // a snow area: effect zones at its border roads say so
        int minPedestrians = 0, maxPedestrians = 0;
        std::string sign;  // the name on the district's sign at its middle; empty: no sign

        bool Contains(int cx, int cy) const { return (!x || x->Contains(cx)) && (!y || y->Contains(cy)); }
    };

    enum class Kind { FireStation, FuelStation, CarWash, TollGate, FerryGate, Roundabout, Lights };

    struct Special {
        int x = 0, y = 0;
        Kind kind = Kind::Lights;
        bool northSouth = true;  // the road axis of a station or gate
        float price = 0.1f;      // gates: in units of the player's ad value
        bool OneLane() const { return kind != Kind::Roundabout && kind != Kind::Lights; }
    };

    std::string map;  // resource name of the map
    int version = 1;
    std::uint64_t seed = 0;
    int spawnX = 0, spawnY = 0;
    std::string fireTable;  // relative to the content folder
    std::vector<Area> areas;
    std::vector<Link> links;
    std::vector<District> districts;
    std::vector<Special> cells;
    // The text over each kind of station (fire station, fuel station, car wash); a kind without
    // one has no sign.
    std::map<Kind, std::string> stationSigns;

    // None after logging every problem found ("CityLayout: ...").
    static std::optional<CityLayout> Read(const JsonDict& d);

    const District& DistrictAt(int x, int y) const;
    const Special* SpecialAt(int x, int y) const;

    // Resource names: letters, digits, "_" and "-", not empty.
    static bool IsResourceName(std::string_view name);
    static const char* KindName(Kind kind);
};
