/*
 * Puts one truck on a long flat collider, lets it settle for a second and then holds the throttle
 * fully open while it prints a table. Run and the vehicle share the ThrottlePedal object: Run
 * writes its throttle, and the vehicle's input reads it through GetInput. The sample lambda prints
 * the rows and notes when 50 and 80 km/h are first reached, with times counted from the moment the
 * throttle opens.
 */
#include "app/TestRoad.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/CatalogueTruck.h"
#include "app/CheckRun.h"
#include "app/Options.h"
#include "app/StopSignal.h"
#include "core/GearboxType.h"
#include "core/VehicleProperties.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/CarPhysics.h"
#include "vehicle/PlayerInput.h"
#include "vehicle/TruckGauges.h"
#include "vehicle/VehicleInputManager.h"

namespace {

// A flat road 20 m wide and 12 km long, its start at z = -1000.
void Road() {
    SceneObject* road = SceneObject::Create("TestRoad");
    // The index order gives both triangles a normal along +y, by the cross product of their edges,
    // so the road faces up.
    std::vector<Vector3> vertices{{-10, 0, -1000}, {10, 0, -1000}, {-10, 0, 11000}, {10, 0, 11000}};
    road->AddComponent<MeshCollider>()->SetMesh(std::move(vertices), {0, 2, 1, 1, 2, 3});
}

// The driver: the throttle pedal only.
class ThrottlePedal : public PlayerInput {
public:
    float throttle = 0.0f;
    void GetInput(float& t, float& brake, float& steer, float& handbrake) override {
        t = throttle;
        // The arguments are outputs, so the three unused controls are written as zero and not left
        // at whatever the caller had in them.
        brake = steer = handbrake = 0.0f;
    }
};

std::string ReachedIn(float t) {
    if (t < 0.0f) return "not reached";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(t));
    return text;
}

}  // namespace

int TestRoad::Run(const Options& options) {
    const int id = std::max(options.truck, 0);
    VehicleProperties* vehicle = CatalogueTruck::Find(options, id, "test-road", true);
    if (!vehicle) return 1;

    // The truck is placed at z = -990, 10 m past the road's start at -1000, which leaves 11990 m
    // ahead of it.
    Road();
    // The truck from its template, assembled from its record as a spawn does, standing still.
    SceneObject* object = Instantiate(*vehicle->Prefab, Vector3(0, 0.05f, -990), Quaternion::identity);
    auto* vim = object->GetComponent<VehicleInputManager>();
    auto* truck = object->GetComponent<CarPhysics>();
    Rigidbody* body = object->GetComponent<Rigidbody>();
    if (!vim || !truck || !body || body->mass() <= 0.0f) {
        std::fprintf(stderr, "test-road: truck %d (%s) has no truck controller, physics or mass in its template\n", id,
                     vehicle->Name.c_str());
        return 1;
    }
    auto* pedal = SceneObject::Create("Driver")->AddComponent<ThrottlePedal>();
    vim->Initialize(*vehicle, pedal, 1, static_cast<int>(GearboxType::eAutomatic));
    body->SetVelocity(Vector3::zero);
    const Drivetrain& d = truck->drivetrain;
    const FuelTank* tank = vim->GetFuelTank();
    // A truck without a tank reads as 0 litres throughout, so its fuel used is 0 as well.
    auto fuel = [&] { return tank ? tank->currentFuel() : 0.0f; };
    // Rounded, not cut, because the float quotient can fall just under a whole number. With a step
    // of 0.02 s, 10 s gives 500 steps.
    const int steps = static_cast<int>(std::lround(options.testRoad / Time::fixedDeltaTime));
    // The number of steps in one second: the length of the settling run, and also the spacing of
    // the table's rows in sample.
    const int settle = static_cast<int>(std::lround(1.0f / Time::fixedDeltaTime));
    std::printf("test-road: %s (truck %d), %.0f kg, %zu wheels, %d forward gears, at full throttle for %.0f s\n",
                vehicle->Name.c_str(), id, static_cast<double>(body->mass()), truck->axles.wheels.size(),
                static_cast<int>(d.gearRatios.size()) - 1 - d.neutral, static_cast<double>(options.testRoad));
    // One second on its springs first, then the throttle; on the physics step.
    CheckRun settling(options, "test-road", settle);
    settling.FixFrameTime(Time::fixedDeltaTime);
    settling.Run();
    pedal->throttle = 1.0f;
    // Taken after settling, so the second on the springs counts neither in the times nor in the
    // fuel used.
    const float start = Time::time;
    const float fuelAtStart = fuel();
    std::printf("%8s %10s %10s %5s %6s %9s %10s\n", "time s", "speed km/h", "shown km/h", "gear", "rpm", "fuel l", "distance m");
    // Negative means not reached yet. Each is set once, at the first sample at or above its speed,
    // so slowing down later does not change it.
    float to50 = -1.0f, to80 = -1.0f;
    const float startZ = truck->transform().position().z;
    auto sample = [&](int step) {
        const float t = Time::time - start;
        const float kmh = truck->ForwardSpeed() * 3.6f;
        if (to50 < 0.0f && kmh >= 50.0f) to50 = t;
        if (to80 < 0.0f && kmh >= 80.0f) to80 = t;
        // With 50 steps to the second, a run of 2.5 s has rows at steps 0, 50, 100 and 125: the
        // last step gets a row even between whole seconds.
        if (step % settle == 0 || step == steps)
            std::printf("%8.1f %10.1f %10.1f %5s %6.0f %9.2f %10.1f\n", static_cast<double>(t), static_cast<double>(kmh),
                        static_cast<double>(d.FakeVeloKmh()), TruckGauges::GearText(d).c_str(), static_cast<double>(d.rpm),
                        static_cast<double>(fuel()), static_cast<double>(truck->transform().position().z - startZ));
    };
    // The start, then every step at full throttle.
    if (!StopSignal::Received()) sample(0);
    CheckRun run(options, "test-road", steps);
    run.FixFrameTime(Time::fixedDeltaTime);
    run.Run(sample);
    std::printf("test-road: 0-50 km/h %s, 0-80 km/h %s; top speed %.1f km/h; %.2f l of fuel used\n", ReachedIn(to50).c_str(),
                ReachedIn(to80).c_str(), static_cast<double>(truck->ForwardSpeed() * 3.6f),
                static_cast<double>(fuelAtStart - fuel()));
    return CheckRun::Finish(0);
}
