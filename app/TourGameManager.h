#pragma once
#include "app/TourDriver.h"
#include "platform/engine/Ref.h"
#include "world/GameManager.h"

// The in-game controller of the world tour: its "vehicle" is the tour's driving point, whose
// last waypoint the player tracker follows from cell to cell.
class TourGameManager : public GameManager {
public:
    Ref<TourDriver> driver;

    bool IsCarGameManager() const override { return true; }
    SceneObject* LocalVehicle() const override { return driver ? &driver->sceneObject() : nullptr; }
    TrafficWaypoint* GetPlayerVehicleWaypoint() override { return driver ? driver->Current() : nullptr; }
};
