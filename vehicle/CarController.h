#pragma once
#include <vector>

#include "platform/engine/Ref.h"
#include "vehicle/CarPhysicsStage.h"

class CarPhysics;
class Drivetrain;
class Rigidbody;
class SoundController;
class Transform;
class Wheel;
struct CarDynamics;
class Axles;

// The truck's controller base: it turns the driver's inputs (GetInput, the subclass's) into
// the drivetrain's and the wheels' inputs. Every frame it shifts to the gear asked for, runs
// the automatic gearbox's auto-reverse (at rest, the brake pedal selects reverse and then
// drives backwards while the throttle pedal brakes), times the brake-air hiss and limits the
// throttle in top gear; every physics step (first in the truck's step, see CarPhysics) it
// ramps the inputs, runs the steering assistance, traction control, stability control and
// anti-lock brakes, and hands the results to the wheels and the drivetrain.
//
// It sits on the truck's object beside CarPhysics and, optionally, the SoundController.
class CarController : public CarPhysicsStage {
public:
    bool counterSteering = false;
    float steerTimer = 0.0f;
    Ref<Transform> myTransform;

    // Smoothed outputs: brake 0..1, throttle, steering -1..1.
    float brake = 0.0f;
    float throttle = 0.0f;
    float steering = 0.0f;
    float oldSteering = 0.0f;
    float deltaSteering = 0.0f;
    float steeringVelo = 0.0f;
    float maxSteer = 1.0f;
    float maxThrottle = 1.0f;
    bool brakeKey = false;
    bool accelKey = false;

    // Inputs filled by GetInput.
    float steerInput = 0.0f;
    float brakeInput = 0.0f;
    float throttleInput = 0.0f;
    float handbrakeInput = 0.0f;
    float clutchInput = 0.0f;
    bool startEngineInput = false;

    Ref<SoundController> sound;
    float velo = 0.0f;     // m/s
    float veloKmh = 0.0f;  // km/h

    bool smoothInput = true;
    float throttleTime = 0.1f;
    float throttleReleaseTime = 0.1f;
    float maxThrottleInReverse = 1.0f;
    float brakesTime = 0.1f;
    float brakesReleaseTime = 0.1f;
    float steerTime = 0.1f;
    float steerReleaseTime = 0.1f;
    float veloSteerTime = 0.05f;
    float veloSteerReleaseTime = 0.05f;
    float steerCorrectionFactor = 0.0f;

    bool steerAssistance = true;
    float SteerAssistanceMinVelocity = 20.0f;  // km/h
    bool TCS = true;
    bool TCSTriggered = false;
    float TCSAllowedSlip = 0.0f;
    float TCSMinVelocity = 20.0f;
    float externalTCSThreshold = 0.0f;
    bool ABS = true;
    bool ABSTriggered = false;
    float ABSAllowedSlip = 0.0f;
    float ABSMinVelocity = 20.0f;
    bool ESP = true;
    bool ESPTriggered = false;
    float ESPStrength = 2.0f;
    float ESPMinVelocity = 35.0f;

    bool reverse = false;  // auto-reverse drives backwards: throttle and brake swapped
    bool AutoLimitThrottle = false;

    static constexpr float kBrakingEngineInertia = 0.5f;
    static constexpr float kBrakeAirDelay = 1.5f;  // s after the braking began

    // The subclass's inputs for this frame.
    virtual void GetInput(float& throttleInput, float& brakeInput, float& steerInput, float& handbrakeInput,
                          float& clutchInput, bool& startEngineInput, int& targetGear) = 0;

    // When created: links the truck's physics layer (and becomes its controller stage) and the
    // sound controller; takes the drivetrain's authored engine inertia.
    void Awake() override;
    void Start() override {}
    void Update() override;
    void PhysicsStep(float dt) override;

    CarPhysics* physics() const { return _physics.get(); }
    Rigidbody* body() const;
    Drivetrain* drivetrain() const;
    CarDynamics* cardynamics() const;
    Axles* axles() const;
    std::vector<Wheel>* allWheels() const;

    bool stopped() const { return _stopped; }
    float stopTime() const { return _stopTime; }
    float brakeTime() const { return _brakeTime; }
    float engineInertia() const { return _engineInertia; }

private:
    void AutoReverse(Drivetrain& d, float now);
    void BrakeAir(Drivetrain& d, float now);
    void SmoothInputs(const Drivetrain& d, float dt);
    void SteeringAssistance(float ratio, float dt);
    void TractionControl(const Drivetrain& d, float ratio, bool onGround);
    void StabilityControl(const Drivetrain& d, float ratio, bool onGround);
    void AntiLock(bool onGround);

    Ref<CarPhysics> _physics;
    bool _stopped = false;
    float _engineInertia = 0.5f;
    float _stopTime = 0.0f;
    float _brakeTime = -1.0f;
};
