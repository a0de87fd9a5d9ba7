/*
 * Checks how damaged files are put aside under numbered names. The newest copy gets ".bad", older
 * ones shift to ".bad.1" and ".bad.2", and the oldest is dropped when a fourth comes. Keep stores
 * given text, while MoveAside moves the existing entry itself.
 */
#include "platform/storage/DamagedCopies.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/SpecialFiles.h"
#include "tests/TempFolder.h"

namespace {

std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Entries(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(DamagedCopies, NamesAndTheirShape) {
    EXPECT_EQ(DamagedCopies::Name("prefs.json", 0), "prefs.json.bad");
    EXPECT_EQ(DamagedCopies::Name("prefs.json", 2), "prefs.json.bad.2");
    for (const char* copy : {"g.bad", "g.bad.1", "g.bad.12", ".bad"}) EXPECT_TRUE(DamagedCopies::IsCopyName(copy)) << copy;
    // The shape is ".bad" at the end, optionally followed by a dot and digits; "g.bad." lacks the
    // digits and "g.bad1" the dot.
    for (const char* other : {"g", "g.1", "g.badge", "g.bad.", "g.bad.x", "bad", "g.bad1"})
        EXPECT_FALSE(DamagedCopies::IsCopyName(other)) << other;
}

TEST(DamagedCopies, EachDamageGetsItsOwnNameAndTheOldestGoes) {
    TempFolder temp;
    std::string error;
    // After "one" and "two", the second "two" equals the newest copy and adds nothing. "three"
    // then pushes "one" to f.bad.2, and "four" pushes it out.
    for (const std::string damage : {"one", "two", "two", "three", "four"})
        ASSERT_TRUE(DamagedCopies::Keep(temp.path(), "f", damage, error)) << error;
    EXPECT_EQ(Entries(temp.path()), (std::vector<std::string>{"f.bad", "f.bad.1", "f.bad.2"}));
    EXPECT_EQ(Contents(temp / "f.bad"), "four");
    EXPECT_EQ(Contents(temp / "f.bad.1"), "three");
    EXPECT_EQ(Contents(temp / "f.bad.2"), "two") << "the same damage twice is one copy";
}

TEST(DamagedCopies, MoveAsideTakesWhateverIsThere) {
    TempFolder temp;
    std::string error;
    std::ofstream(temp / "f") << "first";
    ASSERT_TRUE(DamagedCopies::MoveAside(temp.path(), "f", error)) << error;
    // MoveAside must rename without opening the entry: reading a pipe that has no writer would
    // block.
    MakeSpecialFile(SpecialFile::Pipe, temp / "f");
    ASSERT_TRUE(DamagedCopies::MoveAside(temp.path(), "f", error)) << error;
    EXPECT_TRUE(IsSpecialFile(SpecialFile::Pipe, temp / "f.bad"));
    EXPECT_EQ(Contents(temp / "f.bad.1"), "first");
    EXPECT_FALSE(std::filesystem::exists(temp / "f"));

    // No room when the oldest copy cannot be dropped: nothing moves.
    MakeSpecialFile(SpecialFile::Folder, temp / "f.bad.2");
    std::ofstream(temp / "f") << "third";
    EXPECT_FALSE(DamagedCopies::MoveAside(temp.path(), "f", error));
    EXPECT_NE(error.find("f.bad.2"), std::string::npos) << error;
    // The failure is found before anything is shifted, so the file and both copies keep their
    // names.
    EXPECT_EQ(Contents(temp / "f"), "third");
    EXPECT_TRUE(IsSpecialFile(SpecialFile::Pipe, temp / "f.bad"));
    EXPECT_EQ(Contents(temp / "f.bad.1"), "first");
}

}  // namespace
