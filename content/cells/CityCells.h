#pragma once
#include <vector>

#include "content/cells/CellPlan.h"

class Template;

// The road-cell templates of the city, made by the cell template generator, with ids that maps
// and saves refer to: never renumber them. Ids 1-17 are one-lane roads, 21-37 the same layouts
// with two lanes each way, 41-44 lane-count changes, 101-108 the service-point cells of the
// fire missions. Every template's road sides meet a template of the same lane count on the
// facing side, so any place the map lacks can be filled.
class CityCells {
public:
    enum Id : int {
        StraightNS = 1,
        StraightWE = 2,
        CurveNE = 3,  // road sides North and East
        CurveNW = 4,
        CurveSE = 5,
        CurveSW = 6,
        TeeNoNorth = 7,  // roads South, West and East
        TeeNoSouth = 8,
        TeeNoWest = 9,
        TeeNoEast = 10,
        CrossroadsLights = 11,  // with traffic lights
        Roundabout = 12,
        DeadEndNorth = 13,  // the road comes in from the North and ends in a turning circle
        DeadEndSouth = 14,
        DeadEndWest = 15,
        DeadEndEast = 16,
        Crossroads = 17,      // without lights
        TwoLane = 20,         // add to any of the above for its two-lane twin (21 ... 37)
        StraightNS2to1 = 41,  // two lanes on the North side, one on the South
        StraightNS1to2 = 42,
        StraightWE2to1 = 43,  // two lanes on the West side, one on the East
        StraightWE1to2 = 44,
        FireStationNS = 101,
        FireStationWE = 102,
        FuelStationNS = 103,
        FuelStationWE = 104,
        CarWashNS = 105,
        CarWashWE = 106,
        TollGateNS = 107,
        TollGateWE = 108,
    };

    // Every template's description, in id order.
    static const std::vector<CellPlan>& Plans();
    // The templates, in the order of Plans(); their addresses never change.
    static const std::vector<Template>& Templates();
    static const Template* Find(int id);
    static const CellPlan* FindPlan(int id);
    // For VXManager::CellPrefabs and VXManager::DirectionPrefabs.
    static std::vector<const Template*> CellPrefabs();
    static std::vector<const Template*> DirectionPrefabs();

    // Station cells: the road side from which the forecourt is a right turn, and the side to
    // which leaving the forecourt is a right turn. VXNone for other cells.
    static VXDirection StationRightTurnEntry(const CellPlan& plan);
    static VXDirection StationRightTurnExit(const CellPlan& plan);
};
