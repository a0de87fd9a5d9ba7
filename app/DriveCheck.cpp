#include "app/DriveCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/CatalogueTruck.h"
#include "app/CheckRun.h"
#include "app/Options.h"
#include "app/TourClimate.h"
#include "content/climate/CityClimate.h"
#include "content/cells/CityCells.h"
#include "core/VehicleProperties.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/window/Window.h"
#include "vehicle/AlarmBeacons.h"
#include "vehicle/CameraFreeView.h"
#include "vehicle/CameraSmoothFollow.h"
#include "vehicle/CameraTopFollow.h"
#include "core/GearboxType.h"
#include "vehicle/CarPhysics.h"
#include "vehicle/PlayerInput.h"
#include "vehicle/TruckGauges.h"
#include "vehicle/TruckSetup.h"
#include "vehicle/VehicleInputManager.h"
#include "world/VXClimate.h"

namespace {

// The driver of the check: pedals set by the script, no steering.
class ScriptedInput : public PlayerInput {
public:
    float throttle = 0.0f, brake = 0.0f;
    void GetInput(float& t, float& b, float& steer, float& handbrake) override {
        t = throttle;
        b = brake;
        steer = 0.0f;
        handbrake = 0.0f;
    }
};

// The truck's camera point for a view of the command line: the driver's eye, the top view or
// (by default) the first chase point.
int CameraPoint(const VehicleInputManager& vim, const std::string& view) {
    const char* tag = view == "first" ? "FirstPersonCamera" : view == "top" ? "TopCamera" : "FollowCamera";
    for (int i = 0; i < vim.GetMaxCameras(); ++i)
        if (const Transform* point = vim.DrivingCameras[static_cast<std::size_t>(i)].get(); point && point->tag() == tag) return i;
    return 0;
}

constexpr float kStartZ = -48.0f;  // the lane's start, south of the crossing
constexpr float kBrakeAt = 30.0f;  // m up the street: from here the script brakes

}  // namespace

