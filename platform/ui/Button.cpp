#include "platform/ui/Button.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Widget.h"
#include "platform/ui/WidgetCollider.h"

Widget* Button::targetWidget() const {
    SceneObject* target = tweenTarget ? tweenTarget.get() : &sceneObject();
    if (auto* w = target->GetComponent<Widget>()) return w;
    return target->GetComponentInChildren<Widget>(true);
}

void Button::Awake() {
    WidgetCollider::Ensure(sceneObject());
    if (Widget* w = targetWidget()) {
        _defaultColor = w->color;
        if (auto* s = dynamic_cast<Sprite*>(w)) _normalSprite = s->spriteName;
    }
}

bool Button::isEnabled() const {
    if (!enabled()) return false;
    const auto* c = GetComponent<WidgetCollider>();
    return c && c->enabled();
}

void Button::SetIsEnabled(bool on) {
    if (auto* c = WidgetCollider::Ensure(sceneObject())) c->SetEnabled(on);
    if (!on) _pressed = false;
    UpdateLook();
}

void Button::SetDefaultColor(Color c) {
    _defaultColor = c;
    UpdateLook();
}

void Button::SetNormalSprite(std::string name) {
    _normalSprite = std::move(name);
    UpdateLook();
}

void Button::UpdateLook() {
    Widget* w = targetWidget();
    if (!w) return;
    const bool on = isEnabled();
    Color c = !on ? disabledColor : _pressed ? pressedColor : _defaultColor;
    c.a = w->color.a;  // the widget keeps its alpha: a fade may be running on it
    w->color = c;
    if (auto* s = dynamic_cast<Sprite*>(w)) {
        const std::string& name = !on && !disabledSprite.empty()             ? disabledSprite
                                  : on && _pressed && !pressedSprite.empty() ? pressedSprite
                                                                             : _normalSprite;
        s->spriteName = name;
    }
}

void Button::OnEnable() { UpdateLook(); }

void Button::OnDisable() {
    _pressed = false;
    UpdateLook();
}

void Button::OnTouchPress(bool pressed) {
    if (!isEnabled()) return;
    _pressed = pressed;
    UpdateLook();
}

void Button::OnTouchClick() {
    if (!isEnabled()) return;
    Button* before = current;
    current = this;
    onClick.Invoke();
    current = before;
}
