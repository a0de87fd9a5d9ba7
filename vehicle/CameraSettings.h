#pragma once
#include "platform/engine/Component.h"

// Sits on a chase camera point of a truck: how high the chase camera aims above the truck, as a
// share of the point's height (the truck copies it into the chase camera).
class CameraSettings : public Component {
public:
    float HeightRatio = 0.5f;
};
