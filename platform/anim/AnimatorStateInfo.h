#pragma once
#include <string_view>

// A layer's current or next state as the animator last evaluated it. normalizedTime counts
// whole loops in its integer part (1.5 is half-way through the second pass).
struct AnimatorStateInfo {
    std::string_view name;  // empty when there is no such state (no next state outside a transition)
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds of one pass at speed 1
    float speed = 1.0f;
    bool loop = false;
    bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

// The transition a layer is in. name is empty for a cross-fade asked for by code.
struct AnimatorTransitionInfo {
    std::string_view name;
    float normalizedTime = 0.0f;  // how far the blend has come, 0..1
    float duration = 0.0f;        // seconds
    bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

// The goals a goal pass may set.
enum class AvatarIKGoal { LeftHand = 0, RightHand = 1 };

enum class AnimatorCullingMode {
    AlwaysAnimate,  // evaluates whether or not it is seen
    CullCompletely  // evaluates nothing while no renderer of its object was seen last frame
};
