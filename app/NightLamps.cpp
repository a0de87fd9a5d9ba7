/*
 * Builds a night street out of plain boxes and lights, lets the truck drive up it with signals and
 * beacons working, and prints what was seen. Each lamp component shares its material with the
 * boxes that stand for its glass, so a change to the material shows on them. Materials and lights
 * are assigned before the components are initialized or activated. The loop needs no callbacks, as
 * the behaviours on the objects do the moving and flashing.
 */
#include "app/NightLamps.h"

#include <cstdio>
#include <memory>

#include "app/CheckRun.h"
#include "app/Options.h"
#include "content/cells/CityCells.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/window/Window.h"
#include "vehicle/AlarmBeacons.h"
#include "vehicle/BeaconLight.h"
#include "vehicle/CameraSmoothFollow.h"
#include "vehicle/TurnSignals.h"

namespace {
constexpr float kSpeed = 6.0f;  // m/s up the street

// Drawn only, with no collider. Without a parent, the position is a world position. The material
// is shared, so passing one pointer to several boxes makes them change together.
SceneObject* Box(const char* name, Transform* parent, Vector3 at, Vector3 size, std::shared_ptr<Material> paint) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->transform().SetLocalPosition(at);
    o->AddComponent<MeshFilter>()->sharedMesh = Mesh::CreateBox(size);
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(paint));
    return o;
}

std::shared_ptr<Material> Paint(Color c, float glow = -1) {
    auto m = Material::Create("Standard");
    m->SetColor(c);
    // The default of -1 leaves the material's own intensity alone, while 0 is set like any other
    // value.
    if (glow >= 0) m->SetFloat("_Intensity", glow);
    return m;
}

Light* Lamp(const char* name, Transform* parent, Vector3 at, LightType type, Color colour, float range) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->transform().SetLocalPosition(at);
    auto* l = o->AddComponent<Light>();
    l->type = type;
    l->color = colour;
    l->range = range;
    return l;
}

// Drives its object straight ahead at kSpeed.
class Cruise : public Behaviour {
public:
    void Update() override {
        // Scaled by the frame time, so the speed holds at any frame rate: at 1/60 s the step is
        // 0.1 m.
        transform().SetPosition(transform().position() + transform().forward() * (kSpeed * Time::deltaTime));
    }
};
}  // namespace

