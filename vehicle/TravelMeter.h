#pragma once

// The truck's driven distance: world units gathered since the spawn, shown as metres with one
// 108-unit road cell counted as 1000 m, and the part of it already reported to the "distance"
// achievement in whole kilometres (the rest is carried to the next report).
class TravelMeter {
public:
    static constexpr float kUnitsPerKilometre = 108.0f;

    // Adds one step's movement (world units); the whole kilometres gathered since the last
    // report, 0 while under 1000 m have gathered.
    int Add(float units);

    // round(units * 1000 / 108), halves to even.
    int TravelDistance() const;
    // Replaces the gathered units with the given number.
    void SetTravelDistance(int value) { _travelDistance = static_cast<float>(value); }
    float Units() const { return _travelDistance; }
    int Reported() const { return _prevDistance; }

private:
    float _travelDistance = 0.0f;  // world units since the spawn
    int _prevDistance = 0;         // metres already reported
};
