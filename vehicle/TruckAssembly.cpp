/*
 * Builds a truck from a set of figures and gives it simple pedals. AssembleTruck creates the
 * object with its box, body and CarPhysics, then derives springs, dampers and brakes from the mass
 * and the number of wheels, adds the axles, sets up the drivetrain and finally applies the drive
 * layout. AddPedals works on the result: it attaches TruckPedals, whose PhysicsStep carries the
 * three pedal values to the drivetrain and the wheels.
 */
#include "vehicle/TruckAssembly.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/CarPhysics.h"

CarPhysics* AssembleTruck(const std::string& name, const TruckFigures& figures, Vector3 position, Quaternion rotation) {
    SceneObject* truck = SceneObject::Create(name);
    truck->transform().SetPositionAndRotation(position, rotation);
    const float r = figures.wheelRadius;
    const float travel = 0.3f;
    // At rest the wheel centre hangs 0.67 of the travel below this point, at height r, so the tyre
    // just meets the ground at y = 0.
    const float wheelTop = r + travel * 0.67f;  // the top of the travel, resting at a third of it
    const float length = figures.wheelbase + 3.4f;
    auto* box = truck->AddComponent<BoxCollider>();
    // Half the box's height of 2.0 below this centre puts its underside 0.1 above wheelTop.
    box->SetCenter(Vector3(0.0f, wheelTop + 1.1f, figures.wheelbase * 0.5f - 2.1f));
    box->SetSize(Vector3(2.2f * figures.halfTrack + 0.3f, 2.0f, length));
    auto* rb = truck->AddComponent<Rigidbody>();
    rb->SetMass(figures.mass);
    rb->SetCenterOfMass(Vector3(0.0f, wheelTop + 0.4f, 0.0f));
    rb->SetAngularDrag(0.05f);

    auto* physics = truck->AddComponent<CarPhysics>();
    // Held to 2 or 3, so rearWheels below is 2 or 4 and the handbrake share never divides by zero.
    const int axleCount = figures.axleCount >= 3 ? 3 : 2;
    const float wheels = 2.0f * static_cast<float>(axleCount);
    const float frontZ = figures.wheelbase * 0.5f;
    const float rearZ = -figures.wheelbase * 0.5f;
    const float weightPerWheel = figures.mass * std::fabs(Physics::gravity.y) / wheels;
    // The weight on one wheel compresses the spring by a third of the travel. For 12500 kg on six
    // wheels at 9.81 that is 20437.5 N over 0.1 m, or 204375 N/m.
    const float rate = weightPerWheel / (travel / 3.0f);
    // 0.35 of critical damping, 2 * sqrt(k * m), for one wheel's share of the mass; about 14400 in
    // the same example.
    const float damping = 0.35f * 2.0f * std::sqrt(rate * figures.mass / wheels);
    const float brake = figures.mass * 7.0f * r / wheels;  // about 0.7 g on all wheels
    const float rearWheels = wheels - 2.0f;
    // Enough torque at the tyre's radius for half the truck's weight, shared by the rear wheels.
    const float handbrake = figures.mass * std::fabs(Physics::gravity.y) * 0.5f * r / rearWheels;
    for (int a = 0; a < axleCount; ++a) {
        // A wheelbase of 4.2 puts the axles at 2.1, -2.1 and -3.45.
        const float z = a == 0 ? frontZ : (a == 1 ? rearZ : rearZ - 1.35f);
        Axle& axle = physics->axles.AddAxle(z, figures.halfTrack, wheelTop, r, 100.0f);
        axle.suspensionTravel = travel;
        axle.suspensionRate = rate;
        axle.bumpRate = damping;
        axle.reboundRate = damping;
        axle.antiRollRate = 0.5f * rate;
        axle.brakeFrictionTorque = brake;
        axle.maxSteeringAngle = a == 0 ? 35.0f : 0.0f;
        axle.handbrakeFrictionTorque = a == 0 ? 0.0f : handbrake;
    }
    physics->driveLayout = axleCount == 3 ? DriveLayout::RearAxles : DriveLayout::Rear;

    Drivetrain& d = physics->drivetrain;
    d.objectName = name;
    if (!figures.torqueCurve.empty()) d.SetTorqueCurve(figures.torqueCurve, true);
    if (!figures.gears.empty()) d.SetGearRatios(figures.gears, figures.finalDrive);
    d.shiftTime = figures.shiftTime;
    d.fuelConsumptionAtConstantSpeed(figures.fuelConsumption);
    d.CalcValues(1.0f, true);
    // A truck's heavy flywheel, and a clutch that bites just above its idle speed.
    d.engineInertia = 1.2f;
    d.revLimiter = true;  // a governed diesel: never past its top engine speed
    // Both clutch points are fixed from minRPM as it is now and do not follow a later change; 600
    // gives 690 and 960.
    d.disengageRPM = d.minRPM * 1.15f;
    d.engageRPM = d.minRPM * 1.6f;
    // Shift down low enough that an up-shift's drop in engine speed does not bring it back.
    d.shiftDownRPM = d.minRPM + 0.25f * (d.shiftUpRPM - d.minRPM);
    d.CalcIdleThrottle();
    d.totalMass = figures.mass;
    FuelTank tank;
    tank.tankCapacity(figures.tankCapacity);
    tank.currentFuel(figures.tankCapacity);
    d.fuelTanks = {tank};
    physics->ApplyDriveLayout();
    return physics;
}

void TruckPedals::PhysicsStep(float) {
    CarPhysics* truck = GetComponent<CarPhysics>();
    if (!truck) return;
    Drivetrain& d = truck->drivetrain;
    // Asked for only in neutral with no change under way, so a held throttle does not repeat the
    // request each step.
    if (throttle > 0.0f && d.gear == d.neutral && !d.changingGear) d.Shift(d.first);
    const bool lift = d.automatic && d.changingGear;
    // The limiter's zero bypasses the idle floor, whereas a lift during a gear change still leaves
    // the idle throttle.
    d.throttle = d.revLimiterTriggered ? 0.0f : std::max(lift ? 0.0f : throttle, d.idlethrottle);
    d.handbrakeInput = handbrake;
    for (Wheel& w : truck->axles.wheels) {
        w.brake = brake;
        // Front wheels get the input too, but AssembleTruck gives their axle no handbrake torque.
        w.handbrake = handbrake;
    }
}

TruckPedals* AddPedals(CarPhysics& truck) {
    // Placed on the truck's own object, because PhysicsStep looks for CarPhysics there.
    auto* pedals = truck.sceneObject().AddComponent<TruckPedals>();
    truck.controller = pedals;
    return pedals;
}
