/*
 * Each builder samples small functions of a phase running from 0 to 1 into keyed curves and
 * returns a newly made clip. Rotate and Move do the sampling, NewClip sets the name, wrap mode and
 * length, and Grapple and Hands each serve a pair of mirrored clips. Bone paths and rest positions
 * come from the skeleton table, while the door, wiper, crane and hand clips name their nodes
 * directly. Clips meant to follow one another share end values, so changing a number in one
 * usually means changing its partner.
 */
#include "content/anim/GameClips.h"

#include <cmath>
#include <functional>
#include <string>

#include "content/anim/Skeleton.h"
#include "platform/math/Mathf.h"

namespace game_clips {
namespace {
// One full turn in radians: sin(kTau * p) has the same value at phase 0 and 1, which lets the
// looping clips join without a jump.
constexpr float kTau = 2.0f * Mathf::PI;

std::shared_ptr<AnimationClip> NewClip(const char* name, WrapMode wrap, float length) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->wrapMode = wrap;
    clip->SetLength(length);
    return clip;
}

// Rotation keys of a bone from Euler angles (degrees) as a function of the phase 0..1.
void Rotate(AnimationClip& clip, const std::string& path, float length, int keys,
            const std::function<Vector3(float)>& euler) {
    // The loop runs to `keys` inclusive, so there are keys + 1 samples and both ends are keyed.
    // The walk's 8 keys over 1.1 s fall at 0, 0.1375, 0.275 and so on up to 1.1.
    std::vector<std::pair<float, Quaternion>> k;
    for (int i = 0; i <= keys; ++i) {
        const float phase = static_cast<float>(i) / static_cast<float>(keys);
        k.emplace_back(phase * length, Quaternion::Euler(euler(phase)));
    }
    clip.SetRotationCurves(path, k);
}

// Samples like Rotate, but the function must give the bone's whole local position, not an offset
// from rest; Walk therefore adds the rest position itself.
void Move(AnimationClip& clip, const std::string& path, float length, int keys,
          const std::function<Vector3(float)>& position) {
    std::vector<std::pair<float, Vector3>> k;
    for (int i = 0; i <= keys; ++i) {
        const float phase = static_cast<float>(i) / static_cast<float>(keys);
        k.emplace_back(phase * length, position(phase));
    }
    clip.SetPositionCurves(path, k);
}

// Both helpers need a name from the bone table, since the index found is used as it is.
std::string Bone(const char* name) { return skeleton::PathOf(name); }
Vector3 Rest(const char* name) { return skeleton::Bones()[skeleton::Find(name)].offset; }

// A linear ramp of one coordinate between two times (held outside them).
AnimationCurve Ramp(float t0, float v0, float t1, float v1) { return AnimationCurve::Linear({{t0, v0}, {t1, v1}}); }
}  // namespace

std::shared_ptr<AnimationClip> Walk() {
    const float L = kWalkCycle;
    auto clip = NewClip("Walk", WrapMode::Loop, L);
    // Root motion: straight ahead, one stride per cycle.
    clip->SetCurve("", "localPosition.z", Ramp(0, 0, L, kStride));
    // The doubled frequency gives two bobs a cycle, one for each step. The hips are highest (0.95
    // + 0.025) at phases 0 and 0.5, when the thighs pass each other, and lowest at 0.25 and 0.75,
    // when they are furthest apart.
    const Vector3 hips = Rest("Hips");
    Move(*clip, Bone("Hips"), L, 8, [&](float p) { return hips + Vector3(0, 0.025f * std::cos(2 * kTau * p), 0); });
    Rotate(*clip, Bone("Hips"), L, 8, [](float p) { return Vector3(0, 6 * std::sin(kTau * p), 0); });
    // Legs swing forwards (negative about X) and back; the knee bends while the leg passes under.
    Rotate(*clip, Bone("LeftUpLeg"), L, 8, [](float p) { return Vector3(-25 * std::sin(kTau * p), 0, 0); });
    // Opposite sign to the left: at phase 0.25 the left thigh is at -25 degrees and the right at
    // +25.
    Rotate(*clip, Bone("RightUpLeg"), L, 8, [](float p) { return Vector3(25 * std::sin(kTau * p), 0, 0); });
    // 1 - cos stays within 0 and 2, so the knee turns between 0 and 40 degrees and never bends the
    // other way. It is straight at phase 0 and at 40 degrees at phase 0.5; the right knee, with 1
    // + cos, is half a cycle off.
    Rotate(*clip, Bone("LeftLeg"), L, 8, [](float p) { return Vector3(20 * (1 - std::cos(kTau * p)), 0, 0); });
    Rotate(*clip, Bone("RightLeg"), L, 8, [](float p) { return Vector3(20 * (1 + std::cos(kTau * p)), 0, 0); });
    // Arms against the legs.
    Rotate(*clip, Bone("LeftArm"), L, 8, [](float p) { return Vector3(20 * std::sin(kTau * p), 0, -5); });
    // The constant angle about Z, of opposite sign on each side, leans the arms slightly away from
    // the body.
    Rotate(*clip, Bone("RightArm"), L, 8, [](float p) { return Vector3(-20 * std::sin(kTau * p), 0, 5); });
    // The offset of -10 equals the swing, so the elbow stays between -20 and 0 degrees and cannot
    // bend backwards.
    Rotate(*clip, Bone("LeftForeArm"), L, 8, [](float p) { return Vector3(-10 - 10 * std::sin(kTau * p), 0, 0); });
    Rotate(*clip, Bone("RightForeArm"), L, 8, [](float p) { return Vector3(-10 + 10 * std::sin(kTau * p), 0, 0); });
    return clip;
}

