/*
 * Turns a value into a cut of the foreground widget and a place for the thumb. SetValue normalises
 * the input, stores it, redraws through ForceUpdate and only then runs the handlers, so they see a
 * bar that already shows the new value. ForceUpdate reads nothing but stored state and can be
 * repeated freely.
 */
#include "platform/ui/ProgressBar.h"

#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Widget.h"

Widget* ProgressBar::barWidget() const {
    if (auto* w = GetComponent<Widget>()) return w;
    return foreground.get();
}

void ProgressBar::SetValue(float v, bool notify) {
    // NaN becomes 0 here; it would compare unequal to everything and defeat the change test below.
    v = Mathf::Clamp01(std::isnan(v) ? 0.0f : v);
    // Steps include both ends: with 5 steps, 0.6 becomes round(2.4) / 4 = 0.5.
    if (numberOfSteps > 1) v = std::round(v * (numberOfSteps - 1)) / (numberOfSteps - 1);
    if (v == _value) return;
    _value = v;
    ForceUpdate();
    if (!notify) return;
    // The earlier bar is put back afterwards, so a handler that sets another bar still finds its
    // own in current when that call returns.
    ProgressBar* before = current;
    current = this;
    onChange.Invoke(*this);
    current = before;
}

void ProgressBar::ForceUpdate() {
    if (Widget* fg = foreground.get()) {
        const float v = _value;
        switch (fillDirection) {
            case FillDirection::LeftToRight:
                fg->drawRegion = {0, 0, v, 1};
                break;
            case FillDirection::RightToLeft:
                // The region holds left, bottom, right and top as fractions: 0.25 from the right
                // is {0.75, 0, 1, 1}.
                fg->drawRegion = {1 - v, 0, 1, 1};
                break;
            case FillDirection::BottomToTop:
                fg->drawRegion = {0, 0, 1, v};
                break;
            case FillDirection::TopToBottom:
                fg->drawRegion = {0, 1 - v, 1, 1};
                break;
        }
    }
    SceneObject* t = thumb.get();
    Widget* bar = barWidget();
    if (!t || !bar) return;
    const Rect r = bar->localRect();
    // Measured from the left or bottom edge, hence the flip for directions that start at the other
    // end.
    const float f = inverted() ? 1 - _value : _value;
    Vector3 local = horizontal() ? Vector3(r.xMin() + f * r.width, r.center().y, 0)
                                 : Vector3(r.center().x, r.yMin() + f * r.height, 0);
    Vector3 world = bar->transform().TransformPoint(local);
    Vector3 now = t->transform().position();
    // The thumb keeps its own z, so moving it does not change its depth.
    t->transform().SetPosition({world.x, world.y, now.z});
}
