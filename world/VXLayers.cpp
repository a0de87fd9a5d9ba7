/*
 * Registers the layer names, then sets every collision pair that involves Waypoint or
 * ServiceTrigger.
 */
#include "world/VXLayers.h"

#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"

void VXLayers::Apply() {
    LayerMask::SetLayerName(Traffic, "Traffic");
    LayerMask::SetLayerName(PlayerVehicle, "PlayerVehicle");
    LayerMask::SetLayerName(NPC, "NPC");
    LayerMask::SetLayerName(Interact, "Interact");
    LayerMask::SetLayerName(RoadSurface, "RoadSurface");
    LayerMask::SetLayerName(Waypoint, "Waypoint");
    LayerMask::SetLayerName(NPCDead, "NPCDead");
    LayerMask::SetLayerName(Props, "Props");
    LayerMask::SetLayerName(ServiceTrigger, "ServiceTrigger");
    for (int other = 0; other < 32; ++other) {
        const bool vehicle = other == Traffic || other == PlayerVehicle;
        // The last argument says whether to ignore the pair: layers 8 and 9 pass false and still
        // meet, while 13 against 16 passes true.
        Physics::IgnoreLayerCollision(Waypoint, other, !vehicle);
        Physics::IgnoreLayerCollision(ServiceTrigger, other, !vehicle);
    }
}
