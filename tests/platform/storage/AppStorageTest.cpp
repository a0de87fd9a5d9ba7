/*
 * Checks the file storage against a temporary folder, mostly by comparing what AppStorage reports
 * with what is really on disk. RawEntries lists the folder directly and PutRaw plants files past
 * the name checks, so leftovers that AppStorage hides are still seen. Writes go to a temporary
 * beside the target and are then renamed over it; several tests rest on that order. The storage
 * folder is shared static state that the base class prepares, and tests that switch it affect the
 * calls that follow.
 */
#include "platform/engine/Log.h"
#include "platform/storage/AppStorage.h"
#include "tests/SpecialFiles.h"
#include "tests/platform/storage/StorageTestFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <random>

namespace {

// Covers each byte value once, including zero and both line-end characters, so any text conversion
// on the way to disk would show. The counter is an int because a char cannot count to 256.
std::string AllBytes() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    return bytes;
}

// The same seed gives the same bytes on each run, so a failure can be repeated; different seeds
// give contents that can be told apart.
std::string Pseudorandom(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string out(n, '\0');
    for (auto& c : out) c = static_cast<char>(rng() & 0xFF);
    return out;
}

using AppStorageTest = StorageTest;

TEST_F(AppStorageTest, WritesAndReadsWholeFiles) {
    // An empty file must read back as present with no bytes, unlike a missing one. The largest
    // case is 1 << 20, or 1048576 bytes.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""},
        {"text.txt", "hello\nworld\n"},
        {"all-bytes.bin", AllBytes()},
        {"big.bin", Pseudorandom(1 << 20, 5)},
    };
    LogCapture cap;
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(AppStorage::WriteFile(name, bytes));
        EXPECT_TRUE(AppStorage::Exists(name));
        auto read = AppStorage::ReadFile(name);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->size(), bytes.size());
        // Compared as a bool, so a mismatch does not print a megabyte of binary data.
        EXPECT_TRUE(*read == bytes);
    }
    EXPECT_EQ(AppStorage::ListFiles(), (std::vector<std::string>{"all-bytes.bin", "big.bin", "empty", "text.txt"}));
    EXPECT_EQ(RawEntries(), AppStorage::ListFiles());  // no temporary left behind
    EXPECT_EQ(cap.ErrorCount(), 0u);
}

TEST_F(AppStorageTest, RewriteReplacesTheFile) {
    // The old file is far longer than the new one, so 5000 bytes shrinking to 3 would reveal a
    // write that left the old tail in place.
    ASSERT_TRUE(AppStorage::WriteFile("save", std::string(5000, 'o')));
    ASSERT_TRUE(AppStorage::WriteFile("save", "new"));
    EXPECT_EQ(AppStorage::ReadFile("save"), std::optional<std::string>("new"));
    EXPECT_EQ(RawEntries(), std::vector<std::string>{"save"});
}

TEST_F(AppStorageTest, FailureBeforeRenameKeepsTheOldFileWhole) {
    const std::string oldBytes = Pseudorandom(100000, 1);
    const std::string newBytes = Pseudorandom(150000, 2);
    ASSERT_TRUE(AppStorage::WriteFile("save", oldBytes));

    // At the moment of the "crash" the new data is complete in a temporary beside the target.
    bool called = false;
    // Runs after the temporary is written and before the rename. Returning false makes the write
    // fail at that point; returning true lets it go on.
    AppStorage::testFailBeforeRename = [&] {
        called = true;
        std::vector<std::string> entries = RawEntries();
        EXPECT_EQ(entries.size(), 2u);
        for (const auto& name : entries) {
            if (name == "save") continue;
            EXPECT_TRUE(AppStorage::IsTemporaryName(name)) << name;
            EXPECT_EQ(name.rfind("save", 0), 0u) << name;
            // The size is already the full 150000 bytes, so the rename can never put a
            // half-written file in place.
            EXPECT_EQ(std::filesystem::file_size(folder / name), newBytes.size());
        }
        // The temporary is on disk now, but a listing during the write must not show it.
        EXPECT_EQ(AppStorage::ListFiles(), std::vector<std::string>{"save"});
        return false;
    };
    LogCapture cap;
    EXPECT_FALSE(AppStorage::WriteFile("save", newBytes));
    EXPECT_TRUE(called);
    EXPECT_TRUE(cap.ContainsError("AppStorage: "));
    EXPECT_TRUE(AppStorage::ReadFile("save") == oldBytes);
    // A write that fails while the program lives on removes its own temporary; only a real crash
    // leaves one behind.
    EXPECT_EQ(RawEntries(), std::vector<std::string>{"save"});

    // A first write that fails leaves no file at all.
    AppStorage::testFailBeforeRename = [] { return false; };
    EXPECT_FALSE(AppStorage::WriteFile("fresh", "data"));
    EXPECT_FALSE(AppStorage::Exists("fresh"));
    EXPECT_EQ(RawEntries(), std::vector<std::string>{"save"});

    // Letting the hook pass completes the write.
    AppStorage::testFailBeforeRename = [] { return true; };
    EXPECT_TRUE(AppStorage::WriteFile("save", newBytes));
    EXPECT_TRUE(AppStorage::ReadFile("save") == newBytes);
}

