#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineCore.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SettingsReset.h"
#include "platform/physics/BodyState.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderState.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsAccess.h"
#include "platform/physics/Rigidbody.h"

std::array<std::uint32_t, 32> PhysicsWorld::layerMasks = [] {
    std::array<std::uint32_t, 32> masks{};
    masks.fill(0xFFFFFFFFu);
    return masks;
}();
std::set<std::pair<std::int64_t, std::int64_t>> PhysicsWorld::ignoredPairs;

namespace {
const SettingsReset kPhysicsSettings(Physics::gravity, Physics::queriesHitTriggers, Physics::autoSyncTransforms,
                                     PhysicsWorld::layerMasks, PhysicsWorld::ignoredPairs);
}  // namespace

namespace {

using Kind = PhysicsProxy::Kind;

// A collision contact this close (m) counts as touching even before the solver pushes on it.
constexpr float kTouchDistance = 0.001f;

PhysicsWorld* g_system = nullptr;  // made on first use, lives as long as the process

ColliderState& St(const Collider& c) { return PhysicsAccess::State(c); }
BodyState& St(const Rigidbody& b) { return PhysicsAccess::State(b); }

PhysicsProxy* ProxyOf(const btCollisionObject* o) {
    return o ? static_cast<PhysicsProxy*>(o->getUserPointer()) : nullptr;
}

std::uint32_t LayerBit(int layer) { return 1u << static_cast<unsigned>(layer & 31); }
int CleanLayer(int layer) { return layer >= 0 && layer < 32 ? layer : 0; }

bool SameRotation(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// Whether a static collider's pose `now`, read after the origin moved by up to `reach` on an
// axis, is the pose `shifted` that Bullet's object was moved to: the two sums round apart by a
// few units in the last place.
bool MovedWithShift(const Vector3& now, const Vector3& shifted, float reach) {
    auto near = [reach](float a, float b) { return std::fabs(a - b) <= 1e-6f * (std::fabs(a) + std::fabs(b) + reach); };
    return near(now.x, shifted.x) && near(now.y, shifted.y) && near(now.z, shifted.z);
}

// Moves every box of a broadphase tree by `d`: the tree's shape, and so every pair, stays.
void ShiftTree(btDbvtNode* root, const btVector3& d) {
    std::vector<btDbvtNode*> stack;
    if (root) stack.push_back(root);
    while (!stack.empty()) {
        btDbvtNode* n = stack.back();
        stack.pop_back();
        n->volume.tMins() += d;
        n->volume.tMaxs() += d;
        if (!n->isleaf()) {
            stack.push_back(n->childs[0]);
            stack.push_back(n->childs[1]);
        }
    }
}

Vector3 AbsScale(const Vector3& s) { return Vector3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)); }

// World transform of a collider's shape for an object pose.
btTransform ShapeTransform(const Collider& c, const Vector3& position, const Quaternion& rotation,
                           const Vector3& scale) {
    const Vector3 center = position + rotation * Vector3::Scale(scale, PhysicsAccess::Center(c));
    return btTransform(ToBt(rotation), ToBt(center));
}

// The collider a manifold or a ray names: a compound child by its index, else the proxy's own.
Collider* ResolveCollider(const PhysicsProxy* p, int childIndex) {
    if (!p) return nullptr;
    if (p->kind != Kind::Body) return p->collider;
    const auto& kids = St(*p->body).compoundOrder;
    if (childIndex >= 0 && childIndex < static_cast<int>(kids.size()))
        return kids[static_cast<std::size_t>(childIndex)];
    return kids.empty() ? nullptr : kids.front();
}

// Calls f on each collider a proxy stands for until it returns true.
template <class F>
bool AnyColliderOf(const PhysicsProxy& p, F&& f) {
    if (p.kind == Kind::Body) {
        for (Collider* c : St(*p.body).compoundOrder)
            if (f(*c)) return true;
        return false;
    }
    return p.collider && f(*p.collider);
}

// Whether the broadphase should pair two objects at all.
bool ProxiesMeet(const PhysicsProxy& a, const PhysicsProxy& b) {
    if (!a.movable() && !b.movable()) return false;
    // Without a trigger, something must be there to be pushed.
    if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;
    if (a.body && a.body == b.body) return false;
    return AnyColliderOf(a, [&](const Collider& ca) {
        return AnyColliderOf(b, [&](const Collider& cb) { return PhysicsWorld::CollidersMeet(ca, cb); });
    });
}

struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const PhysicsProxy* a = ProxyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const PhysicsProxy* b = ProxyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return true;
        return ProxiesMeet(*a, *b);
    }
};

// Compound children are filtered one by one (layers and ignored pairs are per collider).
bool ChildShapesMeet(const btCollisionShape* s0, const btCollisionShape* s1) {
    const auto* c0 = static_cast<const Collider*>(s0->getUserPointer());
    const auto* c1 = static_cast<const Collider*>(s1->getUserPointer());
    return !c0 || !c1 || PhysicsWorld::CollidersMeet(*c0, *c1);
}

// ---------------------------------------------------------------------------------------------
// Query filters and result collectors

bool Accepts(const PhysicsWorld::Filter& f, const Collider& c) {
    if ((LayerBit(St(c).layer) & static_cast<std::uint32_t>(f.layerMask)) == 0) return false;
    if (!f.triggers && c.isTrigger()) return false;
    if (f.self && !PhysicsWorld::CollidersMeet(*f.self, c)) return false;
    return true;
}

bool NeedsObject(const PhysicsWorld::Filter& f, const btCollisionObject* o) {
    if (!o || o == f.ignoreObject) return false;
    const PhysicsProxy* p = ProxyOf(o);
    if (!p) return false;
    if (f.ignoreBody && p->body == f.ignoreBody) return false;
    return AnyColliderOf(*p, [&](const Collider& c) { return Accepts(f, c); });
}

Collider* HitCollider(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info, int& triangle) {
    triangle = -1;
    const PhysicsProxy* p = ProxyOf(o);
    if (!p) return nullptr;
    if (p->kind == Kind::Body) return ResolveCollider(p, info && info->m_shapePart == -1 ? info->m_triangleIndex : 0);
    if (info && PhysicsAccess::IsMesh(*p->collider)) triangle = info->m_triangleIndex;
    return p->collider;
}

struct FoundHit {
    btScalar fraction = 1;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
    Collider* collider = nullptr;
    int triangle = -1;
};

