#pragma once
#include <functional>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vector3.h"
#include "vehicle/TruckReadings.h"

class Material;
class Transform;

// The cab's gauges: turns the rev counter's, speedometer's and fuel gauge's needles about their
// local z axis in proportion to the engine speed, the shown road speed and the first tank's
// fuel, and shows the speed on the digital display. A full scale of 0 (or a tank of no
// capacity) leaves that needle at rest.
class VehicleDashboard : public Behaviour {
public:
    Ref<Transform> TachNeedle, SpeedoNeedle, FuelNeedle;  // optional
    float TachMax = 6000.0f;   // rpm at full scale
    float SpeedoMax = 120.0f;  // km/h at full scale
    float TachMaxRot = 0.0f, SpeedoMaxRot = 0.0f, FuelMaxRot = 0.0f;  // degrees at full scale
    int LeftTurnSignalSlot = -1, RightTurnSignalSlot = -1;  // the renderer's telltale slots
    DrivetrainSource drivetrain;  // the truck's, bound at assembly
    // The digital display's number (the shown speed rounded, halves to even); optional.
    std::function<void(int)> display;

    void ShowNeedles(bool show);
    void Initialize(std::shared_ptr<Material> left, std::shared_ptr<Material> right);

    void Start() override;
    void Update() override;

private:
    Vector3 _TachRot, _SpeedoRot, _FuelRot;
};
