#pragma once
#include <optional>
#include <string>
#include <string_view>

// The key of a grid place: x, "_", y in decimal ("-172_-138"). Keys come from map files,
// saves and fire tables, so reading one is strict: two whole decimal numbers, each with an
// optional leading '-', joined by the first '_', each within +-kLimit (far beyond any map, and
// small enough that neighbour steps, origin shifts and spawn ids never overflow).
class VXCellKey {
public:
    static constexpr int kLimit = 1000000;

    struct XY {
        int x = 0;
        int y = 0;
        friend bool operator==(const XY&, const XY&) = default;
    };

    static std::string Make(int x, int y);
    // None for anything that is not a valid key.
    static std::optional<XY> Parse(std::string_view key);
    // One coordinate: an optional '-' and decimal digits, its value within +-kLimit.
    static std::optional<int> ParseCoordinate(std::string_view text);
    static bool InRange(long long v) { return v >= -kLimit && v <= kLimit; }
};
