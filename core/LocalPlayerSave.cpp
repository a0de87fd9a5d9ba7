// LocalPlayer: the save document, its sealed device copy and the server copy.
#include <utility>

#include "core/APIManager.h"
#include "core/AchievementManager.h"
#include "core/GameConfig.h"
#include "core/GameDataProperties.h"
#include "core/Globals.h"
#include "core/LocalPlayer.h"
#include "core/QVTools.h"
#include "core/SaveCipher.h"
#include "platform/engine/Log.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"
#include "platform/storage/Prefs.h"

namespace {

constexpr std::string_view kSaveKey = "save";
constexpr std::string_view kSerialKey = "serial";
constexpr std::string_view kUniqueIdKey = "uniqueid";

// A sub-document of the save: the object under `key`, none when it is missing. A value of
// another kind (a damaged or foreign document) is skipped with a log line rather than applied.
JsonDict SubDocument(const JsonDict& doc, std::string_view key) {
    const JsonValue* v = doc.Find(key);
    if (!v) return JsonDict::Null();
    if (!v->IsDict()) {
        Log::Warning("LocalPlayer: \"" + std::string(key) + "\" of the save is not an object; skipped");
        return JsonDict::Null();
    }
    return v->AsDict();
}

// The text under `key` when it is present. A present value that is not a text is skipped with
// a log line.
std::optional<std::string> PresentText(const JsonDict& doc, std::string_view key) {
    if (!doc.Has(key)) return std::nullopt;
    std::optional<std::string> text = QVTools::GetDictString(key, doc);
    if (!text) Log::Warning("LocalPlayer: \"" + std::string(key) + "\" of the save is not a text; skipped");
    return text;
}

bool ReadsAsOne(std::string_view key, const JsonDict& doc) { return QVTools::GetDictInt(key, doc) == 1; }

}  // namespace

// --- The document ---------------------------------------------------------------------------

void LocalPlayer::AdoptHeldParts(GameDataProperties* gdp) {
    // A gateway or catalogue that did not hold the state last loaded or saved has its defaults
    // only (made after the load, or anew after the old one went): give it the real state first.
    if (APIManager* api = APIManager::Instance();
        api && !_heldServiceState.IsNull() && _serviceStateOwner.get() != api) {
        Log::Info("LocalPlayer: the gateway takes the service state of the last load or save");
        api->Deserialize(_heldServiceState);
        _serviceStateOwner = api;
    }
    if (gdp && !_heldGameData.IsNull() && _gameDataOwner.get() != gdp) {
        Log::Info("LocalPlayer: the catalogue takes the game data of the last load or save");
        gdp->SetData(_heldGameData);
        _gameDataOwner = gdp;
    }
}

JsonDict LocalPlayer::PrepareSaveData(GameDataProperties* gdp) {
    AdoptHeldParts(gdp);

    JsonDict d;
    d.Set("Version", Globals::VERSION());
    d.Set("MusicVolume", MusicVolume);
    d.Set("SoundFxVolume", SoundFxVolume);
    d.Set("VehicleID", VehicleID);
    d.Set("InputMode", static_cast<int>(InputMode));
    d.Set("Quality", static_cast<int>(GameQuality));
    d.Set("Gearbox", static_cast<int>(Gearbox));
    d.Set("Rated", Rated ? 1 : 0);
    d.Set("DriveCam", DriveCam);
    d.Set("Traffic", Traffic ? 1 : 0);
    d.Set("DeviceID", DeviceID());
    d.Set("TotalPlayTime", TotalPlayTimeSeconds());
    if (Gamepad) d.Set("Gamepad", 1);
    if (SSensitivity != 1.0f) d.Set("Steering", SSensitivity);
    if (DayNightType != 0) d.Set("DayNightType", DayNightType);
    if (RainMode != 0) d.Set("RainMode", RainMode);
    if (ShadowMode != 0) d.Set("ShadowMode", ShadowMode);
    if (MirrorMode != 0) d.Set("MirrorMode", MirrorMode);
    d.Set("Profile", _activeProfile.Dict());

    if (APIManager* api = APIManager::Instance()) {
        _heldServiceState = api->Serialize();
        _serviceStateOwner = api;
    } else if (!_heldServiceState.IsNull()) {
        Log::Warning("LocalPlayer: no gateway; the save keeps the service state of the last load or save");
    } else {
        Log::Warning("LocalPlayer: no gateway and no service state; the save has no \"LS\"");
    }
    if (!_heldServiceState.IsNull()) d.Set("LS", _heldServiceState);

    d.Set("Achievements", AchievementManager::Instance().Serialize());

    if (gdp) {
        _heldGameData = gdp->Data();
        _gameDataOwner = gdp;
    } else if (!_heldGameData.IsNull()) {
        Log::Warning("LocalPlayer: no catalogue; the save keeps the game data of the last load or save");
    } else {
        Log::Warning("LocalPlayer: no catalogue and no game data; the save has no \"GameData\"");
    }
    if (!_heldGameData.IsNull()) d.Set("GameData", _heldGameData);
    return d;
}

