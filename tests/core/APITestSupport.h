#pragma once
#include <gtest/gtest.h>


#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/APIManager.h"
#include "core/AccessoryProperties.h"
#include "core/AchievementManager.h"
#include "core/EngineProperties.h"
#include "core/GameConfig.h"
#include "core/GameDataProperties.h"
#include "core/Globals.h"
#include "core/LocalPlayer.h"
#include "core/PaintProperties.h"
#include "core/UpgradeProperties.h"
#include "core/VehicleAccessoriesComponent.h"
#include "core/VehicleProperties.h"
#include "core/WheelProperties.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"
#include "tests/TempFolder.h"

// A fresh process for the gateway: empty engine, new player state and achievement manager,
// request counter at 0, the content's settings, and a catalogue read from a temporary content folder.
//
// The catalogue ("_GameData_"):
//   vehicles 0 (price 0), 1 (300), 2 (1000) and 4 (50): ids 0 to 4 fit the id map, and id 3
//   falls on vehicle 0;
//   under vehicle 1: paints 10 (50) and 11 (120, the custom paint), wheel 20 (30), upgrades
//   712 (10), 713 (10) and 801 (500), engines 0 (99) and 900 (250);
//   vehicle 1's template carries the accessories 30 (beacons, 40) and 31 (exhaust, 40).
// Fire sites: 1 (category 1), 2 (category 2), 4 (category 4), 9 (category 3).
class APIFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        Engine::Reset();
        LocalPlayer::ResetInstance();
        AchievementManager::ResetInstance();
        APIManager::ResetProcessState();
        Globals::Reset();
        GameConfig::SetCurrent(GameConfig());
        std::filesystem::create_directories(_folder / "gamedata");
        std::ofstream(_folder / "gamedata" / "ZORData.json")
            << R"({"1": ["0_0", 1, "Shed", 2], "2": ["1_1", 2, "Barn", 3], "4": ["2_2", 4, "Plant", 4],)"
               R"( "9": ["3_3", 3, "Odd", 1]})";
        GameDataProperties::SetContentFolder(_folder);
    }
    void TearDown() override {
        Engine::Reset();
        LocalPlayer::ResetInstance();
        AchievementManager::ResetInstance();
        APIManager::ResetProcessState();
        Globals::Reset();
        GameConfig::Reset();
        GameDataProperties::SetContentFolder({});
    }

    // "_GameData_" with the catalogue above and the gateway; the first frame has not run.
    APIManager* MakeGameData() {
        SceneObject* root = SceneObject::Create("_GameData_");
        AddVehicle(root, 0, 0);
        VehicleProperties* v1 = AddVehicle(root, 1, 300);
        AddVehicle(root, 2, 1000);
        AddVehicle(root, 4, 50);
        AddItem<PaintProperties>(v1, 10, 50);
        v1->CustomPaint = AddItem<PaintProperties>(v1, 11, 120);
        AddItem<WheelProperties>(v1, 20, 30);
        AddItem<UpgradeProperties>(v1, 712, 10);
        AddItem<UpgradeProperties>(v1, 713, 10);
        AddItem<UpgradeProperties>(v1, 801, 500);
        AddItem<EngineProperties>(v1, 0, 99);
        AddItem<EngineProperties>(v1, 900, 250);
        v1->Prefab = &_truck;
        catalogue = root->AddComponent<GameDataProperties>();
        gateway = root->AddComponent<APIManager>();
        return gateway;
    }

    VehicleProperties* Vehicle(int id) { return catalogue->GetVehicle(id); }

    // Sends and runs one frame; the answer, or none when the callback did not run.
    std::optional<APIResponse> Request(std::string_view url, JsonDict d = JsonDict()) {
        std::optional<APIResponse> answer;
        gateway->SendRequest(url, d, [&answer](const APIResponse& r) { answer = r; });
        Engine::Frame(kDt);
        return answer;
    }
    // The answer as compact JSON text ("none" when there was none).
    std::string Answer(std::string_view url, JsonDict d = JsonDict()) {
        std::optional<APIResponse> r = Request(url, std::move(d));
        return r ? JsonWriter::Write(r->Dict) : "none";
    }

    static VehicleProperties* AddVehicle(SceneObject* parent, int id, int price) {
        SceneObject* o = SceneObject::Create("Vehicle" + std::to_string(id), &parent->transform());
        auto* v = o->AddComponent<VehicleProperties>();
        v->ID = id;
        v->Name = o->name;
        v->Price = price;
        return v;
    }
    template <class T>
    static T* AddItem(Component* parent, int id, int price) {
        SceneObject* o = SceneObject::Create("Item" + std::to_string(id), &parent->transform());
        T* item = o->AddComponent<T>();
        item->ID = id;
        item->Price = price;
        return item;
    }

    TempFolder _temp{"hydrant-api"};
    const std::filesystem::path _folder = _temp.path();
    GameDataProperties* catalogue = nullptr;
    APIManager* gateway = nullptr;
    // Vehicle 1's truck: its accessory root holds a beacon bar and an exhaust.
    Template _truck{"TestTruck", [](SceneObject& root) {
                        SceneObject* accessories = SceneObject::Create("Accessories", &root.transform());
                        auto* beacons = AddItemOn<AccessoryProperties>(accessories, 30, 40);
                        beacons->Type = AccessoryType::eBeacons;
                        AddItemOn<AccessoryProperties>(accessories, 31, 40);
                        root.AddComponent<VehicleAccessoriesComponent>()->AccessoryRoot = accessories;
                    }};

private:
    template <class T>
    static T* AddItemOn(SceneObject* parent, int id, int price) {
        SceneObject* o = SceneObject::Create("Item" + std::to_string(id), &parent->transform());
        T* item = o->AddComponent<T>();
        item->ID = id;
        item->Price = price;
        return item;
    }
};