class RayCollector final : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(const PhysicsWorld::Filter& filter, bool all) : _filter(filter), _all(all) {
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return NeedsObject(_filter, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        FoundHit h;
        h.collider = HitCollider(r.m_collisionObject, r.m_localShapeInfo, h.triangle);
        if (!h.collider || !Accepts(_filter, *h.collider)) return m_closestHitFraction;
        h.fraction = r.m_hitFraction;
        h.normal = normalInWorldSpace ? r.m_hitNormalLocal
                                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A ray that starts inside a solid reports its start with no usable normal: not a hit.
        if (h.normal.length2() < 1e-8f) return m_closestHitFraction;
        if (_all) {
            hits.push_back(h);
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        best = h;
        return r.m_hitFraction;
    }
    FoundHit best;
    std::vector<FoundHit> hits;

private:
    const PhysicsWorld::Filter& _filter;
    bool _all;
};

class CastCollector final : public btCollisionWorld::ConvexResultCallback {
public:
    explicit CastCollector(const PhysicsWorld::Filter& filter) : _filter(filter) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return NeedsObject(_filter, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        FoundHit h;
        h.collider = HitCollider(r.m_hitCollisionObject, r.m_localShapeInfo, h.triangle);
        if (!h.collider || !Accepts(_filter, *h.collider)) return m_closestHitFraction;
        if (_filter.skipInitialOverlap && r.m_hitFraction <= 0) return m_closestHitFraction;
        h.normal = normalInWorldSpace ? r.m_hitNormalLocal
                                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (!(_filter.opposing == Vector3::zero) && h.normal.dot(ToBt(_filter.opposing)) >= -1e-4f)
            return m_closestHitFraction;
        h.fraction = r.m_hitFraction;
        h.point = r.m_hitPointLocal;  // world space, despite the name
        m_closestHitFraction = r.m_hitFraction;
        best = h;
        found = true;
        return r.m_hitFraction;
    }
    FoundHit best;
    bool found = false;

private:
    const PhysicsWorld::Filter& _filter;
};

struct ContactFound {
    Collider* collider = nullptr;
    float distance = 0;
    btVector3 normal{0, 0, 0};  // from the other collider towards the probe
};

class ContactCollector final : public btCollisionWorld::ContactResultCallback {
public:
    ContactCollector(const PhysicsWorld::Filter& filter, const btCollisionObject* probe)
        : _filter(filter), _probe(probe) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != _probe && NeedsObject(_filter, o);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        const bool probeIs0 = w0->getCollisionObject() == _probe;
        const btCollisionObject* other = probeIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = ResolveCollider(ProxyOf(other), probeIs0 ? index1 : index0);
        if (!c || !Accepts(_filter, *c)) return 0;
        contacts.push_back({c, cp.getDistance(), probeIs0 ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB});
        return 0;
    }
    std::vector<ContactFound> contacts;

private:
    const PhysicsWorld::Filter& _filter;
    const btCollisionObject* _probe;
};

RaycastHit ToHit(const FoundHit& h, const Vector3& origin, const Vector3& direction, float length) {
    RaycastHit hit;
    hit.distance = h.fraction * length;
    hit.point = origin + direction * hit.distance;
    hit.normal = FromBt(h.normal).normalized();
    hit.collider = h.collider;
    hit.triangleIndex = h.triangle;
    return hit;
}