bool LocalPlayer::LoadFromString(std::optional<std::string_view> data, GameDataProperties* gdp) {
    if (!data) return false;
    std::string error;
    std::optional<JsonDict> parsed = JsonReader::ParseDict(*data, &error);
    if (!parsed) {
        Log::Info("LocalPlayer: the save is not a JSON object (" + error + ")");
        return false;
    }
    const JsonDict& d = *parsed;
    (void)QVTools::GetDictString("Version", d);  // read; nothing depends on it
    MusicVolume = QVTools::GetDictFloat("MusicVolume", d);
    SoundFxVolume = QVTools::GetDictFloat("SoundFxVolume", d);
    VehicleID = QVTools::GetDictInt("VehicleID", d);
    InputMode = static_cast<::InputMode>(QVTools::GetDictInt("InputMode", d));
    Gearbox = static_cast<GearboxType>(QVTools::GetDictInt("Gearbox", d));
    GameQuality = static_cast<Quality>(QVTools::GetDictInt("Quality", d));
    if (std::optional<std::string> spawn = PresentText(d, "Spawn")) Spawn = std::move(*spawn);
    Rated = ReadsAsOne("Rated", d);
    if (d.Has("Traffic")) Traffic = ReadsAsOne("Traffic", d);
    DriveCam = QVTools::GetDictInt("DriveCam", d);
    if (d.Has("Steering")) SSensitivity = QVTools::GetDictFloat("Steering", d);
    if (d.Has("DayNightType")) DayNightType = QVTools::GetDictInt("DayNightType", d);
    if (d.Has("RainMode")) RainMode = QVTools::GetDictInt("RainMode", d);
    if (d.Has("ShadowMode")) ShadowMode = QVTools::GetDictInt("ShadowMode", d);
    if (d.Has("MirrorMode")) MirrorMode = QVTools::GetDictInt("MirrorMode", d);
    if (std::optional<std::string> id = PresentText(d, "DeviceID")) _deviceid = std::move(*id);
    if (d.Has("TotalPlayTime")) {
        // A negative time (or one that wrapped round its 32 bits) counts as none played.
        _totalPlayTime = QVTools::GetDictInt("TotalPlayTime", d);
        if (_totalPlayTime < 0) {
            Log::Warning("LocalPlayer: the save's play time " + std::to_string(_totalPlayTime) + " is negative; read as 0");
            _totalPlayTime = 0;
        }
    }
    if (d.Has("Gamepad")) Gamepad = ReadsAsOne("Gamepad", d);

    if (JsonDict profile = SubDocument(d, "Profile"); !profile.IsNull()) _activeProfile = Profile(profile);

    if (JsonDict gameData = SubDocument(d, "GameData"); !gameData.IsNull()) {
        // Held as well, so a save made before a catalogue exists writes it back unchanged.
        _heldGameData = gameData;
        _gameDataOwner = gdp;
        if (gdp) gdp->SetData(gameData);
    }

    if (JsonDict ls = SubDocument(d, "LS"); !ls.IsNull()) {
        // Without a gateway the state waits here for the next one, instead of a later save
        // writing that gateway's fresh defaults over the player's funds.
        APIManager* api = APIManager::Instance();
        _heldServiceState = ls;
        _serviceStateOwner = api;
        if (api)
            api->Deserialize(ls);
        else
            Log::Info("LocalPlayer: no gateway; the service state of the save is kept for it");
    }

    if (JsonDict achievements = SubDocument(d, "Achievements"); !achievements.IsNull())
        AchievementManager::Instance().DeSerialize(achievements);
    return true;
}

