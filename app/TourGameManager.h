#pragma once
#include <algorithm>
#include <cctype>
#include <string>

#include "app/TourDriver.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "world/GameManager.h"
#include "world/TrafficSystem.h"
#include "world/Rain.h"
#include "world/VXPlayer.h"

// The in-game controller of the world tour: its "vehicle" is the tour's driving point, whose
// last waypoint the player tracker follows from cell to cell. With traffic on it hands the
// traffic scene its clear-road test once the scene has loaded, and starts it when the scene
// does not start by itself.
class TourGameManager : public GameManager {
public:
    Ref<TourDriver> driver;
    std::string TrafficLevel;  // the traffic scene's name; empty: no traffic

    bool IsCarGameManager() const override { return true; }
    SceneObject* LocalVehicle() const override { return driver ? &driver->sceneObject() : nullptr; }
    TrafficWaypoint* GetPlayerVehicleWaypoint() override { return driver ? driver->Current() : nullptr; }
    bool beacons = false;  // the point runs with its beacons on
    Ref<Rain> windscreen;  // the truck's windscreen rain, when the tour has a climate

    // The climate's rain-state message [rain falls, outdoors]: rain outdoors starts and resumes
    // the windscreen rain (the stand-in driver turns the wipers on), rain under cover starts and
    // pauses it, no rain stops it. Nothing without a truck.
    void OnRainStateChanged(const QVObject& arg) {
        Rain* rain = windscreen.get();
        if (!rain) return;
        const bool falls = arg.At(0).As<bool>(), outdoors = arg.At(1).As<bool>();
        if (!falls) {
            rain->SetRaining(false, false);
            return;
        }
        rain->SetRaining(true, false);
        if (outdoors) {
            rain->Resume();
            if (rain->WiperMode() == 0) rain->SwitchWipers();
        } else {
            rain->Pause();
        }
    }

    // Traffic clears the road within 50 units of the player tracker while the beacons are on;
    // never without a tracker or with the beacons off.
    bool NeedFreeRoad(const Vector3& position) override {
        VXPlayer* tracker = VXPlayer::Instance();
        if (!tracker || !beacons) return false;
        return (position - tracker->Transf().position()).sqrMagnitude() < 2500.0f;
    }

    void OnSceneLoaded(Scene& scene) override {
        if (TrafficLevel.empty() || !SameName(scene.name(), TrafficLevel)) return;
        TrafficSystem* traffic = TrafficSystem::Instance();
        if (!traffic) return;
        traffic->SetClearRoadCallback([](const QVObject& position) {
            GameManager* gm = GameManager::Instance();
            const Vector3* p = position.Get<Vector3>();
            return gm && p && gm->NeedFreeRoad(*p);
        });
        if (!traffic->AutoStart) traffic->Resume();
    }

    // After the world origin moved by `shift`: the point moves with the cells and the road is
    // cleared (the cars stood in the old coordinates).
    void OriginShifted(const Vector3& shift) {
        if (TourDriver* d = driver.get()) d->transform().SetPosition(d->transform().position() + shift);
        if (TrafficSystem* traffic = TrafficSystem::Instance()) traffic->Clear();
    }

private:
    static bool SameName(std::string a, std::string b) {
        auto lower = [](std::string& s) {
            std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        };
        lower(a);
        lower(b);
        return a == b;
    }
};
