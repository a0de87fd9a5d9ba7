#pragma once
#include <array>
#include <memory>
#include <vector>

#include "core/QVObject.h"
#include "core/VehicleAccessories.h"
#include "core/VehicleProperties.h"
#include "platform/json/JsonDict.h"
#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"
#include "vehicle/CarController.h"
#include "vehicle/CruiseControl.h"
#include "vehicle/SeatAdjustable.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/HeadlampFlares.h"
#include "vehicle/TravelMeter.h"
#include "vehicle/TruckSetup.h"

class AlarmBeacons;
class Collider;
class TrafficWaypoint;
class AudioSource;
class Rain;
class VehicleDashboard;
class Material;
class PlayerInput;
class PaintProperties;
class ParticleSystem;
class Renderer;
class TruckChassis;
class WheelProperties;

// The player's truck as the rest of the game sees it: the truck component of a vehicle's
// template. It is the truck's controller: it derives from the controller base CarController of
// the vehicle-physics layer and feeds it the driver's inputs (GetInput). It is also the
// template's VehicleAccessories, the side the catalogue in core/ reads the accessories through
// (core must not include this library), so AccessoryRoot and Accessories come from there.
//
// Here: the parts the template names, the assembly from a vehicle record (Initialize,
// SetProperties and its pieces), the driver's inputs with gear requests, cruise and handbrake,
// the loads and cleanliness, lamps, seat, the driven distance, fuel and the pose record.
class VehicleInputManager : public CarController, public VehicleAccessories, public SeatAdjustable {
public:
    // --- Set in the truck template --------------------------------------------------------
    std::vector<Ref<SceneObject>> Headlamps;   // one lamp object per beam; index = beam number
    std::vector<Ref<Renderer>> ShadowCasters;  // children of body renderers, off in the cab views
    std::vector<Ref<Renderer>> PaintTargets;   // body parts whose first material is the paint
    std::shared_ptr<Material> Aluminium;       // takes the dirt value
    std::shared_ptr<Material> Chrome;          // reflection colour follows the dirt value
    std::vector<Ref<Transform>> DrivingCameras;  // camera points; 0 is the driver's eye point
    std::vector<Ref<SceneObject>> InteriorObjects;  // shown only in the cab views
    std::vector<Ref<SceneObject>> ExteriorObjects;  // hidden in the cab views
    Ref<VehicleDashboard> Dashboard;  // cab gauges, optional
    Ref<AudioSource> HornAudio;
    std::vector<Ref<ParticleSystem>> Exhausts;  // replaced by the fitted exhaust accessory's

    // --- Engine moments ---------------------------------------------------------------------
    // Each runs the base's step first.
    void Awake() override;
    void Start() override;
    // Every frame: the exhaust smoke from the engine (see ExhaustsSmoke).
    void Update() override;
    // Every physics step: cruise, the distance with its achievement and dirt, the tyres' grip
    // at speed.
    void PhysicsStep(float dt) override;

    // --- Driving ------------------------------------------------------------------------------
    // Assembles the player's truck: the panel, the seat, the camera point (a saved index
    // outside the points selects point 0), the record's properties, the gearbox setting (vehicle
    // 20 never manual; "none" (100) automatic), the panel's callbacks, the springs and 1 m/s
    // forward. Runs after DeserializeState and before the truck's first frame.
    virtual void Initialize(VehicleProperties& vp, PlayerInput* input, int cam, int gearbox);
    // The driver's inputs this frame: the panel's pedals and steering, the pending gear request
    // (with the gear-grinding rule), cruise, blocked inputs and the handbrake.
    void GetInput(float& throttle, float& brake, float& steer, float& handbrake, float& clutch, bool& startEngine,
                  int& targetGear) override;
    // The panel's gearbox action [bool direct, int value].
    void PerformGearboxAction(const QVObject& arg);
    void SetCruiseControl(QVTools::CallbackArg callback) { _cruise.Switch(GetDrivetrain().velo, std::move(callback)); }
    bool ToggleHandBrake() override;
    bool HandBrakeEngaged() const override { return _handbrake > 0.0f; }
    bool SetHandBrake(bool set);
    void EnableDriverInputs(bool enable) { _disableDriverInputs = !enable; }
    PlayerInput* Input() const { return _input.get(); }

    // --- Pose record ------------------------------------------------------------------------
    // {"pos": [x, y, z], "rot": [x, y, z]} of the truck now, x and y to two decimals and z to a
    // whole number (halves to even); empty once the truck has fallen below height -100.
    virtual JsonDict SerializeState();
    // Applies a pose record; a "pos" height below -100 drops the record's "trailer" entry and
    // applies nothing. An entry that is not a list of three numbers is refused alone (logged):
    // the other entry still applies.
    virtual void DeserializeState(JsonDict d);
    // The truck's bounds grown by every child box collider.
    virtual Bounds GetBounds();

    // --- Assembly -----------------------------------------------------------------------------
    // Engine, gearbox, tank, loads, paint (with the custom colour), wheels and accessories of a
    // record. cleanup: hidden accessories are destroyed for good (the garage keeps them).
    void SetProperties(VehicleProperties& vp, bool cleanup);
    // The gearbox setting of the options for vehicle record vp (see TruckSetup::Gearbox).
    void SetGearbox(int vehicleId, int gearbox);
    int Gearbox() const { return _gearbox; }
    void SetPaint(PaintProperties* p);
    void SetWheels(WheelProperties* p);
    void SetAccessories(const std::array<int, 5>& ids, bool cleanup);
    // Spring rates from the truck's mass; nothing when they cannot be worked out.
    void SetSuspensionProperties(float mass, float frontCoef, float rearCoef);

