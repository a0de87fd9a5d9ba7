#include "world/VXCustomOriginCell.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

Transform& VXCustomOriginCell::Origin() {
    if (Transform* o = CellOrigin.get()) return *o;
    // A template without its origin point: measure from the cell so that it still streams.
    if (!_warned) {
        _warned = true;
        Log::Error("VXCustomOriginCell: " + sceneObject().name + " has no CellOrigin");
    }
    return Transf();
}
