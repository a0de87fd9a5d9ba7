#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorStateInfo.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

class Renderer;

// Plays an animation controller on its object: bones are the transforms below it, found by
// the clips' paths. Animators evaluate once a frame, after Update and before LateUpdate
// (the animation step of the frame); events of the clips fire inside that evaluation.
//
// Root motion: the controller's root curves (path "") move the object. When a component of
// the object overrides OnAnimatorMove, it gets the motion (deltaPosition, rootRotation ...)
// instead and applies it itself; otherwise it is applied when applyRootMotion is set.
//
// Hand goals: on layers with a goal pass, the object's components that override
// OnAnimatorIK(layer) set goals (SetIKPosition ...) each frame; a two-bone reach then bends the
// arm chain (upper arm, forearm, hand) so the hand meets its goal by the weights given.
class Animator : public Behaviour {
public:
    Animator();
    ~Animator() override;

    std::shared_ptr<AnimatorController> controller() const { return _controller; }
    // Starts every layer in its default state with default parameters.
    void SetController(std::shared_ptr<AnimatorController> controller);

    float speed = 1.0f;
    bool applyRootMotion = true;
    AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;
    // The hand bones of the arm chains, by name below the object.
    std::string leftHandBone = "LeftHand";
    std::string rightHandBone = "RightHand";

    // Parameters. Names that are not parameters of the right kind log a warning once.
    void SetFloat(std::string_view name, float value);
    // Moves towards value with a critically damped spring of dampTime seconds.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    int layerCount() const;
    std::string_view GetLayerName(int layer) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // Jumps to a state now; layer -1 finds the first layer that has it. normalizedTime
    // NegativeInfinity keeps the time when the state is already playing, else starts at 0;
    // above 1 a looping state counts loops, others hold their end. The next evaluation shows
    // the state at exactly that time (it does not advance in that frame) and fires no events
    // skipped by the jump.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = -1e30f);
    // Blends into a state over normalizedDuration of the current state's length
    // (CrossFadeInFixedTime: over seconds).
    void CrossFade(std::string_view stateName, float normalizedDuration, int layer = -1, float normalizedTime = -1e30f);
    void CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer = -1, float normalizedTime = -1e30f);
    bool HasState(int layer, std::string_view stateName) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The state a transition leads into; empty outside a transition.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;

    // Root motion of the last evaluation: the position change (world) and rotation change,
    // and where they put the object.
    Vector3 deltaPosition() const { return _deltaPosition; }
    Quaternion deltaRotation() const { return _deltaRotation; }
    Vector3 rootPosition() const { return _rootPosition; }
    Quaternion rootRotation() const { return _rootRotation; }
    bool hasRootMotion() const;
    // Whether the last frame's evaluation was skipped by culling.
    bool wasCulled() const { return _culled; }

    // Hand goals, for the goal pass (weights go back to 0 before each pass).
    void SetIKPosition(AvatarIKGoal goal, Vector3 position);
    void SetIKRotation(AvatarIKGoal goal, Quaternion rotation);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    Vector3 GetIKPosition(AvatarIKGoal goal) const;
    Quaternion GetIKRotation(AvatarIKGoal goal) const;
    float GetIKPositionWeight(AvatarIKGoal goal) const;
    float GetIKRotationWeight(AvatarIKGoal goal) const;

    // One evaluation by deltaTime seconds (the frame does this; tests may call it).
    void Evaluate(float deltaTime);
    // Finds the bones again (after the hierarchy below the object changed) and takes their
    // present pose as the rest pose.
    void Rebind();

    // Every animator, in creation order.
    static const std::vector<Animator*>& All();

private:
    struct Motion;
    struct Layer;
    struct Slot;
    struct ClipBinding;
    struct PendingEvent;

    void Bind();
    const ClipBinding& BindingOf(const AnimationClip& clip);
    int ParameterIndex(std::string_view name, AnimatorControllerParameterType type) const;
    bool ConditionsHold(const AnimatorStateTransition& t) const;
    void StartState(int layerIndex, Motion& m, int state, float normalizedTime);
    void StartTransition(int layerIndex, int state, float seconds, float normalizedTime, int transition);
    float StateLength(const AnimatorState& s) const;
    AnimatorStateInfo StateInfo(int layer, const Motion& m) const;
    float StateRate(const AnimatorState& s) const;
    void StepLayer(int layerIndex, float dt);
    void FinishTransition(Layer& layer);
    void AdvanceMotion(int layerIndex, Motion& m, float dt, float frameStart, float frameSpan);
    void SampleLayer(int layerIndex);
    void AccumulateClip(const AnimationClip& clip, Motion& m, int* hints, float clipTime, float weight,
                        bool rootMotion);
    void CollectEvents(const AnimatorState& s, const AnimationClip& clip, const Motion& m);
    void ApplyRootMotion();
    void GoalPass();
    void SolveArm(int goal);
    void FireEvents();
    bool IsSeen();

    std::shared_ptr<AnimatorController> _controller;
    std::vector<float> _floats;
    std::vector<int> _ints;
    std::vector<unsigned char> _bools;  // bools and triggers
    std::vector<float> _dampVelocity;
    std::vector<Layer> _layers;
    std::vector<Slot> _slots;
    std::vector<ClipBinding> _bindings;
    std::vector<PendingEvent> _events;
    std::vector<Ref<Renderer>> _renderers;
    bool _bound = false;
    bool _culled = false;
    bool _direct = false;  // this layer's pose is one clip's samples, unblended

    // Root motion of this evaluation in the object's own frame.
    Vector3 _motionPosition;
    float _motionTurn[4] = {};
    float _motionWeight = 0.0f;
    const AnimatorState* _stateOfMotion = nullptr;  // the state being sampled
    Vector3 _deltaPosition;
    Quaternion _deltaRotation;
    Vector3 _rootPosition;
    Quaternion _rootRotation;

    struct Goal {
        Vector3 position;
        Quaternion rotation;
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
    };
    Goal _goals[2];
    Ref<Transform> _arms[2][3];  // upper arm, forearm, hand

    std::size_t _index = 0;  // place in All()
};
