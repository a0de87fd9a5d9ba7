#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// Whole files by path, for the code that keeps the player's data and reads the settings:
// reads that open only regular files and never wait (a named pipe, a device or a folder in
// place of a file is refused at once), atomic replacement, and the temporary files that
// replacement leaves behind when the process dies in the middle.
class RegularFile {
public:
    enum class Status { Ok, Missing, NotRegular, Failed };
    struct Contents {
        Status status = Status::Failed;
        std::string bytes;  // the whole file when Ok
        std::string error;  // why it could not be read, for a log line ("" when Ok or Missing)
        bool Ok() const { return status == Status::Ok; }
    };

    static Contents Read(const std::filesystem::path& path);

    // Replaces `path` atomically: a temporary file beside it, written, synced, renamed over it,
    // then the folder synced. `beforeRename` (tests) returning false fails the write at that
    // moment, as a crash would. On failure the temporary is removed, `path` is as it was and
    // `error` says why. `folderSynced`, when given, tells whether the folder sync succeeded.
    static bool WriteAtomic(const std::filesystem::path& path, std::string_view bytes, std::string& error,
                            const std::function<bool()>& beforeRename = {}, bool* folderSynced = nullptr);

    // "<name>.tmp-" and 16 random hexadecimal digits: the temporary file of a write to `name`.
    static std::string TemporaryName(std::string_view name);
    static bool IsTemporaryName(std::string_view name);

    // A temporary file this old belongs to a write that died: no write takes that long.
    static constexpr std::chrono::seconds kStaleAge{120};
    // Removes our temporary files at the top of `folder` that were last changed at least `age`
    // ago (younger ones may belong to a write in progress in another process); returns how many.
    static int RemoveStaleTemporaries(const std::filesystem::path& folder, std::chrono::seconds age = kStaleAge);

    // Makes a rename or removal in `folder` durable; false when the folder cannot be synced.
    static bool SyncFolder(const std::filesystem::path& folder);

    // For tests only: an error number (errno) for `path` makes a read of an existing file fail
    // with it, as a file without read permission would for a test run too privileged to see one.
    // 0 reads normally.
    static inline std::function<int(const std::filesystem::path&)> testReadError;
};
