#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Cloud saved games of the games-services SDK: named blobs of bytes with a played time and a
// description, kept by the service for the signed-in player. A game is opened first (which also
// settles conflicting copies left by other devices), then read or committed through the handle
// the opening gave; a handle serves one commit. Every answer is delivered on the main thread in
// a later frame than the call, never inside it.
//
// Sign-in belongs to GamesServices; calls made while signed out answer NotSignedIn.
class SavedGames {
public:
    enum class Status { Success, NotSignedIn, Timeout, InternalError, BadInput };
    // Where an opening may look. The local emulation has no network and treats both alike.
    enum class DataSource { ReadCacheOrNetwork, ReadNetworkOnly };
    // Which copy an opening keeps when several conflict.
    enum class ConflictPolicy { LongestPlaytime, MostRecentlySaved };

    // A saved game as an opening reports it: its metadata and the handle for one read or commit.
    struct Game {
        std::string name;
        std::string description;
        std::chrono::milliseconds playedTime{0};
        std::int64_t lastModifiedMs = 0;  // milliseconds since 1970 UTC; 0 when never committed
        std::uint64_t handle = 0;         // 0: not open (a commit's answer is never open)
        bool IsOpen() const { return handle != 0; }
    };
    // What a commit changes in the metadata; a member left empty keeps its value.
    struct MetadataUpdate {
        std::optional<std::chrono::milliseconds> playedTime;
        std::optional<std::string> description;
    };

    using OpenCallback = std::function<void(Status, const Game&)>;
    // The bytes are empty unless the status is Success.
    using ReadCallback = std::function<void(Status, const std::string& bytes)>;
    using CommitCallback = std::function<void(Status, const Game&)>;
    using StatusCallback = std::function<void(Status)>;

    virtual ~SavedGames() = default;

    // Opens (and, when it is new, creates) the saved game `name`. Callbacks may be empty.
    virtual void Open(std::string_view name, DataSource source, ConflictPolicy policy, OpenCallback onOpened) = 0;
    // The bytes of an opened game as they were when it was opened.
    virtual void ReadBinaryData(const Game& game, ReadCallback onRead) = 0;
    // Replaces the game's bytes and metadata and closes the handle.
    virtual void CommitUpdate(const Game& game, const MetadataUpdate& update, std::string bytes,
                              CommitCallback onCommitted) = 0;
    // Removes the saved game with every copy of it; `game` must be open.
    virtual void Delete(const Game& game, StatusCallback onDone = {}) = 0;

    // "success", "not signed in", "timeout", "internal error", "bad input".
    static const char* StatusName(Status status);

    // The SDK the game talks to: the installed one, else the local emulation with its default
    // settings, made on first use.
    static std::shared_ptr<SavedGames> Current();
    // Installs `savedGames` for the process; none goes back to the default emulation.
    static void Install(std::shared_ptr<SavedGames> savedGames);
};