// Each motion is a single sine over the two seconds, zero at both ends. No hips or leg curves are
// keyed here.
std::shared_ptr<AnimationClip> Idle() {
    const float L = 2.0f;
    auto clip = NewClip("Idle", WrapMode::Loop, L);
    Rotate(*clip, Bone("Spine"), L, 8, [](float p) { return Vector3(2 * std::sin(kTau * p), 0, 0); });
    Rotate(*clip, Bone("Head"), L, 8, [](float p) { return Vector3(0, 4 * std::sin(kTau * p), 0); });
    // Four keys are enough for one sine: they land on its zeros and on both peaks.
    Rotate(*clip, Bone("LeftArm"), L, 4, [](float p) { return Vector3(1.5f * std::sin(kTau * p), 0, -4); });
    Rotate(*clip, Bone("RightArm"), L, 4, [](float p) { return Vector3(-1.5f * std::sin(kTau * p), 0, 4); });
    return clip;
}

// The shared `lift` envelope rises over the first fifth, holds 1 and falls over the last fifth:
// phase 0.1 gives 0.5, phase 0.9 gives 0.5 again. It ends at 0, so the pose held after the end has
// the arm down.
std::shared_ptr<AnimationClip> Wave() {
    const float L = 1.6f;
    auto clip = NewClip("Wave", WrapMode::ClampForever, L);
    // The right arm comes up out to the side, the forearm waves three times, the arm goes down.
    auto lift = [](float p) { return p < 0.2f ? p / 0.2f : p > 0.8f ? (1 - p) / 0.2f : 1.0f; };
    Rotate(*clip, Bone("RightArm"), L, 16,
           [&](float p) { return Vector3(0, 0, 150 * Mathf::SmoothStep(0, 1, lift(p))); });
    // Three swings need dense keys: 16 over 1.6 s put one every 0.1 s, about five to a swing.
    // Multiplying by `lift` keeps the forearm still at both ends.
    Rotate(*clip, Bone("RightForeArm"), L, 16,
           [&](float p) { return Vector3(0, 0, lift(p) * 25 * std::sin(3 * kTau * p)); });
    // With four keys the head is turned 10 degrees at phases 0.25, 0.5 and 0.75 and is straight at
    // both ends.
    Rotate(*clip, Bone("Head"), L, 4, [&](float p) { return Vector3(0, 10 * lift(p), 0); });
    return clip;
}

// The event sits on the last key's time, when the door has reached its full height of 3.2, and the
// clamped end then holds it open.
std::shared_ptr<AnimationClip> DoorOpen() {
    auto clip = NewClip("DoorOpen", WrapMode::ClampForever, 2.5f);
    clip->SetCurve("Door", "localPosition.y", AnimationCurve::Smooth({{0.0f, 0.0f}, {2.5f, 3.2f}}));
    clip->AddEvent(2.5f, "OnDoorOpen");
    return clip;
}

// Starts at the 3.2 where DoorOpen ends; the two heights must stay equal or the door jumps when
// one follows the other.
std::shared_ptr<AnimationClip> DoorClose() {
    auto clip = NewClip("DoorClose", WrapMode::ClampForever, 2.5f);
    clip->SetCurve("Door", "localPosition.y", AnimationCurve::Smooth({{0.0f, 3.2f}, {2.5f, 0.0f}}));
    clip->AddEvent(2.5f, "OnDoorClosed");
    return clip;
}

