#pragma once
#include <memory>
#include <vector>

#include "platform/anim/AnimationClip.h"

// The builders of every clip the game plays: the pedestrians' walk (with root motion), idle
// and wave on the shared skeleton, the depot's door and grapple, the windscreen wiper's sweep
// and the fireman's hand grips. `tools/animclips` writes them to content/anim/clips/ as JSON;
// the controllers in content/anim/controllers/ name them.
namespace game_clips {
std::shared_ptr<AnimationClip> Walk();
std::shared_ptr<AnimationClip> Idle();
std::shared_ptr<AnimationClip> Wave();
std::shared_ptr<AnimationClip> DoorOpen();
std::shared_ptr<AnimationClip> DoorClose();
std::shared_ptr<AnimationClip> DoorShut();
std::shared_ptr<AnimationClip> WiperSweep();
std::shared_ptr<AnimationClip> GrappleLoad();
std::shared_ptr<AnimationClip> GrappleReturn();
std::shared_ptr<AnimationClip> HandsOpen();
std::shared_ptr<AnimationClip> HandsClose();
std::shared_ptr<AnimationClip> HandsGrip();
std::vector<std::shared_ptr<AnimationClip>> All();

// The walk's stride: how far its root motion carries the body in one cycle, and the cycle.
constexpr float kStride = 1.5f;
constexpr float kWalkCycle = 1.1f;
}  // namespace game_clips
