/*
 * Static front of the physics world: queries tidy their arguments here and hand the search itself
 * to PhysicsWorld. Directions are normalised, lengths capped, and the layer mask and trigger
 * choice packed into one filter. Without a world, queries report nothing found. The ignore
 * settings live in static tables of PhysicsWorld, and each change to them is followed by
 * RefreshFilters.
 */
#include "platform/physics/Physics.h"

#include <btBulletDynamicsCommon.h>

#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {
// UseGlobal is resolved at each call, so a change of queriesHitTriggers affects the next query.
// Collide overrides the setting.
PhysicsWorld::Filter MakeFilter(int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld::Filter f;
    f.layerMask = layerMask;
    f.triggers = triggers == QueryTriggerInteraction::Collide ||
                 (triggers == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
    return f;
}

// Replaces an infinite distance with a finite one, since the end point of an infinite ray could
// not be computed.
float Length(float maxDistance) {
    return maxDistance > PhysicsWorld::InfiniteRayLength ? PhysicsWorld::InfiniteRayLength : maxDistance;
}
}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* world = PhysicsWorld::IfExists();
    // Normalising keeps maxDistance in metres whatever the length of `direction`: (0, 0, 5) with a
    // distance of 2 reaches 2 metres, not 10.
    return world && world->Raycast(origin, direction.normalized(), Length(maxDistance), MakeFilter(layerMask, triggers),
                                   nullptr);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // Cleared before anything can return, so a miss never leaves the result of an earlier query in
    // `hit`.
    hit = RaycastHit{};
    PhysicsWorld* world = PhysicsWorld::IfExists();
    return world &&
           world->Raycast(origin, direction.normalized(), Length(maxDistance), MakeFilter(layerMask, triggers), &hit);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    PhysicsWorld* world = PhysicsWorld::IfExists();
    if (!world) return {};
    return world->RaycastAll(origin, direction.normalized(), Length(maxDistance), MakeFilter(layerMask, triggers));
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask, QueryTriggerInteraction triggers) {
    // Raycast normalises the difference, so the segment's length is passed separately: from the
    // origin to (3, 0, 4) the direction becomes (0.6, 0, 0.8) and the distance 5.
    return Raycast(start, end - start, hit, (end - start).magnitude(), layerMask, triggers);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
    hit = RaycastHit{};
    PhysicsWorld* world = PhysicsWorld::IfExists();
    // Written as a negation so that a NaN radius is refused too; `radius <= 0` would let it
    // through.
    if (!world || !(radius > 0)) return false;
    btSphereShape sphere(radius);
    PhysicsWorld::Filter filter = MakeFilter(layerMask, triggers);
    // MakeFilter does not set this; it makes the sweep pass over colliders the sphere already
    // overlaps at its start.
    filter.skipInitialOverlap = true;
    return world->ConvexCast(sphere, origin, direction.normalized(), Length(maxDistance), filter, &hit);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers) {
    return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    PhysicsWorld* world = PhysicsWorld::IfExists();
    // Unlike SphereCast, a radius of 0 is accepted here and tests a single point.
    if (!world || radius < 0) return {};
    btSphereShape sphere(radius);
    // The probe and its shape live on the stack and serve this one test; the probe is not added to
    // the world here.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(center.x, center.y, center.z)));
    return world->Overlap(probe, MakeFilter(layerMask, triggers));
}

bool Physics::CheckSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction triggers) {
    // Costs as much as OverlapSphere, because the whole list is gathered before it is tested for
    // being empty.
    return !OverlapSphere(center, radius, layerMask, triggers).empty();
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) return;
    auto& masks = PhysicsWorld::layerMasks;
    const auto a = static_cast<std::size_t>(layerA), b = static_cast<std::size_t>(layerB);
    // Both rows change together to keep the matrix symmetric. Ignoring layers 3 and 5 clears bit 5
    // of row 3 and bit 3 of row 5; when both layers are the same, the two lines touch the same
    // bit.
    if (ignore) {
        masks[a] &= ~(1u << b);
        masks[b] &= ~(1u << a);
    } else {
        masks[a] |= 1u << b;
        masks[b] |= 1u << a;
    }
    PhysicsWorld::Get().RefreshFilters();
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    // A layer outside 0..31 counts as not ignored, in line with IgnoreLayerCollision refusing to
    // change it.
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) return false;
    // One row is enough because IgnoreLayerCollision writes both. A cleared bit means ignored.
    return (PhysicsWorld::layerMasks[static_cast<std::size_t>(layerA)] & (1u << layerB)) == 0;
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    auto ida = a.GetInstanceID(), idb = b.GetInstanceID();
    // The smaller id goes first, so the order of the arguments does not matter: ids 9 and 4 are
    // stored as {4, 9} either way. GetIgnoreCollision must sort the same way or it would miss the
    // pair.
    if (ida > idb) std::swap(ida, idb);
    if (ignore)
        PhysicsWorld::ignoredPairs.insert({ida, idb});
    else
        PhysicsWorld::ignoredPairs.erase({ida, idb});
    PhysicsWorld::Get().RefreshFilters();
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
    auto ida = a.GetInstanceID(), idb = b.GetInstanceID();
    if (ida > idb) std::swap(ida, idb);
    return PhysicsWorld::ignoredPairs.count({ida, idb}) != 0;
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* world = PhysicsWorld::IfExists()) world->SyncTransforms();
}

void Physics::ShiftOrigin(const Vector3& shift) {
    if (PhysicsWorld* world = PhysicsWorld::IfExists()) world->ShiftOrigin(shift);
}
