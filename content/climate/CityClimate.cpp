/*
 * Turns fixed tables of colours, distances and rates into climate data, material swaps and scene
 * objects. Each look passes through one converter and each material swap through another, and
 * Create gathers the results on a climate object that is still inactive, then wakes it. The
 * falling snow and rain and the windscreen rig are separate object trees, built by their own
 * calls. The only global state written here is RenderSettings, while the material swaps refer to
 * materials shared with the cells and props.
 */
#include "content/climate/CityClimate.h"

#include <string>

#include "content/cells/CellMaterials.h"
#include "content/props/PropTemplates.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/SceneObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleSystemRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "world/Rain.h"
#include "world/VXClimate.h"
#include "world/VXEffectManager.h"

namespace {

// The tables below fill this by position, so a field that is added or moved must be matched in
// every row. Neighbouring floats would otherwise swap meaning without a compile error.
struct Look {
    const char* name;
    float time;
    float sun;
    Color sunColor;
    Vector3 sunAngle;
    Color ambient, fog;
    float fogStart, fogEnd;
    Color sky;
    float farClip;
};

std::shared_ptr<VXClimateData> Make(const Look& l) {
    auto f = std::make_shared<VXClimateData>();
    f->name = l.name;
    f->time = l.time;
    f->SunIntensity = l.sun;
    f->SunColor = l.sunColor;
    f->SunAngle = l.sunAngle;
    f->AmbientColor = l.ambient;
    f->FogColor = l.fog;
    f->FogStart = l.fogStart;
    f->FogEnd = l.fogEnd;
    f->SkyColor = l.sky;
    f->CameraFarClip = l.farClip;
    return f;
}

// The day look of a shared material, kept apart so the maps can switch back to it.
MaterialMap Map(const std::shared_ptr<Material>& target, const char* shader, Color color) {
    // The shader decides the suffix: "Glass" with an Unlit shader gives "GlassNight", "Roof" with
    // Standard gives "RoofSnow".
    auto on = Material::Create(shader);
    on->name = target->name + (std::string(shader).starts_with("Unlit/") ? "Night" : "Snow");
    on->SetColor(color);
    // The copy is taken at this moment, so the target must still wear its day look when the map is
    // made.
    return {target, on, target->Copy()};
}

// Falls from `height` over a box reaching `ahead` in front of what the effects follow, where the
// driver looks (the particles stay where they fell as the truck drives on).
ParticleSystem* Weather(SceneObject& parent, const char* name, Color color, float rate, float speed, float life,
                        float size, float height, float ahead) {
    SceneObject* o = SceneObject::Create(name, &parent.transform());
    o->transform().SetLocalPosition({0, height, ahead});
    o->transform().SetLocalEulerAngles({90, 0, 0});  // emits downwards
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->shape.type = ParticleShapeType::Box;
    // Tilted to face down, the box is 36 wide, 40 long in the driving direction and 1 deep. Snow,
    // centred 34 ahead, covers 14 to 54 ahead; rain, centred 14 ahead, covers 6 behind to 34
    // ahead.
    ps->shape.boxSize = {36, 40, 1};
    ps->simulationSpace = ParticleSimulationSpace::World;
    ps->rateOverTime = rate;
    ps->startSpeed = speed;
    ps->startLifetime = life;
    ps->startSize = size;
    ps->startColor = color;
    // About rate * life particles are alive at once, and the cap leaves a fifth more. Snow gets
    // 900 * 5 * 1.2 = 5400, rain 3000 * 0.7 * 1.2 = 2520. Raising a rate raises its cap too.
    ps->maxParticles = static_cast<int>(rate * life * 1.2f);
    ps->Stop(true, true);
    return ps;
}

}  // namespace

