#pragma once
#include <filesystem>

#include "app/TourDriver.h"
#include "app/TourGameManager.h"
#include "content/maps/CityWorld.h"
#include "platform/engine/SceneObject.h"
#include "world/VXManager.h"
#include "world/VXPlayer.h"

// The city as the world tour drives it: the city's manager with the committed map loaded, the
// in-game controller's stand-in, and a tracked point driving from the spawn at `speed`.
struct CityTour {
    VXManager* manager = nullptr;
    TourGameManager* game = nullptr;
    SceneObject* point = nullptr;

    // False when the map or its spawn point is missing.
    bool Start(const std::filesystem::path& content, float speed) {
        VXManager::SetMapFolder(content / "maps");
        manager = CityWorld::CreateManager(0);
        if (!manager->LoadWorld("VXCity.json")) return false;
        manager->InitializeSpawn(manager->DefaultSpawn(), VXNone);
        if (!manager->SpawnWaypoint()) return false;
        game = SceneObject::Create("GameManager")->AddComponent<TourGameManager>();
        point = SceneObject::Create("Point");
        auto* driver = point->AddComponent<TourDriver>();
        driver->speed = speed;
        driver->Begin(manager->SpawnWaypoint());
        game->driver = driver;
        manager->InitializePlayer(point->AddComponent<VXPlayer>());
        return true;
    }
};
