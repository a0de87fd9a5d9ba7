#pragma once
#include <string>
#include <vector>

#include "core/TorqueCurveData.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "vehicle/CarPhysicsStage.h"

class CarPhysics;
class SceneObject;

// The figures a truck is assembled from: the catalogue record's engine, gearbox, tank and
// mass, and the body's proportions.
struct TruckFigures {
    float mass = 12500.0f;  // kg
    std::vector<TorqueCurveData> torqueCurve;  // empty: the drivetrain's analytic engine
    std::vector<float> gears{-4.8f, 0.0f, 3.49f, 1.86f, 1.41f, 1.0f, 0.75f};
    float finalDrive = 4.88f;
    float shiftTime = 0.5f;
    float fuelConsumption = 30.0f;  // litres per 100 km
    float tankCapacity = 200.0f;    // litres
    int axleCount = 3;              // 2: front and rear; 3: a tandem rear
    float wheelRadius = 0.5f;
    float wheelbase = 4.2f;         // m from the front axle to the (first) rear axle
    float halfTrack = 1.0f;
};

// A truck built in code from its figures: a box body on a Rigidbody with a low centre of
// mass, the axles with suspension sized to the weight (resting at about a third of the
// travel), the drivetrain with one tank (full), rear-axle drive (a tandem rear drives both)
// and the handbrake on the rear axles. The truck's origin is at the ground under its middle.
// Its figures are in place when this returns; the drivetrain's first-frame work runs on the
// first frame.
CarPhysics* AssembleTruck(const std::string& name, const TruckFigures& figures, Vector3 position,
                          Quaternion rotation = Quaternion::identity);

// A stand-in for the driver's controller on an assembled truck: plain pedals. The throttle
// never goes below the drivetrain's idle throttle, is lifted while the automatic gearbox
// changes gear and cut while the rev limiter holds; pressing it in neutral selects first; the
// brake and handbrake go to every wheel. For the test road, the benchmarks and the tests.
class TruckPedals : public CarPhysicsStage {
public:
    float throttle = 0.0f;   // 0..1
    float brake = 0.0f;      // 0..1
    float handbrake = 0.0f;  // 0..1
    void PhysicsStep(float dt) override;
};

// Adds TruckPedals to an assembled truck as its controller stage.
TruckPedals* AddPedals(CarPhysics& truck);