// --- The device copy ------------------------------------------------------------------------

void LocalPlayer::Save(GameDataProperties* gdp) {
    const JsonDict doc = PrepareSaveData(gdp);
    // A document missing a part is fine for a first save, never as a replacement: the stored
    // one may be the only copy of the player's funds or vehicles.
    if ((!doc.Has("LS") || !doc.Has("GameData")) && Prefs::HasKey(kSaveKey)) {
        Log::Warning("LocalPlayer: Save without service state or game data; the stored save is kept");
        return;
    }
    if (_deviceCopyAtRisk) {
        Log::Error("LocalPlayer: Save skipped: the stored save did not open and could not be kept aside");
        return;
    }
    const std::string text = JsonWriter::Write(doc);
    const std::string uniqueid = _activeProfile.UniqueId().value_or("");
    if (uniqueid.empty()) Log::Info("LocalPlayer: Save with no Uniqueid");
    std::optional<SaveCipher::Sealed> sealed = SaveCipher::Seal(text, uniqueid);
    if (!sealed) return;

    Prefs::SetString(kSaveKey, sealed->save);
    Prefs::SetString(kSerialKey, sealed->serial);
    Prefs::SetString(kUniqueIdKey, uniqueid);
    // Prefs writes the whole file atomically: a crash here leaves the previous save whole.
    if (!Prefs::Save()) Log::Error("LocalPlayer: the save could not be written; the previous one stays on disk");

    if (Services) StartCloudWrite(sealed->save, sealed->serial, uniqueid);
}

bool LocalPlayer::LoadFromLocal(GameDataProperties* gdp) {
    if (!Prefs::HasKey(kSaveKey)) return false;
    const std::string save = Prefs::GetString(kSaveKey);
    const std::string serial = Prefs::GetString(kSerialKey);
    const std::string uniqueid = Prefs::GetString(kUniqueIdKey);
    std::optional<std::string> text = SaveCipher::Open(save, serial, uniqueid);
    if (text && LoadFromString(*text, gdp)) return true;
    // The player's progress may be in there (sealed with other letters, say): the next Save
    // must not be the end of it.
    _deviceCopyAtRisk = !Prefs::KeepCopy("the stored save does not open");
    if (_deviceCopyAtRisk) Log::Error("LocalPlayer: the stored save does not open and is not kept; it is not saved over");
    return false;
}

// --- The server copy ------------------------------------------------------------------------

std::string LocalPlayer::GetSaveForServer(GameDataProperties* gdp) {
    JsonDict doc = PrepareSaveData(gdp);
    doc.Remove("Profile");
    doc.Remove("DeviceID");
    return JsonWriter::Write(doc);
}

std::string LocalPlayer::GetSaveSerial(std::string_view s, std::string_view key, std::string_view offset) {
    std::string text;
    text.reserve(offset.size() * 2 + key.size() + s.size());
    text.append(offset).append(key).append(s).append(offset);
    return QVTools::GetBase64(QVTools::GetMD5(text));
}

bool LocalPlayer::LoadServerSave(const JsonDict& data, GameDataProperties* gdp, std::string_view offset) {
    const std::optional<std::string> save = QVTools::GetDictString("save", data);
    if (!save || save->empty()) return false;
    std::optional<std::string> text = QVTools::GetBytes(*save);
    if (!text) {
        Log::Info("LocalPlayer: the server copy is not Base64; not applied");
        return false;
    }
    // The answer is checked with the fixed letters where the upload is signed with the save key.
    const std::optional<std::string> qv = QVTools::GetDictString("qv", data);
    if (!qv || *qv != GetSaveSerial(*text, GameConfig::Current().savePassword, offset)) {
        Log::Info("LocalPlayer: the server copy does not match its signature; not applied");
        return false;
    }
    // Checked before the save key changes, so a copy that cannot be applied changes nothing.
    if (!JsonReader::ParseDict(*text)) {
        Log::Info("LocalPlayer: the server copy is not a JSON object; not applied");
        return false;
    }
    const JsonValue* key = data.Find("savekey");
    _activeProfile.SetSaveKey(key && key->IsString() ? std::optional<std::string>(key->AsString()) : std::nullopt);
    return LoadFromString(*text, gdp);
}
