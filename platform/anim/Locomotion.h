#pragma once
#include "platform/engine/Ref.h"

class Animator;

// Feeds a walking speed (m/s) and a turning direction (degrees, positive to the right) into
// an animator's float parameters "Speed" and "Direction", each eased by a short damping so
// that steps in the input do not snap the pose. The controller blends its walk by "Speed".
class Locomotion {
public:
    explicit Locomotion(Animator* animator);

    float speedDampTime = 0.1f;
    float directionDampTime = 0.25f;

    // One frame's input, eased over Time::deltaTime.
    void Do(float speed, float direction);
    Animator* animator() const { return _animator.get(); }

private:
    Ref<Animator> _animator;
};
