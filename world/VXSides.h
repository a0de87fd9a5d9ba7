#pragma once
#include <array>
#include <string_view>

#include "world/VXDirection.h"

// Side arithmetic shared by cells, arrows and the templates: facing sides, the turn a driver
// makes from one side to another, names. Right-hand traffic does not enter here; a turn is
// seen by a driver who came in by the entry side.
class VXSides {
public:
    // The four single sides in the order every listing uses.
    static constexpr std::array<VXDirection, 4> kOrder{VXNorth, VXSouth, VXWest, VXEast};

    enum class Turn { None, Left, Straight, Right, Back };

    static constexpr bool IsSingle(VXDirection d) { return d == VXNorth || d == VXSouth || d == VXWest || d == VXEast; }
    // Slot of a single side: 0 North, 1 South, 2 West, 3 East; -1 for anything else.
    static constexpr int Index(VXDirection d) {
        switch (d) {
            case VXNorth:
                return 0;
            case VXSouth:
                return 1;
            case VXWest:
                return 2;
            case VXEast:
                return 3;
            default:
                return -1;
        }
    }
    // The opposite side; VXNone for anything but a single side.
    static constexpr VXDirection Facing(VXDirection d) {
        switch (d) {
            case VXNorth:
                return VXSouth;
            case VXSouth:
                return VXNorth;
            case VXWest:
                return VXEast;
            case VXEast:
                return VXWest;
            default:
                return VXNone;
        }
    }
    // Exits seen by a driver who entered by `entry`.
    static constexpr VXDirection LeftOf(VXDirection entry) {
        switch (entry) {
            case VXNorth:
                return VXEast;
            case VXSouth:
                return VXWest;
            case VXWest:
                return VXNorth;
            case VXEast:
                return VXSouth;
            default:
                return VXNone;
        }
    }
    static constexpr VXDirection StraightOf(VXDirection entry) { return Facing(entry); }
    static constexpr VXDirection RightOf(VXDirection entry) { return Facing(LeftOf(entry)); }

    static constexpr Turn TurnOf(VXDirection entry, VXDirection exit) {
        if (!IsSingle(entry) || !IsSingle(exit)) return Turn::None;
        if (exit == entry) return Turn::Back;
        if (exit == LeftOf(entry)) return Turn::Left;
        if (exit == RightOf(entry)) return Turn::Right;
        return Turn::Straight;
    }

    // How many sides a mask holds (only the four side bits count).
    static constexpr int Count(VXDirection mask) {
        int n = 0;
        for (VXDirection d : kOrder)
            if (mask & d) ++n;
        return n;
    }

    // "VXNorth" ... "VXEast"; a mask or VXNone gives its number as text is the caller's
    // business, so this gives "" for anything but a single side.
    static constexpr std::string_view Name(VXDirection d) {
        switch (d) {
            case VXNorth:
                return "VXNorth";
            case VXSouth:
                return "VXSouth";
            case VXWest:
                return "VXWest";
            case VXEast:
                return "VXEast";
            default:
                return "";
        }
    }
};