// Delivers one trigger moment to every component of the collider's object and of the object
// of its body. Disabled behaviours get it too, so they can wake themselves up.
template <class F>
void DeliverTo(Collider& self, const Ref<Collider>& other, const char* moment, F&& call) {
    SceneObject* objects[2] = {&self.sceneObject(), nullptr};
    if (Rigidbody* body = St(self).body; body && &body->sceneObject() != objects[0]) objects[1] = &body->sceneObject();
    for (SceneObject* o : objects) {
        if (!o || !o->activeInHierarchy()) continue;
        std::vector<Component*> list = o->GetComponents<Component>();
        std::vector<Ref<Component>> refs(list.begin(), list.end());
        for (auto& ref : refs) {
            Component* c = ref.get();
            Collider* target = other.get();
            if (!c || !target || !o->activeInHierarchy()) continue;
            EngineCore::Call(c, moment, [&] { call(*c, *target); });
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The system

PhysicsWorld& PhysicsWorld::Get() {
    if (!g_system) {
        g_system = new PhysicsWorld();
        Engine::AddSystem(g_system);
    }
    if (!g_system->_world) g_system->CreateWorld();
    return *g_system;
}

PhysicsWorld* PhysicsWorld::IfExists() { return g_system && g_system->_world ? g_system : nullptr; }

bool PhysicsWorld::CollidersMeet(const Collider& a, const Collider& b) {
    if ((layerMasks[static_cast<std::size_t>(St(a).layer)] & LayerBit(St(b).layer)) == 0) return false;
    if (!ignoredPairs.empty()) {
        auto ida = a.GetInstanceID(), idb = b.GetInstanceID();
        if (ida > idb) std::swap(ida, idb);
        if (ignoredPairs.count({ida, idb})) return false;
    }
    return true;
}

void PhysicsWorld::ForgetIgnores(const Collider& c) {
    const auto id = c.GetInstanceID();
    bool any = false;
    for (auto it = ignoredPairs.begin(); it != ignoredPairs.end();) {
        if (it->first == id || it->second == id) {
            it = ignoredPairs.erase(it);
            any = true;
        } else {
            ++it;
        }
    }
    if (any && IfExists()) IfExists()->RefreshFilters();
}

void PhysicsWorld::CreateWorld() {
    _config = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<btCollisionDispatcher>(_config.get());
    auto broadphase = std::make_unique<btDbvtBroadphase>();
    // A moved static collider looks for its new pairs in the step's one pair search instead of
    // at each move, so shifting the world origin (every live collider moves) costs one search.
    broadphase->m_deferedcollide = true;
    _broadphase = std::move(broadphase);
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world =
        std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(), _config.get());
    _pairFilter = std::make_unique<PairFilter>();
    _world->getPairCache()->setOverlapFilterCallback(_pairFilter.get());
    // Static objects get their boxes updated when they move, not every step.
    _world->setForceUpdateAllAabbs(false);
    _world->getDispatchInfo().m_deterministicOverlappingPairs = true;
    _appliedGravity = Physics::gravity;
    _world->setGravity(ToBt(_appliedGravity));
    gCompoundChildShapePairCallback = ChildShapesMeet;
    gCompoundCompoundChildShapePairCallback = ChildShapesMeet;
}

void PhysicsWorld::DestroyWorld() {
    _world.reset();
    _pairFilter.reset();
    _solver.reset();
    _broadphase.reset();
    _dispatcher.reset();
    _config.reset();
}

void PhysicsWorld::OnReset() {
    // Engine::Reset has destroyed every object by now; anything still here is let go.
    for (Collider* c : _colliders) {
        auto& s = St(*c);
        if (s.object && s.inWorld) _world->removeCollisionObject(s.object.get());
        s.object.reset();
        s.inWorld = s.registered = s.pending = s.child = false;
        s.body = nullptr;
        s.childIndex = -1;
        s.slot = SIZE_MAX;
    }
    for (Rigidbody* b : _bodies) {
        auto& s = St(*b);
        if (s.body && s.inWorld) _world->removeRigidBody(s.body.get());
        s.body.reset();
        s.compound.reset();
        s.children.clear();
        s.compoundOrder.clear();
        s.riders.clear();
        s.retiredShapes.clear();
        s.inWorld = s.registered = false;
        s.slot = SIZE_MAX;
    }
    _colliders.clear();
    _watch.clear();
    _bodies.clear();
    _bodyObjects.clear();
    _pendingAttach.clear();
    _pairs.clear();
    _structureDirty = _filtersDirty = _shifted = false;
    _shiftReach = 0;
    DestroyWorld();
}

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::AddCollider(Collider& c) {
    auto& s = St(c);
    if (s.registered) return;
    s.registered = true;
    s.slot = _colliders.size();
    _colliders.push_back(&c);
    Watch w;
    w.object = &c.sceneObject();
    w.transform = &c.transform();
    w.version = w.transform->poseVersion() - 1;  // looked at in the next step
    w.always = PhysicsAccess::IsCharacter(c);
    _watch.push_back(w);
    s.layer = CleanLayer(c.sceneObject().layer);
    s.pending = true;
    _pendingAttach.push_back(&c);
    _structureDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    auto& s = St(c);
    if (!s.registered) return;
    DropPairs(c);
    Detach(c);
    if (s.pending) {
        _pendingAttach.erase(std::remove(_pendingAttach.begin(), _pendingAttach.end(), &c), _pendingAttach.end());
        s.pending = false;
    }
    Collider* last = _colliders.back();
    _colliders[s.slot] = last;
    _watch[s.slot] = _watch.back();
    _watch.pop_back();
    St(*last).slot = s.slot;
    _colliders.pop_back();
    s.slot = SIZE_MAX;
    s.registered = false;
}

void PhysicsWorld::ColliderShapeChanged(Collider& c) {
    auto& s = St(c);
    s.shapeDirty = true;
    if (!s.registered || s.pending) return;
    if (s.child) {
        St(*s.body).dirty = true;
        _structureDirty = true;
        return;
    }
    TakeOut(c);
    BuildStandalone(c);
    if (s.body) {
        St(*s.body).dirty = true;  // the rider's place on its body is measured again
        _structureDirty = true;
    }
}

void PhysicsWorld::ColliderRoleChanged(Collider& c) {
    auto& s = St(c);
    if (!s.registered) return;
    DropPairs(c);
    Detach(c);
    if (!s.pending) {
        s.pending = true;
        _pendingAttach.push_back(&c);
    }
    _structureDirty = true;
}

void PhysicsWorld::ColliderMaterialChanged(Collider& c) {
    auto& s = St(c);
    if (s.object) {
        s.object->setFriction(c.friction());
        s.object->setRestitution(c.bounciness());
    } else if (s.child) {
        St(*s.body).dirty = true;
        _structureDirty = true;
    }
}

Rigidbody* PhysicsWorld::FindBody(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        // Only an object that holds a registered body can answer: the others are passed
        // without looking through their components.
        if (!_bodyObjects.contains(&t->sceneObject())) continue;
        Rigidbody* rb = t->sceneObject().GetComponent<Rigidbody>();
        if (rb && St(*rb).registered) return rb;
    }
    return nullptr;
}

void PhysicsWorld::Attach(Collider& c) {
    auto& s = St(c);
    s.layer = CleanLayer(c.sceneObject().layer);
    Rigidbody* body = PhysicsAccess::IsCharacter(c) ? nullptr : FindBody(c);
    const bool mesh = PhysicsAccess::IsMesh(c);
    if (body && !c.isTrigger() && !mesh) {
        auto& bs = St(*body);
        s.body = body;
        s.child = true;
        bs.children.push_back(&c);
        bs.dirty = true;
        _structureDirty = true;
        return;
    }
    s.body = body;
    s.child = false;
    if (body) {
        auto& bs = St(*body);
        bs.riders.push_back(&c);
        bs.dirty = true;
        _structureDirty = true;
        if (mesh && !body->isKinematic())
            Log::Warning("MeshCollider: '" + c.name() + "' follows a dynamic body without pushing it");
    }
    BuildStandalone(c);
}

// Out of the Bullet world, the collider keeps its object aside: taken in again (a parked cell
// taken back, a trigger flag flipped), it is made anew in the same memory.
void PhysicsWorld::TakeOut(Collider& c) {
    auto& s = St(c);
    if (!s.object) return;
    if (s.inWorld) RemoveObject(*s.object);
    s.inWorld = false;
    s.spare = std::move(s.object);
}

void PhysicsWorld::Detach(Collider& c) {
    auto& s = St(c);
    TakeOut(c);
    if (s.body) {
        auto& bs = St(*s.body);
        if (s.child) {
            bs.children.erase(std::remove(bs.children.begin(), bs.children.end(), &c), bs.children.end());
            // The compound still refers to the shape until the body is rebuilt.
            if (s.shape) {
                s.shape->setUserPointer(nullptr);
                bs.retiredShapes.push_back(std::move(s.shape));
            }
            s.shapeDirty = true;
        } else {
            bs.riders.erase(std::remove(bs.riders.begin(), bs.riders.end(), &c), bs.riders.end());
        }
        bs.dirty = true;
        _structureDirty = true;
    }
    s.body = nullptr;
    s.child = false;
    s.childIndex = -1;
    s.proxy = PhysicsProxy{};
}

void PhysicsWorld::BuildStandalone(Collider& c) {
    auto& s = St(c);
    const bool character = PhysicsAccess::IsCharacter(c);
    Transform& t = c.transform();
    const Vector3 scale = character ? Vector3::one : t.lossyScale();
    if (!s.shape || s.shapeDirty || !(scale == s.shapeScale)) {
        s.shape = PhysicsAccess::BuildShape(c, AbsScale(scale));
        s.shapeScale = scale;
        s.shapeDirty = false;
        if (s.shape) s.shape->setUserPointer(&c);
    }
    if (!s.shape) return;  // nothing to collide with yet
    const Kind kind = character ? Kind::Character : (s.body ? Kind::Rider : Kind::Static);
    std::unique_ptr<btCollisionObject> object = std::move(s.spare);
    if (object) {
        object->~btCollisionObject();
        new (object.get()) btCollisionObject();
    } else {
        object = std::make_unique<btCollisionObject>();
    }
    object->setCollisionShape(s.shape.get());
    int flags = kind == Kind::Static ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->forceActivationState(kind == Kind::Static ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    object->setFriction(c.friction());
    object->setRestitution(c.bounciness());
    s.proxy = PhysicsProxy{};
    s.proxy.kind = kind;
    s.proxy.collider = &c;
    s.proxy.body = s.body;
    s.proxy.layerBits = LayerBit(s.layer);
    s.proxy.trigger = c.isTrigger();
    object->setUserPointer(&s.proxy);
    const Vector3 position = t.position();
    const Quaternion rotation = character ? Quaternion::identity : t.rotation();
    const btTransform pose = ShapeTransform(c, position, rotation, scale);
    object->setWorldTransform(pose);
    object->setInterpolationWorldTransform(pose);
    s.position = position;
    s.rotation = rotation;
    s.object = std::move(object);
    AddObject(*s.object);
    s.inWorld = true;
    // The step's look at what moved need not compare the pose just taken.
    s.poseVersion = t.poseVersion();
    Watch& w = _watch[s.slot];
    w.version = s.poseVersion;
    w.layer = s.layer;
}

void PhysicsWorld::AddObject(btCollisionObject& o) {
    _world->addCollisionObject(&o, 1, -1);
    if (o.isStaticObject() && !o.isKinematicObject()) SettleStatic(o);
}

// The broadphase keeps two trees: one of what moved lately, searched against itself and the
// other every step, and one of what stands still, searched against the first only. A new object
// starts in the first and settles into the second after two quiet steps, so a cell's hundred
// new colliders would be searched against each other twice for pairs that the filter turns down
// anyway (two static colliders never pair). A static collider goes straight to the second tree.
// Bodies that settled there too are asleep and meet nothing; waking moves them back to the
// first tree, where the step finds them.
// While a batch is open, the static colliders attached together wait out of every tree; when it
// closes they join the settled tree as one balanced branch. One at a time, each would walk down
// the whole settled tree, cold in the cache (a third of a microsecond each on the streamed city),
// and a cell's colliders inserted one by one make the tree deeper than it needs to be for every
// later insert and query.
void PhysicsWorld::SettleStatic(btCollisionObject& o) {
    auto* proxy = static_cast<btDbvtProxy*>(o.getBroadphaseHandle());
    btDbvtBroadphase& bp = *_broadphase;
    constexpr int kSettled = btDbvtBroadphase::STAGECOUNT;
    if (!proxy || proxy->stage == kSettled) return;
    // Out of the list of its stage (a list linked both ways)...
    btDbvtProxy*& from = bp.m_stageRoots[proxy->stage];
    if (proxy->links[0])
        proxy->links[0]->links[1] = proxy->links[1];
    else
        from = proxy->links[1];
    if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
    // ...into the settled list, at its head.
    btDbvtProxy*& to = bp.m_stageRoots[kSettled];
    proxy->links[0] = nullptr;
    proxy->links[1] = to;
    if (to) to->links[0] = proxy;
    to = proxy;
    proxy->stage = kSettled;
    if (_batching) {
        // The leaf and the inner node it hung from serve the batch's branch.
        btDbvtNode* leaf = proxy->leaf;
        if (btDbvtNode* inner = TakeLeaf(bp.m_sets[0], *leaf)) _spareNodes.push_back(inner);
        _batch.push_back({leaf->volume.Center(), leaf});
        return;
    }
    const btDbvtVolume box = proxy->leaf->volume;
    bp.m_sets[0].remove(proxy->leaf);
    proxy->leaf = bp.m_sets[1].insert(box, proxy);
    bp.m_fixedleft = bp.m_sets[1].m_leaves;  // the settled tree is tidied over the next steps
}

// Takes a leaf out of its tree as Bullet's own removal does (its sibling takes its parent's place
// and the boxes above shrink), but keeps both nodes: the leaf stays as it is, the parent, if it
// had one, is handed back.
btDbvtNode* PhysicsWorld::TakeLeaf(btDbvt& tree, btDbvtNode& leaf) {
    --tree.m_leaves;
    btDbvtNode* parent = leaf.parent;
    leaf.parent = nullptr;
    if (!parent) {
        tree.m_root = nullptr;
        return nullptr;
    }
    btDbvtNode* sibling = parent->childs[parent->childs[0] == &leaf ? 1 : 0];
    btDbvtNode* above = parent->parent;
    sibling->parent = above;
    if (!above) {
        tree.m_root = sibling;
        return parent;
    }
    above->childs[above->childs[0] == parent ? 0 : 1] = sibling;
    for (btDbvtNode* n = above; n; n = n->parent) {
        btDbvtVolume box;
        Merge(n->childs[0]->volume, n->childs[1]->volume, box);
        if (!NotEqual(box, n->volume)) break;
        n->volume = box;
    }
    return parent;
}

// An inner node for the batch's branch: one its leaves left behind, else one made as Bullet's
// trees make theirs, so that they free it like their own.
btDbvtNode* PhysicsWorld::NewTreeNode() {
    if (!_spareNodes.empty()) {
        btDbvtNode* node = _spareNodes.back();
        _spareNodes.pop_back();
        return node;
    }
    return new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
}

// A balanced tree over leaves [first, last): halves of the leaves by their centres along the
// longest side of the box around those centres.
btDbvtNode* PhysicsWorld::BuildBranch(BatchLeaf* first, BatchLeaf* last) {
    if (last - first == 1) return first->node;
    btVector3 lo = first->centre, hi = lo;
    for (const BatchLeaf* l = first + 1; l != last; ++l) {
        lo.setMin(l->centre);
        hi.setMax(l->centre);
    }
    const int axis = (hi - lo).maxAxis();
    BatchLeaf* middle = first + (last - first) / 2;
    std::nth_element(first, middle, last,
                     [axis](const BatchLeaf& x, const BatchLeaf& y) { return x.centre[axis] < y.centre[axis]; });
    btDbvtNode* node = NewTreeNode();
    node->childs[0] = BuildBranch(first, middle);
    node->childs[1] = BuildBranch(middle, last);
    node->childs[0]->parent = node->childs[1]->parent = node;
    Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
    return node;
}

void PhysicsWorld::OpenBatch() { _batching = true; }

void PhysicsWorld::CloseBatch() {
    _batching = false;
    if (_batch.empty()) return;
    btDbvt& settled = _broadphase->m_sets[1];
    btDbvtNode* branch = BuildBranch(_batch.data(), _batch.data() + _batch.size());
    // The settled tree makes room for the branch's box with a leaf, in the place and with the
    // enlarged ancestors any leaf of that box would get; the branch's root then takes the
    // leaf's place.
    btDbvtNode* room = settled.insert(branch->volume, nullptr);
    if (btDbvtNode* parent = room->parent) {
        parent->childs[parent->childs[0] == room ? 0 : 1] = branch;
        branch->parent = parent;
    } else {
        settled.m_root = branch;
        branch->parent = nullptr;
    }
    btAlignedFree(room);
    settled.m_leaves += static_cast<int>(_batch.size()) - 1;
    _batch.clear();
    for (btDbvtNode* node : _spareNodes) btAlignedFree(node);
    _spareNodes.clear();
    // A balanced branch needs none of the tidying that Bullet gives the settled tree after inserts.
}

void PhysicsWorld::RemoveObject(btCollisionObject& o) { _world->removeCollisionObject(&o); }

void PhysicsWorld::AddBody(Rigidbody& b) {
    auto& st = St(b);
    if (st.registered) return;
    st.registered = true;
    st.slot = _bodies.size();
    _bodies.push_back(&b);
    ++_bodyObjects[&b.sceneObject()];
    // The Bullet body exists at once (forces and velocities may be given right away); its
    // shape and mass come with the next rebuild.
    st.compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, st.compound.get());
    st.body = std::make_unique<btRigidBody>(info);
    st.body->setUserPointer(&st.proxy);
    st.body->setLinearVelocity(ToBt(st.velocity));
    st.body->setAngularVelocity(ToBt(st.angularVelocity));
    st.proxy = PhysicsProxy{};
    st.proxy.kind = Kind::Body;
    st.proxy.body = &b;
    st.proxy.dynamic = !b.isKinematic();
    st.dirty = true;
    st.wasActive = true;
    _structureDirty = true;
    // Colliders below that belonged elsewhere (static, or a body further up) move to it.
    for (Collider* c : b.sceneObject().GetComponentsInChildren<Collider>()) {
        auto& cs = St(*c);
        if (!cs.registered || cs.pending || cs.body == &b || PhysicsAccess::IsCharacter(*c)) continue;
        if (FindBody(*c) != &b) continue;
        DropPairs(*c);
        Detach(*c);
        cs.pending = true;
        _pendingAttach.push_back(c);
    }
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
    auto& st = St(b);
    if (!st.registered) return;
    st.registered = false;
    if (auto held = _bodyObjects.find(&b.sceneObject()); held != _bodyObjects.end() && --held->second == 0)
        _bodyObjects.erase(held);
    if (st.inWorld) _world->removeRigidBody(st.body.get());
    st.inWorld = false;
    std::vector<Collider*> members = st.children;
    members.insert(members.end(), st.riders.begin(), st.riders.end());
    for (Collider* c : members) {
        Detach(*c);
        auto& cs = St(*c);
        if (!cs.pending) {
            cs.pending = true;
            _pendingAttach.push_back(c);
        }
    }
    st.body.reset();
    st.compound.reset();
    st.retiredShapes.clear();
    st.compoundOrder.clear();
    st.hasMovePosition = st.hasMoveRotation = st.moved = false;
    // It comes back at rest.
    st.velocity = st.angularVelocity = Vector3::zero;
    Rigidbody* last = _bodies.back();
    _bodies[st.slot] = last;
    St(*last).slot = st.slot;
    _bodies.pop_back();
    st.slot = SIZE_MAX;
}

void PhysicsWorld::BodyChanged(Rigidbody& b) {
    auto& st = St(b);
    if (!st.registered) return;
    st.dirty = true;
    _structureDirty = true;
}

void PhysicsWorld::EnsureStructure() {
    if (!_world || (!_structureDirty && !_filtersDirty)) return;
    _structureDirty = false;
    std::vector<Collider*> pending = std::move(_pendingAttach);
    _pendingAttach.clear();
    // Attaching touches nothing in Bullet but the objects it adds, so their boxes can wait in a
    // batch until the last is in.
    OpenBatch();
    for (Collider* c : pending) {
        auto& s = St(*c);
        if (!s.pending) continue;
        s.pending = false;
        if (s.registered) Attach(*c);
    }
    CloseBatch();
    for (Rigidbody* b : _bodies)
        if (St(*b).dirty) RebuildBody(*b);
    if (_filtersDirty) {
        _filtersDirty = false;
        ReAddEverything();
    }
}

void PhysicsWorld::RebuildBody(Rigidbody& b) {
    auto& st = St(b);
    btRigidBody& rb = *st.body;
    if (st.inWorld) _world->removeRigidBody(&rb);
    st.inWorld = false;

    Transform& t = b.transform();
    const Vector3 position = t.position();
    const Quaternion rotation = t.rotation();
    const Quaternion inverse = Quaternion::Inverse(rotation);

    // Each child's shape and where it sits in the body's frame (turned with the body, in
    // metres: Bullet bodies have no scale).
    struct Part {
        Collider* collider;
        Quaternion rotation;
        Vector3 center;  // the shape's origin
        float volume;
    };
    std::vector<Part> parts;
    std::vector<std::unique_ptr<btCollisionShape>> oldShapes;
    st.compoundOrder.clear();
    for (Collider* c : st.children) {
        auto& cs = St(*c);
        Transform& ct = c->transform();
        const Vector3 scale = ct.lossyScale();
        if (!cs.shape || cs.shapeDirty || !(scale == cs.shapeScale)) {
            if (cs.shape) oldShapes.push_back(std::move(cs.shape));
            cs.shape = PhysicsAccess::BuildShape(*c, AbsScale(scale));
            cs.shapeScale = scale;
            cs.shapeDirty = false;
            if (cs.shape) cs.shape->setUserPointer(c);
        }
        cs.position = inverse * (ct.position() - position);
        cs.rotation = inverse * ct.rotation();
        cs.childIndex = -1;
        if (!cs.shape) continue;
        const Vector3 center = cs.position + cs.rotation * Vector3::Scale(scale, PhysicsAccess::Center(*c));
        parts.push_back({c, cs.rotation, center, std::max(0.0f, PhysicsAccess::Volume(*c, AbsScale(scale)))});
    }

    // Centre of mass: as set, else the volume-weighted centre of the parts.
    Vector3 com = Vector3::zero;
    if (PhysicsAccess::CenterOfMassSet(b)) {
        com = Vector3::Scale(t.lossyScale(), PhysicsAccess::CenterOfMass(b));
    } else if (!parts.empty()) {
        float total = 0;
        for (const Part& p : parts) total += p.volume;
        for (const Part& p : parts)
            com += p.center * (total > 0 ? p.volume / total : 1.0f / static_cast<float>(parts.size()));
    }
    st.centerOfMass = com;

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
    for (const Part& p : parts) {
        auto& cs = St(*p.collider);
        cs.childIndex = static_cast<int>(st.compoundOrder.size());
        st.compoundOrder.push_back(p.collider);
        compound->addChildShape(btTransform(ToBt(p.rotation), ToBt(p.center - com)), cs.shape.get());
    }

    // Mass and inertia: the mass is shared by volume; each part adds its own inertia turned
    // into the body's axes plus its offset from the centre of mass (parallel axes).
    const bool kinematic = b.isKinematic();
    const float mass = kinematic ? 0.0f : std::max(b.mass(), 1e-6f);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        if (PhysicsAccess::InertiaSet(b)) {
            inertia = ToBt(PhysicsAccess::Inertia(b));
        } else if (parts.empty()) {
            inertia = btVector3(1, 1, 1) * (mass / 6.0f);  // a unit cube's
        } else {
            float total = 0;
            for (const Part& p : parts) total += p.volume;
            for (const Part& p : parts) {
                const float m = mass * (total > 0 ? p.volume / total : 1.0f / static_cast<float>(parts.size()));
                btVector3 local(0, 0, 0);
                St(*p.collider).shape->calculateLocalInertia(m, local);
                const btMatrix3x3 basis(ToBt(p.rotation));
                const Vector3 d = p.center - com;
                const float d2 = d.sqrMagnitude();
                for (int k = 0; k < 3; ++k) {
                    float turned = 0;
                    for (int j = 0; j < 3; ++j) turned += basis[k][j] * basis[k][j] * local[j];
                    inertia[k] += turned + m * (d2 - d[k] * d[k]);
                }
            }
        }
    }
    st.inertia = FromBt(inertia);

    rb.setCollisionShape(compound.get());
    st.compound = std::move(compound);
    st.retiredShapes.clear();
    rb.setMassProps(mass, inertia);
    int flags =
        rb.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    if (kinematic) {
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else if (rb.getActivationState() == DISABLE_DEACTIVATION) {
        rb.forceActivationState(ACTIVE_TAG);
    }
    rb.setDamping(Mathf::Clamp01(1.0f - std::exp(-b.drag())), Mathf::Clamp01(1.0f - std::exp(-b.angularDrag())));
    rb.setSleepingThresholds(b.sleepThreshold(), b.sleepThreshold());
    rb.setAngularFactor(b.freezeRotation() ? 0.0f : 1.0f);
    rb.setFlags(b.useGravity() ? (rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY)
                               : (rb.getFlags() | BT_DISABLE_WORLD_GRAVITY));
    if (!parts.empty()) {
        rb.setFriction(parts.front().collider->friction());
        rb.setRestitution(parts.front().collider->bounciness());
    }
    rb.setCenterOfMassTransform(btTransform(ToBt(rotation), ToBt(position + rotation * com)));
    if (kinematic) {
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    }

    st.proxy.kind = Kind::Body;
    st.proxy.body = &b;
    st.proxy.collider = nullptr;
    st.proxy.dynamic = !kinematic;
    st.proxy.layerBits = 0;
    for (const Part& p : parts) st.proxy.layerBits |= LayerBit(St(*p.collider).layer);

    _world->addRigidBody(&rb, 1, -1);
    st.inWorld = true;
    rb.setGravity(b.useGravity() && !kinematic ? ToBt(Physics::gravity) : btVector3(0, 0, 0));
    if (!kinematic) rb.activate(true);

    // Riders keep their place on the body.
    for (Collider* c : st.riders) {
        auto& cs = St(*c);
        if (!cs.object) continue;
        Transform& ct = c->transform();
        const btTransform pose = ShapeTransform(*c, ct.position(), ct.rotation(), cs.shapeScale);
        cs.riderOffset = rb.getWorldTransform().inverse() * pose;
        cs.proxy.body = &b;
        cs.object->setWorldTransform(pose);
        cs.object->setInterpolationWorldTransform(pose);
        if (cs.inWorld) _world->updateSingleAabb(cs.object.get());
    }
    st.position = position;
    st.rotation = rotation;
    st.dirty = false;
}

void PhysicsWorld::ReAddEverything() {
    // Pairs the broadphase already holds were filtered under the old rules.
    for (Collider* c : _colliders) {
        auto& s = St(*c);
        if (!s.object || !s.inWorld) continue;
        RemoveObject(*s.object);
        AddObject(*s.object);
    }
    for (Rigidbody* b : _bodies) {
        auto& st = St(*b);
        if (!st.inWorld) continue;
        _world->removeRigidBody(st.body.get());
        _world->addRigidBody(st.body.get(), 1, -1);
        if (!b->useGravity()) st.body->setGravity(btVector3(0, 0, 0));
        if (!b->isKinematic()) st.body->activate(true);
    }
}

// ---------------------------------------------------------------------------------------------
// Poses

void PhysicsWorld::PrepareQueries() {
    if (!_world) return;
    if (Physics::autoSyncTransforms)
        SyncTransforms();
    else
        EnsureStructure();
}

void PhysicsWorld::SyncTransforms() {
    if (!_world) return;
    EnsureStructure();
    SyncColliders();
    EnsureStructure();  // a layer change may have asked for a rebuild
    SyncBodies();
    _shifted = false;
    _shiftReach = 0;
}

void PhysicsWorld::ShiftOrigin(const Vector3& shift) {
    if (!_world || shift == Vector3::zero) return;
    const btVector3 d = ToBt(shift);
    btCollisionObjectArray& objects = _world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject& o = *objects[i];
        o.getWorldTransform().getOrigin() += d;
        btTransform before = o.getInterpolationWorldTransform();
        before.getOrigin() += d;
        o.setInterpolationWorldTransform(before);
        if (btBroadphaseProxy* p = o.getBroadphaseHandle()) {
            p->m_aabbMin += d;
            p->m_aabbMax += d;
        }
    }
    for (btDbvt& set : _broadphase->m_sets) ShiftTree(set.m_root, d);
    // Points of pairs asleep are not refreshed by the next step.
    for (int i = 0; i < _dispatcher->getNumManifolds(); ++i) {
        btPersistentManifold& m = *_dispatcher->getManifoldByIndexInternal(i);
        for (int j = 0; j < m.getNumContacts(); ++j) {
            btManifoldPoint& pt = m.getContactPoint(j);
            pt.m_positionWorldOnA += d;
            pt.m_positionWorldOnB += d;
        }
    }
    // The poses last handed to Bullet moved with it (riders and compound children sit relative
    // to their bodies).
    for (Collider* c : _colliders) {
        auto& s = St(*c);
        if (s.object && s.inWorld && (s.proxy.kind == Kind::Static || s.proxy.kind == Kind::Character))
            s.position += shift;
    }
    for (Rigidbody* b : _bodies) {
        auto& st = St(*b);
        if (st.inWorld) st.position += shift;
    }
    _shifted = true;
    _shiftReach += std::max({std::fabs(shift.x), std::fabs(shift.y), std::fabs(shift.z)});
}

