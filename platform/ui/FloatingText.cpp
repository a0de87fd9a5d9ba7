#include "platform/ui/FloatingText.h"

#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Label.h"

std::string FloatingText::FormatNumber(float v) {
    const int n = Mathf::RoundToInt(v);
    return (n > 0 ? "+" : "") + std::to_string(n);
}

Label* FloatingText::MakeLabel(const std::string& text, Color color) {
    SceneObject* o = SceneObject::Create("FloatingText", &transform());
    auto* label = o->AddComponent<Label>();
    label->SetOverflow(Label::Overflow::ResizeFreely);
    label->SetFontSize(fontSize);
    label->SetText(text);
    label->color = color;
    label->depth = 100;
    return label;
}

void FloatingText::Add(const std::string& text, Color color, float stayDuration) {
    Entry e;
    e.label = MakeLabel(text, color);
    e.start = Time::unscaledTime;
    e.stay = stayDuration;
    _entries.push_back(std::move(e));
}

void FloatingText::Add(float number, Color color, float stayDuration) {
    const double now = Time::unscaledTime;
    for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
        if (!it->numeric || !it->label || now - it->start >= 1.0) continue;
        if ((it->value < 0) != (number < 0)) continue;
        it->value += number;
        it->start = now;
        it->stay = stayDuration;
        it->label->SetText(FormatNumber(it->value));
        it->label->color = color;
        return;
    }
    Entry e;
    e.label = MakeLabel(FormatNumber(number), color);
    e.start = now;
    e.stay = stayDuration;
    e.numeric = true;
    e.value = number;
    _entries.push_back(std::move(e));
}

std::vector<Label*> FloatingText::labels() const {
    std::vector<Label*> out;
    for (const Entry& e : _entries)
        if (Label* l = e.label.get()) out.push_back(l);
    return out;
}

void FloatingText::Update() {
    const double now = Time::unscaledTime;
    std::erase_if(_entries, [&](Entry& e) {
        Label* l = e.label.get();
        if (!l) return true;
        const float age = static_cast<float>(now - e.start);
        if (age >= e.stay + fadeDuration) {
            SceneObject::Destroy(&l->sceneObject());
            return true;
        }
        const float fading = age > e.stay ? (age - e.stay) / std::max(1e-4f, fadeDuration) : 0.0f;
        l->transform().SetLocalPosition({0, riseDistance * fading, 0});
        l->SetAlpha(1 - fading);
        return false;
    });
}

void FloatingText::OnDisable() {
    for (Entry& e : _entries)
        if (Label* l = e.label.get()) SceneObject::Destroy(&l->sceneObject());
    _entries.clear();
}
