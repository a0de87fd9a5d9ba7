#pragma once
#include <array>
#include <string>

#include "world/VXDestinationType.h"
#include "world/VXDirection.h"
#include "world/VXSides.h"

// The service point a station cell is laid out for.
enum class CellStation { None, FireStation, FuelStation, CarWash, TollGate };

// What the cell template generator makes a road cell from: its stable id, its name, and per
// side the number of lanes each way (0: no road on that side). Two road sides make a road
// (straight or curve), three or four a junction, one a dead end with a turning circle.
struct CellPlan {
    int id = 0;
    std::string name;
    std::array<int, 4> lanes{};  // North, South, West, East
    bool roundabout = false;
    bool trafficLights = false;  // junctions only: stop lines and signal heads in two sets
    CellStation station = CellStation::None;

    int Lanes(VXDirection side) const {
        const int i = VXSides::Index(side);
        return i < 0 ? 0 : lanes[static_cast<std::size_t>(i)];
    }
    VXDirection Exits() const {
        VXDirection mask = VXNone;
        for (VXDirection s : VXSides::kOrder)
            if (Lanes(s) > 0) mask |= s;
        return mask;
    }
    int RoadSides() const { return VXSides::Count(Exits()); }
    int MaxLanes() const {
        int n = 0;
        for (int l : lanes) n = l > n ? l : n;
        return n;
    }
};
