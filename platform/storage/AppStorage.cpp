#include "platform/storage/AppStorage.h"

#include "platform/engine/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>

std::function<bool()> AppStorage::testFailBeforeRename;

namespace {

constexpr std::string_view tempMarker = ".tmp-";
constexpr std::size_t tempDigits = 16;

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

// Suffix for temporary files. Its own generator, so the game's seeded random stream is untouched.
std::string TempSuffix() {
    static std::mutex mutex;
    static std::mt19937_64 rng([] {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device() ^ static_cast<std::uint64_t>(::getpid());
    }());
    std::uint64_t value;
    {
        std::lock_guard lock(mutex);
        value = rng();
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string out(tempMarker);
    for (std::size_t i = 0; i < tempDigits; ++i) out.push_back(digits[(value >> (4 * (tempDigits - 1 - i))) & 15]);
    return out;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Makes a rename or unlink in the folder itself durable.
bool SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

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
        state.folder = absolute;
        ++state.generation;
    }
    std::filesystem::create_directories(absolute, ec);
    if (ec || !std::filesystem::is_directory(absolute, ec)) {
        Log::Error("AppStorage: cannot create folder " + absolute.string() + (ec ? ": " + ec.message() : ""));
        return false;
    }
    return true;
}

std::filesystem::path AppStorage::Folder() {
    {
        FolderState& state = State();
        std::lock_guard lock(state.mutex);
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
    return std::filesystem::path("hydrant-data");
}

bool AppStorage::CheckWritable(std::string& why) {
    // Named like a temporary file, so a crash right here leaves nothing that lasts.
    const std::filesystem::path probe = Folder() / ("hydrant" + TempSuffix());
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = ErrnoText(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

std::uint64_t AppStorage::FolderGeneration() {
    FolderState& state = State();
    std::lock_guard lock(state.mutex);
    return state.generation;
}

bool AppStorage::IsTemporaryName(std::string_view name) {
    if (name.size() < tempMarker.size() + tempDigits) return false;
    std::string_view tail = name.substr(name.size() - tempMarker.size() - tempDigits);
    if (tail.substr(0, tempMarker.size()) != tempMarker) return false;
    return std::all_of(tail.begin() + tempMarker.size(), tail.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool AppStorage::IsValidName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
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
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        std::string name = it->path().filename().string();
        // Only names the other calls accept; this also hides temporaries of unfinished writes.
        if (IsValidName(name)) names.push_back(std::move(name));
    }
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
    const std::filesystem::path path = Folder() / std::string(name);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        int error = errno;
        if (error != ENOENT) Log::Error("AppStorage: cannot read " + Quoted(name) + ": " + ErrnoText(error));
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        Log::Error("AppStorage: cannot read " + Quoted(name) + ": not a regular file");
        return std::nullopt;
    }
    std::string bytes;
    try {
        bytes.reserve(static_cast<std::size_t>(info.st_size));
        char buffer[65536];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) continue;
                int error = errno;
                ::close(fd);
                Log::Error("AppStorage: cannot read " + Quoted(name) + ": " + ErrnoText(error));
                return std::nullopt;
            }
            if (n == 0) break;
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
    } catch (const std::bad_alloc&) {
        ::close(fd);
        Log::Error("AppStorage: cannot read " + Quoted(name) + ": out of memory");
        return std::nullopt;
    }
    ::close(fd);
    return bytes;
}

bool AppStorage::WriteFile(std::string_view name, std::string_view bytes) {
    if (!CheckName(name)) return false;
    const std::filesystem::path folder = Folder();
    std::error_code ec;
    // The folder may have been removed under us; writing brings it back.
    std::filesystem::create_directories(folder, ec);

    std::filesystem::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temp = folder / (std::string(name) + TempSuffix());
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        Log::Error("AppStorage: cannot write " + Quoted(name) + ": " + ErrnoText(errno));
        return false;
    }

    auto fail = [&](const std::string& why) {
        ::unlink(temp.c_str());
        Log::Error("AppStorage: cannot write " + Quoted(name) + ": " + why);
        return false;
    };
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        int error = errno;
        ::close(fd);
        return fail(ErrnoText(error));
    }
    if (::close(fd) != 0) return fail(ErrnoText(errno));
    if (testFailBeforeRename && !testFailBeforeRename()) return fail("failure injected before the rename");
    if (::rename(temp.c_str(), (folder / std::string(name)).c_str()) != 0) return fail(ErrnoText(errno));
    // The data is in place; only its survival of a power cut is uncertain.
    if (!SyncFolder(folder))
        Log::Warning("AppStorage: could not sync " + folder.string() + " after writing " + Quoted(name));
    return true;
}

bool AppStorage::DeleteFile(std::string_view name) {
    if (!CheckName(name)) return false;
    const std::filesystem::path folder = Folder();
    if (::unlink((folder / std::string(name)).c_str()) != 0) {
        int error = errno;
        if (error != ENOENT) Log::Error("AppStorage: cannot delete " + Quoted(name) + ": " + ErrnoText(error));
        return false;
    }
    SyncFolder(folder);
    return true;
}
