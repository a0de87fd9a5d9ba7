#pragma once
#include "platform/engine/Ref.h"
#include "world/VXCell.h"

// A cell whose player distance is measured from an authored point rather than its transform
// (cells whose road does not run through the middle of the square).
class VXCustomOriginCell : public VXCell {
public:
    Ref<Transform> CellOrigin;

    Transform& Origin() override;

private:
    bool _warned = false;
};