    // The fitted light bar, or none.
    AlarmBeacons* Beacons() const { return _beacons.get(); }

    // --- Windscreen rain (nothing without a rain system) -----------------------------------
    bool IsRainSystemAvailable() const { return static_cast<bool>(_rain); }
    void StartRain(bool rain);
    void PauseRain();
    void ResumeRain();
    // The new wiper state 0..2, or 0 without a rain system.
    int OnWipers();

    // --- Loads and cleanliness ---------------------------------------------------------------
    float Water() const { return _water; }
    void SetWater(float litres) { _water = litres > 0.0f ? litres : 0.0f; }
    float Suppressant() const { return _suppressant; }
    void SetSuppressant(float amount) { _suppressant = amount > 0.0f ? amount : 0.0f; }
    float WaterCapacity() const { return _waterCapacity; }
    float PumpPower() const { return _pumpPower; }
    float Dirt() const { return _dirt; }
    void SetDirt(float dirt);
    // Pushes the dirt value into the paint, aluminium and chrome materials.
    void ApplyDirt();

    // --- Lamps --------------------------------------------------------------------------------
    // Toggles the selected beam's lamp, all other lamps off; true when a lamp is now on.
    bool ChangeHeadlights();
    // The selected lamp off, the next beam selected and its lamp on; the beam. Without lamps:
    // nothing, beam 0.
    int ChangeBeam();
    bool IsHeadlamps() const;
    int GetHeadlampBeam() const { return _beam; }

    // --- Cameras and seat ---------------------------------------------------------------------
    int GetMaxCameras() const { return static_cast<int>(DrivingCameras.size()); }
    int GetActiveCamera() const override { return _cam; }
    // Makes camera point `cam` the driving camera (an index outside the points selects point 0):
    // the cab-view objects, the headlamps' flares, the light bar's first-person flag and the
    // camera component its tag picks ("FirstPersonCamera": the free view at the eye point,
    // "FollowCamera": the chase camera, any other a fixed point, "TopCamera" with the top
    // view). The index made active.
    int SetCamera(int cam) override;
    // The next camera point (fewer than two: 0, nothing changes); the rain hears whether the
    // view is now in the cab.
    virtual int ChangeCamera();
    // The camera component that moves the main camera now, or none.
    Behaviour* MainCameraScript() const override { return _MainCameraScript.get(); }
    Behaviour* CameraScript() const { return _MainCameraScript.get(); }
    // Callers with their own main camera (the drive check) hand its chase camera here.
    void SetMainCameraScript(Behaviour* script) { _MainCameraScript = script; }
    // The world moved by `shift`: the chase camera snaps back behind the truck.
    void OnMapShift(const Vector3& shift);
    bool IsFirstPersonCamera() const;
    void ActivateFirstPersonObjects(bool active);
    // Takes the record's seat values and keeps writing changes back into it.
    void BindSeat(VehicleProperties& vp);
    void UpdateFirstPersonSeatPos();
    void AdjustSeat(float updown, float fwdbck, float leftright) override;
    void GetSeatAdjustments(float& updown, float& fwdbck, float& leftright) const override;

    // --- Drivetrain, fuel and distance --------------------------------------------------------
    // The vehicle-physics layer's drivetrain when the truck has that layer, else its own.
    ::Drivetrain& GetDrivetrain();
    float Velocity() { return GetDrivetrain().velo; }
    // The drivetrain's first fuel tank, or none.
    FuelTank* GetFuelTank();
    void AddFuel(float litres);
    float GetFuelLevel();
    float GetFuelConsumed();
    void ResetFuelConsumed();
    int TravelDistance() const { return _travel.TravelDistance(); }
    void SetTravelDistance(int value) { _travel.SetTravelDistance(value); }
    void ResetDistancePosition();
    // One physics step's distance, achievement and dirt work from the truck's position.
    void CountDistance();

    CruiseControl& Cruise() { return _cruise; }

    // --- Road --------------------------------------------------------------------------------
    // The road waypoint the truck last passed: a waypoint's trigger entered while heading less
    // than 90 degrees off its lane.
    TrafficWaypoint* Waypoint() const;
    void SetWaypoint(TrafficWaypoint* waypoint);
    void OnTriggerEnter(Collider& other) override;
    // Feeds the exhaust systems: smoke while the engine has fuel, none once the tank is dry. A
    // truck without a tank smokes while its engine has ignition (it burns no fuel of its own).
    void ExhaustsSmoke();

private:
    TruckChassis* Chassis() const;

    ::Drivetrain _drivetrain;  // a truck without the physics layer (the garage's, tests)
    Ref<AlarmBeacons> _beacons;
    Ref<::Rain> _rain;
    Ref<TrafficWaypoint> _currentWaypoint;
    Ref<PlayerInput> _input;
    Ref<Behaviour> _MainCameraScript;
    HeadlampFlares _flares;  // the headlamps' flare, held while the top camera is active
    int _gear = -1;  // pending gear request
    bool _disableDriverInputs = false;
    float _handbrake = 0.0f;
    Vector3 _prevPos;
    TravelMeter _travel;
    CruiseControl _cruise;
    int _gearbox = 0;
    float _dirt = 1.0f;
    float _water = 0.0f;
    float _waterCapacity = 1.0f;
    float _pumpPower = 10.0f;
    float _suppressant = 0.0f;
    std::array<float, 3> _seatpos{0.5f, 0.5f, 0.5f};
    Ref<VehicleProperties> _seatRecord;  // the record whose seat values these are
    Vector3 _defaultSeatPosition;
    int _cam = 0;
    int _beam = 0;
};
