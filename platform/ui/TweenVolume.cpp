/*
 * Fades the volume of the object's audio source; without a source the value reads as 0 and setting
 * it does nothing.
 */
#include "platform/ui/TweenVolume.h"

#include "platform/audio/AudioSource.h"
#include "platform/math/Mathf.h"

float TweenVolume::value() const {
    const AudioSource* a = GetComponent<AudioSource>();
    return a ? a->volume : 0.0f;
}

void TweenVolume::SetValue(float volume) {
    // The factor is not clamped, so a curve may overshoot; the clamp keeps the volume within 0..1.
    if (AudioSource* a = GetComponent<AudioSource>()) a->volume = Mathf::Clamp01(volume);
}

void TweenVolume::OnUpdate(float factor, bool) { SetValue(Mathf::LerpUnclamped(from, to, factor)); }

TweenVolume* TweenVolume::Begin(SceneObject& object, float duration, float volume) {
    auto* t = Prepare<TweenVolume>(object, duration);
    t->from = t->value();
    t->to = volume;
    FinishIfInstant(t);
    return t;
}
