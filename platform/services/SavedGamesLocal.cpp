/*
 * Stores each saved game as one JSON file holding a revision number and a list of copies, of which
 * the first is the current one and more than one means a conflict. The public calls of the service
 * only post their work, so sign-in, settings and the file are examined when the answer is due.
 * Open settles a conflict and remembers the bytes and revision under a new handle in _open. Reads
 * are served from that memory, while a commit compares the remembered revision with the file to
 * choose between replacing the current copy and adding a conflicting one.
 */
#include "platform/storage/Hex.h"
#include "platform/services/SavedGamesLocal.h"


#include <utility>

#include "platform/engine/Log.h"
#include "platform/json/JsonList.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonValue.h"
#include "platform/json/JsonWriter.h"
#include "platform/services/GamesServices.h"
#include "platform/services/ServiceSettings.h"
#include "platform/storage/AppStorage.h"
#include "platform/storage/DamagedCopies.h"
#include "platform/storage/RegularFile.h"

namespace {
constexpr std::string_view kOwner = "SavedGamesLocal";

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

// Wall-clock time, because it is stored and compared across runs. A device clock set back makes a
// newer commit look older to MostRecentlySaved.
std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Treats a value of the wrong type like a missing one, so callers need a single null check.
const JsonValue* FindKind(const JsonDict& d, std::string_view key, bool (JsonValue::*test)() const noexcept) {
    const JsonValue* v = d.Find(key);
    return v && (v->*test)() ? v : nullptr;
}

// Accepts a copy only as a whole: a missing field, a wrong type, bad hex or a negative played time
// rejects it.
std::optional<SavedGamesLocal::Version> ReadVersion(const JsonValue& value) {
    const JsonDict d = value.AsDict();
    if (d.IsNull()) return std::nullopt;
    const JsonValue* played = FindKind(d, "playedTimeMs", &JsonValue::IsLong);
    const JsonValue* modified = FindKind(d, "modifiedMs", &JsonValue::IsLong);
    const JsonValue* description = FindKind(d, "description", &JsonValue::IsString);
    const JsonValue* data = FindKind(d, "data", &JsonValue::IsString);
    if (!played || !modified || !description || !data) return std::nullopt;
    std::optional<std::string> bytes = Hex::Decode(data->AsString());
    std::optional<std::string> text = Hex::Decode(description->AsString());
    if (!bytes || !text || played->AsLong() < 0) return std::nullopt;
    SavedGamesLocal::Version v;
    v.bytes = std::move(*bytes);
    v.description = std::move(*text);
    v.playedTime = std::chrono::milliseconds(played->AsLong());
    v.modifiedMs = modified->AsLong();
    return v;
}

// The keys and encodings must match ReadVersion, otherwise a file written here counts as damaged
// at its next reading and is moved aside.
JsonDict WriteVersion(const SavedGamesLocal::Version& v) {
    return JsonDict{{"playedTimeMs", static_cast<long long>(v.playedTime.count())},
                    {"modifiedMs", static_cast<long long>(v.modifiedMs)},
                    {"description", Hex::Encode(v.description)},  // hex: any bytes survive the JSON file
                    {"data", Hex::Encode(v.bytes)}};
}

// The index of the copy that `policy` keeps; on a tie the earlier one, so the current copy wins.
std::size_t Keep(const std::vector<SavedGamesLocal::Version>& versions, SavedGames::ConflictPolicy policy) {
    // Needs at least one copy for the index to be valid. Played times of 5000, 9000 and 9000 ms
    // give index 1, since only a strictly greater value takes over.
    std::size_t best = 0;
    for (std::size_t i = 1; i < versions.size(); ++i) {
        const bool better = policy == SavedGames::ConflictPolicy::LongestPlaytime
                                ? versions[i].playedTime > versions[best].playedTime
                                : versions[i].modifiedMs > versions[best].modifiedMs;
        if (better) best = i;
    }
    return best;
}
}  // namespace

SavedGamesLocal::Settings SavedGamesLocal::Settings::FromJson(const JsonDict& dict) {
    Settings s;
    ServiceSettings::Read(dict, "answerSeconds", s.answerSeconds, kOwner);
    ServiceSettings::Read(dict, "openFails", s.openFails, kOwner);
    ServiceSettings::Read(dict, "readFails", s.readFails, kOwner);
    ServiceSettings::Read(dict, "commitFails", s.commitFails, kOwner);
    ServiceSettings::Read(dict, "deleteFails", s.deleteFails, kOwner);
    return s;
}

SavedGamesLocal::SavedGamesLocal() : SavedGamesLocal(Settings()) {}

