/*
 * Gives the world tour a day clock and weather, and counts the rain-state messages for the closing
 * report. The constructor makes only the climate, so that it can exist before the car; Attach
 * later ties it to the car, the camera and the game manager. Rain-state messages then run from the
 * climate through the callback set in Attach to the manager, which drives the windscreen rain.
 * Report reads the resulting state through references that may have gone null by then.
 */
#include "app/TourClimate.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "app/Options.h"
#include "app/TourGameManager.h"
#include "content/climate/CityClimate.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Timer.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "world/Rain.h"
#include "world/VXClimate.h"
#include "world/VXEffectTrigger.h"
#include "world/VXLayers.h"

bool TourClimate::Wanted(const Options& options) { return options.timeOfDay >= 0 || options.rain || options.snow; }

TourClimate::TourClimate(const Options& options, Light* sun) {
    // A negative hour means none was given, as when only rain or snow is asked for; the tour then
    // starts at noon.
    const float hour = options.timeOfDay >= 0 ? options.timeOfDay : 12.0f;
    // The climate takes a fraction of a day. An hour past 24 wraps round: 30 becomes 6, which is
    // 0.25.
    VXClimate* climate = CityClimate::Create(sun, nullptr, std::fmod(hour, 24.0f) / 24.0f);
    _climate = climate;
    // As the in-game controller does: the clock runs from the chosen hour; no random weather (the
    // tour shows what was asked for).
    climate->CanRain = false;
}

void TourClimate::Attach(const Options& options, SceneObject& car, Camera* camera, TourGameManager& gm) {
    VXClimate* climate = _climate.get();
    if (!climate) return;
    climate->MainCam = camera;
    // The truck's trigger collider, which the effect zones answer to.
    SceneObject* body = SceneObject::Create("TruckTrigger", &car.transform());
    body->tag = VXEffectTrigger::kTriggerTag;
    body->layer = VXLayers::PlayerVehicle;
    auto* box = body->AddComponent<BoxCollider>();
    box->SetSize({2.5f, 3, 8});
    // Raised by half its height, so the box stands on the level of the car's origin.
    box->SetCenter({0, 1.5f, 0});
    box->SetTrigger(true);
    auto* rb = car.AddComponent<Rigidbody>();
    // The tour driver sets the car's transform itself, so physics must neither push the body nor
    // let it fall.
    rb->SetKinematic(true);
    rb->SetUseGravity(false);

    SceneObject* rig = CityClimate::CreateWindscreenRain(car.transform(), options.contentFolder);
    _windscreen = rig->GetComponent<Rain>();
    gm.windscreen = _windscreen;
    // The effect manager must be there before the climate's first frame.
    CityClimate::CreateEffects(&car.transform());
    // The rain-state messages reach the truck through the tour's controller.
    climate->SetRainCallback(climate->RainCallback() + QVTools::CallbackArg([&gm, this](const QVObject& arg) {
                                 ++_rainMessages;
                                 gm.OnRainStateChanged(arg);
                             }));
    if (options.snow) climate->SetState(true, true);
    // Once everything has had its first frame (the windscreen takes its volumes then).
    if (options.rain || options.snow)
        Timer::Once(0, [climate] { climate->SwitchRain(); }, climate);
}

void TourClimate::PlaceChaseCamera(Camera& camera, const SceneObject& car) {
    const Transform& t = car.transform();
    const Vector3 ahead = t.forward();
    camera.transform().SetPosition(t.position() - ahead * 14 + Vector3(0, 5.5f, 0));
    // From 14 behind and 5.5 up, the view drops 5.5 over 30, so on level ground it meets the car's
    // height 16 ahead of it.
    camera.transform().SetRotation(Quaternion::LookRotation(ahead * 30 - Vector3(0, 5.5f, 0)));
}

std::string TourClimate::Clock(float timeOfDay) {
    // The remainder is taken after rounding: 0.9999 of a day rounds to 1440 minutes and shows as
    // 00:00, not 24:00.
    const int minutes = static_cast<int>(std::lround(timeOfDay * 24 * 60)) % (24 * 60);
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
    return text;
}

std::string TourClimate::Report() const {
    const VXClimate* c = _climate.get();
    if (!c) return "world-tour: climate: gone\n";
    // Night() is asked first; the rest go by the clock, with dawn until 0.3 (07:12), day until 0.7
    // (16:48) and dusk after that.
    const char* look = c->Night() ? "night" : c->TimeOfDay < 0.3f ? "dawn" : c->TimeOfDay < 0.7f ? "day" : "dusk";
    std::string out = "world-tour: climate: " + Clock(c->TimeOfDay) + " (" + look + "), lighting between " +
                      c->From()->name + " and " + c->To()->name + "; ";
    char text[160];
    std::snprintf(text, sizeof text, "%s %s, strength %.2f, %s; %d rain-state messages\n",
                  c->Snow() ? "snow" : "rain", c->Precipitation() ? "falling" : "not falling",
                  static_cast<double>(c->RateMultiplier()), c->Outside() ? "outdoors" : "under cover", _rainMessages);
    out += text;
    if (const Rain* r = _windscreen.get()) {
        // Indexed by WiperMode(), so the order must follow its values, which have to stay within 0
        // to 2.
        static const char* modes[] = {"off", "normal", "fast"};
        std::snprintf(text, sizeof text, "world-tour: windscreen: %s, drop layers %s, wipers %s\n",
                      r->Raining() ? "rain" : "dry",
                      r->FillIndex() >= 2 ? "both full" : r->FillIndex() == 1 ? "one full" : "filling or empty",
                      modes[r->WiperMode()]);
        out += text;
    }
    return out;
}
