#pragma once
#include <filesystem>
#include <string>
#include <string_view>

// The copies of a damaged or unreadable file that are kept aside for the player instead of
// being written over: "<file>.bad" is the latest, "<file>.bad.1" and "<file>.bad.2" the ones
// before it. Keeping another moves each one age older and drops the oldest, so the number of
// copies stays bounded and no copy is overwritten by the next damage.
class DamagedCopies {
public:
    static constexpr int kKept = 3;

    // The name of the copy of `file` of the given age: 0 the latest.
    static std::string Name(std::string_view file, int age);
    // True for a name shaped like a kept copy ("….bad", "….bad.N").
    static bool IsCopyName(std::string_view name);

    // Keeps `bytes` (the damaged file's contents) as the latest copy of `file` in `folder`,
    // written atomically. Bytes equal to the latest copy are not kept twice. False (with `error`)
    // when the copy cannot be written (the older copies may then have moved one age on).
    static bool Keep(const std::filesystem::path& folder, std::string_view file, std::string_view bytes,
                     std::string& error);
    // Moves `file` itself, whatever it is (an unreadable file, a folder, a pipe), aside as the
    // latest copy. False (with `error`) when it cannot be moved; it is then left in place.
    static bool MoveAside(const std::filesystem::path& folder, std::string_view file, std::string& error);

private:
    // Frees the name of the latest copy by moving each copy one age older.
    static bool MakeRoom(const std::filesystem::path& folder, std::string_view file, std::string& error);
};
