/*
 * Stores named files side by side in one folder shared by the whole process. SetFolder picks that
 * folder, and until then a default is worked out from the environment; the file calls ask Folder()
 * again each time, so a switch takes effect at the next call. Names given by callers go through
 * CheckName before they are joined to the folder. Reading and atomic writing are left to
 * RegularFile, and a missing file is reported by the return value alone, while other failures are
 * logged too.
 */
#include "platform/storage/AppStorage.h"

#include "platform/engine/Log.h"
#include "platform/storage/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

std::function<bool()> AppStorage::testFailBeforeRename;

namespace {

// The mutex guards both fields, which change together. `folder` stays empty until SetFolder is
// called, and that is what sends Folder() to the default.
struct FolderState {
    std::mutex mutex;
    std::optional<std::filesystem::path> folder;
    std::uint64_t generation = 0;
};

FolderState& State() {
    static FolderState state;
    return state;
}

std::string Quoted(std::string_view name) {
    // Names come from callers and may hold anything; keep the log line printable.
    std::string out = "\"";
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f) {
            static constexpr char digits[] = "0123456789abcdef";
            out += "\\x";
            // Two hex digits, high half first: a newline (0x0a) is written as \x0a. Bytes from
            // 0x80 up pass unchanged, so UTF-8 names stay readable.
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 15]);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out + "\"";
}

bool CheckName(std::string_view name) {
    if (AppStorage::IsValidName(name)) return true;
    Log::Error("AppStorage: refused file name " + Quoted(name));
    return false;
}

std::string ErrnoText(int error) { return std::strerror(error); }

}  // namespace

bool AppStorage::SetFolder(const std::filesystem::path& folder) {
    if (folder.empty()) {
        Log::Error("AppStorage: refused an empty folder path");
        return false;
    }
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    if (ec) absolute = folder;
    {
        FolderState& state = State();
        std::lock_guard lock(state.mutex);
        // Switched before the directory is created, so a false return from the steps below still
        // leaves the new folder selected and the generation raised. The lock ends before the disk
        // work, so other threads asking for the folder do not wait for it.
        state.folder = absolute;
        ++state.generation;
    }
    std::filesystem::create_directories(absolute, ec);
    if (ec || !std::filesystem::is_directory(absolute, ec)) {
        Log::Error("AppStorage: cannot create folder " + absolute.string() + (ec ? ": " + ec.message() : ""));
        return false;
    }
    if (const int removed = RegularFile::RemoveStaleTemporaries(absolute))
        Log::Info("AppStorage: removed " + std::to_string(removed) + " temporary file(s) of writes that did not finish");
    return true;
}

std::filesystem::path AppStorage::Folder() {
    {
        FolderState& state = State();
        std::lock_guard lock(state.mutex);
        // The copy is made while the lock is held; a reference could be changed by a SetFolder on
        // another thread.
        if (state.folder) return *state.folder;
    }
    return DefaultFolder();
}

std::filesystem::path AppStorage::DefaultFolder() {
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "hydrant";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "hydrant";
    // With neither variable usable the path is relative, so it depends on the working directory.
    return std::filesystem::path("hydrant-data");
}

bool AppStorage::CheckWritable(std::string& why) {
    // Named like a temporary file, so a crash right here leaves nothing that lasts.
    const std::filesystem::path probe = Folder() / RegularFile::TemporaryName("hydrant");
    // Creating a real file also catches a full disk or a read-only mount, which permission bits
    // would not show. O_EXCL makes the call fail instead of opening, and then unlinking, a file
    // that already exists.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = ErrnoText(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

// Rises with each accepted SetFolder, even for the same path, so a caller can compare it with a
// remembered value to learn that per-folder work is due again.
std::uint64_t AppStorage::FolderGeneration() {
    FolderState& state = State();
    std::lock_guard lock(state.mutex);
    return state.generation;
}

bool AppStorage::IsTemporaryName(std::string_view name) { return RegularFile::IsTemporaryName(name); }

bool AppStorage::IsValidName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The explicit length 3 keeps the zero byte in the set; without it the literal would end there
    // and names holding a zero byte would pass, only to be cut short by the C calls.
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
    // Refuses two dots anywhere, so "a..b" is invalid as well.
    if (name.find("..") != std::string_view::npos) return false;
    return !IsTemporaryName(name);
}