std::vector<std::shared_ptr<VXClimateData>> CityClimate::DayFrames() {
    // Deep blue nights, a rosy dawn, a clear blue noon, an orange dusk.
    const Look looks[] = {
        {"midnight", 0.0f, 0.0f, Color(0.5f, 0.55f, 0.8f), {40, 200, 0}, Color(0.07f, 0.08f, 0.15f),
         Color(0.03f, 0.04f, 0.09f), 30, 280, Color(0.02f, 0.03f, 0.09f), 450},
        {"dawn", 0.25f, 0.6f, Color(1.0f, 0.62f, 0.42f), {10, 80, 0}, Color(0.36f, 0.30f, 0.36f),
         Color(0.78f, 0.58f, 0.52f), 60, 520, Color(0.95f, 0.62f, 0.48f), 700},
        {"noon", 0.5f, 1.0f, Color(1.0f, 0.97f, 0.90f), {62, 30, 0}, Color(0.46f, 0.48f, 0.52f),
         Color(0.70f, 0.80f, 0.93f), 100, 950, Color(0.42f, 0.66f, 0.96f), 1000},
        {"dusk", 0.75f, 0.7f, Color(1.0f, 0.46f, 0.20f), {12, 280, 0}, Color(0.42f, 0.30f, 0.32f),
         Color(0.82f, 0.46f, 0.30f), 60, 520, Color(0.96f, 0.46f, 0.24f), 700},
        {"night", 0.85f, 0.0f, Color(0.5f, 0.55f, 0.8f), {40, 200, 0}, Color(0.10f, 0.11f, 0.20f),
         Color(0.04f, 0.05f, 0.10f), 30, 300, Color(0.03f, 0.04f, 0.11f), 450},
    };
    std::vector<std::shared_ptr<VXClimateData>> frames;
    // The frames keep the table's order, which rises in time from 0 to 0.85.
    for (const Look& l : looks) frames.push_back(Make(l));
    return frames;
}

// At full strength the lighting lies halfway between the clock's and these looks, so they are
// darker and foggier than the weather is meant to look.
std::shared_ptr<VXClimateData> CityClimate::RainLook() {
    // Mixed halfway with noon, as noted above, the fog would run from (100 + 0) / 2 = 50 to (950 +
    // 40) / 2 = 495, and the sun would drop to (1.0 + 0.1) / 2 = 0.55.
    return Make({"rain", 0, 0.1f, Color(0.7f, 0.72f, 0.76f), {50, -30, 0}, Color(0.22f, 0.23f, 0.26f),
                 Color(0.36f, 0.38f, 0.42f), 0, 40, Color(0.52f, 0.44f, 0.34f), 400});
}

std::shared_ptr<VXClimateData> CityClimate::SnowLook() {
    // The ambient light is brighter than in any day frame, noon included, while the sun is weak at
    // 0.3: snow light is flat rather than dark.
    return Make({"snow", 0, 0.3f, Color(0.9f, 0.93f, 1.0f), {50, -30, 0}, Color(0.70f, 0.72f, 0.78f),
                 Color(0.92f, 0.93f, 0.95f), 0, 60, Color(0.95f, 0.93f, 0.90f), 500});
}

std::vector<MaterialMap> CityClimate::NightMaps() {
    std::vector<MaterialMap> maps;
    // A prop material that SharedMaterial does not find is left out, so the list can hold fewer
    // than two maps.
    if (auto lamp = PropTemplates::SharedMaterial("Lamp")) maps.push_back(Map(lamp, "Unlit/Color", Color(1, 0.92f, 0.6f)));
    // Glass fronts and windows lit from inside.
    if (auto glass = PropTemplates::SharedMaterial("Glass"))
        maps.push_back(Map(glass, "Unlit/Color", Color(0.86f, 0.72f, 0.38f)));
    return maps;
}

std::vector<MaterialMap> CityClimate::SnowMaps() {
    // Map reads the target's name and copies it, so it needs a material that exists. The ground
    // materials come straight from CellMaterials, while the prop materials below are checked
    // first.
    std::vector<MaterialMap> maps{Map(CellMaterials::Grass(), "Standard", Color(0.92f, 0.94f, 0.98f)),
                                  Map(CellMaterials::Island(), "Standard", Color(0.90f, 0.92f, 0.96f))};
    // Roofs turn almost white; the foliage stays a little darker and greener so that trees stand
    // out from the ground.
    for (const char* name : {"Roof", "Leaves", "Needles", "BirchLeaves"})
        if (auto m = PropTemplates::SharedMaterial(name))
            maps.push_back(Map(m, "Standard", std::string(name) == "Roof" ? Color(0.94f, 0.95f, 0.98f)
                                                                          : Color(0.80f, 0.86f, 0.84f)));
    return maps;
}

