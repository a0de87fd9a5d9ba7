#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "world/TrafficSet.h"

// The traffic lights of one junction: its stop lines and signal heads in sets, one set with
// green at a time. The templates author the sets; the cycle runs while the junction's object
// is active and starts afresh, with a full green for the set that had it last, every time the
// object is enabled again (a pooled junction streamed back in).
//
// One turn of a set: green for CycleTime, the green blinks five times 0.3 s (ending dark),
// yellow 0.5 s, then the next set shows red and yellow for 0.5 s and the switch gives it green.
// A set's waypoints stay open until that switch, so with two sets each is open CycleTime + 2.5 s
// out of every 2 x (CycleTime + 2.5) s.
class TrafficManager : public Behaviour {
public:
    static constexpr float kBlinkStep = 0.3f;
    static constexpr int kBlinkSteps = 5;  // off, on, off, on, off
    static constexpr float kYellowTime = 0.5f;
    static constexpr float kRedYellowTime = 0.5f;

    float CycleTime = 10;          // seconds of plain green
    std::vector<TrafficSet> Sets;  // in cycle order

    int ActiveIndex() const { return _activeIdx; }

    void OnEnable() override;

protected:
    // Green and open for the active set, red and closed for every other; nothing without sets
    // or with the index out of range.
    void SetActiveSet();
    // The active set's green dark (off) or lit, the other lamps dark.
    void BlinkGreen(bool off);
    // The active set's lamps as given.
    void SetLights(bool red, bool yellow, bool green);
    Routine TrafficCycle();

    int _activeIdx = 0;
};