void PhysicsWorld::SyncColliders() {
    for (std::size_t i = 0; i < _colliders.size(); ++i) {
        Watch& w = _watch[i];
        const int layer = CleanLayer(w.object->layer);
        if (layer == w.layer && w.transform->poseVersion() == w.version && !w.always && !_shifted) continue;
        Collider& c = *_colliders[i];
        auto& s = St(c);
        if (s.pending) continue;
        w.layer = layer;
        w.version = w.transform->poseVersion();
        if (layer != s.layer) {
            s.layer = layer;
            if (s.child) {
                St(*s.body).dirty = true;
                _structureDirty = true;
            } else if (s.object) {
                s.proxy.layerBits = LayerBit(layer);
                if (s.inWorld) {
                    RemoveObject(*s.object);
                    AddObject(*s.object);
                }
            }
        }
        if (!s.object) continue;
        Transform& t = c.transform();
        if (s.proxy.kind == Kind::Static) {
            // Bullet's pose was taken from the Transform (here or when the object was built), so
            // an unchanged version means an unchanged pose, unless the origin moved Bullet's.
            if (t.poseVersion() == s.poseVersion && !_shifted) continue;
            s.poseVersion = t.poseVersion();
            const Vector3 position = t.position();
            const Quaternion rotation = t.rotation();
            const Vector3 scale = t.lossyScale();
            if (!(scale == s.shapeScale)) {
                ColliderShapeChanged(c);
                continue;
            }
            if (SameRotation(rotation, s.rotation) &&
                (position == s.position || (_shifted && MovedWithShift(position, s.position, _shiftReach))))
                continue;
            s.position = position;
            s.rotation = rotation;
            const btTransform pose = ShapeTransform(c, position, rotation, scale);
            s.object->setWorldTransform(pose);
            s.object->setInterpolationWorldTransform(pose);
            if (s.inWorld) _world->updateSingleAabb(s.object.get());
        } else if (s.proxy.kind == Kind::Character) {
            const Vector3 position = t.position();
            if (!(position == s.position)) PlaceCharacter(static_cast<CharacterController&>(c), position);
        }
    }
}