TEST_F(AppStorageTest, ListsOnlyUsableTopLevelFilesSorted) {
    for (const char* name : {"b", "a", "c.txt", "Z-upper"}) ASSERT_TRUE(AppStorage::WriteFile(name, name));
    std::filesystem::create_directory(folder / "sub");
    // Planted directly, since WriteFile would refuse the slash, the temporary shapes and the
    // double dot.
    PutRaw("sub/inner", "x");
    PutRaw("a.tmp-0123456789abcdef", "stale temporary from a crash");
    PutRaw("b.tmp-ffffffffffffffff", "");
    PutRaw("odd..name", "a name our calls would refuse");
    // The order is by byte value, so the capital Z (0x5A) comes before the small a (0x61).
    EXPECT_EQ(AppStorage::ListFiles(), (std::vector<std::string>{"Z-upper", "a", "b", "c.txt"}));
}

TEST_F(AppStorageTest, StaleTemporaryIsIgnored) {
    const std::string stale = "prefs.json.tmp-00000000deadbeef";
    // The folder is not opened again after this, so the clean-up of stale temporaries does not run
    // and the file stays through the whole test.
    PutRaw(stale, "half a fi");
    ASSERT_TRUE(AppStorage::WriteFile("prefs.json", "{}"));
    EXPECT_EQ(AppStorage::ReadFile("prefs.json"), std::optional<std::string>("{}"));
    EXPECT_EQ(AppStorage::ListFiles(), std::vector<std::string>{"prefs.json"});
    EXPECT_EQ(RawEntries(), (std::vector<std::string>{"prefs.json", stale}));
}

TEST_F(AppStorageTest, RefusesBadNames) {
    // The strings with a zero byte are built with an explicit length; a plain literal would be cut
    // to "a" or to nothing. Backslashes are refused on every platform, and a double dot anywhere
    // in the name, not just as a path part.
    const std::vector<std::string> bad = {
        "",
        ".",
        "..",
        "a/b",
        "/etc/passwd",
        "../escape",
        "sub/",
        "a\\b",
        "..\\escape",
        "a..b",
        "..hidden",
        "trailing..",
        std::string("a\0b", 3),
        std::string(1, '\0'),
        "save.tmp-0123456789abcdef",
    };
    // The subfolder exists, so names that point to it are refused for their form and not because
    // the path is missing.
    std::filesystem::create_directory(folder / "sub");
    for (const auto& name : bad) {
        SCOPED_TRACE(name);
        LogCapture cap;
        EXPECT_FALSE(AppStorage::IsValidName(name));
        EXPECT_FALSE(AppStorage::WriteFile(name, "x"));
        EXPECT_FALSE(AppStorage::ReadFile(name).has_value());
        EXPECT_FALSE(AppStorage::Exists(name));
        EXPECT_FALSE(AppStorage::DeleteFile(name));
        // One error from each of the write, read, exists and delete calls. IsValidName only
        // answers and logs nothing, so callers can use it to ask.
        EXPECT_EQ(cap.ErrorCount(), 4u);
        EXPECT_TRUE(cap.ContainsError("AppStorage: refused file name"));
    }
    EXPECT_EQ(RawEntries(), std::vector<std::string>{"sub"});
    EXPECT_EQ(RawEntries(root), std::vector<std::string>{"data"});  // nothing escaped the folder
}

