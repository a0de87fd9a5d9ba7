/*
 * Cycles the right of way at a junction among its sets of waypoints and lights. SetActiveSet opens
 * the active set and closes the others, while TrafficCycle times the phases and moves _activeIdx
 * on. An index out of range leaves waypoints and lamps untouched.
 */
#include "world/TrafficManager.h"

#include <cstddef>

#include "world/TrafficLight.h"
#include "world/TrafficWaypoint.h"

void TrafficManager::OnEnable() {
    SetActiveSet();
    // A junction without sets has nothing to cycle (and no set to count the next one in).
    if (!Sets.empty()) StartRoutine(TrafficCycle());
}

void TrafficManager::SetActiveSet() {
    if (_activeIdx < 0 || static_cast<std::size_t>(_activeIdx) >= Sets.size()) return;
    for (std::size_t i = 0; i < Sets.size(); ++i) {
        const bool active = static_cast<int>(i) == _activeIdx;
        for (const Ref<TrafficWaypoint>& w : Sets[i].Waypoints)
            if (TrafficWaypoint* p = w.get()) p->SetStop(!active);
        for (const Ref<TrafficLight>& l : Sets[i].Lights) {
            TrafficLight* p = l.get();
            if (!p) continue;
            if (active)
                p->SetGreen();
            else
                p->SetRed();
        }
    }
}

void TrafficManager::BlinkGreen(bool off) { SetLights(false, false, !off); }

// Changes only the lamps of the active set; stop flags are written in SetActiveSet.
void TrafficManager::SetLights(bool red, bool yellow, bool green) {
    if (_activeIdx < 0 || static_cast<std::size_t>(_activeIdx) >= Sets.size()) return;
    for (const Ref<TrafficLight>& l : Sets[static_cast<std::size_t>(_activeIdx)].Lights)
        if (TrafficLight* p = l.get()) p->SetLights(red, yellow, green);
}

Routine TrafficManager::TrafficCycle() {
    for (;;) {
        co_await Seconds{CycleTime};
        for (int k = 0; k < kBlinkSteps; ++k) {
            // Even steps are dark, so blinking starts by switching the green off.
            BlinkGreen(k % 2 == 0);
            co_await Seconds{kBlinkStep};
        }
        SetLights(false, true, false);
        co_await Seconds{kYellowTime};
        if (Sets.empty()) co_return;  // emptied while running
        // Wraps round to the first set; the check above keeps the modulo from dividing by zero.
        _activeIdx = (_activeIdx + 1) % static_cast<int>(Sets.size());
        SetLights(true, true, false);
        co_await Seconds{kRedYellowTime};
        SetActiveSet();
    }
}
