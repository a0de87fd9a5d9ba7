#include "platform/math/Rect.h"

namespace {

struct Span {
    float lo, hi;
};

// Normalised span of one axis, so a negative size behaves like its mirrored positive one.
Span AxisSpan(float start, float size) { return size >= 0.0f ? Span{start, start + size} : Span{start + size, start}; }

}  // namespace

bool Rect::Contains(Vector2 point) const {
    Span sx = AxisSpan(x, width), sy = AxisSpan(y, height);
    return point.x >= sx.lo && point.x < sx.hi && point.y >= sy.lo && point.y < sy.hi;
}

bool Rect::Overlaps(Rect other) const {
    Span ax = AxisSpan(x, width), ay = AxisSpan(y, height);
    Span bx = AxisSpan(other.x, other.width), by = AxisSpan(other.y, other.height);
    return bx.hi > ax.lo && bx.lo < ax.hi && by.hi > ay.lo && by.lo < ay.hi;
}
