/*
 * Keeps a shared list of the enabled toggles, in which a toggle going on finds the others of its
 * group to switch off. Clicks and code both enter through SetValue, which may refuse, and go on to
 * Apply, which stores the value, updates the sprite and reports.
 */
#include "platform/ui/Toggle.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/ui/Widget.h"
#include "platform/ui/WidgetCollider.h"

std::vector<Toggle*>& Toggle::Enabled() {
    static auto* list = new std::vector<Toggle*>();
    return *list;
}

Toggle* Toggle::GetActiveToggle(int group) {
    for (Toggle* t : Enabled())
        if (t->group == group && t->_value) return t;
    return nullptr;
}

void Toggle::Awake() { WidgetCollider::Ensure(sceneObject()); }

void Toggle::OnEnable() {
    auto& list = Enabled();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    ShowState();
}

void Toggle::OnDisable() { std::erase(Enabled(), this); }

void Toggle::SetValue(bool on, bool notify) {
    // The one on in a group stays on.
    if (!on && group != 0 && !optionCanBeNone) return;
    Apply(on, notify);
}

void Toggle::Apply(bool on, bool notify) {
    if (_value == on) return;
    if (on && group != 0) {
        // Handlers run by the nested Apply calls can destroy toggles or change the list, so the
        // others are gathered first and each is checked again. Apply is called directly because
        // SetValue would refuse to switch them off.
        std::vector<Ref<Toggle>> others;
        for (Toggle* t : Enabled())
            if (t != this && t->group == group && t->_value) others.emplace_back(t);
        for (auto& t : others)
            if (t) t->Apply(false, notify);
    }
    _value = on;
    ShowState();
    if (!notify) return;
    Toggle* before = current;
    current = this;
    onChange.Invoke(*this);
    // Put back so that an outer toggle's handlers still see their own toggle after a nested
    // change.
    current = before;
}

void Toggle::ShowState() {
    if (Widget* w = activeSprite.get()) w->SetAlpha(_value ? 1.0f : 0.0f);
}

void Toggle::OnTouchClick() {
    if (const auto* c = GetComponent<WidgetCollider>(); c && !c->enabled()) return;
    SetValue(!_value);
}
