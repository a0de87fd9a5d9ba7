#pragma once
#include <utility>

#include "platform/json/JsonValue.h"

// One drive's statistics: a live view over one dictionary of a profile's "stats" list. It keeps
// no copy, so whatever it sets is at once in the profile (and in the next save).
class Stats {
public:
    // Over a new, empty dictionary.
    Stats() = default;
    // Over `dict`, shared, not copied.
    explicit Stats(JsonDict dict) : _dict(std::move(dict)) {}

    const JsonDict& Dict() const { return _dict; }

    int PlayTime() const;  // "time": seconds of the drive
    void SetPlayTime(int seconds);
    int Distance() const;  // "distance"
    void SetDistance(int distance);
    float Fuel() const;  // "fuel": fuel used
    void SetFuel(float fuel);
    int Jobs() const;  // "jobs": fires of the drive (nothing sets it)
    void SetJobs(int jobs);
    int VehicleId() const;  // "vid": the vehicle driven
    void SetVehicleId(int id);

    // What "/stats/" sends: a new dictionary with the same keys in the same order, integers of
    // either width as 32-bit integers (saturating), everything else as it is.
    JsonDict StatDict() const;

    // The same dictionary object.
    bool SameAs(const Stats& other) const { return _dict.SameAs(other._dict); }

private:
    JsonDict _dict;
};
