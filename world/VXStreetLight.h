#pragma once
#include "world/VXAsset.h"

// A street light: each time it is shown (placed, or shown again by its cell's culling), its
// lamps are switched on for the night and off for the day, by the climate's day clock. Without
// a climate the lamps stay as they are; nothing changes them while the light stays shown.
class VXStreetLight : public VXAsset {
public:
    void OnEnable() override;
};
