// LocalPlayer: the cloud saved game and the choice between the device and the cloud copy.
#include <algorithm>
#include <ctime>
#include <utility>

#include "core/Globals.h"
#include "core/LocalPlayer.h"
#include "core/QVTools.h"
#include "core/SaveCipher.h"
#include "platform/engine/Log.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"
#include "platform/storage/AppStorage.h"
#include "platform/storage/DamagedCopies.h"
#include "platform/storage/Prefs.h"

namespace {

using Status = SavedGames::Status;

std::string StatusName(Status status) { return SavedGames::StatusName(status); }

// "Saved game at " and the local date and time in the C library's default form.
std::string SaveDescription() {
    // The zero-filled buffer keeps the text terminated. In the C locale, "%c" gives 24 characters,
    // well within the 64.
    const std::time_t now = std::chrono::system_clock::to_time_t(QVTools::Now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[64] = {};
    std::strftime(text, sizeof text, "%c", &local);
    return std::string("Saved game at ") + text;
}

// Opens the one saved game that writing, start-up reading and deleting share, so they all address
// the same name. The callback may hold a raw player pointer because the answer is dropped once
// `alive` has expired. When copies conflict, the one with the longest played time wins, which is
// why OnSaveGameOpened fills in playedTime.
void Open(std::weak_ptr<int> alive, SavedGames::OpenCallback then) {
    SavedGames::Current()->Open(
        Globals::CloudSaveName, SavedGames::DataSource::ReadCacheOrNetwork, SavedGames::ConflictPolicy::LongestPlaytime,
        [alive = std::move(alive), then = std::move(then)](Status s, const SavedGames::Game& g) {
            if (!alive.expired()) then(s, g);
        });
}

}  // namespace

// --- Writing --------------------------------------------------------------------------------

void LocalPlayer::StartCloudWrite(const std::string& save, const std::string& serial, const std::string& uniqueid) {
    // One write at a time; the device copy is already stored and the next save catches up.
    if (_savebin) {
        Log::Info("GooglePlayServices Cloud save in progress!");
        return;
    }
    // Tested before _savebin is filled: returning later would leave a write marked as in progress
    // that nothing ever finishes.
    if (_cloudCopyAtRisk) {
        Log::Error("LocalPlayer: cloud save skipped: the cloud copy did not open and could not be kept aside");
        return;
    }
    // _savebin is both the payload and the "write in progress" mark. It must be filled before
    // Open, since OnSaveGameOpened gives up when it is empty. The three keys are the ones
    // OnSaveGameDataRead looks up.
    _savebin = JsonWriter::Write(JsonDict{{"save", save}, {"serial", serial}, {"uniqueid", uniqueid}});
    Open(_lifetime, [this](Status s, const SavedGames::Game& g) { OnSaveGameOpened(s, g); });
}

// Second step of a cloud write, between StartCloudWrite and OnSaveGameWritten. Giving up here has
// to clear _savebin, or every later cloud write would be refused as already in progress.
void LocalPlayer::OnSaveGameOpened(Status status, const SavedGames::Game& game) {
    Log::Info("OnSaveGameOpened: " + StatusName(status));
    if (status != Status::Success || !_savebin) {
        _savebin.reset();
        return;
    }
    SavedGames::MetadataUpdate update;
    // Played time goes out in milliseconds: 90 s of play becomes 90000. It is taken now, so it can
    // be slightly above the "TotalPlayTime" in _savebin, which was fixed when the document was
    // prepared.
    update.playedTime = std::chrono::duration_cast<std::chrono::milliseconds>(TotalPlayTime());
    update.description = SaveDescription();
    // CommitUpdate does not pass through the Open helper, so this callback needs its own lifetime
    // check before it touches `this`.
    std::weak_ptr<int> alive = _lifetime;
    SavedGames::Current()->CommitUpdate(game, update, *_savebin, [this, alive](Status s, const SavedGames::Game& g) {
        if (!alive.expired()) OnSaveGameWritten(s, g);
    });
}

// Ends the write whatever the status. A failed write is not repeated from here; the next Save
// builds a newer document and starts again.
void LocalPlayer::OnSaveGameWritten(Status status, const SavedGames::Game&) {
    Log::Info("OnSaveGameWritten: " + StatusName(status));
    _savebin.reset();
}

// --- Reading at start-up --------------------------------------------------------------------

void LocalPlayer::LoadCloudSaveGame() {
    Open(_lifetime, [this](Status s, const SavedGames::Game& g) { OnLoadGameOpened(s, g); });
}

// A failed open also counts as finished: ServiceInitializeCompleted says that the reading is over,
// not that a copy was found.
void LocalPlayer::OnLoadGameOpened(Status status, const SavedGames::Game& game) {
    Log::Info("OnLoadGameOpened: " + StatusName(status));
    if (status != Status::Success) {
        ServiceInitializeCompleted = true;
        return;
    }
    LoadGameData(game);
}

void LocalPlayer::LoadGameData(const SavedGames::Game& game) {
    std::weak_ptr<int> alive = _lifetime;
    SavedGames::Current()->ReadBinaryData(game, [this, alive](Status s, const std::string& data) {
        if (!alive.expired()) OnSaveGameDataRead(s, data);
    });
}

// Last step of the start-up read. ServiceSavedData is settled before ServiceInitializeCompleted is
// set, so code that waits for the flag finds the final result.
void LocalPlayer::OnSaveGameDataRead(Status status, const std::string& data) {
    Log::Info("OnSaveGameDataRead: " + StatusName(status));
    // Empty data means there is nothing to open and nothing to keep aside, so it leaves the cloud
    // free to be written.
    if (status == Status::Success && !data.empty()) {
        // A copy that does not parse, decrypt or match its serial is ignored: the device copy
        // decides alone. It is kept aside first, since the next save replaces it.
        if (std::optional<JsonDict> d = JsonReader::ParseDict(data)) {
            // A missing or non-text field becomes an empty string, and SaveCipher::Open then
            // decides whether the three parts belong together.
            const std::string save = QVTools::GetDictString("save", *d).value_or("");
            const std::string serial = QVTools::GetDictString("serial", *d).value_or("");
            const std::string uniqueid = QVTools::GetDictString("uniqueid", *d).value_or("");
            if (std::optional<std::string> text = SaveCipher::Open(save, serial, uniqueid))
                ServiceSavedData = std::move(*text);
        } else {
            Log::Info("LocalPlayer: the cloud copy is not a JSON object; ignored");
        }
        // Covers both failures above, text that is not a JSON object and a copy that does not
        // open. The raw bytes are kept, not the parsed fields.
        if (!ServiceSavedData) KeepCloudCopy(data);
    }
    ServiceInitializeCompleted = true;
}

// Decides whether StartCloudWrite may replace the cloud copy: once the bytes are stored it may,
// otherwise cloud writes are skipped while the device copy is still saved.
void LocalPlayer::KeepCloudCopy(const std::string& data) {
    std::string error;
    _cloudCopyAtRisk = !DamagedCopies::Keep(AppStorage::Folder(), kCloudCopyFile, data, error);
    if (_cloudCopyAtRisk)
        Log::Error("LocalPlayer: the cloud copy does not open and could not be kept (" + error +
                   "); it is not saved over");
    else
        Log::Warning("LocalPlayer: the cloud copy does not open; it is kept as " +
                     DamagedCopies::Name(kCloudCopyFile, 0) + " in the storage folder");
}

// --- The choice -----------------------------------------------------------------------------

bool LocalPlayer::Load(GameDataProperties* gdp) {
    int cloudTime = 0;
    // Being signed in is required as well as having text, so a copy read earlier is not used when
    // Services is false.
    const bool cloud = Services && ServiceSavedData && !ServiceSavedData->empty();
    if (cloud) {
        const JsonDict d = JsonReader::ParseDict(*ServiceSavedData).value_or(JsonDict::Null());
        // A negative play time counts as none, as it does for the device copy.
        cloudTime = std::max(0, QVTools::GetDictInt("TotalPlayTime", d));
    }
    // The device copy has to be applied first, because that is what sets StoredPlayTime for the
    // comparison. With 500 s on the device and 800 s in the cloud, both are applied and the cloud
    // values win; with 800 s in each, the device copy stands alone.
    if (LoadFromLocal(gdp)) {
        // Ties go to the device copy; keys the cloud lacks keep the device copy's values.
        if (!cloud || StoredPlayTime() >= cloudTime) return true;
        return LoadFromString(*ServiceSavedData, gdp);
    }
    // Without a usable device copy the cloud copy still needs at least 1 s of play; one with 0 s
    // is treated as no save.
    if (!cloud || cloudTime < 1) return false;
    return LoadFromString(*ServiceSavedData, gdp);
}

// --- Deleting -------------------------------------------------------------------------------

void LocalPlayer::DeleteSaveGame(std::function<void(bool)> onDone) {
    // The only path that answers within the call itself; otherwise onDone runs from a saved-games
    // callback.
    if (!Services) {
        Log::Info("LocalPlayer: DeleteSaveGame needs the games service; nothing deleted");
        if (onDone) onDone(false);
        return;
    }
    std::weak_ptr<int> alive = _lifetime;
    // The game has to be opened first, because Delete works on the opened game handed to this
    // callback.
    Open(alive, [onDone, alive](Status s, const SavedGames::Game& g) {
        Log::Info("DeleteSaveGame: " + StatusName(s));
        if (s != Status::Success) {
            if (onDone) onDone(false);
            return;
        }
        SavedGames::Current()->Delete(g, [onDone, alive](Status deleted) {
            Log::Info("DeleteSaveGame: deleted: " + StatusName(deleted));
            // The device copy goes only after the cloud one is gone, so a failed delete leaves
            // both. Removing "save" is enough: LoadFromLocal returns false without that key,
            // whatever "serial" and "uniqueid" still hold. The settings in memory are not reset.
            if (deleted == Status::Success && !alive.expired()) {
                Prefs::DeleteKey("save");
                Prefs::Save();
            }
            if (onDone) onDone(deleted == Status::Success);
        });
    });
}
