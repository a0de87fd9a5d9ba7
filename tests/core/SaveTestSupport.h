#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/APIManager.h"
#include "core/AchievementManager.h"
#include "core/GameConfig.h"
#include "core/GameDataProperties.h"
#include "core/Globals.h"
#include "core/LocalPlayer.h"
#include "core/SaveCipher.h"
#include "core/VehicleProperties.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"
#include "platform/services/SavedGamesLocal.h"
#include "platform/storage/AppStorage.h"
#include "platform/storage/Prefs.h"
#include "tests/TempFolder.h"

// Stands in for the wall clock, so the play time a save or a cloud commit adds is known: from
// the input step of every frame on (the saved-games answers come later, in the services' turn)
// and between frames, Time::realtimeSinceStartup reads the seconds last set, 0 at first and
// after each restart (Engine::Reset). The engine writes the wall clock at the start of each
// frame, before this turn.
class SessionClock final : public EngineSystem {
public:
    SessionClock() : EngineSystem(SystemOrder::Input) { Engine::AddSystem(this); }
    ~SessionClock() override { Engine::RemoveSystem(this); }
    SessionClock(const SessionClock&) = delete;
    SessionClock& operator=(const SessionClock&) = delete;

    // This run has lasted `s` seconds, from now on.
    void Set(double s) { Time::realtimeSinceStartup = _seconds = s; }
    void SampleInput() override { Time::realtimeSinceStartup = _seconds; }
    void OnReset() override { _seconds = 0; }

private:
    double _seconds = 0;
};

// A fresh process for the save game: empty engine, new player state and achievement manager,
// settings with known save letters, storage and content in a temporary folder, and a local
// saved-games emulation whose sign-in the test sets (`signedIn`).
//
// Play time: the session clock reads 0 until the test sets it, and again after each restart, so
// documents carry exactly the stored play time plus the seconds the test lets pass.
class SaveFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;
    static constexpr const char* kLetters = "QZ";

    void SetUp() override {
        std::filesystem::create_directories(_folder / "content" / "gamedata");
        std::ofstream(_folder / "content" / "gamedata" / "ZORData.json") << R"({"1": ["0_0", 1, "Shed", 2]})";
        GameDataProperties::SetContentFolder(_folder / "content");
        AppStorage::SetFolder(_folder / "storage");
        FreshProcess();
    }
    void TearDown() override {
        AppStorage::testFailBeforeRename = {};
        Engine::Reset();
        LocalPlayer::ResetInstance();
        AchievementManager::ResetInstance();
        APIManager::ResetProcessState();
        SavedGames::Install(nullptr);
        cloud.reset();
        Globals::Reset();
        GameConfig::Reset();
        GameDataProperties::SetContentFolder({});
    }

    // Everything a restart forgets; the storage folder (preferences, cloud games) stays.
    void FreshProcess() {
        Engine::Reset();
        LocalPlayer::ResetInstance();
        AchievementManager::ResetInstance();
        APIManager::ResetProcessState();
        Globals::Reset();
        GameConfig config;
        config.savePassword = kLetters;
        config.apiOffset = "OFFSET123";
        GameConfig::SetCurrent(config);
        Prefs::Reload();
        catalogue = nullptr;
        gateway = nullptr;
        cloud = std::make_shared<SavedGamesLocal>(SavedGamesLocal::Settings{}, [this] { return signedIn; });
        SavedGames::Install(cloud);
    }

    // "_GameData_" with vehicles 0 and 1, the catalogue and the gateway.
    void MakeGameData() {
        SceneObject* root = SceneObject::Create("_GameData_");
        for (int id : {0, 1}) {
            SceneObject* o = SceneObject::Create("Vehicle" + std::to_string(id), &root->transform());
            auto* v = o->AddComponent<VehicleProperties>();
            v->ID = id;
            v->Name = o->name;
        }
        catalogue = root->AddComponent<GameDataProperties>();
        gateway = root->AddComponent<APIManager>();
    }

    static LocalPlayer& Player() { return LocalPlayer::Instance(); }

    // Every saved part of the state as text, plus the one key that is read but never written.
    std::string Snapshot() {
        return JsonWriter::Write(Player().PrepareSaveData(catalogue)) + " Spawn=" + Player().Spawn;
    }

    // A player who has played a while: changed settings, funds, an item, a vehicle record.
    void PlaySome() {
        LocalPlayer& p = Player();
        p.MusicVolume = 0.25f;
        p.SoundFxVolume = 0.75f;
        p.VehicleID = 1;
        p.InputMode = InputMode::eWheel;
        p.GameQuality = Quality::eLow;
        p.Gearbox = GearboxType::eManual;
        p.Rated = true;
        p.DriveCam = 3;
        p.Traffic = false;
        p.SSensitivity = 1.5f;
        p.RainMode = 2;
        p.Gamepad = true;
        p.SetStoredPlayTime(321);
        p.ActiveProfile().SetName("Tester");
        p.ActiveProfile().SetSaveKey("key-1");
        if (gateway) {
            gateway->SetFunds(12345);
            gateway->Items().push_back(712);
            gateway->AddLocalVehicle(1);
        }
        if (catalogue) catalogue->GetVehicle(1)->SetFuel(42.0f);
        AchievementManager::Instance().TrackProgress("fires", 7);
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Frame(kDt);
    }
    // Runs frames until the saved-games answers are in.
    static void Settle() { Frames(30); }

    // Stores `text` as the device copy, sealed under `uniqueid`.
    static void StoreDeviceCopy(const std::string& text, const std::string& uniqueid = "") {
        const auto sealed = SaveCipher::Seal(text, uniqueid);
        ASSERT_TRUE(sealed);
        Prefs::SetString("save", sealed->save);
        Prefs::SetString("serial", sealed->serial);
        Prefs::SetString("uniqueid", uniqueid);
        ASSERT_TRUE(Prefs::Save());
    }
    // The bytes of a cloud copy of `text`, as the game writes them.
    static std::string CloudBytes(const std::string& text, const std::string& uniqueid = "") {
        const auto sealed = SaveCipher::Seal(text, uniqueid);
        return JsonWriter::Write(JsonDict{{"save", sealed->save}, {"serial", sealed->serial}, {"uniqueid", uniqueid}});
    }

    SessionClock session;
    TempFolder _temp{"hydrant-save"};
    const std::filesystem::path _folder = _temp.path();
    GameDataProperties* catalogue = nullptr;
    APIManager* gateway = nullptr;
    std::shared_ptr<SavedGamesLocal> cloud;
    bool signedIn = true;
};
