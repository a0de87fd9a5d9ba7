#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/TorqueCurveData.h"
#include "platform/math/Vector3.h"
#include "vehicle/DrivetrainClutch.h"
#include "vehicle/DrivetrainVehicle.h"
#include "vehicle/FuelTank.h"

// The truck's engine, clutch and gearbox: the torque table, gear handling, automatic shifting
// and fuel use. The controller writes throttle, the clutch (when it has a clutch input),
// startEngine and the handbrake input every physics step and calls Shift; the wheel layer
// behind DrivetrainVehicle supplies the body and the powered wheels.
//
// One physics step of the truck runs: controller, Drivetrain::FixedUpdate, wheels,
// Drivetrain::UpdateFuelTanks, sounds.
class Drivetrain {
public:
    // Torque table: rows of (rpm, torque).
    std::vector<std::array<float, 2>> torqueRPMValues;
    int torqueRPMValuesLen = 0;
    bool engineTorqueFromFile = false;
    std::vector<TorqueCurveData> TorqueCurve;  // authored points

    // Links.
    DrivetrainClutch clutch;
    bool hasClutch = true;  // false until the clutch model is made
    DrivetrainVehicle* vehicle = nullptr;  // the truck that owns this drivetrain
    std::vector<FuelTank> fuelTanks;
    std::string objectName;  // the truck's object, for log lines

    // Engine figures.
    float maxPower = 210.0f;  // metric horsepower
    float maxPowerRPM = 5000.0f;
    float maxTorque = 360.0f;
    float maxTorqueRPM = 2500.0f;
    float originalMaxPower = 210.0f;
    float maxNetPower = 0.0f;
    float maxNetPowerRPM = 0.0f;
    float maxNetTorque = 0.0f;
    float maxNetTorqueRPM = 0.0f;
    float minRPM = 1000.0f;
    float maxRPM = 6000.0f;
    float maxPowerKW = 0.0f;
    float maxPowerAngVel = 0.0f;
    float maxPowerEngineTorque = 0.0f;
    float maxPowerDriveShaft = 0.0f;
    float P1 = 0.0f, P2 = 0.0f, P3 = 0.0f;
    float curveFactor = 0.0f;
    float powerMultiplier = 1.0f;
    float externalMultiplier = 1.0f;

    // Engine state.
    float torque = 0.0f;
    float netTorque = 0.0f;
    float netTorqueImpulse = 0.0f;
    float frictionTorque = 0.0f;
    float rpm = 0.0f;
    float engineAngularVelo = 0.0f;
    float currentPower = 0.0f;
    float throttle = 0.0f;
    float idlethrottle = 0.0f;
    float idlethrottleMinRPMDown = 0.0f;
    float idleNetTorque = 0.0f;
    float startTorque = 0.0f;
    float startThrottle = 0.0f;
    float nextStartImpulse = 0.0f;
    float duration = 0.0f;
    bool canStall = false;
    bool startEngine = false;
    bool revLimiter = false;
    float revLimiterTime = 0.1f;
    bool revLimiterTriggered = false;
    bool revLimiterReleased = false;
    float timer = 0.0f;
    float firstStartDuration = 0.1f;
    bool ignition = true;

    // Inertia.
    float engineInertia = 0.3f;
    float drivetrainInertia = 0.02f;
    float rotationalInertia = 0.0f;
    float engineFrictionFactor = 0.25f;
    Vector3 engineOrientation{0.0f, 0.0f, 1.0f};

    // Gearbox: ratios laid out [reverse, 0 = neutral, first, second, ...].
    std::vector<float> gearRatios{-5.0f, 0.0f, 5.0f, 3.2f, 2.1f, 1.4f, 1.0f};
    int neutral = 1;
    int first = 2;
    int firstReverse = 0;
    float finalDriveRatio = 6.09f;
    float differentialLockCoefficient = 80.0f;
    float ratio = 0.0f;
    float lastGearRatio = 0.0f;
    int gear = 1;
    int nextGear = 0;
    bool changingGear = false;
    bool shiftImmediately = false;
    bool shiftTriggered = false;
    bool soundPlayed = false;
    int shiftSounds = 0;  // shift sounds announced, for the engine sound
    bool shifter = false;
    bool automatic = true;
    bool autoReverse = true;
    float shiftDownRPM = 2000.0f;
    float shiftUpRPM = 0.0f;
    float shiftTime = 0.5f;
    float shiftTimer = 0.0f;
    float lastShiftTime = -1.0f;
    bool CanShiftAgain = true;
    float TimeToShiftAgain = 0.0f;
    float ShiftDelay = -1.0f;

