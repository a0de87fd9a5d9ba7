#pragma once

#include "platform/math/Vector3.h"

// A half-line from origin along direction. direction is kept unit length (a zero direction
// stays zero).
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward;

    Ray() = default;
    Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.normalized()) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};
