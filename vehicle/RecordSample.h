#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

// One recorded pose of a scene object: world position and rotation at a game time.
struct RecordSample {
    Vector3 pos;
    Quaternion rot;
    float time = 0.0f;
    RecordSample() = default;
    RecordSample(Vector3 p, Quaternion r, float t) : pos(p), rot(r), time(t) {}
};
