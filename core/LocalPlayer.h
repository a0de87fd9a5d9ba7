#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "core/GearboxType.h"
#include "core/InputMode.h"
#include "core/Profile.h"
#include "core/Quality.h"

// The player's settings and state that every part of the game reads and changes: volumes, the
// chosen vehicle and camera, input and display modes, what the login answer handed out, funds,
// owned items, bonus, the active profile, games-service flags and play time.
//
// One per process, made on first use (Instance) and kept until the process ends; no scene owns
// it. Fields named after a save-document key are saved under that key by the save code.
class LocalPlayer {
public:
    static LocalPlayer& Instance();
    // For tests: the next Instance() makes a fresh player state.
    static void ResetInstance();

    LocalPlayer();
    LocalPlayer(const LocalPlayer&) = delete;
    LocalPlayer& operator=(const LocalPlayer&) = delete;

    // Settings and state (save key in quotes; the others are not saved).
    float SoundFxVolume = 0.4f;                     // "SoundFxVolume"
    float MusicVolume = 0.4f;                       // "MusicVolume"
    int VehicleID = 0;                              // "VehicleID"; below 0 when none is selected
    bool Rated = false;                             // "Rated": no more rating prompts
    int DriveCam = 2;                               // "DriveCam": driving camera last used
    bool Traffic = true;                            // "Traffic"
    GearboxType Gearbox = GearboxType::eAutomatic;  // "Gearbox"
    std::string Spawn = "-172_-138 VXNorth";        // read from "Spawn", never written: "cell-key side"
    float SSensitivity = 1.0f;                      // "Steering"
    float TimeOfDay = 0.5f;                         // login answer "timeofday"
    int DayNightType = 0;                           // "DayNightType"
    int RainMode = 0;                               // "RainMode"
    int ShadowMode = 0;                             // "ShadowMode": 0 automatic, 1 on, else off
    int MirrorMode = 0;                             // "MirrorMode": 0 automatic, 1 on, else off
    bool Gamepad = false;                           // "Gamepad"
    int DayLength = 1200;                           // login answer "daylength": seconds of one game day
    float TimeStart = 0.0f;                         // seconds since start-up when the login answer came
    std::string Token;                              // service token; empty when none
    bool ServerSaved = true;                        // the service holds the current save copy
    bool Services = false;                          // signed in to the games service
    int Fires = 0;                                  // the player's total of fires
    float FuelPrice = 1.34f;                        // money per 1000 units of fuel
    float SuppressantPrice = 0.54f;                 // money per 1000 units of suppressant
    int AdValue = 0;                                // money of one rewarded advertisement
    ::InputMode InputMode = ::InputMode::eTilt;     // "InputMode"
    Quality GameQuality = Quality::eAuto;           // "Quality"
    bool SaveGameLoaded = false;                    // the menu has made its one load attempt
    bool RealGameplay = false;                      // the menu scene has started in this run
    std::optional<std::string> ServiceSavedData;    // verified text of the cloud copy read at start-up
    bool ServiceInitializeCompleted = false;        // the cloud copy read has finished

    int Funds() const { return _funds; }
    void SetFunds(int funds) { _funds = funds; }
    float Bonus() const { return _bonus; }
    void SetBonus(float bonus) { _bonus = bonus; }

    // The device id, 32 upper-case hex digits from the operating system's random source, made
    // on the first read; a loaded save replaces it ("DeviceID").
    const std::string& DeviceID();
    void SetDeviceID(std::string id) { _deviceid = std::move(id); }

    // The active profile ("Profile"). The reference stays valid until the profile is replaced.
    Profile& ActiveProfile() { return _activeProfile; }
    const Profile& ActiveProfile() const { return _activeProfile; }
    void SetActiveProfile(Profile profile) { _activeProfile = std::move(profile); }
    // A new profile {"name": "Brandor I", "id": -1, "token": ""}.
    static Profile CreateNewProfile();

    // Stored play time ("TotalPlayTime") plus the seconds since start-up, added in single
    // precision and rounded (a half to even).
    int TotalPlayTimeSeconds() const;
    std::chrono::seconds TotalPlayTime() const { return std::chrono::seconds(TotalPlayTimeSeconds()); }
    int StoredPlayTime() const { return _totalPlayTime; }
    void SetStoredPlayTime(int seconds) { _totalPlayTime = seconds; }

    // A service token is held (an empty one does not count).
    bool Online() const { return !Token.empty(); }

    // The owned item ids as the front end knows them.
    bool IsItem(int id) const { return _items.count(id) != 0; }
    void AddItem(int id) { _items.insert(id); }
    void RemoveItem(int id) { _items.erase(id); }
    void ClearItems() { _items.clear(); }
    const std::set<int>& Items() const { return _items; }

    // Adverts the player did not ask for: only in the beta configuration.
    bool IsAds() const;
    bool IsShadows() const;
    bool IsMirrors() const;

    // The cloud copy being written; set while a cloud write is in progress.
    std::optional<std::string>& SaveBin() { return _savebin; }

    // Save and load (PrepareSaveData, LoadFromString, Save, LoadFromLocal, GetSaveForServer,
    // GetSaveSerial, LoadServerSave, LoadCloudSaveGame, Load and the cloud callbacks) belong
    // here too; they are written with the save document code (LocalPlayerSave.cpp).
    //
    // The advertising wrapper belongs here as well: `AdsManager _ads`, made in the constructor
    // and read as Ads(), added with the advertising code.

private:
    int _funds = 0;
    float _bonus = 0.0f;
    std::string _deviceid;  // empty until first read or load
    Profile _activeProfile;
    std::set<int> _items;
    int _totalPlayTime = 0;
    std::optional<std::string> _savebin;
};
