#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/AdsManager.h"
#include "core/GearboxType.h"
#include "core/InputMode.h"
#include "core/Profile.h"
#include "core/Quality.h"
#include "platform/engine/Ref.h"
#include "platform/json/JsonDict.h"
#include "platform/services/SavedGames.h"

class APIManager;
class GameDataProperties;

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
    // precision and rounded (a half to even); never below 0.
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

    // --- Save game (LocalPlayerSave.cpp: document, device copy, server copy;
    //     LocalPlayerCloud.cpp: cloud saved game and the choice between the copies) -----------

    // The save document: settings, "Profile" (live), "LS" (the gateway's service state),
    // "Achievements" and "GameData" (the catalogue's saved part, live records). Without a
    // gateway or catalogue the part last loaded or saved is written again; when there is none,
    // the key is left out (and Save then keeps a stored save rather than replace it).
    JsonDict PrepareSaveData(GameDataProperties* gdp);
    // Applies a document key by key; partial documents are fine. False, changing nothing, when
    // the text is none, not JSON or not an object.
    bool LoadFromString(std::optional<std::string_view> data, GameDataProperties* gdp);
    // Seals the document into the preferences "save", "serial", "uniqueid" and writes them out at
    // once; then, signed in, starts the cloud write.
    void Save(GameDataProperties* gdp);
    // Reads, checks and applies the device copy; false when there is none or it does not check.
    // A stored copy that does not open (its letters changed, damaged) is kept aside at once
    // (Prefs::KeepCopy) and logged, so the next Save never writes over the only copy.
    bool LoadFromLocal(GameDataProperties* gdp);
    // The document without "Profile" and "DeviceID", as plain JSON text.
    std::string GetSaveForServer(GameDataProperties* gdp);
    // Base64 of the MD5 of offset + key + s + offset.
    static std::string GetSaveSerial(std::string_view s, std::string_view key, std::string_view offset);
    // Checks and applies a "/getsave/" answer ("save": Base64 of the copy, "qv", "savekey").
    bool LoadServerSave(const JsonDict& data, GameDataProperties* gdp, std::string_view offset);

    // Starts the one cloud read of the process (after a successful sign-in); sets
    // ServiceInitializeCompleted when it has finished, with or without a copy. A cloud copy that
    // does not open is kept aside in the storage folder (kCloudCopyFile, DamagedCopies) before
    // a cloud write may replace it.
    static constexpr std::string_view kCloudCopyFile = "cloud-save";
    void LoadCloudSaveGame();
    // The menu's one load: the device copy, with the cloud copy applied on top when it holds
    // more play time; true when a copy was applied.
    bool Load(GameDataProperties* gdp);
    // Signed in: deletes the cloud saved game and, once that is done, the device's "save";
    // `onDone` (may be empty) gets whether it was done: in a later frame, or at once when not
    // signed in.
    void DeleteSaveGame(std::function<void(bool)> onDone);
    // The saved-games answers.
    void OnSaveGameOpened(SavedGames::Status status, const SavedGames::Game& game);
    void OnSaveGameWritten(SavedGames::Status status, const SavedGames::Game& game);
    void OnLoadGameOpened(SavedGames::Status status, const SavedGames::Game& game);
    void LoadGameData(const SavedGames::Game& game);
    void OnSaveGameDataRead(SavedGames::Status status, const std::string& data);

    // The advertising wrapper, made with the player state.
    AdsManager& Ads() { return _ads; }

private:
    AdsManager _ads;
    int _funds = 0;
    float _bonus = 0.0f;
    std::string _deviceid;  // empty until first read or load
    Profile _activeProfile;
    std::set<int> _items;
    int _totalPlayTime = 0;
    std::optional<std::string> _savebin;
    // A stored copy that did not open and could not be kept aside: the saves that would replace
    // it are not written (device and cloud, each on its own).
    bool _deviceCopyAtRisk = false;
    bool _cloudCopyAtRisk = false;

    // --- Save game state ---------------------------------------------------------------------
    // The last "LS" and "GameData" loaded or saved, and who held them then. A gateway or
    // catalogue made after that (or none at all) must not save its fresh defaults over them.
    void AdoptHeldParts(GameDataProperties* gdp);
    void StartCloudWrite(const std::string& save, const std::string& serial, const std::string& uniqueid);
    // Keeps the bytes of a cloud copy that did not open among the damaged copies of kCloudCopyFile.
    void KeepCloudCopy(const std::string& data);
    JsonDict _heldServiceState = JsonDict::Null();
    Ref<APIManager> _serviceStateOwner;
    JsonDict _heldGameData = JsonDict::Null();
    Ref<GameDataProperties> _gameDataOwner;
    // Saved-games answers hold this weakly, so an answer after the player state is gone is dropped.
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};
