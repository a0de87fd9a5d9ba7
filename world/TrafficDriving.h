#pragma once
#include <functional>

#include "platform/engine/Ref.h"
#include "platform/math/Vector3.h"
#include "world/TurnDirection.h"

class Material;
class SceneObject;
class TrafficWaypoint;

// The arithmetic both traffic drivers share, so the physics car and the simple car brake,
// choose their way and signal alike.
class TrafficDriving {
public:
    // Seconds until a car at v m/s covers d units: 10000 when it stands (v <= 0), 0 when it is
    // there already (d <= 0).
    static float TimeToImpact(float v, float d);
    // Braking by time: v moved towards 0 by (v / t) x dt, never below 0. A time of 0 (the car
    // is at the point) stops at once instead of dividing by zero.
    static float StopByTime(float v, float t, float dt);
    // Braking by impact: lerp(v, 0, (v / t) x dt); a time of 0 stops at once.
    static float StopByImpact(float v, float t, float dt);
    // The rate of either curve, v / t (0 for a time of 0), as the drivers record it.
    static float BrakeRate(float v, float t) { return t > 0 ? v / t : 0.0f; }

    // Which of the driver's rules brakes the car (0: none) and the rate it started braking at
    // (-1: not braking).
    struct Braking {
        int type = 0;
        float rate = -1;
        // Rule `cause` brakes a car at v m/s with t s to go; true when that starts the braking
        // (no rule braked it, or another one did), which records the cause and the rate.
        bool Start(int cause, float v, float t) {
            if (type == cause && rate >= 0) return false;
            type = cause;
            rate = BrakeRate(v, t);
            return true;
        }
        void Clear() { *this = Braking(); }
    };

    // A random link of wp that is open to traffic: draws again while the draw is closed
    // (negative SpeedLimit), 101 draws in all; the last draw is returned even when it is none
    // or closed.
    static TrafficWaypoint* ChooseAfter(const TrafficWaypoint* wp);

    // The way on after passing `next`: the new next waypoint (`forward` when known, else a link
    // of next chosen as above) and a link chosen beyond it. Either is none where the road ends.
    struct WayOn {
        TrafficWaypoint* next;
        TrafficWaypoint* forward;
    };
    static WayOn WayOnAfter(const TrafficWaypoint* next, TrafficWaypoint* forward);

    // A driver's hold on the road: the waypoint passed, the one it heads for and the one beyond,
    // the distance between those two, and its indicator.
    struct Route {
        Ref<TrafficWaypoint>& last;
        Ref<TrafficWaypoint>& next;
        Ref<TrafficWaypoint>& forward;
        float& fwddistance;
        TurnDirection& turn;
    };
    // The car has reached route.next: it becomes the last waypoint and the way on is chosen.
    // Where the road ends the car is handed back to the traffic pool (false); when there is no
    // next waypoint at all it first leaves the one reached (leaveNext). Otherwise takeNext heads
    // it for the new next waypoint and the indicator follows the new way (true).
    static bool PassNext(Route route, SceneObject& car, const std::function<void()>& leaveNext,
                         const std::function<void(TrafficWaypoint*)>& takeNext);

    // The indicator after passing last on the way to next and forward: the first Turn that is
    // not None among the three; None when all three exist and show none; `current` unchanged
    // when the search meets a missing waypoint first.
    static TurnDirection TurnFor(const TrafficWaypoint* last, const TrafficWaypoint* next,
                                 const TrafficWaypoint* forward, TurnDirection current);

    // The angle in degrees from p to q on the ground plane, positive when q lies to the right.
    static float SidedAngle(Vector3 p, Vector3 q);

    // The brake and indicator lamps of one car: per-car materials whose "_Intensity" is written
    // only when it changes or on the 0.4 s blink.
    struct Lamps {
        Material* brake = nullptr;
        Material* left = nullptr;
        Material* right = nullptr;
        float brakeIntensity = 0;
        float turnIntensity = 0;
        float turnBlinkTime = 0;

        void SetBrake(bool on);
        // Blinks the indicator for `turn` at game time `now` (both indicator lamps needed).
        // Hazards blink both lamps, or only the right one when hazardsBoth is false.
        void Indicate(TurnDirection turn, float now, bool hazardsBoth = true);
    };
    static constexpr float kBlinkInterval = 0.4f;
};
