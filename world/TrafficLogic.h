#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/QVTools.h"
#include "platform/engine/Ref.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/WheelVehicle.h"
#include "world/TrafficDriving.h"
#include "world/TurnDirection.h"

class AudioSource;
class Collider;
class Material;
class Renderer;
class Rigidbody;
class SceneObject;
class Transform;
class TrafficWaypoint;

// A physics traffic car: it follows the road graph on the wheeled-vehicle controller, keeps its
// distance, stops at closed waypoints and gives way. It registers itself on the waypoint it is
// heading for (TrafficWaypoint::AddPriorityVehicle) and removes itself when it moves on.
//
// The car belongs to the traffic system's pool: the system places it on a spawn waypoint, sets
// Next, resumes it, marks every physics step whether its obstacle casts are worth running
// (DoRaycast) and takes it back (Reset).
//
// Every physics step the driver picks a desired speed (speed limits, the cast ahead, red lights,
// giving way, walkers, the deadlock rule) and an aim point (the next waypoint, shifted right
// while pulling over or broken down), turns them into steering, throttle and brake, and ends
// with the controller's own step.
class TrafficLogic : public WheelVehicle {
public:
    // --- Authored on the car template -----------------------------------------------------
    float GroundOffset = 0;  // height above the ground at which the car is set down
    int Traffic = 0;         // layers of the obstacle cast and of the road check
    Ref<Transform> RaycastOrigin;
    float TravelDistance = 0;  // odometer
    int Priority = 0;          // deadlock tie-break, drawn at creation
    std::vector<Ref<SceneObject>> Suspendables;  // hidden while the car is paused
    Ref<Renderer> Body;                          // repainted at BodyColorSlot by the traffic system
    int BodyColorSlot = 1;
    Ref<Renderer> BrakeLight;
    Ref<Renderer> TurnLeftLight;
    Ref<Renderer> TurnRightLight;
    bool XMalfunc = false;  // breaks down at its first road check

    // --- Properties -------------------------------------------------------------------------
    float Speed() const { return _speed; }  // km/h
    float Distance() const { return _distance; }
    TrafficWaypoint* Next() const { return _next.get(); }
    void SetNext(TrafficWaypoint* next);
    TrafficWaypoint* Forward() const { return _forward.get(); }
    bool DoRaycast() const { return _doRaycast; }
    void SetDoRaycast(bool on) { _doRaycast = on; }
    const QVTools::IsCallbackArg& ClearRoadCallback() const { return _clearRoadCallback; }
    void SetClearRoadCallback(QVTools::IsCallbackArg test) { _clearRoadCallback = std::move(test); }
    bool Malfunction() const { return _malfunction; }
    float NextRayCheckTime() const { return _nextRayCheckTime; }

    // --- Operations called by the traffic system ------------------------------------------------
    // Out of the lists of its next and forward waypoints, both forgotten; breakdown cleared; the
    // road check comes 10 s from now.
    void Reset();
    // Records and silences its playing audio, hides the Suspendables, makes the body kinematic
    // and stops its physics steps.
    void Suspend();
    // The reverse of Suspend.
    void Resume();
    // Whether the next or the forward waypoint is transf or lies below it.
    bool IsDepending(const Transform* transf) const;

    // This step's decisions.
    struct CarControlStub {
        float steerInput = 0;  // -1..1, positive to the right
        int gearInput = 0;
        float motorInput = 0;  // 0..1
        float brakeInput = 0;  // 0..1
        float brakeMax = 0;
        float steerMax = 0;  // heading error (degrees) at full lock
    };
    const CarControlStub& Control() const { return _control; }
    float DesiredSpeed() const { return _desiredSpeed; }
    float SpeedLimit() const { return _speedLimit; }
    bool ForcedDrive() const { return _forced_drive; }
    bool Hit() const { return _hit; }
    TurnDirection Turn() const { return _turn; }
    TrafficWaypoint* Last() const { return _last.get(); }
    int BrakeType() const { return _braking.type; }

    // What this car did on the road, counted once each time it begins, for reports.
    struct Figures {
        int stoppedAtLights = 0;  // stood at a closed stop line
        int gaveWay = 0;          // braked for a car with right of way
        int brokeDown = 0;
        int pulledOver = 0;  // cleared the road for the truck
    };
    const Figures& Stats() const { return _figures; }
    // Whether this car must give way to other (other heads for a waypoint with right of way
    // over this car's next or forward waypoint).
    bool Depends(const TrafficLogic* other) const;

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;

protected:
    // The speed the waypoint rules ask for, or -1 when none applies.
    float UpdateTrafficObstacles();
    void UpdateNextWaypoint(TrafficWaypoint* temp);
    float StopVehicleTime(float t, int cause);
    float StopVehicleImpact(float t, int cause);
    // The desired speed with an obstacle h units ahead (the distance bands).
    float SpeedWithObstacle(float v, float h);
    void ApplyDeadlockRule(Vector3 forward);
    float DeltaTime() const;

    Ref<Transform> _transf;
    CarControlStub _control;
    CarControlStub _lastControl;
    float _fwddistance = 0;
    float _totalDistance = 0;
    float _trafficCheckDistance = 0;
    float _speedLimit = 0;  // km/h
    bool _forced_drive = false;
    float _nextRay = 0;
    RaycastHit _lastHit;
    bool _hit = false;
    float _speedms = 0;
    TrafficDriving::Lamps _lamps;
    Figures _figures;
    bool _stoppedAtLight = false;  // counted for the present next waypoint
    bool _pullingOver = false;
    std::shared_ptr<Material> _brakeMat, _turnLeftMat, _turnRightMat;
    Ref<TrafficWaypoint> _next;
    Ref<TrafficWaypoint> _forward;
    Ref<TrafficWaypoint> _last;
    float _speed = 0;  // km/h
    float _desiredSpeed = 0;
    float _distance = 0;
    TrafficDriving::Braking _braking;
    bool _doRaycast = false;
    float _nextRayCheckTime = 0;
    bool _malfunction = false;
    int _malfwpcount = 0;
    TurnDirection _turn = TurnDirection::None;
    QVTools::IsCallbackArg _clearRoadCallback;
    std::vector<Ref<AudioSource>> _audioState;  // sources that were playing when paused
};
