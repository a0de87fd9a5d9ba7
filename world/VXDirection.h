#pragma once

// The sides of a road cell as flags; a combination is a mask (VXAny: every side). The facing
// side of North is South and of West is East. VXNone is "no side".
enum VXDirection : int {
    VXNone = 0,
    VXNorth = 1,
    VXSouth = 2,
    VXWest = 4,
    VXEast = 8,
    VXAny = 15,
};

constexpr VXDirection operator|(VXDirection a, VXDirection b) {
    return static_cast<VXDirection>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr VXDirection operator&(VXDirection a, VXDirection b) {
    return static_cast<VXDirection>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr VXDirection& operator|=(VXDirection& a, VXDirection b) { return a = a | b; }
constexpr VXDirection& operator&=(VXDirection& a, VXDirection b) { return a = a & b; }
