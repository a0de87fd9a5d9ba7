#pragma once
#include <vector>

#include "content/maps/CityGrid.h"
#include "content/maps/CityLayout.h"
#include "world/VXCellData.h"

// Dresses one place of a finished road network: the map record with its template, the props
// of its district (buildings on the plots between the roads, trees, street lights, parked cars,
// hydrants, open water), its service points bound to the template's destination slots, its fire
// sites and its pedestrian nodes. Each place draws from a seeded stream of its own, so a change
// of roads elsewhere leaves its props alone.
class CityProps {
public:
    static VXCellData Dress(const CityGrid& grid, int cell, const CityLayout& layout,
                            const std::vector<CityGrid::Site>& sites);
};
