#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Random.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "world/TrafficWaypoint.h"

// A point that drives the road graph at a steady speed: from waypoint to waypoint, choosing
// among each waypoint's open destinations with the seeded random numbers, and waiting at a
// lane end until the cell beyond has streamed in and joined it. It stands in for the truck
// where only the streaming matters (the world tour, the streaming benchmark).
class TourDriver : public Behaviour {
public:
    float speed = 20;  // m/s

    void Begin(TrafficWaypoint* start) {
        _current = start;
        _target = nullptr;
        if (start) transform().SetPositionAndRotation(start->Transf().position(), start->Transf().rotation());
    }
    // The waypoint last passed.
    TrafficWaypoint* Current() const { return _current.get(); }
    int StalledFrames() const { return _stalled; }
    float Distance() const { return _distance; }

    void Update() override {
        Transform& tf = transform();
        float step = speed * Time::deltaTime;
        Vector3 pos = tf.position();
        Vector3 heading = tf.forward();
        bool moved = false;
        // Several waypoints may lie within one frame's travel.
        for (int hops = 0; step > 1e-4f && hops < 16; ++hops) {
            if (!_target) _target = Next(_current.get());
            TrafficWaypoint* target = _target.get();
            if (!target) break;
            const Vector3 to = target->Transf().position() - pos;
            const float d = to.magnitude();
            if (d > 1e-4f) heading = to / d;
            if (d <= step) {
                pos = target->Transf().position();
                step -= d;
                _distance += d;
                _current = target;
                _target = nullptr;
            } else {
                pos = pos + heading * step;
                _distance += step;
                step = 0;
            }
            moved = true;
        }
        if (!moved) ++_stalled;
        tf.SetPositionAndRotation(pos, Quaternion::LookRotation(heading));
    }

    // An open destination of w at random; none at a lane end.
    static TrafficWaypoint* Next(TrafficWaypoint* w) {
        if (!w || !w->Destinations) return nullptr;
        std::vector<TrafficWaypoint*> open;
        for (const Ref<TrafficWaypoint>& d : *w->Destinations)
            if (d && d->SpeedLimit >= 0) open.push_back(d.get());
        if (open.empty()) return nullptr;
        return open[static_cast<std::size_t>(Random::Range(0, static_cast<int>(open.size())))];
    }

private:
    Ref<TrafficWaypoint> _current;
    Ref<TrafficWaypoint> _target;
    int _stalled = 0;
    float _distance = 0;
};