std::vector<std::string> AppStorage::ListFiles() {
    std::vector<std::string> names;
    const std::filesystem::path folder = Folder();
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) {
        if (ec != std::errc::no_such_file_or_directory)
            Log::Error("AppStorage: cannot list " + folder.string() + ": " + ec.message());
        return names;
    }
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) {
            Log::Error("AppStorage: listing " + folder.string() + " stopped: " + ec.message());
            break;
        }
        // A separate error code, so an entry whose type cannot be read is just skipped and does
        // not look like a failure of the listing itself.
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        std::string name = it->path().filename().string();
        // Only names the other calls accept; this also hides temporaries of unfinished writes.
        if (IsValidName(name)) names.push_back(std::move(name));
    }
    // Directory order is unspecified; sorting by bytes gives callers a repeatable list.
    std::sort(names.begin(), names.end());
    return names;
}

bool AppStorage::Exists(std::string_view name) {
    if (!CheckName(name)) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(Folder() / std::string(name), ec);
}

std::optional<std::string> AppStorage::ReadFile(std::string_view name) {
    if (!CheckName(name)) return std::nullopt;
    RegularFile::Contents file = RegularFile::Read(Folder() / std::string(name));
    if (file.status == RegularFile::Status::Missing) return std::nullopt;
    if (!file.Ok()) {
        Log::Error("AppStorage: cannot read " + Quoted(name) + ": " + file.error);
        return std::nullopt;
    }
    return std::move(file.bytes);
}

bool AppStorage::WriteFile(std::string_view name, std::string_view bytes) {
    if (!CheckName(name)) return false;
    // Taken once, so the folder created and the folder written to are the same even if SetFolder
    // runs in between.
    const std::filesystem::path folder = Folder();
    std::error_code ec;
    // The folder may have been removed under us; writing brings it back.
    std::filesystem::create_directories(folder, ec);
    std::string error;
    // A failed sync does not undo the write: the call still returns true and only warns that the
    // file may not survive a power cut.
    bool synced = true;
    if (RegularFile::WriteAtomic(folder / std::string(name), bytes, error, testFailBeforeRename, &synced)) {
        if (!synced) Log::Warning("AppStorage: could not sync " + folder.string() + " after writing " + Quoted(name));
        return true;
    }
    Log::Error("AppStorage: cannot write " + Quoted(name) + ": " + error);
    return false;
}

bool AppStorage::RenameFile(std::string_view from, std::string_view to) {
    if (!CheckName(from) || !CheckName(to)) return false;
    const std::filesystem::path folder = Folder();
    // rename replaces an existing `to` in one step, so its former contents are lost.
    if (::rename((folder / std::string(from)).c_str(), (folder / std::string(to)).c_str()) != 0) {
        // Saved at once, because building the log text may overwrite errno.
        const int error = errno;
        if (error != ENOENT)
            Log::Error("AppStorage: cannot rename " + Quoted(from) + " to " + Quoted(to) + ": " + ErrnoText(error));
        return false;
    }
    // Renaming changes the directory, not the file, so it is the folder that must be synced for
    // the new name to last. The result is not passed on.
    RegularFile::SyncFolder(folder);
    return true;
}

bool AppStorage::DeleteFile(std::string_view name) {
    if (!CheckName(name)) return false;
    const std::filesystem::path folder = Folder();
    if (::unlink((folder / std::string(name)).c_str()) != 0) {
        int error = errno;
        if (error != ENOENT) Log::Error("AppStorage: cannot delete " + Quoted(name) + ": " + ErrnoText(error));
        // Also the answer when there was nothing to delete, so false does not mean that the file
        // is still there.
        return false;
    }
    RegularFile::SyncFolder(folder);
    return true;
}
