/*
 * Reads and writes a drive's figures straight in the shared dictionary under fixed keys, so
 * renaming a key here would leave saved values unread.
 */
#include "core/Stats.h"

#include "core/QVTools.h"

int Stats::PlayTime() const { return QVTools::GetDictInt("time", _dict); }
void Stats::SetPlayTime(int seconds) { _dict.Set("time", seconds); }
int Stats::Distance() const { return QVTools::GetDictInt("distance", _dict); }
void Stats::SetDistance(int distance) { _dict.Set("distance", distance); }
float Stats::Fuel() const { return QVTools::GetDictFloat("fuel", _dict); }
void Stats::SetFuel(float fuel) { _dict.Set("fuel", fuel); }
int Stats::Jobs() const { return QVTools::GetDictInt("jobs", _dict); }
void Stats::SetJobs(int jobs) { _dict.Set("jobs", jobs); }
int Stats::VehicleId() const { return QVTools::GetDictInt("vid", _dict); }
void Stats::SetVehicleId(int id) { _dict.Set("vid", id); }

// Builds a separate dictionary, so narrowing the integers leaves the profile's own values
// untouched: a stored 5000000000 goes out as 2147483647 and stays as it was.
JsonDict Stats::StatDict() const {
    JsonDict out;
    for (const auto& [key, value] : _dict) {
        // A loaded save gives 64-bit integers; the service expects 32-bit ones.
        if (value.IsInt() || value.IsLong())
            out.Set(key, value.AsInt());
        else
            out.Set(key, value);
    }
    return out;
}