TEST_F(AppStorageTest, AcceptsOrdinaryNames) {
    // The names with ".tmp-" are accepted because they miss the exact shape of a temporary: one
    // has too few digits, the other has capital hex digits.
    const std::vector<std::string> good = {
        "prefs.json", ".hidden", "a.b.c", "with space", "存档.dat", "x.tmp-123", "x.tmp-0123456789ABCDEF", "-",
    };
    for (const auto& name : good) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(AppStorage::IsValidName(name));
        EXPECT_TRUE(AppStorage::WriteFile(name, name));
        EXPECT_EQ(AppStorage::ReadFile(name), std::optional<std::string>(name));
    }
    // Also shows that the temporary-like names are listed as ordinary files.
    EXPECT_EQ(AppStorage::ListFiles().size(), good.size());
}

TEST_F(AppStorageTest, MissingFilesAreQuietlyAbsent) {
    LogCapture cap;
    EXPECT_FALSE(AppStorage::ReadFile("missing").has_value());
    EXPECT_FALSE(AppStorage::Exists("missing"));
    EXPECT_FALSE(AppStorage::DeleteFile("missing"));
    // Absence is a normal answer; errors are kept for refused names and failed access.
    EXPECT_EQ(cap.ErrorCount(), 0u);
}

TEST_F(AppStorageTest, FolderIsNotAFile) {
    std::filesystem::create_directory(folder / "sub");
    LogCapture cap;
    EXPECT_FALSE(AppStorage::Exists("sub"));
    EXPECT_FALSE(AppStorage::ReadFile("sub").has_value());
    EXPECT_TRUE(cap.ContainsError("AppStorage: cannot read \"sub\": a folder, not a file"));
    EXPECT_FALSE(AppStorage::WriteFile("sub", "x"));  // the rename cannot replace a folder
    // Removing an empty folder would succeed at the file-system level, so DeleteFile has to look
    // at the type of the entry first.
    EXPECT_FALSE(AppStorage::DeleteFile("sub"));
    EXPECT_EQ(RawEntries(), std::vector<std::string>{"sub"});
}

// A pipe with no writer would block an ordinary open for ever, a device would read for ever.
TEST_F(AppStorageTest, SpecialFilesAreUnreadableAtOnce) {
    const std::vector<std::pair<SpecialFile, std::string>> cases = {
        {SpecialFile::Folder, "a folder, not a file"},
        {SpecialFile::Pipe, "a named pipe, not a file"},
        {SpecialFile::Device, "a device, not a file"},
    };
    for (const auto& [kind, why] : cases) {
        SCOPED_TRACE(why);
        MakeSpecialFile(kind, folder / "entry");
        LogCapture cap;
        EXPECT_FALSE(AppStorage::ReadFile("entry").has_value());
        EXPECT_TRUE(cap.ContainsError("AppStorage: cannot read \"entry\": " + why));
        EXPECT_FALSE(AppStorage::Exists("entry"));
        // Such an entry is left out of the listing, so code that reads all listed files does not
        // run into it.
        EXPECT_TRUE(AppStorage::ListFiles().empty());
        EXPECT_TRUE(IsSpecialFile(kind, folder / "entry"));
        // Frees the name for the next kind; remove_all also handles the folder.
        std::filesystem::remove_all(folder / "entry");
    }
}