    // Clutch.
    float clutchMaxTorque = 0.0f;
    bool autoClutch = true;
    float engageRPM = 1500.0f;
    float disengageRPM = 1000.0f;
    float clutchEngageSpeed = 0.0f;
    float clutchPosition() const { return clutch.position; }
    bool engaging = false;
    float clutchDragImpulse = 0.0f;
    float clutchSpeed = 0.0f;
    bool burnClutch = false;
    float clutchEngageDirection = 1.0f;

    // Controller inputs read here.
    bool clutchInput = false;  // the controller drives the clutch itself
    float handbrakeInput = 0.0f;

    // Wheels.
    float wheelImpulse = 0.0f;
    float wheelTireVelo = 0.0f;
    float differentialSpeed = 0.0f;
    float TransferredTorque = 0.0f;
    float lockingTorqueImpulse = 0.0f;
    float drivetrainFraction = 1.0f;
    float slipRatio = 0.0f;
    float idealSlipRatio = 0.0f;

    // Fuel.
    float fuelConsumptionAtConstantSpeed() const { return _fuelConsumptionAtConstantSpeed; }
    void fuelConsumptionAtConstantSpeed(float value);  // litres per 100 km, at least 0
    float fuelConsumptionSpeed() const { return _fuelConsumptionSpeed; }
    void fuelConsumptionSpeed(float value);  // km/h, at least 1
    float fuelConsumptionScale = 1.0f;
    float currentConsumption = 0.0f;  // litres per 100 km
    float istantConsumption = 0.0f;   // litres per second
    float RPMAtSpeedInLastGear = 0.0f;
    float secondsToCover100Km = 0.0f;
    float RPMAt130Kmh = 0.0f;
    bool fuel = true;

    // Motion.
    float velo = 0.0f;  // forward speed, unsigned (m/s)
    float totalMass = -1.0f;
    bool grindGears = false;

    // Units.
    static constexpr float angularVelo2RPM = 9.549296f;
    static constexpr float RPM2angularVelo = 0.10471976f;
    static constexpr float KW2CV = 1.359f;
    static constexpr float CV2KW = 0.7358f;

    // The speed shown to the player: 1.4 times the true speed, in km/h.
    float FakeVeloKmh() const { return velo * 3.6f * 1.4f; }

    void SetTorqueCurve(const std::vector<TorqueCurveData>& data, bool setlimits);
    void SetGearRatios(const std::vector<float>& gears, float finalDrive);
    void CalcValues(float externalFactor, bool setMaxPower);
    void CalcIdleThrottle();
    void Shift(int m_gear);
    float CalcEngineTorque(float factor, float atRpm) const;
    float CalcEngineFrictionTorque(float factor, float atRpm) const;
    bool OnGround() const;

    // The ratio of a gear; an index outside the ratios reads the nearest end (0 without ratios).
    float GearRatio(int index) const;
    int CalcShiftUpGear(float torqueImpulse, int currentGear) const;
    int CalcShiftDownGear(float torqueImpulse, int currentGear) const;

    // When created: links the truck, reads the authored curve and ratios.
    void Awake(DrivetrainVehicle* truck);
    // First frame, after the truck's properties are applied.
    void Start();
    // One physics step of the engine, clutch and gearbox.
    void FixedUpdate(float dt);
    // One physics step of the tanks, after the wheels.
    void UpdateFuelTanks(float dt);

    float Now() const { return _time; }

private:
    void EngageClutch(float dt);
    void DisengageClutch();
    void DoGearShifting();
    void EndGearChange();
    void AutomaticGearbox();
    void MakeClutch();

    float _fuelConsumptionAtConstantSpeed = 4.3f;
    float _fuelConsumptionSpeed = 130.0f;
    float _time = 0.0f;  // physics time since creation
    float _dt = 0.02f;
    float _shiftStart = 0.0f;
};