int DriveCheck::Run(const Options& options) {
    CheckRun run(options, "drive", options.drive);
    const float dt = run.dt();
    const int id = std::max(options.truck, 0);
    VehicleProperties* vp = CatalogueTruck::Find(options, id, "drive", true);
    if (!vp) {
        Engine::Reset();
        return 1;
    }

    Instantiate(*CityCells::Find(CityCells::Crossroads));
    RenderSettings::ambientLight = Color(0.45f, 0.45f, 0.5f, 1);
    Light* sun = CheckRun::Sun({50, -30, 0});

    // As a spawn does: the template, its pose from the record, then the assembly.
    SceneObject* truck = Instantiate(*vp->Prefab, Vector3(2.6f, 0.05f, kStartZ), Quaternion::identity);
    auto* vim = truck->GetComponent<VehicleInputManager>();
    auto* physics = truck->GetComponent<CarPhysics>();
    auto* input = SceneObject::Create("DriverPanel")->AddComponent<ScriptedInput>();
    if (!vim || !physics) {
        std::fprintf(stderr, "drive: truck %d (%s) has no truck controller or physics in its template\n", id, vp->Name.c_str());
        Engine::Reset();
        return 1;
    }
    vim->DeserializeState(vp->State());
    Camera* camera = nullptr;
    if (!options.screenshot.empty() || Window::IsOpen()) {
        // With the climate the view clears to its sky, else to a plain day's.
        camera = options.timeOfDay >= 0 ? CheckRun::MainCamera("Camera") : CheckRun::MainCamera("Camera", Color(0.6f, 0.75f, 0.9f, 1));
        camera->farClipPlane = 400;
        // The truck's camera points place the view through these, as in the game.
        auto* chase = camera->sceneObject().AddComponent<CameraSmoothFollow>();
        chase->CollisionLayers = 0;
        camera->sceneObject().AddComponent<CameraFreeView>()->SetEnabled(false);
        camera->sceneObject().AddComponent<CameraTopFollow>()->SetEnabled(false);
        vim->SetMainCameraScript(chase);
    }
    // The climate at the hour asked for: the sky, the sun and the street lamps follow its clock.
    VXClimate* climate = nullptr;
    if (options.timeOfDay >= 0) {
        CityClimate::CreateEffects(&truck->transform());
        climate = CityClimate::Create(sun, camera, std::fmod(options.timeOfDay, 24.0f) / 24.0f);
        climate->CanRain = false;
    }
    vim->Initialize(*vp, input, CameraPoint(*vim, options.camera), static_cast<int>(GearboxType::eAutomatic));
    const Drivetrain& d = vim->GetDrivetrain();
    // As a spawn does: from dusk to dawn the truck starts with its headlamps on.
    const bool night = climate && TruckSetup::HeadlampsAtSpawn(climate->TimeOfDay);
    const std::string view = options.camera.empty() ? "chase" : options.camera;
    if ((options.headlamps || night) && !vim->IsHeadlamps()) vim->ChangeHeadlights();
    AlarmBeacons* beacons = vim->Beacons();
    if (beacons && options.beaconMode > 0) beacons->Activate(options.beaconMode);


    std::printf("drive: %s (truck %d), %.0f kg on %zu wheels, tank %.0f of %.0f l, for %d frames of %.4f s\n",
                vp->Name.c_str(), id, static_cast<double>(truck->GetComponent<Rigidbody>()->mass()), physics->axles.wheels.size(),
                static_cast<double>(vim->GetFuelLevel()), static_cast<double>(vim->GetFuelTank() ? vim->GetFuelTank()->tankCapacity() : 0),
                options.drive, static_cast<double>(dt));
    std::printf("drive: %s view, headlamps %s, beacons mode %d (siren %s)%s\n", view.c_str(),
                vim->IsHeadlamps() ? "on" : "off", beacons ? beacons->Active() : 0, beacons && beacons->IsSirenActive() ? "on" : "off",
                climate ? (std::string(", ") + TourClimate::Clock(climate->TimeOfDay) + (night ? " at night" : " by day")).c_str() : "");
    std::printf("%7s %10s %5s %6s %9s %10s\n", "time s", "shown km/h", "gear", "rpm", "fuel l", "distance m");
    const int perSecond = std::max(1, static_cast<int>(1.0f / dt + 0.5f));
    float fuelStart = vim->GetFuelLevel();
    auto script = [&](int) {
        // The script: a second on the springs, away at 0.8 throttle, then braking to a stop.
        const float travelled = truck->transform().position().z - kStartZ;
        const bool braking = travelled > kBrakeAt;
        // Stopped, it holds on the handbrake: a brake pedal held at rest would select reverse.
        const bool stopped = braking && vim->Velocity() < 0.5f;
        if (stopped) vim->SetHandBrake(true);
        input->throttle = Time::time < 1.0f || braking ? 0.0f : 0.8f;
        input->brake = braking && !stopped ? 0.7f : 0.0f;
    };
    auto row = [&](int frame) {
        if (frame % perSecond == 0 || frame == options.drive)
            std::printf("%7.1f %10s %5s %6.0f %9.2f %10d\n", static_cast<double>(Time::time),
                        TruckGauges::SpeedText(d.FakeVeloKmh()).c_str(), TruckGauges::GearText(d).c_str(), static_cast<double>(d.rpm),
                        static_cast<double>(vim->GetFuelLevel()), vim->TravelDistance());
    };
    run.Run(row, script);
    std::printf("drive: %d m counted, %.3f l of fuel used, cleanliness %.4f, speed %s km/h shown, gear %s\n",
                vim->TravelDistance(), static_cast<double>(fuelStart - vim->GetFuelLevel()), static_cast<double>(vim->Dirt()),
                TruckGauges::SpeedText(d.FakeVeloKmh()).c_str(), TruckGauges::GearText(d).c_str());
    run.PrintTimes();
    return CheckRun::Finish(run.WriteScreenshot((view + " view written to").c_str()) ? 0 : 1);
}
