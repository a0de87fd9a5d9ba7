#pragma once
#include <filesystem>
#include <memory>
#include <vector>

#include "world/MaterialMap.h"
#include "world/VXClimateData.h"

class Camera;
class Light;
class SceneObject;
class Transform;
class VXClimate;

// The city's day and weather as the world scene sets them up: the key frames of a day (midnight,
// dawn, noon, dusk, night), the rain and snow looks, the night set (street lamps and lit
// windows), the snow set (white ground, roofs and trees), the effect manager with its snow and
// rain particle systems, and the windscreen rain rig of the player's truck.
class CityClimate {
public:
    static std::vector<std::shared_ptr<VXClimateData>> DayFrames();
    static std::shared_ptr<VXClimateData> RainLook();
    static std::shared_ptr<VXClimateData> SnowLook();
    static std::vector<MaterialMap> NightMaps();
    static std::vector<MaterialMap> SnowMaps();

    // The effect manager with Effects[0] snow and Effects[1] rain, under `follow` (they fall
    // around what they follow; none: at the origin). Neither plays until the weather says.
    static SceneObject* CreateEffects(Transform* follow);
    // The climate, set up and awake at startTime (0..1), lit through sun and camera, with the
    // scene's sky material (made when there is none) and its fog on. Create the effects first.
    static VXClimate* Create(Light* sun, Camera* cam, float startTime);

    // The windscreen rain of a truck under `parent`: the overlay, the wipers (their animator
    // plays the "Wipers" controller of the content's animation library) and the two rain sounds.
    static SceneObject* CreateWindscreenRain(Transform& parent, const std::filesystem::path& contentFolder);

    static constexpr float kRainRate = 3000;  // particles per second at full strength
    static constexpr float kSnowRate = 900;
};
