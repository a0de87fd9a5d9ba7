#pragma once
#include "platform/math/Vector3.h"

enum class ParticleShapeType {
    Point,   // at the system's origin, along its forward (+Z)
    Cone,    // from a disc of `radius` across +Z, opening by `angle` degrees from the axis
    Box,     // anywhere in a box of `boxSize` centred on the origin, along +Z
    Sphere,  // anywhere in a ball of `radius`, outward from its centre
};

// Where new particles start and which way they fly, in the system's own space.
struct ParticleShape {
    ParticleShapeType type = ParticleShapeType::Cone;
    float angle = 25;   // cone: degrees between the axis and the rim's direction
    float radius = 1;   // cone and sphere
    Vector3 boxSize = Vector3::one;
};
