#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "content/maps/CityLayout.h"
#include "world/VXDirection.h"

// The road network of a generated city: every grid place of the layout's areas and links, the
// edges between neighbouring places and which of them carry a road, with how many lanes, and
// the road-cell template each place ends up with.
//
// A place on a two-lane ring or an avenue is wide; every other place is narrow. A road between a
// wide and a narrow place has two lanes, so the narrow place becomes a lane-change straight (the
// only templates whose sides differ); a one-lane service cell on a wide road turns it round, and
// its wide neighbours become the lane-change straights. Streets between narrow places are left
// out at random by district, as long as every road side can still be entered from the spawn and
// lead back to it; junctions and lane counts follow from the roads that remain.
class CityGrid {
public:
    struct Cell {
        int x = 0, y = 0;
        int area = -1;  // index in the layout's areas; -1 on a link
        bool wide = false;
        bool capped = false;  // a one-lane service cell
        const CityLayout::Special* special = nullptr;
        const CityLayout::District* district = nullptr;
        std::array<int, 4> edges{-1, -1, -1, -1};  // per side, North, South, West, East; -1: no place there
        int templateId = 0;
    };

    struct Edge {
        int a = 0, b = 0;  // b lies across a's side `side`
        VXDirection side = VXNorth;
        bool present = true;
        bool locked = false;
    };

    struct Site {
        int number = 0;
        int x = 0, y = 0;
        int access = 15;  // VXDirection flags
    };

    // False after logging the first problem ("CityGrid: ...").
    bool Build(const CityLayout& layout, const std::vector<Site>& sites);

    const std::vector<Cell>& Cells() const { return _cells; }
    int Find(int x, int y) const;
    // Lanes of a road across `side` of the cell, 0 when there is none.
    int Lanes(int cell, VXDirection side) const;
    VXDirection RoadSides(int cell) const;
    // Every road side of every place can be entered from the spawn cell and leads back to it.
    bool StronglyConnected() const;

private:
    bool MakeCells();
    void MakeEdges();
    bool LockRoads();
    bool LockSpecials();
    bool LockSites(const std::vector<Site>& sites);
    bool LockTransitions();
    bool DecideJoins();
    void OpenStreets();
    bool ChooseTemplates();

    bool Lock(int edge, bool present, const std::string& why);
    bool LockStraight(int cell, VXDirection along, const std::string& why);
    bool CanBeStraight(int cell, VXDirection along) const;
    int EdgeAt(int cell, VXDirection side) const;
    int Other(int edge, int cell) const;
    int EdgeLanes(const Edge& e) const;
    int TransitionCell(const Edge& e) const;  // -1 when the lanes do not change across it
    bool Turns(int cell) const;               // a roundabout or turning circle: U-turns possible
    int CountRoads(int cell) const;
    // Roads the cell has or may still get, leaving out one edge.
    int PossibleRoads(int cell, int except = -1) const;
    std::string Key(int cell) const;
    Cell& CellOf(int i) { return _cells[static_cast<std::size_t>(i)]; }
    const Cell& CellOf(int i) const { return _cells[static_cast<std::size_t>(i)]; }
    Edge& EdgeOf(int i) { return _edges[static_cast<std::size_t>(i)]; }
    const Edge& EdgeOf(int i) const { return _edges[static_cast<std::size_t>(i)]; }

    const CityLayout* _layout = nullptr;
    std::vector<Cell> _cells;
    std::vector<Edge> _edges;
    std::map<std::pair<int, int>, int> _index;
    int _spawn = -1;
};
