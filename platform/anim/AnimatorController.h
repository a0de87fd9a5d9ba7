#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/engine/Object.h"

class JsonDict;

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// One test of a parameter. If/IfNot read a bool or a trigger; Greater/Less a float or an int;
// Equals/NotEqual an int.
struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
    int parameterIndex = -1;  // set by Resolve
};

// A change of state on a layer. It fires when all its conditions hold and, with an exit
// time, once the source state's normalised time passes exitTime (on a looping state below
// 1, in every loop). The blend lasts `duration` seconds; the destination starts at the
// normalised time `offset`.
struct AnimatorStateTransition {
    std::string name;
    int source = -1;  // state index; -1: from any state
    int destination = -1;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.25f;
    float offset = 0.0f;
};

// A clip of a blend, chosen by a float parameter's value against the thresholds.
struct BlendChild {
    std::shared_ptr<AnimationClip> clip;
    float threshold = 0.0f;
};

// A state plays one clip, or a blend of clips by one float parameter (children sorted by
// threshold, all kept in step by normalised time).
struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    std::string blendParameter;
    int blendParameterIndex = -1;
    std::vector<BlendChild> children;
    float speed = 1.0f;
    std::string speedParameter;  // multiplies speed when set (a float)
    int speedParameterIndex = -1;
    bool loop = false;  // from the clip's wrap mode unless the asset says
    bool IsBlend() const { return !children.empty(); }
};

struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 1.0f;
    // The layer's goal pass: OnAnimatorIK(layer) on the animated object's components.
    bool ikPass = false;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> transitions;  // in the order they are tried
};

// The animation controller asset: parameters, then layers of states and transitions. Shared
// by every animator that plays it; the runtime state lives in the Animator.
class AnimatorController : public Object {
public:
    std::string name;
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;

    int FindParameter(std::string_view name) const;
    int FindState(int layer, std::string_view name) const;
    int FindLayer(std::string_view name) const;
    // Looks up the parameters that conditions, blends and speeds name; false with `error`
    // for a name that is not a parameter of the right kind.
    bool Resolve(std::string& error);

    using ClipLookup = std::function<std::shared_ptr<AnimationClip>(std::string_view)>;
    // Reads a controller from its JSON form, finding clips by name; none, with `error` set,
    // on bad input (a transition to an unknown state, an unknown clip or parameter, no layer).
    static std::shared_ptr<AnimatorController> FromJson(const JsonDict& json, const ClipLookup& clips,
                                                        std::string& error);
};
