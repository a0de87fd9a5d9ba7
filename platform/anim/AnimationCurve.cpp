/*
 * Builds key-framed curves from (time, value) points and evaluates them. The builders differ just
 * in the tangents they fill in: straight and smooth curves both run through the one cubic in
 * Evaluate. Points are taken in the order given, and the segment search relies on strictly rising
 * times, which IsSorted tests.
 */
#include "platform/anim/AnimationCurve.h"

namespace {
std::vector<std::pair<float, float>> Points(std::initializer_list<std::pair<float, float>> points) {
    return std::vector<std::pair<float, float>>(points);
}
}  // namespace

AnimationCurve AnimationCurve::Smooth(std::initializer_list<std::pair<float, float>> points) {
    return Smooth(Points(points));
}

AnimationCurve AnimationCurve::Smooth(const std::vector<std::pair<float, float>>& points) {
    std::vector<Keyframe> keys(points.size());
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        keys[i].time = points[i].first;
        keys[i].value = points[i].second;
        float slope = 0.0f;
        if (i > 0 && i + 1 < n) {
            const float dt = points[i + 1].first - points[i - 1].first;
            // The middle of (0, 0), (1, 2), (4, 8) gets 8 / 4 = 2. A gap that does not rise keeps
            // slope 0 instead of dividing by it.
            if (dt > 0) slope = (points[i + 1].second - points[i - 1].second) / dt;
        }
        keys[i].inTangent = keys[i].outTangent = slope;
    }
    return AnimationCurve(std::move(keys));
}

AnimationCurve AnimationCurve::Linear(const std::vector<std::pair<float, float>>& points) {
    std::vector<Keyframe> keys(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        keys[i].time = points[i].first;
        keys[i].value = points[i].second;
        if (i > 0) {
            const float dt = points[i].first - points[i - 1].first;
            // A cubic whose two tangents both equal the slope between its ends is the straight
            // line.
            const float slope = dt > 0 ? (points[i].second - points[i - 1].second) / dt : 0.0f;
            keys[i - 1].outTangent = slope;
            keys[i].inTangent = slope;
        }
    }
    return AnimationCurve(std::move(keys));
}

bool AnimationCurve::IsSorted() const {
    for (std::size_t i = 1; i < _keys.size(); ++i)
        if (!(_keys[i].time > _keys[i - 1].time)) return false;
    return true;
}

float AnimationCurve::Evaluate(float time, int& hint) const {
    const int n = static_cast<int>(_keys.size());
    if (n == 0) return 0.0f;
    // A single key is answered by these two tests, so the search below has at least two.
    if (time <= _keys[0].time) return _keys[0].value;
    if (time >= _keys[n - 1].time) return _keys[n - 1].value;
    // The segment [i, i + 1] that holds time: walk from the hint, which is almost always
    // the same segment or the next.
    int i = hint < 0 || hint >= n - 1 ? 0 : hint;
    while (i > 0 && time < _keys[i].time) --i;
    while (i < n - 2 && time >= _keys[i + 1].time) ++i;
    hint = i;
    const Keyframe& a = _keys[i];
    const Keyframe& b = _keys[i + 1];
    const float dt = b.time - a.time;
    const float t = (time - a.time) / dt;
    const float t2 = t * t, t3 = t2 * t;
    // Hermite weights; halfway they are 0.5, 0.125, 0.5 and -0.125. Tangents are per second, so
    // they are scaled by dt.
    const float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}