int NightLamps::Run(const Options& options) {
    CheckRun run(options, "night-lamps", options.nightLamps);

    // Night: no sun, a faint blue ambient, dark sky.
    Instantiate(*CityCells::Find(CityCells::Crossroads));
    RenderSettings::ambientLight = Color(0.07f, 0.08f, 0.12f);
    RenderSettings::ambientIntensity = 1;

    // Street lamps at the corners, and a flashing roadworks lamp.
    for (Vector3 at : {Vector3(-9, 6, 12), Vector3(9, 6, 30)}) {
        // The post is 6 high and centred 3 below the given point, so it runs from the ground up to
        // it. The bulb then sits at height 6.1 and the light just below, at 5.9.
        SceneObject* post = Box("StreetLamp", nullptr, at - Vector3(0, 3, 0), {0.25f, 6, 0.25f}, Paint({0.3f, 0.3f, 0.3f}));
        Box("Bulb", &post->transform(), {0, 3.1f, 0}, {0.6f, 0.2f, 0.6f}, Paint({1, 0.85f, 0.55f}, 1));
        Lamp("StreetLight", &post->transform(), {0, 2.9f, 0}, LightType::Point, Color(1, 0.85f, 0.6f), 16);
    }
    SceneObject* works = Box("RoadworksLamp", nullptr, {-6, 0.6f, 40}, {0.4f, 1.2f, 0.4f}, Paint({0.2f, 0.2f, 0.2f}));
    auto* warning = works->AddComponent<BeaconLight>();
    // Starts almost dark; the glass below is given the same material.
    warning->BeaconMat = Paint({1, 0.6f, 0}, 0.01f);
    Box("Glass", &works->transform(), {0, 0.75f, 0}, {0.35f, 0.3f, 0.35f}, warning->BeaconMat);
    warning->Beacon = Lamp("Flash", &works->transform(), {0, 1.2f, 0}, LightType::Point, Color(1, 0.6f, 0), 8);
    warning->Activate(true);

    // The truck: body, cab, lamps; it starts south of the crossing on the right-hand lane.
    SceneObject* truck = SceneObject::Create("FireTruck");
    truck->transform().SetPosition({2.5f, 0, -30});
    truck->AddComponent<Cruise>();
    Transform* body = &truck->transform();
    Box("Body", body, {0, 1.6f, -1}, {2.5f, 2.4f, 6}, Paint({0.75f, 0.08f, 0.06f}));
    Box("Cab", body, {0, 1.4f, 2.9f}, {2.5f, 2.0f, 1.8f}, Paint({0.8f, 0.1f, 0.08f}));
    for (float x : {-0.9f, 0.9f}) {
        Box("Headlamp", body, {x, 0.9f, 3.82f}, {0.45f, 0.3f, 0.05f}, Paint({1, 1, 0.9f}, 1));
        // Placed at 3.9, just ahead of the lamp box, whose front face is at 3.845.
        Light* beam = Lamp("HeadlampBeam", body, {x, 1.0f, 3.9f}, LightType::Spot, Color(1, 0.97f, 0.85f), 35);
        beam->spotAngle = 70;
        beam->intensity = 2;
        // Tilted down by 8 degrees: from a height of 1 m the middle of the beam meets the road
        // about 7 m ahead.
        beam->transform().SetLocalEulerAngles({8, 0, 0});
    }
    auto* signals = truck->AddComponent<TurnSignals>();
    int flashes = 0;
    // The callback holds a reference to the local counter, which is still in scope when Finish
    // resets the engine. It is set before Initialize and SetDirLights, so calls made from there on
    // are counted.
    signals->SetSignalsCallback([&flashes](const QVObject& list) {
        // The first test skips an element that does not hold a bool, so the dereference after it
        // has a value to read.
        if (list.At(2).Get<bool>() && *list.At(2).Get<bool>()) ++flashes;
    });
    signals->DirLeftMat = Paint({1, 0.55f, 0}, 0.01f);
    signals->DirRightMat = Paint({1, 0.55f, 0}, 0.01f);
    // The left material goes to x -1.1 and the right one to 1.1, each on a rear and a front box,
    // so both ends of a side light up together.
    for (auto [x, mat] : {std::pair{-1.1f, signals->DirLeftMat}, {1.1f, signals->DirRightMat}}) {
        Box("RearSignal", body, {x, 0.9f, -4.02f}, {0.3f, 0.25f, 0.05f}, mat);
        Box("FrontSignal", body, {x, 0.9f, 3.82f}, {0.2f, 0.2f, 0.05f}, mat);
    }
    signals->Initialize(signals->DirLeftMat, signals->DirRightMat);
    signals->SetDirLights(false, true);

    SceneObject* bar = Box("LightBar", body, {0, 2.55f, 2.9f}, {1.8f, 0.15f, 0.4f}, Paint({0.1f, 0.1f, 0.1f}));
    auto* beacons = bar->AddComponent<AlarmBeacons>();
    beacons->BlueBeacon = Paint({0.15f, 0.3f, 1}, 0.01f);
    beacons->RedBeacon = Paint({1, 0.1f, 0.1f}, 0.01f);
    Box("Blue", &bar->transform(), {-0.55f, 0.18f, 0}, {0.6f, 0.2f, 0.35f}, beacons->BlueBeacon);
    Box("Red", &bar->transform(), {0.55f, 0.18f, 0}, {0.6f, 0.2f, 0.35f}, beacons->RedBeacon);
    // The lights stand a little outside and above the coloured boxes, one on each side of the bar.
    beacons->BlueLight = Lamp("BlueLight", &bar->transform(), {-0.8f, 0.6f, 0}, LightType::Point, Color(0.2f, 0.35f, 1), 14);
    beacons->RedLight = Lamp("RedLight", &bar->transform(), {0.8f, 0.6f, 0}, LightType::Point, Color(1, 0.12f, 0.1f), 14);
    beacons->Initialize();
    beacons->Activate(1);

    // The chase camera.
    if (!options.screenshot.empty() || Window::IsOpen()) {
        Camera* camera = CheckRun::MainCamera("Camera", Color(0.02f, 0.03f, 0.07f, 1));
        camera->nearClipPlane = 0.3f;
        camera->farClipPlane = 300;
        auto* chase = camera->sceneObject().AddComponent<CameraSmoothFollow>();
        chase->Target = &truck->transform();
        chase->Distance = 11;
        chase->Height = 6;
        chase->TargetHeightRatio = 0.2f;  // over the roof, onto the lit road ahead
        chase->CollisionLayers = 0;
        // Called once the target and distances are set, so the reset works from these values and
        // not from the defaults.
        chase->Reset();
    }

    std::printf("night-lamps: a fire truck at night on the crossroads, beacons mode %d (siren %s); %d frames of %.4f s\n",
                beacons->Active(), beacons->IsSirenActive() ? "on" : "off", options.nightLamps,
                static_cast<double>(run.dt()));
    run.Run();
    // Counted once, after the last frame, so a flashing lamp is included only if it is on at that
    // moment, and the number can vary with the frames run.
    int lit = 0;
    for (const Light* l : Light::All())
        if (l->isActiveAndEnabled()) ++lit;
    // The truck starts at z -30, so adding 30 gives the distance driven: one second at 6 m/s takes
    // it to -24, printed as 6.0 m.
    std::printf("night-lamps: right turn signal flashed %d times; %d lights on; truck %.1f m up the street\n", flashes,
                lit, static_cast<double>(truck->transform().position().z + 30));
    run.PrintTimes();
    return CheckRun::Finish(run.WriteScreenshot("screenshot") ? 0 : 1);
}