SceneObject* CityClimate::CreateEffects(Transform* follow) {
    SceneObject* root = SceneObject::Create("WeatherEffects", follow);
    auto* manager = root->AddComponent<VXEffectManager>();
    // Start speed times lifetime must cover the height, or the particles vanish in the air. Snow
    // falls 2.5 * 5 = 12.5 from a height of 11, rain 24 * 0.7 = 16.8 from 16.
    ParticleSystem* snow = Weather(*root, "Snow", Color(1, 1, 1, 0.95f), kSnowRate, 2.5f, 5, 0.22f, 11, 34);
    ParticleSystem* rain = Weather(*root, "Rain", Color(0.65f, 0.72f, 0.86f, 0.65f), kRainRate, 24, 0.7f, 0.09f, 16, 14);
    manager->Effects = {Ref<SceneObject>(snow->sceneObject()), Ref<SceneObject>(rain->sceneObject())};
    return root;
}

VXClimate* CityClimate::Create(Light* sun, Camera* cam, float startTime) {
    // A sky material that is already set is kept, so a repeated call does not replace it.
    if (!RenderSettings::skybox) {
        RenderSettings::skybox = Material::Create("Skybox/Procedural");
        RenderSettings::skybox->name = "Sky";
    }
    RenderSettings::fog = true;
    // Linear fog is the mode that works from a start and an end distance, which is what the looks
    // supply.
    RenderSettings::fogMode = FogMode::Linear;
    SceneObject* o = SceneObject::Create("Climate");
    o->SetActive(false);  // set up before it wakes
    auto* climate = o->AddComponent<VXClimate>();
    climate->SunLight = sun;
    climate->MainCam = cam;
    climate->DayClimate = DayFrames();
    climate->RainData = RainLook();
    climate->SnowData = SnowLook();
    // This records the present look of the shared materials as their day look, so it must run
    // before anything has switched them.
    climate->NightMatMaps = NightMaps();
    climate->SnowMatMaps = SnowMaps();
    climate->StartTime = startTime;
    o->SetActive(true);
    return climate;
}

SceneObject* CityClimate::CreateWindscreenRain(Transform& parent, const std::filesystem::path& contentFolder) {
    SceneObject* root = SceneObject::Create("WindscreenRain", &parent);
    auto overlay = Material::Create("Overlay/WindscreenRain");
    overlay->name = "WindscreenRain";
    overlay->SetColor(Color(0.7f, 0.8f, 0.9f, 0.35f));
    SceneObject* screen = SceneObject::Create("Windscreen", &root->transform());
    // The pane hangs 2.4 above and 2.3 in front of the parent, so its lower edge is at 1.9. The
    // wiper pivot at 1.95 lies just above that edge.
    screen->AddComponent<MeshFilter>()->sharedMesh = Mesh::CreateBox({2.2f, 1.0f, 0.02f}, {0, 2.4f, 2.3f});
    screen->AddComponent<MeshRenderer>()->SetSharedMaterial(overlay);
    SceneObject* wipers = SceneObject::Create("Wipers", &root->transform());
    wipers->transform().SetLocalPosition({0, 1.95f, 2.32f});
    SceneObject* blade = SceneObject::Create("Blade", &wipers->transform());
    // Shifted by half its length of 0.9, the blade has one end at the origin of "Wipers". Turning
    // that object therefore sweeps the blade around its end, which is why the animator sits there
    // and not on the blade.
    blade->AddComponent<MeshFilter>()->sharedMesh = Mesh::CreateBox({0.9f, 0.04f, 0.04f}, {0.45f, 0, 0});
    auto rubber = Material::Create("Standard");
    rubber->SetColor(Color(0.05f, 0.05f, 0.05f));
    blade->AddComponent<MeshRenderer>()->SetSharedMaterial(rubber);
    auto* anim = wipers->AddComponent<Animator>();
    anim->SetController(AnimationLibrary::Content(contentFolder).Controller("Wipers"));
    // Gives each sound its own looping source under the root. Nothing is started here; the sources
    // are handed to the Rain component.
    auto sound = [&](const char* name, const char* clip, float volume) {
        auto* s = SceneObject::Create(name, &root->transform())->AddComponent<AudioSource>();
        s->SetClip(clip);
        s->loop = true;
        s->volume = volume;
        return s;
    };
    auto* rain = root->AddComponent<Rain>();
    rain->Windscreen = screen;
    // The same material the pane's renderer shares, so a change made through Mat shows on the
    // windscreen.
    rain->Mat = overlay;
    rain->WipersAnim = anim;
    rain->RainInCar = sound("RainInCar", "RainInCar", 0.9f);
    rain->RainOutside = sound("RainOutside", "Rain", 1.0f);
    return root;
}
