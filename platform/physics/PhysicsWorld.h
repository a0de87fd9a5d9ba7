#pragma once
// The physics system behind the components (internal to the physics module): one Bullet
// world, stepped once per fixed step, plus the bookkeeping that maps Bullet's objects to our
// colliders and bodies and turns its contact manifolds into trigger and collision reports.
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/engine/EngineSystem.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"

class CharacterController;
class Collider;
class SceneObject;
class Transform;
class Rigidbody;
struct PhysicsProxy;

class PhysicsWorld final : public EngineSystem {
public:
    // The system, registered with the engine and with a Bullet world, made on first use.
    static PhysicsWorld& Get();
    // The system if a Bullet world exists (queries before anything physical find nothing).
    static PhysicsWorld* IfExists();

    // Layer matrix and per-collider ignores (the static state behind Physics::Ignore...).
    static std::array<std::uint32_t, 32> layerMasks;  // bit b of [a]: layers a and b meet
    static std::set<std::pair<std::int64_t, std::int64_t>> ignoredPairs;
    static bool CollidersMeet(const Collider& a, const Collider& b);
    // Pairs already found by the broadphase are filtered again at the next sync.
    void RefreshFilters() { _filtersDirty = true; }
    static void ForgetIgnores(const Collider& c);  // a collider is destroyed

    // Registration, from the components' moments.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ColliderShapeChanged(Collider& c);
    void ColliderRoleChanged(Collider& c);  // trigger flag: attach it afresh
    void ColliderMaterialChanged(Collider& c);
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b);
    void BodyChanged(Rigidbody& b);  // mass, kinematic flag, centre of mass...: rebuild

    // Brings Bullet's objects up to date with what was added or changed (not poses).
    void EnsureStructure();
    // Poses set by code on Transforms reach Bullet.
    void SyncTransforms();
    // Before a query: structure, and poses when Physics::autoSyncTransforms asks for it.
    void PrepareQueries();
    // Moves every Bullet object, the broadphase's boxes and the contact points by `shift`; the
    // next sync then compares every collider and body with its Transform once.
    void ShiftOrigin(const Vector3& shift);

    // Teleports a body to an object pose now, keeping its velocity.
    void TeleportBody(Rigidbody& b, const Vector3& position, const Quaternion& rotation);
    // Object pose of a body as Bullet has it.
    void BodyPose(const Rigidbody& b, Vector3& position, Quaternion& rotation) const;

    // Queries.
    struct Filter {
        int layerMask = ~0;
        bool triggers = true;
        const Rigidbody* ignoreBody = nullptr;  // skip this body and what rides on it
        const btCollisionObject* ignoreObject = nullptr;
        const Collider* self = nullptr;    // honour its ignored pairs
        bool skipInitialOverlap = false;   // casts: drop hits at distance 0
        Vector3 opposing = Vector3::zero;  // casts: only surfaces facing against this
    };
    static constexpr float InfiniteRayLength = 10000.0f;
    bool Raycast(const Vector3& origin, const Vector3& direction, float length, const Filter& filter, RaycastHit* hit);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float length,
                                       const Filter& filter);
    bool ConvexCast(const btConvexShape& shape, const Vector3& origin, const Vector3& direction, float length,
                    const Filter& filter, RaycastHit* hit);
    std::vector<Collider*> Overlap(btCollisionObject& probe, const Filter& filter);

    // Character controllers: the capsule's centre moves, its object follows.
    void PlaceCharacter(CharacterController& c, const Vector3& capsuleCenter);
    // How far to move the capsule at `capsuleCenter` to get it out of what it overlaps.
    Vector3 CharacterPenetration(CharacterController& c, const Vector3& capsuleCenter);

    // Internal, for the components.
    btDiscreteDynamicsWorld* bulletWorld() const { return _world.get(); }

    // EngineSystem.
    void FixedStep(float dt) override;
    void OnReset() override;

private:
    PhysicsWorld() : EngineSystem(SystemOrder::Physics) {}
    void CreateWorld();
    void DestroyWorld();

    Rigidbody* FindBody(const Collider& c) const;
    void Attach(Collider& c);
    void TakeOut(Collider& c);
    void Detach(Collider& c);
    void BuildStandalone(Collider& c);
    void AddObject(btCollisionObject& o);
    void SettleStatic(btCollisionObject& o);
    void OpenBatch();
    void CloseBatch();
    static btDbvtNode* TakeLeaf(btDbvt& tree, btDbvtNode& leaf);
    btDbvtNode* NewTreeNode();
    struct BatchLeaf {
        btVector3 centre;  // of its box
        btDbvtNode* node;
    };
    btDbvtNode* BuildBranch(BatchLeaf* first, BatchLeaf* last);
    void RemoveObject(btCollisionObject& o);
    void RebuildBody(Rigidbody& b);
    void ReAddEverything();
    void SyncColliders();
    void SyncBodies();
    void UpdateRiders(Rigidbody& b);
    void ApplyGravity();
    void WriteBack();
    void ReportContacts();
    void DropPairs(const Collider& c);

    // The Bullet world.
    std::unique_ptr<btDefaultCollisionConfiguration> _config;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btDbvtBroadphase> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::unique_ptr<btOverlapFilterCallback> _pairFilter;
    Vector3 _appliedGravity = Vector3::zero;

    // What takes part, in registration order (removal swaps the last into the hole).
    std::vector<Collider*> _colliders;
    // Beside each collider, what the step looks at first: its object's layer and its
    // Transform's pose version as last handled. While both stand, the collider costs the step
    // these two loads (characters are always looked at).
    struct Watch {
        const SceneObject* object = nullptr;
        const Transform* transform = nullptr;
        std::uint32_t version = 0;
        int layer = -1;
        bool always = false;
    };
    std::vector<Watch> _watch;
    std::vector<Rigidbody*> _bodies;
    std::unordered_map<const SceneObject*, int> _bodyObjects;  // registered bodies on each object
    std::vector<Collider*> _pendingAttach;  // registered colliders waiting for their place
    // Leaves of the static colliders being attached together, out of every tree until the batch
    // closes (see SettleStatic).
    std::vector<BatchLeaf> _batch;
    std::vector<btDbvtNode*> _spareNodes;  // inner nodes those leaves hung from, for the branch
    bool _batching = false;
    bool _structureDirty = false;
    bool _filtersDirty = false;
    bool _shifted = false;    // the origin moved since the last sync: every pose is compared once
    float _shiftReach = 0;    // how far on an axis, at most

    // Pairs in contact after the last step, sorted by the colliders' instance ids.
    struct ContactPair {
        std::int64_t idA = 0;
        std::int64_t idB = 0;
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool trigger = false;
    };
    std::vector<ContactPair> _pairs;
};
