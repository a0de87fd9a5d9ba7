/*
 * Passes each frame's speed and direction to the animator's damped float setters.
 */
#include "platform/anim/Locomotion.h"

#include "platform/anim/Animator.h"
#include "platform/engine/Time.h"

Locomotion::Locomotion(Animator* animator) : _animator(animator) {}

void Locomotion::Do(float speed, float direction) {
    Animator* a = _animator.get();
    // With no animator or no controller the input is dropped.
    if (!a || !a->controller()) return;
    a->SetFloat("Speed", speed, speedDampTime, Time::deltaTime);
    a->SetFloat("Direction", direction, directionDampTime, Time::deltaTime);
}
