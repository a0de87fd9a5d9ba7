#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Color.h"

class Label;

// Short texts that pop up over an object, stay a while, then rise and fade away (damage
// numbers, "熄灭!"). Each entry is a label below this object. Numbers of the same sign added
// within a second of each other add up in one entry. Runs on real time.
class FloatingText : public Behaviour {
public:
    int fontSize = 20;
    float riseDistance = 40;  // pixels risen while fading
    float fadeDuration = 0.5f;

    void Add(const std::string& text, Color color, float stayDuration);
    // Shown with its sign ("+3", "-12"), rounded to a whole number.
    void Add(float number, Color color, float stayDuration);

    // The labels showing now, oldest first.
    std::vector<Label*> labels() const;

    void Update() override;
    void OnDisable() override;

private:
    struct Entry {
        Ref<Label> label;
        double start = 0;
        float stay = 0;
        bool numeric = false;
        float value = 0;
    };
    Label* MakeLabel(const std::string& text, Color color);
    static std::string FormatNumber(float v);

    std::vector<Entry> _entries;
};
