#pragma once
#include <cstdint>

#include "platform/json/JsonValue.h"

// One vehicle that the service emulation counts as owned: its id, fires and distance. Saved as
// the list [id, fires, distance].
class LocalVehicle {
public:
    LocalVehicle(std::int32_t id, std::int32_t fires, std::int32_t distance)
        : _id(id), _fires(fires), _distance(distance) {}
    // From [id, fires, distance]; missing or unreadable elements read as 0.
    explicit LocalVehicle(const JsonList& list);

    std::int32_t ID() const { return _id; }
    std::int32_t Fires() const { return _fires; }
    void SetFires(std::int32_t fires) { _fires = fires; }
    std::int32_t Distance() const { return _distance; }
    void SetDistance(std::int32_t distance) { _distance = distance; }

    // A new list [id, fires, distance] of 32-bit integers.
    JsonList Serialize() const;

private:
    std::int32_t _id = 0;
    std::int32_t _fires = 0;
    std::int32_t _distance = 0;
};
