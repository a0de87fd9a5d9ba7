#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/JsonDict.h"
#include "platform/services/LocalService.h"
#include "platform/services/SavedGames.h"

// Cloud saved games as the service behaves for a device without network: each saved game is one
// file in a folder of its own, "savedgames" under the storage folder (AppStorage::Folder() at the
// moment of the call), replaced atomically, so the games outlive the run like a real cloud copy.
// Answers come in a later frame (LocalService) and take effect when they answer, in call order.
// Every call is answered. Only regular files are read, without waiting: a folder, a named pipe
// or a device in place of a saved game makes the calls on it fail (InternalError).
//
// A file holds the current copy and, after another device (or a stale handle) has committed,
// the copies that conflict with it; the next opening keeps one by its policy (longest played
// time, or most recently saved; a tie keeps the current copy) and drops the rest.
//
// Sign-in is the games service's: by default GamesServices::Current()->IsSignedIn(), or the
// function given to the constructor. Settings can make each call fail, so callers' failure
// paths can be tested.
class SavedGamesLocal final : public SavedGames, public LocalService {
public:
    struct Settings {
        float answerSeconds = 0.1f;  // from a call to its answer
        bool openFails = false;      // openings answer InternalError
        bool readFails = false;      // reads answer InternalError
        bool commitFails = false;    // commits answer InternalError and write nothing
        bool deleteFails = false;    // deletions answer InternalError and remove nothing

        // Over the defaults: {"answerSeconds", "openFails", "readFails", "commitFails",
        // "deleteFails"}.
        static Settings FromJson(const JsonDict& dict);
    };

    // One stored copy of a saved game.
    struct Version {
        std::string bytes;
        std::chrono::milliseconds playedTime{0};
        std::string description;
        std::int64_t modifiedMs = 0;
    };

    SavedGamesLocal();
    explicit SavedGamesLocal(Settings settings, std::function<bool()> isSignedIn = {});

    void Open(std::string_view name, DataSource source, ConflictPolicy policy, OpenCallback onOpened) override;
    void ReadBinaryData(const Game& game, ReadCallback onRead) override;
    void CommitUpdate(const Game& game, const MetadataUpdate& update, std::string bytes,
                      CommitCallback onCommitted) override;
    void Delete(const Game& game, StatusCallback onDone = {}) override;

    static constexpr std::string_view folderName = "savedgames";
    // The folder of the saved games under the storage folder in use.
    static std::filesystem::path Folder();
    // Names a saved game may have: a valid storage file name that is not shaped like a copy set
    // aside as unreadable ("….bad", "….bad.N").
    static bool IsValidName(std::string_view name);

    // What is stored under `name` right now: the current copy first, then the copies that
    // conflict with it; empty when nothing is stored (or the file is unreadable).
    std::vector<Version> StoredVersions(std::string_view name) const;
    // As another device's commit would: the copy becomes the stored one when there is none,
    // else a copy that conflicts with it until the next opening. Written at once; false when
    // the name is refused or the file cannot be written.
    bool AddVersionFromAnotherDevice(std::string_view name, Version version);

    Settings& GetSettings() { return _settings; }
    int OpenCount() const { return _openCount; }  // calls made, answered or not
    int CommitCount() const { return _commitCount; }
    std::size_t OpenHandles() const { return _open.size(); }

protected:
    void OnServiceReset() override;

private:
    // The stored record of one saved game. `revision` counts changes of the current copy, so a
    // commit can tell whether the copy it was opened on is still the current one.
    struct Record {
        std::uint64_t revision = 0;
        std::vector<Version> versions;
    };
    struct OpenGame {
        std::string name;
        std::uint64_t revision = 0;
        std::string bytes;
    };

    bool SignedIn() const;
    // The record of `name`; an empty one when none is stored. A damaged file is logged and set
    // aside as "<name>.bad" (DamagedCopies), so the next commit does not destroy what may be
    // rescued. None (logged) when the entry cannot be read at all (a folder, a pipe, a device,
    // a read error) or a damaged file cannot be set aside: the call then fails.
    std::optional<Record> ReadRecord(const std::string& name) const;
    template <class Work>
    static Status Answer(std::string_view call, const std::string& name, Work&& work);
    bool WriteRecord(const std::string& name, const Record& record) const;
    static Game Describe(const std::string& name, const Record& record, std::uint64_t handle);
    // Checks shared by the calls on an opened game; Success when `game` may be used.
    Status CheckOpen(const Game& game, bool failSetting) const;

    Settings _settings;
    std::function<bool()> _isSignedIn;
    std::map<std::uint64_t, OpenGame> _open;
    mutable std::uint64_t _tidiedGeneration = 0;  // storage folder whose stale temporaries are gone
    std::uint64_t _nextHandle = 1;  // never reset: a handle from before a reset stays invalid
    int _openCount = 0;
    int _commitCount = 0;
};
