/*
 * Reads whole files and replaces them through POSIX calls. WriteAtomic creates a file under a
 * TemporaryName, fills it with WriteAll, syncs it, renames it into place and ends with SyncFolder.
 * A process that dies on the way leaves the temporary behind, and RemoveStaleTemporaries later
 * finds it through IsTemporaryName, so the maker and the checker of names share the same marker
 * and digit count. A failed call's errno is turned into text or saved before close or unlink can
 * change it.
 */
#include "platform/storage/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <new>
#include <random>

namespace {

constexpr std::string_view kTempMarker = ".tmp-";
constexpr std::size_t kTempDigits = 16;

std::string ErrnoText(int error) { return std::strerror(error); }

// What a file that is not a regular one is, for the log line.
std::string Kind(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder, not a file";
    if (S_ISFIFO(mode)) return "a named pipe, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a file";
    if (S_ISSOCK(mode)) return "a socket, not a file";
    return "not a regular file";
}

// write may take fewer bytes than asked, so the written part is dropped and the rest tried again;
// a call interrupted by a signal is repeated. On false, errno holds the reason.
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

}  // namespace

RegularFile::Contents RegularFile::Read(const std::filesystem::path& path) {
    Contents out;
    // Look before opening: opening a device can have effects of its own.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        const int error = errno;
        out.status = error == ENOENT ? Status::Missing : Status::Failed;
        if (error != ENOENT) out.error = ErrnoText(error);
        return out;
    }
    if (!S_ISREG(info.st_mode)) {
        out.status = Status::NotRegular;
        out.error = Kind(info.st_mode);
        return out;
    }
    // The hook runs only for an existing regular file, and `status` keeps its default, Failed.
    if (testReadError)
        if (const int error = testReadError(path)) {
            out.error = ErrnoText(error);
            return out;
        }
    // Never waits, even if a pipe took the file's place since the look.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        out.status = error == ENOENT ? Status::Missing : Status::Failed;
        if (error != ENOENT) out.error = ErrnoText(error);
        return out;
    }
    // Checked again on the open descriptor, because the path may by now name something other than
    // what stat saw.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        out.status = Status::NotRegular;
        out.error = Kind(info.st_mode);
        return out;
    }
    try {
        // The size only saves reallocations; the loop reads until end of file, so a file that has
        // grown since is still read to its end.
        out.bytes.reserve(static_cast<std::size_t>(info.st_size));
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) continue;
                const int error = errno;
                ::close(fd);
                // Drops what was read so far, so a failed read never hands out half a file.
                out.bytes.clear();
                out.error = ErrnoText(error);
                return out;
            }
            if (n == 0) break;
            out.bytes.append(buffer, static_cast<std::size_t>(n));
        }
    } catch (const std::bad_alloc&) {
        ::close(fd);
        out.bytes.clear();
        out.error = "out of memory";
        return out;
    }
    ::close(fd);
    out.status = Status::Ok;
    return out;
}

std::string RegularFile::TemporaryName(std::string_view name) {
    // Its own generator, so the game's seeded random stream is untouched.
    static std::mutex mutex;
    // The seed is computed once, on the first call. The process id is mixed in, and the mutex is
    // needed because the generator changes its state on each draw.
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
    std::string out(name);
    out += kTempMarker;
    // Highest digit first, with shifts from 60 down to 0, so small values keep their leading zeros
    // and the length is fixed.
    for (std::size_t i = 0; i < kTempDigits; ++i) out.push_back(digits[(value >> (4 * (kTempDigits - 1 - i))) & 15]);
    return out;
}

bool RegularFile::IsTemporaryName(std::string_view name) {
    // Keeps the subtraction below from wrapping: marker and digits take 5 + 16 = 21 characters.
    if (name.size() < kTempMarker.size() + kTempDigits) return false;
    std::string_view tail = name.substr(name.size() - kTempMarker.size() - kTempDigits);
    if (tail.substr(0, kTempMarker.size()) != kTempMarker) return false;
    // Upper-case digits are refused, since TemporaryName writes lower case only.
    return std::all_of(tail.begin() + kTempMarker.size(), tail.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool RegularFile::WriteAtomic(const std::filesystem::path& path, std::string_view bytes, std::string& error,
                              const std::function<bool()>& beforeRename, bool* folderSynced) {
    const std::filesystem::path folder = path.parent_path();
    std::filesystem::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        // Placed in the target's own folder because rename cannot cross file systems.
        temp = folder / TemporaryName(path.filename().string());
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // O_EXCL refuses a name already in use, and only that is worth another random name; other
        // errors would come back, so they end the loop.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = ErrnoText(errno);
        return false;
    }
    auto fail = [&](const std::string& why) {
        ::unlink(temp.c_str());
        error = why;
        return false;
    };
    // The data must be on disk before the rename, or a power cut could leave the target's name on
    // an incomplete file.
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        const int code = errno;
        ::close(fd);
        return fail(ErrnoText(code));
    }
    // close can report a late write error, and here the old file is still untouched.
    if (::close(fd) != 0) return fail(ErrnoText(errno));
    if (beforeRename && !beforeRename()) return fail("failure injected before the rename");
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail(ErrnoText(errno));
    // The data is in place; a failed sync only leaves its survival of a power cut uncertain.
    const bool synced = SyncFolder(folder);
    if (folderSynced) *folderSynced = synced;
    return true;
}

int RegularFile::RemoveStaleTemporaries(const std::filesystem::path& folder, std::chrono::seconds age) {
    int removed = 0;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) return 0;
    const auto now = std::filesystem::file_time_type::clock::now();
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        // Separate from `ec`, so trouble with one entry skips it without ending the walk.
        std::error_code entryError;
        if (!IsTemporaryName(it->path().filename().string()) || !it->is_regular_file(entryError)) continue;
        const auto changed = it->last_write_time(entryError);
        // At the default age, a file changed 119 seconds ago stays and one of 120 goes. A time in
        // the future gives a negative age and stays too.
        if (entryError || now - changed < age) continue;
        if (std::filesystem::remove(it->path(), entryError)) ++removed;
    }
    if (removed > 0) SyncFolder(folder);
    return removed;
}

bool RegularFile::SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // Syncing the folder's own descriptor is what makes its changed entries durable; syncing a
    // file does not cover its name.
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}
