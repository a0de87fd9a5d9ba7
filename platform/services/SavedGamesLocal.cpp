#include "platform/storage/Hex.h"
#include "platform/services/SavedGamesLocal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/json/JsonList.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonValue.h"
#include "platform/json/JsonWriter.h"
#include "platform/services/GamesServices.h"
#include "platform/services/ServiceSettings.h"
#include "platform/storage/AppStorage.h"

namespace {
constexpr std::string_view kOwner = "SavedGamesLocal";
constexpr std::string_view kBadSuffix = ".bad";

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string TempSuffix() {
    static std::mt19937_64 rng{std::random_device{}()};
    std::ostringstream out;
    out << ".tmp-" << std::hex << rng();
    return out.str();
}

// Temporary file, flush, rename, sync of the folder: a crash leaves the old file or the new one,
// never half of either. AppStorage does the same for the top level of the storage folder only.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path temp = path.string() + TempSuffix();
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    if (::close(fd) != 0 || !written || ::rename(temp.c_str(), path.c_str()) != 0) {
        error = std::strerror(written ? errno : writeErrno);
        ::unlink(temp.c_str());
        return false;
    }
    if (const int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

const JsonValue* FindKind(const JsonDict& d, std::string_view key, bool (JsonValue::*test)() const noexcept) {
    const JsonValue* v = d.Find(key);
    return v && (v->*test)() ? v : nullptr;
}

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

JsonDict WriteVersion(const SavedGamesLocal::Version& v) {
    return JsonDict{{"playedTimeMs", static_cast<long long>(v.playedTime.count())},
                    {"modifiedMs", static_cast<long long>(v.modifiedMs)},
                    {"description", Hex::Encode(v.description)},  // hex: any bytes survive the JSON file
                    {"data", Hex::Encode(v.bytes)}};
}

// The index of the copy that `policy` keeps; on a tie the earlier one, so the current copy wins.
std::size_t Keep(const std::vector<SavedGamesLocal::Version>& versions, SavedGames::ConflictPolicy policy) {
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
    _openCount = _commitCount = 0;
}

std::filesystem::path SavedGamesLocal::Folder() { return AppStorage::Folder() / std::string(folderName); }

bool SavedGamesLocal::IsValidName(std::string_view name) {
    return AppStorage::IsValidName(name) && !name.ends_with(kBadSuffix);
}

bool SavedGamesLocal::SignedIn() const { return _isSignedIn ? _isSignedIn() : GamesServices::Current()->IsSignedIn(); }

// --- The stored records ----------------------------------------------------------------------

SavedGamesLocal::Record SavedGamesLocal::ReadRecord(const std::string& name) const {
    const std::filesystem::path path = Folder() / name;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return {};
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why = in.bad() ? "cannot be read" : "";

    Record record;
    if (why.empty()) {
        std::optional<JsonDict> d = JsonReader::ParseDict(text, &why);
        const JsonValue* revision = d ? FindKind(*d, "revision", &JsonValue::IsLong) : nullptr;
        const JsonValue* versions = d ? FindKind(*d, "versions", &JsonValue::IsList) : nullptr;
        if (d && (!revision || !versions || revision->AsLong() < 0)) why = "not a saved-game record";
        if (why.empty()) {
            record.revision = static_cast<std::uint64_t>(revision->AsLong());
            for (const JsonValue& element : versions->AsList()) {
                std::optional<Version> v = ReadVersion(element);
                if (!v) {
                    why = "a copy is damaged";
                    break;
                }
                record.versions.push_back(std::move(*v));
            }
        }
    }
    if (why.empty()) return record;

    const std::filesystem::path bad = path.string() + std::string(kBadSuffix);
    std::filesystem::rename(path, bad, ec);
    Log::Error(std::string(kOwner) + ": saved game " + Quoted(name) + " is unreadable (" + why + "); " +
               (ec ? "it could not be set aside: " + ec.message() : "kept as " + bad.filename().string()));
    return {};
}

bool SavedGamesLocal::WriteRecord(const std::string& name, const Record& record) const {
    const std::filesystem::path path = Folder() / name;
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
    if (WriteFileAtomic(path, JsonWriter::Write(d), error)) return true;
    Log::Error(std::string(kOwner) + ": cannot write saved game " + Quoted(name) + ": " + error);
    return false;
}

std::vector<SavedGamesLocal::Version> SavedGamesLocal::StoredVersions(std::string_view name) const {
    if (!IsValidName(name)) return {};
    return ReadRecord(std::string(name)).versions;
}

bool SavedGamesLocal::AddVersionFromAnotherDevice(std::string_view name, Version version) {
    if (!IsValidName(name)) return false;
    Record record = ReadRecord(std::string(name));
    // Another device does not change the copy this one has opened; it leaves a conflict.
    if (record.versions.empty()) ++record.revision;
    record.versions.push_back(std::move(version));
    return WriteRecord(std::string(name), record);
}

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

void SavedGamesLocal::Open(std::string_view name, DataSource, ConflictPolicy policy, OpenCallback onOpened) {
    ++_openCount;
    Post(_settings.answerSeconds, [this, name = std::string(name), policy, onOpened = std::move(onOpened)] {
        Game game;
        game.name = name;
        Status status = Status::Success;
        if (!SignedIn())
            status = Status::NotSignedIn;
        else if (!IsValidName(name))
            status = Status::BadInput;
        else if (_settings.openFails)
            status = Status::InternalError;
        if (status == Status::Success) {
            Record record = ReadRecord(name);
            if (record.versions.size() > 1) {
                const std::size_t keep = Keep(record.versions, policy);
                Log::Info(std::string(kOwner) + ": " + std::to_string(record.versions.size()) +
                          " conflicting copies of " + Quoted(name) + "; kept the one " +
                          (policy == ConflictPolicy::LongestPlaytime ? "played longest" : "saved last"));
                Version kept = std::move(record.versions[keep]);
                record.versions.assign(1, std::move(kept));
                ++record.revision;
                // Should the write fail, the opening still answers with the kept copy; the
                // conflict is settled again next time.
                WriteRecord(name, record);
            }
            const std::uint64_t handle = _nextHandle++;
            _open[handle] = OpenGame{name, record.revision, record.versions.empty() ? "" : record.versions[0].bytes};
            game = Describe(name, record, handle);
        }
        if (onOpened) onOpened(status, game);
    });
}

SavedGames::Status SavedGamesLocal::CheckOpen(const Game& game, bool failSetting) const {
    if (!SignedIn()) return Status::NotSignedIn;
    const auto it = _open.find(game.handle);
    if (it == _open.end() || it->second.name != game.name) return Status::BadInput;
    return failSetting ? Status::InternalError : Status::Success;
}

void SavedGamesLocal::ReadBinaryData(const Game& game, ReadCallback onRead) {
    Post(_settings.answerSeconds, [this, game, onRead = std::move(onRead)] {
        const Status status = CheckOpen(game, _settings.readFails);
        static const std::string none;
        const std::string& bytes = status == Status::Success ? _open[game.handle].bytes : none;
        if (onRead) onRead(status, bytes);
    });
}

void SavedGamesLocal::CommitUpdate(const Game& game, const MetadataUpdate& update, std::string bytes,
                                   CommitCallback onCommitted) {
    ++_commitCount;
    Post(_settings.answerSeconds, [this, game, update, bytes = std::move(bytes), onCommitted = std::move(onCommitted)] {
        Status status = CheckOpen(game, _settings.commitFails);
        Game answer;
        answer.name = game.name;
        if (status != Status::BadInput) {
            const OpenGame opened = _open[game.handle];
            _open.erase(game.handle);  // one commit per opening, whatever its outcome
            if (status == Status::Success) {
                Record record = ReadRecord(game.name);
                Version v;
                v.bytes = bytes;
                v.playedTime = update.playedTime.value_or(game.playedTime);
                v.description = update.description.value_or(game.description);
                v.modifiedMs = NowMs();
                if (record.versions.empty() || record.revision == opened.revision) {
                    if (record.versions.empty())
                        record.versions.push_back(std::move(v));
                    else
                        record.versions[0] = std::move(v);
                    ++record.revision;
                } else {
                    // The copy changed since this handle opened it: keep both until an opening
                    // settles the conflict.
                    record.versions.push_back(std::move(v));
                }
                if (!WriteRecord(game.name, record)) status = Status::InternalError;
                answer = Describe(game.name, record, 0);
            }
        }
        if (onCommitted) onCommitted(status, answer);
    });
}

void SavedGamesLocal::Delete(const Game& game, StatusCallback onDone) {
    Post(_settings.answerSeconds, [this, game, onDone = std::move(onDone)] {
        Status status = CheckOpen(game, _settings.deleteFails);
        if (status == Status::Success) {
            if (!WriteRecord(game.name, Record{}))
                status = Status::InternalError;
            else
                std::erase_if(_open, [&game](const auto& entry) { return entry.second.name == game.name; });
        }
        if (onDone) onDone(status);
    });
}
