#pragma once
#include <algorithm>

// A rectangle of whole pixels: (x, y) is the lower-left pixel, width and height extend from it.
struct RectInt {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr int xMax() const { return x + width; }   // exclusive
    constexpr int yMax() const { return y + height; }  // exclusive
    constexpr bool empty() const { return width <= 0 || height <= 0; }
    constexpr bool Contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }

    // The overlap of two rectangles (empty when they do not overlap).
    static constexpr RectInt Intersect(RectInt a, RectInt b) {
        int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        int x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
        if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
        return {x0, y0, x1 - x0, y1 - y0};
    }

    friend constexpr bool operator==(RectInt a, RectInt b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
};
