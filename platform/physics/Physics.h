#pragma once
#include <vector>

#include "platform/math/Mathf.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"
#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/RaycastHit.h"

class Collider;

// The physics world's settings and queries. The world itself (Bullet) steps once per fixed
// step, right after every component's FixedUpdate; see docs/platform.md, "Physics".
//
// Queries see colliders as Bullet has them: a collider added or enabled is there at once, but
// a pose set by code reaches Bullet at the next physics step (or at SyncTransforms), unless
// autoSyncTransforms is on.
class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;  // the mask of layer 2
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;

    // Settings; Engine::Reset restores them.
    static inline Vector3 gravity{0.0f, -9.81f, 0.0f};
    static inline bool queriesHitTriggers = true;
    static inline bool autoSyncTransforms = false;

    // The nearest collider along the ray within maxDistance (an infinite length reaches
    // 10 km). Rays that start inside a collider do not hit it; the back faces of a mesh do not
    // count.
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The nearest collider on the segment from start to end.
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Sweeps a sphere of `radius` from origin along direction; hit.distance is how far its
    // centre travelled, hit.point where it touched. Colliders the sphere overlaps at the start
    // are not reported.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                           int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The colliders that touch or overlap the sphere, in a stable order.
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(Vector3 center, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The layer collision matrix: colliders on layers a and b stop meeting (contacts and
    // triggers) when ignored. All pairs meet at first.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Two particular colliders stop meeting (until one of them is destroyed or this is undone).
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);

    // Pushes every pose set by code into the physics world now, for queries in the same frame.
    static void SyncTransforms();

    // The world's origin moved by `shift` (the game moves its objects by it): everything in the
    // physics world moves along at once, keeping its pairs, contacts and sleep, so the shift
    // costs almost nothing per collider. An object whose Transform did not follow is put back
    // where its Transform says at the next step.
    static void ShiftOrigin(const Vector3& shift);
};
