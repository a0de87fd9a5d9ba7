/*
 * Reads and writes the colour of the object's widget; without a widget the value reads as white
 * and setting it does nothing.
 */
#include "platform/ui/TweenColor.h"

#include "platform/ui/Widget.h"

Color TweenColor::value() const {
    const Widget* w = GetComponent<Widget>();
    return w ? w->color : Color::white;
}

void TweenColor::SetValue(Color c) {
    if (Widget* w = GetComponent<Widget>()) w->color = c;
}

// The alpha channel belongs to the colour and is tweened along with it.
void TweenColor::OnUpdate(float factor, bool) { SetValue(Color::LerpUnclamped(from, to, factor)); }

TweenColor* TweenColor::Begin(SceneObject& object, float duration, Color color) {
    auto* t = Prepare<TweenColor>(object, duration);
    t->from = t->value();
    t->to = color;
    FinishIfInstant(t);
    return t;
}
