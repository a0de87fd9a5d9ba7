#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/physics/RaycastHit.h"
#include "world/TrafficDriving.h"
#include "world/TurnDirection.h"

class AudioSource;
class Collider;
class Material;
class GameManager;
class Renderer;
class Rigidbody;
class Transform;
class TrafficWaypoint;

// A kinematic traffic car, lighter than TrafficLogic: it needs no vehicle controller, sets its
// body's velocity along its heading and turns itself towards the aim point. It registers itself
// on the waypoint it is heading for (TrafficWaypoint::AddSimpleVehicle) and removes itself when
// it moves on. A freshly placed car has no next waypoint: it takes the first one whose trigger
// it enters. Its braking, time to impact and choice of way are the physics car's
// (TrafficDriving); its distance bands are shorter and it has no breakdown.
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

    float DesiredSpeed() const { return _desiredSpeed; }
    bool ForcedDrive() const { return _forced_drive; }
    TurnDirection Turn() const { return _turn; }
    // Whether this car must give way to other (other heads for a waypoint with right of way
    // over this car's next waypoint).
    bool Depends(const SimpleTraffic* other) const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;

protected:
    Ref<Transform> _transf;
    Ref<Rigidbody> _body;
    Ref<TrafficWaypoint> _next;
    Ref<TrafficWaypoint> _forward;
    Ref<TrafficWaypoint> _last;
    float _speed = 0;  // km/h
    bool _visible = false;
    Ref<AudioSource> _audio;
    TurnDirection _turn = TurnDirection::None;
    Ref<GameManager> _vxg;

    // The desired speed with an obstacle h units ahead (the distance bands).
    float SpeedWithObstacle(float v, float h, float dt);
    float UpdateTrafficObstacles(float dt);
    void UpdateNextWaypoint(TrafficWaypoint* temp);
    float StopVehicleTime(float t, int cause, float dt);
    float StopVehicleImpact(float t, int cause, float dt);

    float _totalDistance = 0;
    float _speedLimit = 0;  // km/h
    float _trafficCheckDistance = 0;
    float _distance = 0;
    float _fwddistance = 0;
    float _desiredSpeed = 0;
    bool _forced_drive = false;
    TrafficDriving::Braking _braking;
    float _nextRay = 0;
    RaycastHit _lastHit;
    RaycastHit _groundHit;
    bool _hit = false;
    TrafficDriving::Lamps _lamps;
    std::shared_ptr<Material> _brakeMat, _turnLeftMat, _turnRightMat;
};