void PhysicsWorld::SyncBodies() {
    for (Rigidbody* b : _bodies) {
        auto& st = St(*b);
        if (!st.inWorld) continue;
        btRigidBody& rb = *st.body;
        Transform& t = b->transform();
        // The pose is compared only when the Transform's version moved since the last look, or
        // when the origin moved Bullet's.
        const bool mayHaveMoved = t.poseVersion() != st.poseVersion || _shifted;
        st.poseVersion = t.poseVersion();
        const Vector3 position = t.position();
        const Quaternion rotation = t.rotation();
        bool boxChanged = false;
        if (mayHaveMoved && (!(position == st.position) || !SameRotation(rotation, st.rotation))) {
            // Code moved the object (a teleport, a world shift): the body follows, keeping its
            // velocity; a kinematic body gets no velocity from the jump.
            rb.setCenterOfMassTransform(btTransform(ToBt(rotation), ToBt(position + rotation * st.centerOfMass)));
            if (!b->isKinematic()) rb.activate(true);
            st.position = position;
            st.rotation = rotation;
            boxChanged = true;
        }
        if (st.hasMovePosition || st.hasMoveRotation) {
            const Vector3 p = st.hasMovePosition ? st.movePosition : position;
            const Quaternion q = st.hasMoveRotation ? st.moveRotation : rotation;
            st.hasMovePosition = st.hasMoveRotation = false;
            const btTransform target(ToBt(q), ToBt(p + q * st.centerOfMass));
            if (b->isKinematic()) {
                // Bullet derives the sweep's velocity from where the body was.
                rb.setWorldTransform(target);
                st.moved = true;
                st.movedPosition = p;
                st.movedRotation = q;
            } else {
                rb.setCenterOfMassTransform(target);
                rb.activate(true);
                t.SetPositionAndRotation(p, q);
                st.position = t.position();
                st.rotation = t.rotation();
            }
            boxChanged = true;
        }
        // Children on other objects follow their own transforms.
        for (Collider* c : st.compoundOrder) {
            if (&c->sceneObject() == &b->sceneObject()) continue;
            auto& cs = St(*c);
            Transform& ct = c->transform();
            // A child moves with the body's object below it, so a still version is a still child.
            if (ct.poseVersion() == cs.poseVersion) continue;
            cs.poseVersion = ct.poseVersion();
            const Quaternion inverse = Quaternion::Inverse(st.rotation);
            const Vector3 rp = inverse * (ct.position() - st.position);
            const Quaternion rr = inverse * ct.rotation();
            if (rp == cs.position && SameRotation(rr, cs.rotation)) continue;
            cs.position = rp;
            cs.rotation = rr;
            const Vector3 center = rp + rr * Vector3::Scale(cs.shapeScale, PhysicsAccess::Center(*c));
            st.compound->updateChildTransform(cs.childIndex, btTransform(ToBt(rr), ToBt(center - st.centerOfMass)));
            boxChanged = true;
        }
        if (boxChanged) {
            _world->updateSingleAabb(&rb);
            UpdateRiders(*b);
        }
    }
}

