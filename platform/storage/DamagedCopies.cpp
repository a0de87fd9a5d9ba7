/*
 * Keeps a short, numbered line of older versions beside a file. Keep and MoveAside both have
 * MakeRoom push the existing copies one age on, then fill the freed age 0 name, Keep by writing
 * bytes and MoveAside by renaming the file itself. No lock is taken here, so calls for one file
 * must not overlap.
 */
#include "platform/storage/DamagedCopies.h"

#include <cstdio>
#include <system_error>

#include "platform/storage/RegularFile.h"

namespace {
constexpr std::string_view kSuffix = ".bad";
}  // namespace

std::string DamagedCopies::Name(std::string_view file, int age) {
    std::string name = std::string(file) + std::string(kSuffix);
    if (age > 0) name += "." + std::to_string(age);
    return name;
}

bool DamagedCopies::IsCopyName(std::string_view name) {
    if (name.ends_with(kSuffix)) return true;
    const std::size_t dot = name.rfind('.');
    // A trailing dot, as in "x.bad.", has no number after it and is refused.
    if (dot == std::string_view::npos || dot + 1 == name.size()) return false;
    for (char c : name.substr(dot + 1))
        if (c < '0' || c > '9') return false;
    return name.substr(0, dot).ends_with(kSuffix);
}

bool DamagedCopies::MakeRoom(const std::filesystem::path& folder, std::string_view file, std::string& error) {
    std::error_code ec;
    const std::filesystem::path oldest = folder / Name(file, kKept - 1);
    // Removing a name that does not exist is no error, so a shorter line of copies passes.
    std::filesystem::remove(oldest, ec);
    if (ec) {
        error = "cannot drop the oldest copy " + oldest.filename().string() + ": " + ec.message();
        return false;
    }
    // Goes from old to new so that each target name is already free: ".bad.1" to ".bad.2", then
    // ".bad" to ".bad.1". The other order would overwrite copies.
    for (int age = kKept - 2; age >= 0; --age) {
        const std::filesystem::path from = folder / Name(file, age);
        if (!std::filesystem::exists(std::filesystem::symlink_status(from, ec))) continue;
        std::filesystem::rename(from, folder / Name(file, age + 1), ec);
        if (ec) {
            error = "cannot move the copy " + from.filename().string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

bool DamagedCopies::Keep(const std::filesystem::path& folder, std::string_view file, std::string_view bytes,
                         std::string& error) {
    const std::filesystem::path latest = folder / Name(file, 0);
    // The same damage found again (a start that ended before any save) is kept once.
    RegularFile::Contents kept = RegularFile::Read(latest);
    if (kept.Ok() && kept.bytes == bytes) return true;
    if (!MakeRoom(folder, file, error)) return false;
    return RegularFile::WriteAtomic(latest, bytes, error);
}

bool DamagedCopies::MoveAside(const std::filesystem::path& folder, std::string_view file, std::string& error) {
    if (!MakeRoom(folder, file, error)) return false;
    std::error_code ec;
    std::filesystem::rename(folder / std::string(file), folder / Name(file, 0), ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    // The move has already happened, so a failed sync does not turn it into a failure.
    RegularFile::SyncFolder(folder);
    return true;
}
