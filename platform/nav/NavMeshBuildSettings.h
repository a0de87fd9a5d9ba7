#pragma once
#include "platform/physics/Physics.h"

// What a navigation mesh is built from and for whom: the walkers' size and what they can
// climb, the voxel grid the surfaces are sampled on, and which parts of the object tree count.
struct NavMeshBuildSettings {
    float agentRadius = 0.4f;   // walkers keep this far from walls and edges
    float agentHeight = 1.8f;   // headroom they need
    float agentClimb = 0.3f;    // highest step they walk up
    float agentSlope = 45.0f;   // steepest walkable slope, degrees
    float cellSize = 0.2f;      // voxel width; finer follows the shapes closer and builds slower
    float cellHeight = 0.1f;    // voxel height
    float minRegionArea = 4.0f; // islands smaller than this many square metres are dropped

    // Sources: colliders (meshes and boxes, not triggers) and, when asked, rendered meshes,
    // of the objects on these layers.
    int layerMask = Physics::AllLayers;
    bool useColliders = true;
    bool useMeshes = false;
};
