#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "world/TrafficSet.h"

// The traffic lights of one junction: its stop lines and signal heads in sets, one set with
// green at a time, cycled while the junction's object is active. The templates author the sets;
// the cycle itself runs from OnEnable.
class TrafficManager : public Behaviour {
public:
    float CycleTime = 10;          // seconds of plain green
    std::vector<TrafficSet> Sets;  // in cycle order

    int ActiveIndex() const { return _activeIdx; }

protected:
    int _activeIdx = 0;
};
