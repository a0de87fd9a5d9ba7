#pragma once
#include <array>

#include "platform/engine/Component.h"
#include "platform/math/Vector3.h"
#include "vehicle/TruckReadings.h"

// The top camera, parented to the truck at its "TopCamera" point: moves up by ZoomAmount and
// along local z by MoveAmount in proportion to the truck's speed (full at MaxSpeed m/s),
// averaged over the last ten frames.
class CameraTopFollow : public Behaviour {
public:
    float MoveAmount = 0.0f, ZoomAmount = 0.0f;
    float MaxSpeed = 10.0f;
    float FOV = 60.0f;
    DrivetrainSource drivetrain;  // the truck's, bound by the truck when it chooses this camera

    // Takes the camera's local position as the rest place.
    void Reset();
    void LateUpdate() override;

private:
    bool _tracking = false;
    Vector3 _pos;
    std::array<float, 10> _smooth{};
    int _idx = 0;
};
