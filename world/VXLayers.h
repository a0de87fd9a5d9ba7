#pragma once

// The physics layers of the world and what meets what. Layer numbers are fixed because saved
// behaviour depends on them: the truck's spawn and pose rays look down at RoadSurface only
// (mask 4096), the fire fight's close test looks at Interact (2048), pedestrians' skeletons
// live on NPC and go to NPCDead when they fall.
//
// Road-graph waypoints sit on Waypoint as triggers that only vehicles meet, so props,
// pedestrians and the ground never touch them and a vehicle's contact handler sees waypoints
// and the service triggers only.
class VXLayers {
public:
    static constexpr int Default = 0;
    static constexpr int Traffic = 8;          // traffic cars
    static constexpr int PlayerVehicle = 9;    // the truck's body and its trigger collider
    static constexpr int NPC = 10;             // a living pedestrian's skeleton
    static constexpr int Interact = 11;        // what the fireman's close test looks for
    static constexpr int RoadSurface = 12;     // the drivable ground of every cell
    static constexpr int Waypoint = 13;        // road-graph trigger volumes
    static constexpr int NPCDead = 14;         // a fallen pedestrian's skeleton
    static constexpr int Props = 15;           // placed props: buildings, trees, signs
    static constexpr int ServiceTrigger = 16;  // fire sites, stations, gates: trigger volumes

    static constexpr int Mask(int layer) { return 1 << layer; }
    static constexpr int RoadSurfaceMask = 1 << RoadSurface;  // 4096
    static constexpr int VehicleMask = (1 << Traffic) | (1 << PlayerVehicle);

    // Names the layers and sets the collision matrix: waypoints and service triggers meet
    // vehicles only. The physics settings go back to their defaults on an engine reset, so the
    // world manager applies this when it is created.
    static void Apply();
};
