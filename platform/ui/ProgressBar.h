#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/HandlerList.h"

class Widget;

// A bar that shows a value from 0 to 1: the foreground widget is drawn up to the value (in the
// fill direction) and the thumb, when there is one, sits at the value. Every change of the
// value, also one made by code, reports to onChange with the bar; ProgressBar::current names
// it while the handlers run.
class ProgressBar : public Behaviour {
public:
    enum class FillDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    static inline ProgressBar* current = nullptr;

    Ref<Widget> foreground;
    Ref<SceneObject> thumb;
    FillDirection fillDirection = FillDirection::LeftToRight;
    int numberOfSteps = 0;  // 2 or more snaps the value to that many evenly spaced steps
    HandlerList<ProgressBar&> onChange;

    float value() const { return _value; }
    // Clamps (and snaps) the value; a change is reported unless notify is false.
    void SetValue(float v, bool notify = true);
    // Shows the value on the foreground and the thumb now.
    void ForceUpdate();

    void OnEnable() override { ForceUpdate(); }

protected:
    bool horizontal() const {
        return fillDirection == FillDirection::LeftToRight || fillDirection == FillDirection::RightToLeft;
    }
    bool inverted() const {
        return fillDirection == FillDirection::RightToLeft || fillDirection == FillDirection::TopToBottom;
    }
    // The widget whose rect is the bar's length: the one on this object, else the foreground.
    Widget* barWidget() const;

private:
    float _value = 1;
};
