/*
 * Fades whichever alpha holder the object has, reading and writing it through one lookup.
 */
#include "platform/ui/TweenAlpha.h"

#include "platform/math/Mathf.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Widget.h"

// A widget wins over a panel on the same object; with neither this is null, value() reads 1 and
// SetValue does nothing.
AnchoredRect* TweenAlpha::Target() const {
    if (auto* w = GetComponent<Widget>()) return w;
    return GetComponent<Panel>();
}

float TweenAlpha::value() const {
    const AnchoredRect* r = Target();
    return r ? r->alpha() : 1.0f;
}

void TweenAlpha::SetValue(float alpha) {
    if (AnchoredRect* r = Target()) r->SetAlpha(alpha);
}

// Unclamped, so a curve that leaves 0..1 overshoots the two alphas.
void TweenAlpha::OnUpdate(float factor, bool) { SetValue(Mathf::LerpUnclamped(from, to, factor)); }

TweenAlpha* TweenAlpha::Begin(SceneObject& object, float duration, float alpha) {
    auto* t = Prepare<TweenAlpha>(object, duration);
    t->from = t->value();
    t->to = alpha;
    FinishIfInstant(t);
    return t;
}
