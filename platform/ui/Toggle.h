#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/HandlerList.h"
#include "platform/ui/TouchReceiver.h"

class Widget;

// An on/off control; a click flips it. Toggles with the same non-zero group (among the enabled
// ones) form a group in which one is on: switching one on switches the others off, and the one
// that is on cannot be switched off (by a click or by code) unless optionCanBeNone is set.
//
// Every change of the value, from a click or from code, reports to onChange with the toggle;
// Toggle::current names it while the handlers run. Within a group the toggles switched off
// report first, then the one switched on.
class Toggle : public Behaviour, public TouchReceiver {
public:
    static inline Toggle* current = nullptr;

    int group = 0;
    bool optionCanBeNone = false;
    Ref<Widget> activeSprite;  // shown while on (alpha 1), hidden while off (alpha 0)
    HandlerList<Toggle&> onChange;

    bool value() const { return _value; }
    // Sets the value; notify false changes it without a report.
    void SetValue(bool on, bool notify = true);

    // The toggle of the group that is on, or none.
    static Toggle* GetActiveToggle(int group);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTouchClick() override;

private:
    void Apply(bool on, bool notify);
    void ShowState();
    static std::vector<Toggle*>& Enabled();

    bool _value = false;
};
