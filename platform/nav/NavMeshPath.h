#pragma once
#include <vector>

#include "platform/math/Vector3.h"

enum class NavMeshPathStatus {
    Complete,  // reaches the goal
    Partial,   // ends at the reachable point nearest to the goal
    Invalid,   // no path
};

// A planned path: its corners in world space, from the start to the goal.
struct NavMeshPath {
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
    void Clear() {
        corners.clear();
        status = NavMeshPathStatus::Invalid;
    }
};
