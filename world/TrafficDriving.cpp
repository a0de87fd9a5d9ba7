/*
 * Supplies the braking curves, waypoint choice, indicator logic and lamp control for traffic cars.
 * Speeds, routes and lamp state belong to the caller and come in as values, references or a Lamps
 * object. When a car reaches its next waypoint, PassNext moves the route one step on: WayOnAfter
 * and ChooseAfter pick the links, the callbacks let the driver update itself, and TurnFor sets the
 * indicator.
 */
#include "world/TrafficDriving.h"

#include <algorithm>

#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/Material.h"
#include "world/TrafficSystem.h"
#include "world/TrafficWaypoint.h"

float TrafficDriving::TimeToImpact(float v, float d) {
    // Speed is tested first, so a car standing right on the point gets 10000, not 0.
    if (v <= 0) return 10000.0f;
    if (d <= 0) return 0.0f;
    return d / v;
}

float TrafficDriving::StopByTime(float v, float t, float dt) {
    if (t <= 0) return 0.0f;
    return std::max(0.0f, Mathf::MoveTowards(v, 0.0f, v / t * dt));
}

float TrafficDriving::StopByImpact(float v, float t, float dt) {
    if (t <= 0) return 0.0f;
    // Here v / t * dt is a weight, not a step in m/s: 10 m/s with 2 s to go and dt 0.02 gives 0.1,
    // so the speed drops to 9, where StopByTime gives 9.9.
    return Mathf::Lerp(v, 0.0f, v / t * dt);
}

TrafficWaypoint* TrafficDriving::ChooseAfter(const TrafficWaypoint* wp) {
    if (!wp) return nullptr;
    TrafficWaypoint* draw = wp->GetNextWaypoint();
    // The cap ends the search at a waypoint whose links are all closed.
    for (int draws = 1; draws < 101 && draw && draw->SpeedLimit < 0; ++draws) draw = wp->GetNextWaypoint();
    return draw;
}

TrafficDriving::WayOn TrafficDriving::WayOnAfter(const TrafficWaypoint* next, TrafficWaypoint* forward) {
    TrafficWaypoint* e = forward ? forward : ChooseAfter(next);
    return {e, e ? ChooseAfter(e) : nullptr};
}

TurnDirection TrafficDriving::TurnFor(const TrafficWaypoint* last, const TrafficWaypoint* next,
                                      const TrafficWaypoint* forward, TurnDirection current) {
    if (!last) return current;
    if (last->Turn != TurnDirection::None) return last->Turn;
    if (!next) return current;
    if (next->Turn != TurnDirection::None) return next->Turn;
    if (!forward) return current;
    return forward->Turn;
}

float TrafficDriving::SidedAngle(Vector3 p, Vector3 q) {
    p.y = 0;
    q.y = 0;
    const float angle = Vector3::Angle(q, p);
    // up x p points to the right of p: for p = (0,0,1) it is (1,0,0), so q = (1,0,0) gives +90.
    return Vector3::Dot(q, Vector3::Cross(Vector3::up, p)) > 0 ? angle : -angle;
}

void TrafficDriving::Lamps::SetBrake(bool on) {
    const float value = on ? 1.0f : 0.0f;
    if (!brake || value == brakeIntensity) return;
    brakeIntensity = value;
    brake->SetFloat("_Intensity", value);
}

void TrafficDriving::Lamps::Indicate(TurnDirection turn, float now, bool hazardsBoth) {
    if (!left || !right) return;
    if (turn == TurnDirection::None) {
        if (turnIntensity != 0) {
            turnIntensity = 0;
            left->SetFloat("_Intensity", 0);
            right->SetFloat("_Intensity", 0);
        }
        return;
    }
    if (now <= turnBlinkTime) return;
    // Flips between 0 and 1, so the lamp is lit for one interval and dark for the next.
    turnIntensity = 1 - turnIntensity;
    turnBlinkTime = now + kBlinkInterval;
    const bool leftOn = turn == TurnDirection::Left || (turn == TurnDirection::Hazards && hazardsBoth);
    left->SetFloat("_Intensity", leftOn ? turnIntensity : 0.0f);
    right->SetFloat("_Intensity", turn == TurnDirection::Left ? 0.0f : turnIntensity);
}

bool TrafficDriving::PassNext(Route route, SceneObject& car, const std::function<void()>& leaveNext,
                              const std::function<void(TrafficWaypoint*)>& takeNext) {
    route.last = route.next;
    const WayOn way = WayOnAfter(route.next.get(), route.forward.get());
    if (!way.next) {
        leaveNext();
        route.next = nullptr;
    } else {
        route.forward = way.forward;
    }
    if (!way.next || !way.forward) {  // the road ends: back to the pool
        if (TrafficSystem* ts = TrafficSystem::Instance()) ts->RemoveRunning(&car);
        return false;
    }
    route.fwddistance = Vector3::Distance(way.next->transform().position(), route.forward->transform().position());
    // takeNext has to move route.next on before TurnFor reads it.
    takeNext(way.next);
    route.turn = TurnFor(route.last.get(), route.next.get(), route.forward.get(), route.turn);
    return true;
}
