#pragma once
#include "platform/math/Vector3.h"

// The nearest point of a navigation mesh found by NavMesh::SamplePosition.
struct NavMeshHit {
    Vector3 position;
    float distance = 0;
    bool hit = false;
};
