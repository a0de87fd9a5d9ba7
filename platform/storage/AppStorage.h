#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The app's storage folder: whole files by name, in the top level of the folder only.
// Names are checked: empty, ".", "..", anything with '/', '\\', ".." or a NUL, and names shaped
// like our temporary files are refused with a Log::Error "AppStorage: refused file name ...".
// Writes are atomic: the old file stays whole until the new one is complete on disk.
// Safe to call from several threads.
class AppStorage {
public:
    // Uses `folder` from now on, creating it (and its parents) if missing, and removes stale
    // temporary files of writes that died (RegularFile::RemoveStaleTemporaries). Returns false
    // (and logs) if it cannot be created; the folder is switched anyway, so a later write retries.
    static bool SetFolder(const std::filesystem::path& folder);
    // The folder in use: the one last set, else DefaultFolder().
    static std::filesystem::path Folder();
    // $XDG_DATA_HOME/hydrant, else ~/.local/share/hydrant (else a relative "hydrant-data" when
    // there is no home at all).
    static std::filesystem::path DefaultFolder();
    // True if a file can be made in the folder in use; else false with `why` set. Nothing is
    // left behind.
    static bool CheckWritable(std::string& why);
    // Counts SetFolder calls, so caches of the folder's contents (Prefs) notice a switch.
    static std::uint64_t FolderGeneration();

    // Top-level regular files, sorted by name; temporary files of unfinished writes are left out.
    static std::vector<std::string> ListFiles();
    static bool Exists(std::string_view name);
    // The whole file, or none if it is missing (quietly) or unreadable (with a Log::Error). Only
    // regular files are read, and a read never waits (a named pipe or a device is unreadable).
    static std::optional<std::string> ReadFile(std::string_view name);
    // Replaces the file atomically: a temporary file in the same folder, flushed and synced,
    // renamed over the target, then the folder synced. On failure the temporary file is removed
    // and the old file is left as it was.
    static bool WriteFile(std::string_view name, std::string_view bytes);
    // True if the file was there and has been removed.
    static bool DeleteFile(std::string_view name);
    // Moves `from` to `to` at once (whatever kind of entry `from` is), replacing a file `to`.
    // False when `from` is missing (quietly) or the rename fails (logged).
    static bool RenameFile(std::string_view from, std::string_view to);

    // True if `name` may be used (without logging).
    static bool IsValidName(std::string_view name);
    // True if `name` is one of our temporary files: "<name>.tmp-" followed by 16 hex digits.
    static bool IsTemporaryName(std::string_view name);

    // For tests only: called after the temporary file is complete and before the rename;
    // returning false makes the write fail there, as a crash at that moment would.
    static std::function<bool()> testFailBeforeRename;
};