void PhysicsWorld::UpdateRiders(Rigidbody& b) {
    auto& st = St(b);
    for (Collider* c : st.riders) {
        auto& cs = St(*c);
        if (!cs.object) continue;
        const btTransform pose = st.body->getWorldTransform() * cs.riderOffset;
        cs.object->setWorldTransform(pose);
        cs.object->setInterpolationWorldTransform(pose);
        if (cs.inWorld) _world->updateSingleAabb(cs.object.get());
    }
}

void PhysicsWorld::TeleportBody(Rigidbody& b, const Vector3& position, const Quaternion& rotation) {
    Transform& t = b.transform();
    t.SetPositionAndRotation(position, rotation);
    auto& st = St(b);
    if (!st.registered || !st.inWorld || st.dirty) return;  // the rebuild reads the Transform
    const Vector3 p = t.position();
    const Quaternion q = t.rotation();
    st.body->setCenterOfMassTransform(btTransform(ToBt(q), ToBt(p + q * st.centerOfMass)));
    if (!b.isKinematic()) st.body->activate(true);
    st.position = p;
    st.rotation = q;
    _world->updateSingleAabb(st.body.get());
    UpdateRiders(b);
}

void PhysicsWorld::BodyPose(const Rigidbody& b, Vector3& position, Quaternion& rotation) const {
    const auto& st = St(b);
    if (!st.registered || !st.inWorld || st.dirty) {
        position = b.transform().position();
        rotation = b.transform().rotation();
        return;
    }
    const btTransform& pose = st.body->getWorldTransform();
    rotation = FromBt(pose.getRotation());
    position = FromBt(pose.getOrigin()) - rotation * st.centerOfMass;
}

