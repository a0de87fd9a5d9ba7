#pragma once
#include <initializer_list>
#include <vector>

// One key of a curve: a value at a time, with the slopes (value per second) on either side.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// A key-framed float curve: cubic Hermite segments between keys sorted by time, held flat
// before the first key and after the last. Wrapping is the clip's business, not the curve's.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {}

    // Keys at (time, value) with smooth tangents (the slope between the neighbours; flat at
    // the ends). Times must rise.
    static AnimationCurve Smooth(std::initializer_list<std::pair<float, float>> points);
    static AnimationCurve Smooth(const std::vector<std::pair<float, float>>& points);
    // Straight lines between the points.
    static AnimationCurve Linear(const std::vector<std::pair<float, float>>& points);
    static AnimationCurve Constant(float value) { return AnimationCurve({Keyframe{0.0f, value, 0.0f, 0.0f}}); }

    const std::vector<Keyframe>& keys() const { return _keys; }
    int length() const { return static_cast<int>(_keys.size()); }
    bool empty() const { return _keys.empty(); }
    // Key times strictly rising (a loader refuses curves that are not).
    bool IsSorted() const;
    float startTime() const { return _keys.empty() ? 0.0f : _keys.front().time; }
    float endTime() const { return _keys.empty() ? 0.0f : _keys.back().time; }

    // The value at `time`; 0 for an empty curve.
    float Evaluate(float time) const {
        int hint = 0;
        return Evaluate(time, hint);
    }
    // As Evaluate, starting the key search from `hint` (the segment found last time), which
    // makes a curve played forwards cost one comparison or two per sample.
    float Evaluate(float time, int& hint) const;

private:
    std::vector<Keyframe> _keys;
};
