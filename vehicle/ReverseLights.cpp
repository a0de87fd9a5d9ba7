/*
 * Drives one material intensity between startValue, fixed in Awake, and about 1 above it,
 * according to the gear that the drivetrain source reports.
 */
#include "vehicle/ReverseLights.h"

#include "platform/engine/Time.h"
#include "platform/render/Material.h"
#include "vehicle/Drivetrain.h"

void ReverseLights::Awake() {
    // With 0 the level is read from the material; otherwise the setting is written to it, so field
    // and material start equal.
    if (ReverseMat && InitialIntensity == 0.0f) {
        startValue = ReverseMat->GetFloat("_Intensity");
    } else {
        startValue = InitialIntensity;
        if (ReverseMat) ReverseMat->SetFloat("_Intensity", startValue);
    }
    intensityValue = startValue;
}

void ReverseLights::Initialize(std::shared_ptr<Material> mat) {
    ReverseMat = std::move(mat);
    if (!ReverseMat) return;
    if (InitialIntensity != 0.0f) {
        intensityValue = InitialIntensity;
        ReverseMat->SetFloat("_Intensity", intensityValue);
    } else {
        intensityValue = ReverseMat->GetFloat("_Intensity");
    }
}

void ReverseLights::FixedUpdate() {
    const Drivetrain* d = drivetrain ? drivetrain() : nullptr;
    if (!ReverseMat || !d) return;
    // A 0.02 s step moves the level by 0.2, so a lamp dark at 0 takes about five steps to reach 1.
    const float step = 10.0f * Time::deltaTime;
    const bool reverse = d->gear == d->firstReverse;
    if (reverse && intensityValue < startValue + 1.0f)
        intensityValue += step;
    else if (!reverse && intensityValue > startValue)
        intensityValue -= step;
    else
        return;
    // Reached just when the level moved; a resting lamp writes nothing.
    ReverseMat->SetFloat("_Intensity", intensityValue);
}