void PhysicsWorld::PlaceCharacter(CharacterController& c, const Vector3& position) {
    auto& s = St(c);
    s.position = position;
    if (!s.object) return;
    const btTransform pose(btQuaternion::getIdentity(), ToBt(position + c.center()));
    s.object->setWorldTransform(pose);
    s.object->setInterpolationWorldTransform(pose);
    if (s.inWorld) _world->updateSingleAabb(s.object.get());
}

Vector3 PhysicsWorld::CharacterPenetration(CharacterController& c, const Vector3& position) {
    auto& s = St(c);
    if (!s.object || !s.inWorld) return Vector3::zero;
    Filter filter;
    filter.layerMask = static_cast<int>(layerMasks[static_cast<std::size_t>(s.layer)]);
    filter.triggers = false;
    filter.ignoreObject = s.object.get();
    filter.self = &c;
    Vector3 push = Vector3::zero;
    // A few rounds, each out of the deepest overlap, settle most corners.
    for (int round = 0; round < 4; ++round) {
        PlaceCharacter(c, position + push);
        ContactCollector collector(filter, s.object.get());
        _world->contactTest(s.object.get(), collector);
        const ContactFound* deepest = nullptr;
        for (const ContactFound& f : collector.contacts)
            if (f.distance < -1e-4f && (!deepest || f.distance < deepest->distance)) deepest = &f;
        if (!deepest) break;
        push += FromBt(deepest->normal).normalized() * (-deepest->distance);
    }
    PlaceCharacter(c, position);
    return push;
}

// ---------------------------------------------------------------------------------------------
// Queries

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float length, const Filter& filter,
                           RaycastHit* hit) {
    if (!_world || !(length > 0) || direction == Vector3::zero) return false;
    PrepareQueries();
    RayCollector collector(filter, false);
    _world->rayTest(ToBt(origin), ToBt(origin + direction * length), collector);
    if (!collector.best.collider) return false;
    if (hit) *hit = ToHit(collector.best, origin, direction, length);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float length,
                                                 const Filter& filter) {
    std::vector<RaycastHit> out;
    if (!_world || !(length > 0) || direction == Vector3::zero) return out;
    PrepareQueries();
    RayCollector collector(filter, true);
    _world->rayTest(ToBt(origin), ToBt(origin + direction * length), collector);
    for (const FoundHit& h : collector.hits) out.push_back(ToHit(h, origin, direction, length));
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->GetInstanceID() < b.collider->GetInstanceID();
    });
    return out;
}

bool PhysicsWorld::ConvexCast(const btConvexShape& shape, const Vector3& origin, const Vector3& direction, float length,
                              const Filter& filter, RaycastHit* hit) {
    if (!_world || !(length > 0) || direction == Vector3::zero) return false;
    PrepareQueries();
    CastCollector collector(filter);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + direction * length));
    _world->convexSweepTest(&shape, from, to, collector, 0);
    if (!collector.found) return false;
    if (hit) {
        *hit = ToHit(collector.best, origin, direction, length);
        hit->point = FromBt(collector.best.point);
    }
    return true;
}

std::vector<Collider*> PhysicsWorld::Overlap(btCollisionObject& probe, const Filter& filter) {
    std::vector<Collider*> out;
    if (!_world) return out;
    PrepareQueries();
    ContactCollector collector(filter, &probe);
    _world->contactTest(&probe, collector);
    for (const ContactFound& f : collector.contacts)
        if (f.distance <= 0) out.push_back(f.collider);
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsWorld::ApplyGravity() {
    if (Physics::gravity == _appliedGravity) return;
    _appliedGravity = Physics::gravity;
    _world->setGravity(ToBt(_appliedGravity));
    for (Rigidbody* b : _bodies) {
        auto& st = St(*b);
        if (!st.inWorld || b->isKinematic()) continue;
        st.body->setGravity(b->useGravity() ? ToBt(_appliedGravity) : btVector3(0, 0, 0));
        st.body->activate(true);
    }
}

void PhysicsWorld::FixedStep(float dt) {
    if (!_world) return;
    SyncTransforms();
    ApplyGravity();
    for (Rigidbody* b : _bodies) {
        auto& st = St(*b);
        if (!st.inWorld) continue;
        st.velocityBefore = st.body->getLinearVelocity();
        st.angularVelocityBefore = st.body->getAngularVelocity();
    }
    // One step of exactly dt: no substeps, no interpolation, so the same inputs give the
    // same poses.
    _world->stepSimulation(dt, 0, dt);
    WriteBack();
    ReportContacts();
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody* b : _bodies) {
        auto& st = St(*b);
        if (!st.inWorld) continue;
        btRigidBody& rb = *st.body;
        Transform& t = b->transform();
        if (b->isKinematic()) {
            if (!st.moved) continue;
            st.moved = false;
            t.SetPositionAndRotation(st.movedPosition, st.movedRotation);
        } else {
            // A body that fell asleep during this step still gets its last pose written.
            const bool active = rb.isActive();
            if (!active && !st.wasActive) continue;
            st.wasActive = active;
            const btTransform& pose = rb.getWorldTransform();
            const Quaternion rotation = FromBt(pose.getRotation());
            t.SetPositionAndRotation(FromBt(pose.getOrigin()) - rotation * st.centerOfMass, rotation);
        }
        st.position = t.position();
        st.rotation = t.rotation();
        UpdateRiders(*b);
    }
}

