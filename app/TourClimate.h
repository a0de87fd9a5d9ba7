#pragma once
#include <filesystem>
#include <string>

#include "platform/engine/Ref.h"

class Camera;
class Light;
class Rain;
class SceneObject;
class TourGameManager;
class VXClimate;
struct Options;

// The world tour's day and weather: the city's climate from a chosen hour, rain or snow setting
// in at the start, the truck's collider that effect zones answer to, its windscreen rain driven
// from the climate's rain-state messages, and a view from behind the truck for the screenshot.
class TourClimate {
public:
    // Whether the command line asks for the climate (--time-of-day, --rain, --snow).
    static bool Wanted(const Options& options);

    // The climate at the hour asked for, lighting the scene through sun; its clock starts with
    // the next frame.
    TourClimate(const Options& options, Light* sun);
    // The rest, once the tour's car exists (before the first frame): the weather effects around
    // it, its zone collider and windscreen rain, the camera, and the weather asked for.
    void Attach(const Options& options, SceneObject& car, Camera* camera, TourGameManager& gm);

    // Behind and above the car, looking along its way.
    static void PlaceChaseCamera(Camera& camera, const SceneObject& car);
    // "HH:MM" for a time of day.
    static std::string Clock(float timeOfDay);
    // The last lines of the tour's report.
    std::string Report() const;

private:
    Ref<VXClimate> _climate;
    Ref<Rain> _windscreen;
    int _rainMessages = 0;
};