// Temporary files of writes that died are removed when the folder is opened; a young one may
// belong to a write under way in another process, and other names are not ours.
TEST_F(AppStorageTest, OpeningTheFolderRemovesStaleTemporariesOfOurNaming) {
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    // Four of the five files are dated back an hour, but only two of those have the 16-digit
    // temporary shape. "foreign.tmp-1234" is old but too short, and the young one has the shape
    // but not the age.
    for (const char* name : {"prefs.json.tmp-0123456789abcdef", "hydrant.tmp-ffffffffffffffff", "young.tmp-0000000000000000",
                             "foreign.tmp-1234", "notes.txt"}) {
        PutRaw(name, "x");
        // The view compares the characters; comparing the two pointers would say nothing about the
        // text.
        if (std::string_view(name) != "young.tmp-0000000000000000") std::filesystem::last_write_time(folder / name, old);
    }
    LogCapture cap;
    // The folder is already the current one; setting it again still runs the clean-up.
    ASSERT_TRUE(AppStorage::SetFolder(folder));
    EXPECT_TRUE(cap.Contains("AppStorage: removed 2 temporary file(s) of writes that did not finish"));
    EXPECT_EQ(RawEntries(), (std::vector<std::string>{"foreign.tmp-1234", "notes.txt", "young.tmp-0000000000000000"}));
}

TEST_F(AppStorageTest, DeleteRemovesTheFile) {
    ASSERT_TRUE(AppStorage::WriteFile("a", "1"));
    ASSERT_TRUE(AppStorage::WriteFile("b", "2"));
    EXPECT_TRUE(AppStorage::DeleteFile("a"));
    EXPECT_FALSE(AppStorage::Exists("a"));
    EXPECT_FALSE(AppStorage::DeleteFile("a"));
    EXPECT_EQ(AppStorage::ListFiles(), std::vector<std::string>{"b"});
}

TEST_F(AppStorageTest, SetFolderCreatesMissingFoldersAndSwitches) {
    const auto nested = root / "x" / "y" / "z";
    ASSERT_TRUE(AppStorage::SetFolder(nested));
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_EQ(AppStorage::Folder(), nested);
    ASSERT_TRUE(AppStorage::WriteFile("only-here", "1"));
    EXPECT_TRUE(std::filesystem::exists(nested / "only-here"));

    const auto generation = AppStorage::FolderGeneration();
    ASSERT_TRUE(AppStorage::SetFolder(folder));
    // The generation changes with a switch, so code that keeps data from the folder can notice
    // that it is out of date.
    EXPECT_NE(AppStorage::FolderGeneration(), generation);
    EXPECT_FALSE(AppStorage::Exists("only-here"));

    // A storage folder removed under us comes back with the next write.
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(AppStorage::ListFiles().empty());
    EXPECT_TRUE(AppStorage::WriteFile("back", "1"));
    EXPECT_TRUE(AppStorage::Exists("back"));
}

TEST_F(AppStorageTest, DefaultFolderFollowsXdgThenHome) {
    // The optional keeps an unset variable apart from an empty one, which matters when the values
    // are put back.
    struct Env {
        const char* name;
        std::optional<std::string> saved;
    };
    std::vector<Env> saved = {{"XDG_DATA_HOME", {}}, {"HOME", {}}};
    // The values are copied into strings, because the pointer from getenv may become invalid once
    // setenv or unsetenv is called.
    for (auto& env : saved)
        if (const char* value = std::getenv(env.name)) env.saved = value;

    struct Case {
        std::optional<std::string> xdg, home;
        std::string expected;
    };
    // An empty or relative XDG_DATA_HOME counts as unset, so both fall back to the home folder.
    const std::vector<Case> cases = {
        {"/srv/data", "/home/ann", "/srv/data/hydrant"},
        {std::nullopt, "/home/ann", "/home/ann/.local/share/hydrant"},
        {"", "/home/ann", "/home/ann/.local/share/hydrant"},
        {"relative/data", "/home/ann", "/home/ann/.local/share/hydrant"},  // not absolute: ignored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // The last argument 1 makes setenv replace a value that is already there.
        c.xdg ? ::setenv("XDG_DATA_HOME", c.xdg->c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
        c.home ? ::setenv("HOME", c.home->c_str(), 1) : ::unsetenv("HOME");
        EXPECT_EQ(AppStorage::DefaultFolder(), std::filesystem::path(c.expected));
    }
    // The environment belongs to the whole process, so later tests would see the changed values.
    // The checks above use EXPECT, so this line is reached even after a failed case.
    for (const auto& env : saved) env.saved ? ::setenv(env.name, env.saved->c_str(), 1) : ::unsetenv(env.name);
}

}  // namespace