void PhysicsWorld::DropPairs(const Collider& c) {
    _pairs.erase(
        std::remove_if(_pairs.begin(), _pairs.end(), [&](const ContactPair& p) { return p.a == &c || p.b == &c; }),
        _pairs.end());
}

namespace {

struct Seen {
    std::int64_t idA, idB;
    Collider* a;
    Collider* b;
    const btPersistentManifold* manifold;
    bool aIsBody0;
    bool trigger;
    bool touching;
};

bool KeyLess(std::int64_t a1, std::int64_t b1, std::int64_t a2, std::int64_t b2) {
    return a1 != a2 ? a1 < a2 : b1 < b2;
}

// Velocity of the collider's body at a world point, before the last step.
Vector3 VelocityBefore(const Collider& c, const btVector3& point) {
    const Rigidbody* body = St(c).body;
    if (!body) return Vector3::zero;
    const auto& st = St(*body);
    if (!st.inWorld) return Vector3::zero;
    const btVector3 r = point - st.body->getCenterOfMassPosition();
    return FromBt(st.velocityBefore + st.angularVelocityBefore.cross(r));
}

// What the contact looks like from side a.
Collision MakeCollision(Collider& a, Collider& b, const Seen* first, const Seen* last) {
    Collision out;
    out.collider = &b;
    out.rigidbody = St(b).body;
    out.thisCollider = &a;
    bool haveVelocity = false;
    for (const Seen* s = first; s != last; ++s) {
        const btPersistentManifold& m = *s->manifold;
        for (int j = 0; j < m.getNumContacts(); ++j) {
            const btManifoldPoint& pt = m.getContactPoint(j);
            const btVector3 n = s->aIsBody0 ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
            const btVector3 p = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5);
            ContactPoint cp;
            cp.point = FromBt(p);
            cp.normal = FromBt(n);
            cp.separation = pt.getDistance();
            cp.impulse = pt.getAppliedImpulse();
            cp.thisCollider = &a;
            cp.otherCollider = &b;
            out.contacts.push_back(cp);
            out.impulse += cp.normal * cp.impulse;
            if (!haveVelocity) {
                out.relativeVelocity = VelocityBefore(b, p) - VelocityBefore(a, p);
                haveVelocity = true;
            }
        }
    }
    return out;
}

Collision Mirror(const Collision& c) {
    Collision out;
    out.collider = c.thisCollider;
    out.rigidbody = St(*c.thisCollider).body;
    out.thisCollider = c.collider;
    out.relativeVelocity = -c.relativeVelocity;
    out.impulse = -c.impulse;
    for (ContactPoint cp : c.contacts) {
        cp.normal = -cp.normal;
        std::swap(cp.thisCollider, cp.otherCollider);
        out.contacts.push_back(cp);
    }
    return out;
}

}  // namespace

void PhysicsWorld::ReportContacts() {
    std::vector<Seen> seen;
    const int manifolds = _dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        const PhysicsProxy* p0 = ProxyOf(m->getBody0());
        const PhysicsProxy* p1 = ProxyOf(m->getBody1());
        if (!p0 || !p1) continue;
        const btManifoldPoint& first = m->getContactPoint(0);
        Collider* c0 = ResolveCollider(p0, first.m_index0);
        Collider* c1 = ResolveCollider(p1, first.m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        const bool trigger = c0->isTrigger() || c1->isTrigger();
        bool touching = false;
        for (int j = 0; j < count && !touching; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            touching =
                trigger ? pt.getDistance() <= 0 : (pt.getDistance() <= kTouchDistance || pt.getAppliedImpulse() > 0);
        }
        const auto id0 = c0->GetInstanceID(), id1 = c1->GetInstanceID();
        if (id0 < id1)
            seen.push_back({id0, id1, c0, c1, m, true, trigger, touching});
        else
            seen.push_back({id1, id0, c1, c0, m, false, trigger, touching});
    }
    std::stable_sort(seen.begin(), seen.end(),
                     [](const Seen& x, const Seen& y) { return KeyLess(x.idA, x.idB, y.idA, y.idB); });

    enum Type { TriggerExit, TriggerEnter, CollisionEnter, TriggerStay };
    struct Event {
        Type type;
        Ref<Collider> a, b;
        Collision forA, forB;
    };
    std::vector<Event> events;
    std::vector<ContactPair> now;
    auto wasInContact = [&](std::int64_t ida, std::int64_t idb) {
        auto it = std::lower_bound(_pairs.begin(), _pairs.end(), std::make_pair(ida, idb),
                                   [](const ContactPair& p, const std::pair<std::int64_t, std::int64_t>& k) {
                                       return KeyLess(p.idA, p.idB, k.first, k.second);
                                   });
        return it != _pairs.end() && it->idA == ida && it->idB == idb;
    };
    for (std::size_t i = 0; i < seen.size();) {
        std::size_t j = i;
        bool touching = false;
        while (j < seen.size() && seen[j].idA == seen[i].idA && seen[j].idB == seen[i].idB)
            touching |= seen[j++].touching;
        const Seen& s = seen[i];
        const bool was = wasInContact(s.idA, s.idB);
        // A pair stays in contact while its manifold has points; it enters only when touching.
        if (touching || was) {
            now.push_back({s.idA, s.idB, s.a, s.b, s.trigger});
            if (s.trigger) {
                events.push_back({was ? TriggerStay : TriggerEnter, s.a, s.b, {}, {}});
            } else if (!was) {
                Collision forA = MakeCollision(*s.a, *s.b, &seen[i], seen.data() + j);
                Collision forB = Mirror(forA);
                events.push_back({CollisionEnter, s.a, s.b, std::move(forA), std::move(forB)});
            }
        }
        i = j;
    }
    for (const ContactPair& p : _pairs) {
        if (!p.trigger) continue;
        const bool still = std::binary_search(
            now.begin(), now.end(), p,
            [](const ContactPair& x, const ContactPair& y) { return KeyLess(x.idA, x.idB, y.idA, y.idB); });
        if (!still) events.push_back({TriggerExit, p.a, p.b, {}, {}});
    }
    _pairs = std::move(now);
    if (events.empty()) return;
    std::stable_sort(events.begin(), events.end(), [](const Event& x, const Event& y) { return x.type < y.type; });

    // Callbacks may enable, disable and destroy anything: both colliders are checked before
    // each side's delivery.
    auto live = [](const Event& e) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        return a && b && St(*a).registered && St(*b).registered;
    };
    for (Event& e : events) {
        for (int side = 0; side < 2; ++side) {
            if (!live(e)) break;
            Collider& self = side == 0 ? *e.a.get() : *e.b.get();
            const Ref<Collider>& other = side == 0 ? e.b : e.a;
            const Collision& collision = side == 0 ? e.forA : e.forB;
            switch (e.type) {
                case TriggerEnter:
                    DeliverTo(self, other, "OnTriggerEnter", [](Component& c, Collider& o) { c.OnTriggerEnter(o); });
                    break;
                case TriggerStay:
                    DeliverTo(self, other, "OnTriggerStay", [](Component& c, Collider& o) { c.OnTriggerStay(o); });
                    break;
                case TriggerExit:
                    DeliverTo(self, other, "OnTriggerExit", [](Component& c, Collider& o) { c.OnTriggerExit(o); });
                    break;
                case CollisionEnter:
                    DeliverTo(self, other, "OnCollisionEnter",
                              [&](Component& c, Collider&) { c.OnCollisionEnter(collision); });
                    break;
            }
        }
    }
}
