#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

class TrafficWaypoint;

// The waypoints one lane walk has passed. A walk stays inside one cell, a few dozen waypoints
// at most, so a flat list beats hashing; its room is made once and kept across walks, so a
// walk allocates nothing.
class VXWaypointSet {
public:
    explicit VXWaypointSet(std::size_t room) { _items.reserve(room); }

    bool Contains(const TrafficWaypoint* w) const { return std::find(_items.begin(), _items.end(), w) != _items.end(); }
    // False when w was in already.
    bool Add(const TrafficWaypoint* w) {
        if (Contains(w)) return false;
        _items.push_back(w);
        return true;
    }
    void Clear() { _items.clear(); }
    std::size_t size() const { return _items.size(); }

private:
    std::vector<const TrafficWaypoint*> _items;
};
