/*
 * Turns a vehicle record into a three-element list and back; both directions must keep the same
 * element order.
 */
#include "core/LocalVehicle.h"

#include "core/QVTools.h"

LocalVehicle::LocalVehicle(const JsonList& list)
    : _id(QVTools::GetInt(list.At(0))), _fires(QVTools::GetInt(list.At(1))), _distance(QVTools::GetInt(list.At(2))) {}

JsonList LocalVehicle::Serialize() const { return JsonList{JsonValue(_id), JsonValue(_fires), JsonValue(_distance)}; }