SavedGamesLocal::SavedGamesLocal(Settings settings, std::function<bool()> isSignedIn)
    : _settings(settings), _isSignedIn(std::move(isSignedIn)) {}

void SavedGamesLocal::OnServiceReset() {
    // The stored games stay, as they would on the service; only this run's handles go.
    _open.clear();
    // _nextHandle is not reset, so a Game kept from before the reset cannot match a later opening.
    _openCount = _commitCount = 0;
}

std::filesystem::path SavedGamesLocal::Folder() { return AppStorage::Folder() / std::string(folderName); }

// The name becomes a file name in Folder(). Names of the form used for damaged copies are refused,
// so a game cannot open or overwrite one that was set aside.
bool SavedGamesLocal::IsValidName(std::string_view name) {
    return AppStorage::IsValidName(name) && !DamagedCopies::IsCopyName(name);
}

// Evaluated at each check, so a player who signs out between a call and its answer gets
// NotSignedIn.
bool SavedGamesLocal::SignedIn() const { return _isSignedIn ? _isSignedIn() : GamesServices::Current()->IsSignedIn(); }

// --- The stored records ----------------------------------------------------------------------

std::optional<SavedGamesLocal::Record> SavedGamesLocal::ReadRecord(const std::string& name) const {
    // There are three outcomes: the stored record, an empty record when the file is missing or was
    // set aside as damaged, and nullopt when it could be neither used nor moved. Callers must stop
    // on nullopt, because a write would then replace data that is still in place.
    const std::filesystem::path folder = Folder();
    // The tidying runs before the first read and again only when the generation number differs
    // from the one remembered.
    if (const std::uint64_t generation = AppStorage::FolderGeneration(); generation != _tidiedGeneration) {
        _tidiedGeneration = generation;
        if (const int removed = RegularFile::RemoveStaleTemporaries(folder))
            Log::Info(std::string(kOwner) + ": removed " + std::to_string(removed) +
                      " temporary file(s) of writes that did not finish");
    }
    RegularFile::Contents file = RegularFile::Read(folder / name);
    if (file.status == RegularFile::Status::Missing) return Record{};
    if (!file.Ok()) {
        // Nothing to parse and nothing to copy: the call fails, and the entry stays as it is.
        Log::Error(std::string(kOwner) + ": cannot read saved game " + Quoted(name) + ": " + file.error);
        return std::nullopt;
    }

    Record record;
    std::string why;
    std::optional<JsonDict> d = JsonReader::ParseDict(file.bytes, &why);
    const JsonValue* revision = d ? FindKind(*d, "revision", &JsonValue::IsLong) : nullptr;
    const JsonValue* versions = d ? FindKind(*d, "versions", &JsonValue::IsList) : nullptr;
    if (d && (!revision || !versions || revision->AsLong() < 0)) why = "not a saved-game record";
    // From here an empty why means the record is good so far. This relies on ParseDict filling why
    // whenever it returns nothing, as revision and versions are used without another check.
    if (why.empty()) {
        record.revision = static_cast<std::uint64_t>(revision->AsLong());
        for (const JsonValue& element : versions->AsList()) {
            std::optional<Version> v = ReadVersion(element);
            // One damaged copy condemns the whole file, including copies already read, so that the
            // file is set aside complete instead of being rewritten without the bad part.
            if (!v) {
                why = "a copy is damaged";
                break;
            }
            record.versions.push_back(std::move(*v));
        }
    }
    if (why.empty()) return record;

    // Set aside, so the next commit does not destroy what may be rescued.
    std::string error;
    if (!DamagedCopies::MoveAside(folder, name, error)) {
        Log::Error(std::string(kOwner) + ": saved game " + Quoted(name) + " is unreadable (" + why +
                   ") and could not be set aside (" + error + ")");
        return std::nullopt;
    }
    Log::Error(std::string(kOwner) + ": saved game " + Quoted(name) + " is unreadable (" + why + "); kept as " +
               DamagedCopies::Name(name, 0));
    return Record{};
}

bool SavedGamesLocal::WriteRecord(const std::string& name, const Record& record) const {
    const std::filesystem::path path = Folder() / name;
    // A record without copies stands for a deleted game. Removing a file that does not exist is no
    // error, so deleting a game that was opened but never committed succeeds.
    if (record.versions.empty()) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        if (!ec) return true;
        Log::Error(std::string(kOwner) + ": cannot delete saved game " + Quoted(name) + ": " + ec.message());
        return false;
    }
    JsonList versions;
    for (const Version& v : record.versions) versions.Add(WriteVersion(v));
    const JsonDict d{{"revision", static_cast<long long>(record.revision)}, {"versions", versions}};
    std::string error;
    std::error_code ec;
    // The error code is not examined; if the folder could not be made, the write below fails and
    // reports it.
    std::filesystem::create_directories(path.parent_path(), ec);
    if (RegularFile::WriteAtomic(path, JsonWriter::Write(d), error)) return true;
    Log::Error(std::string(kOwner) + ": cannot write saved game " + Quoted(name) + ": " + error);
    return false;
}

