#pragma once
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

class Animator;
class Rigidbody;
class SceneObject;
class Transform;

// Switches a pedestrian's skeleton between animated and a physical ragdoll. The bones that take
// part are tagged "Skeleton" in the template and carry the rigid bodies and colliders: kinematic
// while the animator poses them, left to physics while ragdolled. A short push can be given to
// one named bone.
class RagdollHelper : public Behaviour {
public:
    enum class RagdollState { animated = 0, ragdolled = 1 };
    struct BodyPart {
        Ref<Transform> transform;
        // The pose the animator left, put back when the figure gets up.
        Vector3 localPosition;
        Quaternion localRotation;
    };

    // A push lasts this long (s), one change of velocity per frame.
    static constexpr float kPushTime = 0.25f;

    // Collects the tagged bones once.
    void Initialize();
    SceneObject* SkeletonRoot();
    Animator* GetAnimator() const { return _anim.get(); }
    RagdollState State() const { return _state; }
    const std::vector<BodyPart>& BodyParts() const { return _bodyParts; }

    bool Ragdolled() const { return _state != RagdollState::animated; }
    // True only from animated, false only from ragdolled; anything else changes nothing.
    void SetRagdolled(bool ragdolled);

    // Every rigid body on a tagged bone at or below the pedestrian.
    void setKinematic(bool kinematic);
    // The pedestrian's own collider ignores every other enabled collider below it.
    void UpdateColliders();
    // Pushes the first bone named bodyPart (depth first) by `force` as a change of velocity in
    // every frame of the next kPushTime seconds; no such bone, or one without a rigid body, no push.
    void AddForce(const Vector3& force, std::string_view bodyPart);
    Rigidbody* PushTarget() const { return _impactTarget.get(); }

    static void SetLayerRecursively(SceneObject& root, int layer);

private:
    // The bones' colliders take part only while ragdolled: animated, the pedestrian's controller
    // and hit volume stand for its body, and bones posed every frame would cost the physics
    // step their every move.
    void SetBoneColliders(bool on);

public:
    void Start() override { Initialize(); }
    void Update() override;
    void LateUpdate() override;

private:
    bool _initialized = false;
    RagdollState _state = RagdollState::animated;
    std::vector<BodyPart> _bodyParts;
    Ref<SceneObject> _skeletonRoot;
    Ref<Animator> _anim;
    Ref<Rigidbody> _impactTarget;
    Vector3 _impact;
    float _impactEndTime = 0;
};
