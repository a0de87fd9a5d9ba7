#include "app/DriveCheck.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "app/Options.h"
#include "app/StopSignal.h"
#include "content/cells/CityCells.h"
#include "content/gamedata/GameDataTemplate.h"
#include "core/GameDataProperties.h"
#include "core/VehicleProperties.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/window/Window.h"
#include "platform/window/WindowLoop.h"
#include "vehicle/CameraSmoothFollow.h"
#include "core/GearboxType.h"
#include "vehicle/CarPhysics.h"
#include "vehicle/PlayerInput.h"
#include "vehicle/TruckGauges.h"
#include "vehicle/VehicleInputManager.h"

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

constexpr float kStartZ = -48.0f;  // the lane's start, south of the crossing
constexpr float kBrakeAt = 30.0f;  // m up the street: from here the script brakes

}  // namespace

int DriveCheck::Run(const Options& options) {
    using Clock = std::chrono::steady_clock;
    const float dt = options.fixedDt > 0 ? options.fixedDt : 1.0f / 60.0f;
    GameDataProperties::SetContentFolder(options.contentFolder);
    GameDataTemplate::Register();
    const Template* gameData = Template::Find(GameDataTemplate::templateName);
    GameDataProperties* catalogue = gameData ? Instantiate(*gameData)->GetComponent<GameDataProperties>() : nullptr;
    const int id = std::max(options.truck, 0);
    VehicleProperties* vp = catalogue ? catalogue->GetVehicle(id) : nullptr;
    if (!vp || !vp->Prefab || !vp->Prefab->Valid()) {
        std::fprintf(stderr, "drive: no truck %d in the catalogue of %s\n", id, (options.contentFolder / "gamedata").string().c_str());
        Engine::Reset();
        return 1;
    }

    Instantiate(*CityCells::Find(CityCells::Crossroads));
    RenderSettings::ambientLight = Color(0.45f, 0.45f, 0.5f, 1);
    SceneObject* sun = SceneObject::Create("Sun");
    sun->transform().SetRotation(Quaternion::Euler(50, -30, 0));
    sun->AddComponent<Light>()->type = LightType::Directional;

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
        SceneObject* view = SceneObject::Create("Camera");
        view->tag = "MainCamera";
        camera = view->AddComponent<Camera>();
        camera->farClipPlane = 400;
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color(0.6f, 0.75f, 0.9f, 1);
        auto* chase = view->AddComponent<CameraSmoothFollow>();
        chase->CollisionLayers = 0;
        vim->SetMainCameraScript(chase);  // the truck's chase point places it
    }
    vim->Initialize(*vp, input, 1, static_cast<int>(GearboxType::eAutomatic));
    const Drivetrain& d = vim->GetDrivetrain();


    std::printf("drive: %s (truck %d), %.0f kg on %zu wheels, tank %.0f of %.0f l, for %d frames of %.4f s\n",
                vp->Name.c_str(), id, static_cast<double>(truck->GetComponent<Rigidbody>()->mass()), physics->axles.wheels.size(),
                static_cast<double>(vim->GetFuelLevel()), static_cast<double>(vim->GetFuelTank() ? vim->GetFuelTank()->tankCapacity() : 0),
                options.drive, static_cast<double>(dt));
    std::printf("%7s %10s %5s %6s %9s %10s\n", "time s", "shown km/h", "gear", "rpm", "fuel l", "distance m");
    const auto start = Clock::now();
    const bool windowed = Window::IsOpen();
    const int perSecond = std::max(1, static_cast<int>(1.0f / dt + 0.5f));
    float fuelStart = vim->GetFuelLevel();
    int frames = 0;
    for (int frame = 1; frame <= options.drive && !StopSignal::Received() && !Engine::QuitRequested(); ++frame) {
        frames = frame;
        // The script: a second on the springs, away at 0.8 throttle, then braking to a stop.
        const float travelled = truck->transform().position().z - kStartZ;
        const bool braking = travelled > kBrakeAt;
        // Stopped, it holds on the handbrake: a brake pedal held at rest would select reverse.
        const bool stopped = braking && vim->Velocity() < 0.5f;
        if (stopped) vim->SetHandBrake(true);
        input->throttle = Time::time < 1.0f || braking ? 0.0f : 0.8f;
        input->brake = braking && !stopped ? 0.7f : 0.0f;
        if (frame == options.drive && camera) RenderSystem::captureScreen = true;
        if (windowed)
            WindowLoop::Frame(options.fixedDt);
        else
            Engine::Frame(dt);
        if (frame % perSecond == 0 || frame == options.drive)
            std::printf("%7.1f %10s %5s %6.0f %9.2f %10d\n", static_cast<double>(Time::time),
                        TruckGauges::SpeedText(d.FakeVeloKmh()).c_str(), TruckGauges::GearText(d).c_str(), static_cast<double>(d.rpm),
                        static_cast<double>(vim->GetFuelLevel()), vim->TravelDistance());
    }
    const double wallTime = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("drive: %d m counted, %.3f l of fuel used, cleanliness %.4f, speed %s km/h shown, gear %s\n",
                vim->TravelDistance(), static_cast<double>(fuelStart - vim->GetFuelLevel()), static_cast<double>(vim->Dirt()),
                TruckGauges::SpeedText(d.FakeVeloKmh()).c_str(), TruckGauges::GearText(d).c_str());
    std::printf("drive: %d frames, %.1f s game time, %.6f s wall time\n", frames, static_cast<double>(Time::time), wallTime);
    int status = 0;
    if (!options.screenshot.empty() && frames == options.drive) {
        if (RenderSystem::WriteScreenshot(options.screenshot))
            std::printf("drive: chase view written to %s\n", options.screenshot.string().c_str());
        else
            status = 1;
    }
    const int signal = StopSignal::Received();
    Engine::Reset();
    return signal ? StopSignal::ExitStatus(signal) : status;
}