// An invalid name, a game that does not exist and an unreadable one all give an empty list.
// Although const, the call can move a damaged file aside through ReadRecord.
std::vector<SavedGamesLocal::Version> SavedGamesLocal::StoredVersions(std::string_view name) const {
    if (!IsValidName(name)) return {};
    std::optional<Record> record = ReadRecord(std::string(name));
    return record ? std::move(record->versions) : std::vector<Version>{};
}

// A game opened while new holds revision 0. The first copy added here raises the file to 1, so a
// commit from that handle adds a second copy. If a copy already exists at revision 4, the number
// stays 4 and the commit replaces that copy, with the added one left behind it as a conflict.
bool SavedGamesLocal::AddVersionFromAnotherDevice(std::string_view name, Version version) {
    if (!IsValidName(name)) return false;
    std::optional<Record> record = ReadRecord(std::string(name));
    if (!record) return false;
    // Another device does not change the copy this one has opened; it leaves a conflict.
    if (record->versions.empty()) ++record->revision;
    record->versions.push_back(std::move(version));
    return WriteRecord(std::string(name), *record);
}

// Describes the current copy, even when conflicting ones follow it. An empty record leaves the
// zero defaults, so lastModifiedMs is 0 for a game never committed.
SavedGames::Game SavedGamesLocal::Describe(const std::string& name, const Record& record, std::uint64_t handle) {
    Game game;
    game.name = name;
    game.handle = handle;
    if (!record.versions.empty()) {
        const Version& v = record.versions.front();
        game.description = v.description;
        game.playedTime = v.playedTime;
        game.lastModifiedMs = v.modifiedMs;
    }
    return game;
}

// --- Calls ------------------------------------------------------------------------------------

// Every call is answered: an exception while working out the answer (out of memory, a file
// system error) answers InternalError instead of leaving the caller waiting for ever.
template <class Work>
SavedGames::Status SavedGamesLocal::Answer(std::string_view call, const std::string& name, Work&& work) {
    try {
        return work();
    } catch (const std::exception& e) {
        Log::Error(std::string(kOwner) + ": " + std::string(call) + " of " + Quoted(name) + " failed: " + e.what());
    } catch (...) {
        Log::Error(std::string(kOwner) + ": " + std::string(call) + " of " + Quoted(name) + " failed");
    }
    return Status::InternalError;
}

void SavedGamesLocal::Open(std::string_view name, DataSource, ConflictPolicy policy, OpenCallback onOpened) {
    ++_openCount;
    Post(_settings.answerSeconds, [this, name = std::string(name), policy, onOpened = std::move(onOpened)] {
        Game game;
        game.name = name;
        const Status status = Answer("the opening", name, [&] {
            if (!SignedIn()) return Status::NotSignedIn;
            if (!IsValidName(name)) return Status::BadInput;
            if (_settings.openFails) return Status::InternalError;
            std::optional<Record> record = ReadRecord(name);
            if (!record) return Status::InternalError;
            if (record->versions.size() > 1) {
                const std::size_t keep = Keep(record->versions, policy);
                Log::Info(std::string(kOwner) + ": " + std::to_string(record->versions.size()) +
                          " conflicting copies of " + Quoted(name) + "; kept the one " +
                          (policy == ConflictPolicy::LongestPlaytime ? "played longest" : "saved last"));
                Version kept = std::move(record->versions[keep]);
                record->versions.assign(1, std::move(kept));
                // Raised so that a handle opened before the conflict was settled no longer
                // matches, and its commit adds a copy instead of overwriting the kept one.
                ++record->revision;
                // Should the write fail, the opening still answers with the kept copy; the
                // conflict is settled again next time.
                WriteRecord(name, *record);
            }
            const std::uint64_t handle = _nextHandle++;
            // The bytes are copied, so reads show the game as it was at the opening whatever is
            // committed later. If settling the conflict could not be written, the handle holds,
            // say, revision 5 while the file is still at 4, and a commit then adds a copy rather
            // than replacing one.
            _open[handle] =
                OpenGame{name, record->revision, record->versions.empty() ? "" : record->versions[0].bytes};
            game = Describe(name, *record, handle);
            return Status::Success;
        });
        if (status != Status::Success) {
            if (game.IsOpen()) _open.erase(game.handle);
            game = Game{};
            game.name = name;
        }
        // Called outside Answer, so an exception from the callback is logged by
        // LocalService::SampleInput and does not lead to a second answer.
        if (onOpened) onOpened(status, game);
    });
}

