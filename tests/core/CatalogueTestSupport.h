/*
 * Gives each catalogue test a reset engine and player, its own content folder and helpers to build
 * a scene. SetUp() points the catalogue at the folder and writes a fire table with one site, which
 * a test may replace or remove before Open(). Vehicles and items are added under Root() first,
 * because Open() adds the component that gathers them.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/GameDataProperties.h"
#include "core/LocalPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "tests/TempFolder.h"

// An empty engine, a fresh player and a temporary content folder whose fire-site table the
// test writes, so catalogue tests never read the authored content.
class CatalogueFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        LocalPlayer::ResetInstance();
        // A fixed seed makes random picks repeat from run to run.
        Random::InitState(7);
        std::filesystem::create_directories(_folder / "gamedata");
        GameDataProperties::SetContentFolder(_folder);
        WriteFireTable(R"({"1": ["0_0", 1, "Shed", 2]})");
    }
    void TearDown() override {
        Engine::Reset();
        LocalPlayer::ResetInstance();
        // The folder setting is static and would otherwise outlast this fixture's temporary
        // folder.
        GameDataProperties::SetContentFolder({});
    }

    void WriteFireTable(std::string_view text) {
        // Truncating replaces the earlier table, and the stream closes on return, so the file is
        // complete before the catalogue reads it.
        std::ofstream out(_folder / "gamedata" / "ZORData.json", std::ios::binary | std::ios::trunc);
        out << text;
    }
    void RemoveFireTable() { std::filesystem::remove(_folder / "gamedata" / "ZORData.json"); }

    // A catalogue root; add children first, then Open() wakes the catalogue on it.
    SceneObject* Root() {
        if (!_root) _root = SceneObject::Create("_GameData_");
        return _root;
    }
    GameDataProperties* Open() { return Root()->AddComponent<GameDataProperties>(); }

    static VehicleProperties* AddVehicle(SceneObject* parent, int id, std::string name = "") {
        SceneObject* o =
            SceneObject::Create(name.empty() ? "Vehicle" + std::to_string(id) : name, &parent->transform());
        auto* v = o->AddComponent<VehicleProperties>();
        v->ID = id;
        v->Name = o->name;
        return v;
    }
    template <class T>
    static T* AddItem(SceneObject* parent, int id, int price = 0) {
        SceneObject* o = SceneObject::Create("Item" + std::to_string(id), &parent->transform());
        T* item = o->AddComponent<T>();
        item->ID = id;
        item->Price = price;
        return item;
    }
    // Lets a vehicle or other component serve as the parent; the item goes under its scene object.
    template <class T>
    static T* AddItem(Component* parent, int id, int price = 0) {
        return AddItem<T>(&parent->sceneObject(), id, price);
    }

    // Must stay declared before _folder, which is initialised from it.
    TempFolder _temp{"hydrant-catalogue"};
    const std::filesystem::path _folder = _temp.path();
    SceneObject* _root = nullptr;
};
