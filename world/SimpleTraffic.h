#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "world/TurnDirection.h"

class AudioSource;
class GameManager;
class Renderer;
class Rigidbody;
class Transform;
class TrafficWaypoint;

// A kinematic traffic car, lighter than TrafficLogic: it needs no vehicle controller, sets its
// body's velocity along its heading and turns itself towards the aim point. It registers itself
// on the waypoint it is heading for (TrafficWaypoint::AddSimpleVehicle) and removes itself when
// it moves on. A freshly placed car has no next waypoint: it takes the first one whose trigger
// it enters.
//
// Like the physics car it belongs to the traffic system's pool, which places, resumes, pauses
// and resets it. Until it drives by itself a placed car stands where it was put.
class SimpleTraffic : public Behaviour {
public:
    // --- Authored on the car template -----------------------------------------------------
    std::vector<Ref<Transform>> Wheels;  // spun while the car moves and is on screen
    float WheelRadius = 0.25f;
    float MaxSpeed = 0;
    float BaseVolume = 0.2f;
    float BasePitch = 1;
    float GroundOffset = 1;  // height above the ground hit at which the car is held
    int Ground = 0;          // ground of the per-step snap
    int Traffic = 0;         // obstacle rays
    Ref<Transform> RaycastOrigin;
    Ref<Transform> Raycast1;
    Ref<Transform> Raycast2;
    float TravelDistance = 0;
    int Priority = 0;
    Ref<Renderer> Body;  // repainted at BodyColorSlot by the traffic system
    int BodyColorSlot = 1;
    Ref<Renderer> BrakeLight;
    Ref<Renderer> TurnLeftLight;
    Ref<Renderer> TurnRightLight;

    // --- Properties -------------------------------------------------------------------------
    float Speed() const { return _speed; }  // km/h
    TrafficWaypoint* Next() const { return _next.get(); }
    TrafficWaypoint* Forward() const { return _forward.get(); }
    bool Visible() const { return _visible; }
    void SetVisible(bool visible) { _visible = visible; }

    // --- Operations called by the traffic system ------------------------------------------------
    // Body kinematic, own audio source off, no physics steps.
    void Suspend();
    // Audio source on, physics steps again, body dynamic.
    void Resume();
    // Out of the simple lists of its next and forward waypoints; both forgotten.
    void Reset();
    // Whether the next or the forward waypoint is transf or lies below it.
    bool IsDepending(const Transform* transf) const;

    void Awake() override;
    void OnDestroy() override;

protected:
    Ref<Transform> _transf;
    Ref<Rigidbody> _body;
    Ref<TrafficWaypoint> _next;
    Ref<TrafficWaypoint> _forward;
    Ref<TrafficWaypoint> _last;
    float _speed = 0;  // km/h
    float _brakeAmount = -1;
    bool _visible = false;
    Ref<AudioSource> _audio;
    TurnDirection _turn = TurnDirection::None;
    Ref<GameManager> _vxg;
};