// Sign-in is checked first, then the handle, and the failure setting last, so a simulated failure
// is seen only with a valid handle.
SavedGames::Status SavedGamesLocal::CheckOpen(const Game& game, bool failSetting) const {
    if (!SignedIn()) return Status::NotSignedIn;
    const auto it = _open.find(game.handle);
    // Game is a plain struct that the caller can alter; comparing the name stops a live handle
    // from being used on another game's file.
    if (it == _open.end() || it->second.name != game.name) return Status::BadInput;
    return failSetting ? Status::InternalError : Status::Success;
}

void SavedGamesLocal::ReadBinaryData(const Game& game, ReadCallback onRead) {
    Post(_settings.answerSeconds, [this, game, onRead = std::move(onRead)] {
        const Status status = CheckOpen(game, _settings.readFails);
        static const std::string none;
        // After Success the entry exists, so the lookup inserts nothing. The callback gets a
        // reference into _open and must copy what it wants to keep. Reading leaves the handle open
        // for a later commit.
        const std::string& bytes = status == Status::Success ? _open[game.handle].bytes : none;
        if (onRead) onRead(status, bytes);
    });
}

void SavedGamesLocal::CommitUpdate(const Game& game, const MetadataUpdate& update, std::string bytes,
                                   CommitCallback onCommitted) {
    ++_commitCount;
    Post(_settings.answerSeconds, [this, game, update, bytes = std::move(bytes), onCommitted = std::move(onCommitted)] {
        Game answer;
        answer.name = game.name;
        const Status status = Answer("a commit", game.name, [&] {
            Status checked = CheckOpen(game, _settings.commitFails);
            // Returns before the erase, so a Game with an altered name does not use up the handle
            // it carries.
            if (checked == Status::BadInput) return checked;
            // When signed out, the handle has not been looked up yet, so this may insert an empty
            // entry, which the erase below removes again.
            const OpenGame opened = _open[game.handle];
            _open.erase(game.handle);  // one commit per opening, whatever its outcome
            if (checked != Status::Success) return checked;
            // The service keeps no negative played time; such a copy would not read back.
            if (update.playedTime && update.playedTime->count() < 0) return Status::BadInput;
            // Read again because other handles may have committed since the opening.
            std::optional<Record> record = ReadRecord(game.name);
            if (!record) return Status::InternalError;
            Version v;
            v.bytes = bytes;
            // Members missing from the update come from the Game that was passed in, not from the
            // file's current copy.
            v.playedTime = update.playedTime.value_or(game.playedTime);
            v.description = update.description.value_or(game.description);
            v.modifiedMs = NowMs();
            // Two handles opened at revision 3 show both paths: the first commit replaces the
            // current copy and makes it 4, the second finds 4 instead of 3 and is added as a
            // conflict. If the game has been deleted or set aside meanwhile, the commit becomes
            // its first copy.
            if (record->versions.empty() || record->revision == opened.revision) {
                if (record->versions.empty())
                    record->versions.push_back(std::move(v));
                else
                    record->versions[0] = std::move(v);
                ++record->revision;
            } else {
                // The copy changed since this handle opened it: keep both until an opening
                // settles the conflict.
                record->versions.push_back(std::move(v));
            }
            if (!WriteRecord(game.name, *record)) return Status::InternalError;
            // Describes the first copy, so after a conflict the answer shows the copy already
            // stored and not the one just added.
            answer = Describe(game.name, *record, 0);
            return Status::Success;
        });
        if (status != Status::Success) {
            answer = Game{};
            answer.name = game.name;
        }
        if (onCommitted) onCommitted(status, answer);
    });
}

void SavedGamesLocal::Delete(const Game& game, StatusCallback onDone) {
    Post(_settings.answerSeconds, [this, game, onDone = std::move(onDone)] {
        const Status status = Answer("a deletion", game.name, [&] {
            const Status checked = CheckOpen(game, _settings.deleteFails);
            // Unlike a commit, a refused or failed deletion leaves the handle open for another
            // try.
            if (checked != Status::Success) return checked;
            if (!WriteRecord(game.name, Record{})) return Status::InternalError;
            // Every handle of the name goes, because a game created anew counts its revisions from
            // 0 again: an old handle at revision 1 would match the new game after its first commit
            // and overwrite it.
            std::erase_if(_open, [&game](const auto& entry) { return entry.second.name == game.name; });
            return Status::Success;
        });
        if (onDone) onDone(status);
    });
}
