/*
 * Hands a skeleton back and forth between the animator and the physics engine. Initialize gathers
 * the tagged bones once with their local pose; SetRagdolled then switches rigid bodies, bone
 * colliders and animator together with _state. Restoring the pose, switching the colliders and
 * finding a bone to push work from that list, so they reach no bone before Initialize has run.
 * AddForce only records a push, which Update carries out frame by frame.
 */
#include "world/RagdollHelper.h"

#include "platform/anim/Animator.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace {
template <class Visit>
void DepthFirst(Transform& t, const Visit& visit) {
    visit(t);
    for (Transform* child : t.children()) DepthFirst(*child, visit);
}
}  // namespace

void RagdollHelper::Initialize() {
    if (_initialized) return;
    setKinematic(true);
    DepthFirst(transform(), [this](Transform& t) {
        // A skipped object does not end the walk: its children are still visited. Parents come
        // before children, so the first match becomes the skeleton root.
        if (!t.sceneObject().activeInHierarchy() || !t.sceneObject().CompareTag("Skeleton")) return;
        _bodyParts.push_back({&t, t.localPosition(), t.localRotation()});
        if (!_skeletonRoot) _skeletonRoot = &t.sceneObject();
    });
    // Must precede SetBoneColliders: it passes over disabled colliders, and the next call switches
    // the bones' colliders off while animated.
    UpdateColliders();
    SetBoneColliders(Ragdolled());
    _anim = GetComponent<Animator>();
    _initialized = true;
}

SceneObject* RagdollHelper::SkeletonRoot() {
    // Lets callers ask before Start has run; without a tagged bone the result stays null.
    if (!_skeletonRoot) Initialize();
    return _skeletonRoot.get();
}

void RagdollHelper::SetRagdolled(bool ragdolled) {
    if (ragdolled && _state == RagdollState::animated) {
        setKinematic(false);
        SetBoneColliders(true);
        if (Animator* a = _anim.get()) a->SetEnabled(false);
        _state = RagdollState::ragdolled;
    } else if (!ragdolled && _state == RagdollState::ragdolled) {
        // Kinematic first, so that physics no longer drives the bones while the pose taken in
        // Initialize is written back; the animator takes over last.
        setKinematic(true);
        SetBoneColliders(false);
        // Up again: the bones go back to the pose they had before the fall, so the parts the
        // clips leave alone do not stay where they landed.
        for (const BodyPart& part : _bodyParts) {
            if (Transform* t = part.transform.get()) {
                t->SetLocalPosition(part.localPosition);
                t->SetLocalRotation(part.localRotation);
            }
        }
        if (Animator* a = _anim.get()) a->SetEnabled(true);
        _state = RagdollState::animated;
    }
}

void RagdollHelper::setKinematic(bool kinematic) {
    DepthFirst(transform(), [kinematic](Transform& t) {
        if (!t.sceneObject().CompareTag("Skeleton")) return;
        if (auto* body = t.sceneObject().GetComponent<Rigidbody>()) body->SetKinematic(kinematic);
    });
}

void RagdollHelper::SetBoneColliders(bool on) {
    for (const BodyPart& part : _bodyParts) {
        if (Transform* t = part.transform.get()) {
            for (Collider* c : t->sceneObject().GetComponents<Collider>()) c->SetEnabled(on);
        }
    }
}

void RagdollHelper::UpdateColliders() {
    Collider* own = GetComponent<Collider>();
    if (!own) return;
    for (Collider* c : sceneObject().GetComponentsInChildren<Collider>(true)) {
        if (c != own && c->enabled()) Physics::IgnoreCollision(*c, *own);
    }
}

void RagdollHelper::AddForce(const Vector3& force, std::string_view bodyPart) {
    for (const BodyPart& part : _bodyParts) {
        Transform* t = part.transform.get();
        if (!t || t->sceneObject().name != bodyPart) continue;
        _impactTarget = t->sceneObject().GetComponent<Rigidbody>();
        _impact = force;
        // A push given at time 10 runs until the clock reads 10.25. A new one replaces target,
        // force and end time.
        _impactEndTime = Time::time + kPushTime;
        return;
    }
}

void RagdollHelper::SetLayerRecursively(SceneObject& root, int layer) {
    DepthFirst(root.transform(), [layer](Transform& t) { t.sceneObject().layer = layer; });
}

void RagdollHelper::Update() {
    if (!_initialized || Time::time >= _impactEndTime) return;
    if (Rigidbody* body = _impactTarget.get()) body->AddForce(_impact, ForceMode::VelocityChange);
}

// Clears both flags once the frame's updates are done, so neither carries over into the next
// frame.
void RagdollHelper::LateUpdate() {
    if (!_initialized) return;
    if (Animator* a = _anim.get()) {
        a->SetBool("GetUpFromBelly", false);
        a->SetBool("GetUpFromBack", false);
    }
}