// The resting state: it holds the height at which DoorOpen starts and DoorClose ends, and carries
// no event.
std::shared_ptr<AnimationClip> DoorShut() {
    auto clip = NewClip("DoorShut", WrapMode::Loop, 1.0f);
    clip->SetCurve("Door", "localPosition.y", AnimationCurve::Constant(0.0f));
    return clip;
}

std::shared_ptr<AnimationClip> WiperSweep() {
    // Normalised time is the blade's position: parked flat at 0, at the top of its arc at 1.
    auto clip = NewClip("WiperSweep", WrapMode::ClampForever, 1.0f);
    // The angle grows evenly with phase, 25 degrees at 0.25 and 100 at 1, so a chosen normalised
    // time maps directly to a blade angle.
    Rotate(*clip, "Blade", 1.0f, 4, [](float p) { return Vector3(0, 0, 100 * p); });
    return clip;
}

namespace {
// The crane: the trolley runs along the rail (x), the hook drops (y) and picks up or puts down.
std::shared_ptr<AnimationClip> Grapple(const char* name, float from, float to, const char* grab) {
    // The times interlock: the trolley travels from 0 to 2 s, the hook drops from 2 to 3, rests at
    // -2.5 until 3.5 and is up again at 4.5. The `grab` event comes at 3 s, as the hook reaches
    // the bottom, so moving a curve key means moving its event too.
    auto clip = NewClip(name, WrapMode::ClampForever, 4.5f);
    clip->SetCurve("Trolley", "localPosition.x", AnimationCurve::Smooth({{0.0f, from}, {2.0f, to}}));
    clip->SetCurve("Trolley/Hook", "localPosition.y",
                   AnimationCurve::Smooth({{2.0f, 0.0f}, {3.0f, -2.5f}, {3.5f, -2.5f}, {4.5f, 0.0f}}));
    clip->AddEvent(0.0f, "OnMove");
    clip->AddEvent(2.0f, "OnStop");
    clip->AddEvent(3.0f, grab);
    return clip;
}

// The fireman's hands turn the nozzle open (or shut) and grip it.
std::shared_ptr<AnimationClip> Hands(const char* name, float from, float to, const char* start, const char* end) {
    const float L = 0.5f;
    auto clip = NewClip(name, WrapMode::ClampForever, L);
    Rotate(*clip, "RightHand", L, 4, [&](float p) { return Vector3(0, 0, Mathf::Lerp(from, to, p)); });
    // The left hand turns about X by 0.3 of the right hand's angle: at -70 for the right it is at
    // -21.
    Rotate(*clip, "LeftHand", L, 4, [&](float p) { return Vector3(Mathf::Lerp(from, to, p) * 0.3f, 0, 0); });
    clip->AddEvent(0.0f, start);
    clip->AddEvent(L, end);
    return clip;
}
}  // namespace

// The two runs mirror each other between x = 0 and x = 5, and each lowers the hook where it
// arrives: loading at 5, returning at 0.
std::shared_ptr<AnimationClip> GrappleLoad() { return Grapple("GrappleLoad", 0.0f, 5.0f, "OnLoad"); }
std::shared_ptr<AnimationClip> GrappleReturn() { return Grapple("GrappleReturn", 5.0f, 0.0f, "OnUnload"); }
// Opening ends at the -70 where closing starts, so the pair can follow each other without a jump.
std::shared_ptr<AnimationClip> HandsOpen() { return Hands("HandsOpen", 0.0f, -70.0f, "StartOpen", "EndOpen"); }
std::shared_ptr<AnimationClip> HandsClose() { return Hands("HandsClose", -70.0f, 0.0f, "StartClose", "EndClose"); }

// A small tremble about zero rotation, the hands turning opposite ways and both back at zero when
// the loop restarts.
std::shared_ptr<AnimationClip> HandsGrip() {
    auto clip = NewClip("HandsGrip", WrapMode::Loop, 2.0f);
    Rotate(*clip, "RightHand", 2.0f, 4, [](float p) { return Vector3(1.5f * std::sin(kTau * p), 0, 0); });
    Rotate(*clip, "LeftHand", 2.0f, 4, [](float p) { return Vector3(-1.5f * std::sin(kTau * p), 0, 0); });
    return clip;
}

// Builds new clips on each call. A new builder has to be added to this list by hand, or whoever
// goes through All() misses it.
std::vector<std::shared_ptr<AnimationClip>> All() {
    return {Walk(),       Idle(),        Wave(),          DoorOpen(),  DoorClose(),  DoorShut(),
            WiperSweep(), GrappleLoad(), GrappleReturn(), HandsOpen(), HandsClose(), HandsGrip()};
}
}  // namespace game_clips
