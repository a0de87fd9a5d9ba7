#pragma once
#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// Entries that are not regular files, to put where the game expects one: reading them must
// neither block (a pipe with no writer), nor run on for ever (a device), nor pass for a file.
enum class SpecialFile { Folder, Pipe, Device };

inline const std::vector<SpecialFile>& AllSpecialFiles() {
    static const std::vector<SpecialFile> all = {SpecialFile::Folder, SpecialFile::Pipe, SpecialFile::Device};
    return all;
}

inline std::string Describe(SpecialFile kind) {
    switch (kind) {
        case SpecialFile::Folder:
            return "a folder";
        case SpecialFile::Pipe:
            return "a named pipe";
        case SpecialFile::Device:
            return "a device";
    }
    return "?";
}

// Makes `kind` at `path`. The device is a link to /dev/zero, which reads without end.
inline void MakeSpecialFile(SpecialFile kind, const std::filesystem::path& path) {
    switch (kind) {
        case SpecialFile::Folder:
            std::filesystem::create_directory(path);
            std::filesystem::create_directory(path / "inside");
            return;
        case SpecialFile::Pipe:
            if (::mkfifo(path.c_str(), 0644) != 0) throw std::runtime_error("mkfifo " + path.string());
            return;
        case SpecialFile::Device:
            std::filesystem::create_symlink("/dev/zero", path);
            return;
    }
}

// What a special file is as the file system sees it now (to check it was left alone or moved).
inline bool IsSpecialFile(SpecialFile kind, const std::filesystem::path& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    switch (kind) {
        case SpecialFile::Folder:
            return std::filesystem::is_directory(status) && std::filesystem::exists(path / "inside", ec);
        case SpecialFile::Pipe:
            return std::filesystem::is_fifo(status);
        case SpecialFile::Device:
            return std::filesystem::is_character_file(status);
    }
    return false;
}
