/*
 * Exercises a typed key-value store from its public calls down to the bytes of prefs.json.
 * StorageTest points AppStorage at a fresh folder before each test, and Prefs is reached through
 * static calls, so its state in memory belongs to that folder and not to an object a test owns.
 * Setters change memory, Save writes the file and Reload drops memory in favour of the file, so
 * the round-trip tests run set, Save, Reload, get in that order. Other tests plant a file with
 * PutRaw, have it read through SetFolder or Reload, and then compare values, captured log and the
 * files left behind.
 */
#include "platform/engine/Log.h"
#include "platform/storage/AppStorage.h"
#include "platform/storage/Prefs.h"
#include "tests/SpecialFiles.h"
#include "tests/platform/storage/StorageTestFolder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <variant>

namespace {

using PrefsTest = StorageTest;
using Value = std::variant<std::string, int, float>;

// Reads `key` as the type of `like`, with `like` as the default.
Value Read(const std::string& key, const Value& like) {
    // The alternative held by `like` picks the getter. The result goes back into the same
    // alternative, so comparing two Values compares the type first and then the content.
    if (const auto* s = std::get_if<std::string>(&like)) return Prefs::GetString(key, *s);
    if (const auto* i = std::get_if<int>(&like)) return Prefs::GetInt(key, *i);
    return Prefs::GetFloat(key, std::get<float>(like));
}

// The alternative held by `value` picks the setter, so a table of mixed Values can be stored in
// one loop and checked again through Read.
void Write(const std::string& key, const Value& value) {
    if (const auto* s = std::get_if<std::string>(&value))
        Prefs::SetString(key, *s);
    else if (const auto* i = std::get_if<int>(&value))
        Prefs::SetInt(key, *i);
    else
        Prefs::SetFloat(key, std::get<float>(value));
}

// Stores one key of each type and asks for it as all three types. A getter of another type must
// give the caller's default and never a converted value.
TEST_F(PrefsTest, TypesAndDefaults) {
    Prefs::SetString("name", "Max");
    Prefs::SetInt("coins", 42);
    Prefs::SetFloat("volume", 0.75f);

    // One lookup: `asked` does two jobs, as Read takes both the type and the default from it.
    struct Case {
        std::string key;
        Value asked;  // its type is the type read; its value the default
        Value expected;
    };
    // {"coins", 0, 42} asks for an int with default 0 and must get the stored 42. Where `expected`
    // repeats `asked`, the lookup must miss and hand the default back.
    const std::vector<Case> cases = {
        {"name", std::string("dflt"), std::string("Max")},
        {"name", 7, 7},
        {"name", 1.5f, 1.5f},
        {"coins", std::string("dflt"), std::string("dflt")},
        {"coins", 0, 42},
        {"coins", 2.0f, 2.0f},  // an int is not read as a float
        {"volume", std::string(""), std::string("")},
        {"volume", -1, -1},
        {"volume", 0.0f, 0.75f},
        {"missing", std::string("dflt"), std::string("dflt")},
        {"missing", 9, 9},
        {"missing", 0.25f, 0.25f},
    };
    for (const auto& c : cases) {
        // The index follows the order in Value: 0 is text, 1 is int, 2 is float.
        SCOPED_TRACE(c.key + " as type " + std::to_string(c.asked.index()));
        EXPECT_EQ(Read(c.key, c.asked), c.expected);
    }
    // The built-in defaults.
    EXPECT_EQ(Prefs::GetString("missing"), "");
    EXPECT_EQ(Prefs::GetInt("missing"), 0);
    EXPECT_EQ(Prefs::GetFloat("missing"), 0.0f);

    // Setting a key with another type replaces its type.
    Prefs::SetInt("name", 5);
    // The old text "Max" must be gone, not hidden behind the int, so a text lookup falls back to
    // its default.
    EXPECT_EQ(Prefs::GetString("name", "gone"), "gone");
    EXPECT_EQ(Prefs::GetInt("name"), 5);
}

TEST_F(PrefsTest, HasDeleteAndDeleteAll) {
    EXPECT_FALSE(Prefs::HasKey("a"));
    Prefs::SetInt("a", 1);
    Prefs::SetString("b", "");
    EXPECT_TRUE(Prefs::HasKey("a"));
    EXPECT_TRUE(Prefs::HasKey("b"));  // an empty text is still a key
    Prefs::DeleteKey("a");
    // Deleting a key that does not exist must leave the others alone; "b" is checked just below.
    Prefs::DeleteKey("never-set");
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_TRUE(Prefs::HasKey("b"));
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("b"));

    // Deletions reach the disk with Save like any other change.
    Prefs::SetInt("kept", 1);
    Prefs::SetInt("dropped", 2);
    // Both keys have to be on disk first, or the later Reload would show "dropped" missing without
    // the deletion ever having been written.
    ASSERT_TRUE(Prefs::Save());
    Prefs::DeleteKey("dropped");
    ASSERT_TRUE(Prefs::Save());
    Prefs::Reload();
    EXPECT_TRUE(Prefs::HasKey("kept"));
    EXPECT_FALSE(Prefs::HasKey("dropped"));
}

// Memory and file are separate until Save: a Reload throws away whatever was set since the last
// one.
TEST_F(PrefsTest, ChangesReachTheDiskOnlyOnSave) {
    Prefs::SetInt("coins", 10);
    EXPECT_FALSE(AppStorage::Exists("prefs.json"));
    // With no file on disk, Reload leaves an empty store, so the unsaved 10 is lost.
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("coins"));

    Prefs::SetInt("coins", 10);
    ASSERT_TRUE(Prefs::Save());
    EXPECT_TRUE(AppStorage::Exists("prefs.json"));
    // 99 exists in memory only. Reload replaces it with the 10 that was saved.
    Prefs::SetInt("coins", 99);
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("coins"), 10);
    EXPECT_EQ(AppStorage::ListFiles(), std::vector<std::string>{"prefs.json"});
}

TEST_F(PrefsTest, EveryKindOfValueSurvivesSaveAndReload) {
    std::string controls;
    // Codes 1 to 31 are the control characters JSON must escape. Zero is left to the "with-nul"
    // case, which gives its length explicitly.
    for (int c = 1; c < 32; ++c) controls.push_back(static_cast<char>(c));
    controls += "\x7f\"\\/{}[]:,";
    std::string highBytes;  // not UTF-8 at all
    // The bytes 0x80 to 0xFF in a row start with continuation bytes that follow no lead byte, so a
    // plain JSON string cannot carry them as they are.
    for (int c = 0x80; c < 0x100; ++c) highBytes.push_back(static_cast<char>(c));

    // Keys must be distinct, because everything is written before anything is read back.
    // "broken-utf8" lacks the last byte of a three-byte character, and the length 3 in "with-nul"
    // keeps the "b" behind the zero byte.
    const std::vector<std::pair<std::string, Value>> cases = {
        {"text", std::string("Feuerwehr")},
        {"empty", std::string("")},
        {"chinese", std::string("消防车在城市里奔驰")},
        {"emoji", std::string("🚒🔥")},
        {"controls", controls},
        {"high-bytes", highBytes},
        {"broken-utf8", std::string("ok \xe6\xb6 cut")},
        {"with-nul", std::string("a\0b", 3)},
        {"zero", 0},
        {"negative", -17},
        {"int-max", std::numeric_limits<int>::max()},
        {"int-min", std::numeric_limits<int>::min()},
        {"float", 3.25f},
        {"tenth", 0.1f},
        {"玩家名字", std::string("key in Chinese")},
        {"", std::string("empty key")},
        {"key \"quoted\" \\ slash", 1},
    };
    for (const auto& [key, value] : cases) Write(key, value);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Reload();
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(Prefs::HasKey(key));
        // The default has the same type but can never be the stored value.
        Value fallback = std::visit(
            [](const auto& v) -> Value {
                using T = std::decay_t<decltype(v)>;
                // For a stored 0 the fallback is 12345, and for a stored 12345 it would be 54321.
                // The text fallback is fixed, so no case may store that text. The branches need
                // `if constexpr`, since comparing a string with a number would not compile.
                if constexpr (std::is_same_v<T, std::string>)
                    return std::string("\x01not-stored");
                else if constexpr (std::is_same_v<T, int>)
                    return v == 12345 ? 54321 : 12345;
                else
                    return v == 1e9f ? 2e9f : 1e9f;
            },
            value);
        // A value lost or stored under another type comes back as the fallback, which differs from
        // `value` by construction.
        EXPECT_EQ(Read(key, fallback), value);
    }
}

TEST_F(PrefsTest, LargeValuesRoundTrip) {
    // A fixed seed gives the same megabytes on each run, so a failure can be repeated.
    std::mt19937 rng(3);
    // Whole characters are joined, so `mixed` stays valid text while needing many escapes. The
    // longest piece has three bytes, so it ends at most two bytes past 1 MiB.
    const std::string pieces[] = {"a", "Z", "7", " ", "消", "防", "\t", "\"", "\\", "é", "\x01"};
    std::string mixed;
    while (mixed.size() < (1u << 20)) mixed += pieces[rng() % std::size(pieces)];
    std::string binaryLike(1u << 20, '\0');
    // 1 + rng() % 255 gives 1 to 255: arbitrary bytes without a zero, and so almost surely not
    // UTF-8.
    for (auto& c : binaryLike) c = static_cast<char>(1 + rng() % 255);

    Prefs::SetString("mixed", mixed);
    Prefs::SetString("binary-like", binaryLike);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Reload();
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both strings on a failure.
    EXPECT_TRUE(Prefs::GetString("mixed") == mixed);
    EXPECT_TRUE(Prefs::GetString("binary-like") == binaryLike);
}

// Compares bit patterns, since == cannot judge this: NaN differs from itself, and -0.0f equals
// 0.0f.
TEST_F(PrefsTest, FloatsRoundTripBitForBit) {
    // These are the edges: both zeros, the largest finite values, subnormals, infinities and NaNs
    // with particular bits. JSON numbers have no form for infinity or NaN, so those need another
    // notation in the file.
    std::vector<float> values = {
        0.0f,
        -0.0f,
        1.0f,
        -1.0f,
        0.1f,
        1.0f / 3.0f,
        16777217.0f,
        3.4028235e38f,
        -3.4028235e38f,
        std::numeric_limits<float>::min(),
        std::numeric_limits<float>::denorm_min(),
        -std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::epsilon(),
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN(),
        std::bit_cast<float>(0x7fa12345u),
        std::bit_cast<float>(0xffc00001u),
    };
    std::mt19937 rng(2024);
    // Random bit patterns reach all exponents. About one in 256 has an exponent of all ones and so
    // is an infinity or a NaN.
    for (int i = 0; i < 3000; ++i) values.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(rng())));

    for (std::size_t i = 0; i < values.size(); ++i) Prefs::SetFloat("f" + std::to_string(i), values[i]);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Reload();
    for (std::size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        std::uint32_t expected = std::bit_cast<std::uint32_t>(values[i]);
        // The default 12345 turns up if a key is missing or was stored under another type.
        float read = Prefs::GetFloat("f" + std::to_string(i), 12345.0f);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(read), expected);
    }
    // Plain values stay readable in the file.
    Prefs::DeleteAll();
    // The store was emptied first because the digits of another float could contain "0.5" too.
    Prefs::SetFloat("half", 0.5f);
    ASSERT_TRUE(Prefs::Save());
    EXPECT_NE(AppStorage::ReadFile("prefs.json")->find("0.5"), std::string::npos);
}

TEST_F(PrefsTest, ReadsAHandWrittenFileLazily) {
    // "t" names the type and "v" holds the value: i is an int, s text, f a float and x text given
    // as hex bytes. A float may be a whole number (2) or eight hex digits of its bits
    // ("7fc00000"); "ff00" under x is the two bytes 0xff and 0x00.
    PutRaw("prefs.json", R"({"coins": {"t": "i", "v": 3}, "name": {"t": "s", "v": "Ann"},
                            "vol": {"t": "f", "v": 0.25}, "whole": {"t": "f", "v": 2},
                            "nan": {"t": "f", "v": "7fc00000"}, "raw": {"t": "x", "v": "ff00"}})");
    AppStorage::SetFolder(folder);  // a fresh start on this folder, as at launch
    // Capturing starts before the first getter, because the file is read on first use and any
    // error would be logged then.
    LogCapture cap;
    EXPECT_EQ(Prefs::GetInt("coins"), 3);
    EXPECT_EQ(Prefs::GetString("name"), "Ann");
    EXPECT_EQ(Prefs::GetFloat("vol"), 0.25f);
    EXPECT_EQ(Prefs::GetFloat("whole"), 2.0f);
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("nan")));
    EXPECT_EQ(Prefs::GetString("raw"), std::string("\xff\0", 2));
    EXPECT_EQ(cap.ErrorCount(), 0u);
}

TEST_F(PrefsTest, SaveBeforeAnyReadKeepsTheStoredKeys) {
    PutRaw("prefs.json", R"({"coins": {"t": "i", "v": 3}})");
    AppStorage::SetFolder(folder);
    // This setter is the first use after SetFolder. The stored keys must be loaded before the
    // change is saved, or the new file would hold "level" alone and "coins" would be lost.
    Prefs::SetInt("level", 2);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("coins"), 3);
    EXPECT_EQ(Prefs::GetInt("level"), 2);
}

TEST_F(PrefsTest, FollowsTheStorageFolder) {
    Prefs::SetInt("coins", 1);
    ASSERT_TRUE(Prefs::Save());
    // Left unsaved on purpose, to see whether a pending change leaks into the next folder or
    // survives the way back.
    Prefs::SetInt("unsaved", 1);

    const auto other = root / "other";
    ASSERT_TRUE(AppStorage::SetFolder(other));
    EXPECT_FALSE(Prefs::HasKey("coins"));
    // The same key with another value: if the two folders shared any state, the 1 expected after
    // switching back would be a 2.
    Prefs::SetInt("coins", 2);
    ASSERT_TRUE(Prefs::Save());

    ASSERT_TRUE(AppStorage::SetFolder(folder));
    EXPECT_EQ(Prefs::GetInt("coins"), 1);
    EXPECT_FALSE(Prefs::HasKey("unsaved"));  // dropped with the switch
}

// Damage of any kind listed here rejects the whole file; no entry is salvaged. Prefs then behaves
// as if empty, while the file and its copy keep the damaged bytes.
TEST_F(PrefsTest, CorruptFileIsLoggedKeptAndReadAsEmpty) {
    const std::string good = "{\"k\": {\"t\": \"i\", \"v\": 5}, \"n\": {\"t\": \"s\", \"v\": \"Ann\"}}";
    // The limits are tight: 2147483648 is one above the largest int and -2147483649 one below the
    // smallest, 1e300 exceeds the float range, and "7fc0" has four hex digits where eight are
    // needed. The row ending in "garbage" holds complete entries for k and n, yet neither may be
    // read.
    const std::vector<std::pair<std::string, const char*>> cases = {
        {"", "empty file"},
        {"{", "unterminated"},
        {good.substr(0, good.size() / 2), "cut in half"},
        {"not json", "not JSON"},
        {"[]", "a list"},
        {"42", "a number"},
        {"{\"k\": 5}", "value without its type"},
        {"{\"k\": {\"v\": 5}}", "type missing"},
        {"{\"k\": {\"t\": \"i\"}}", "value missing"},
        {"{\"k\": {\"t\": \"q\", \"v\": 5}}", "unknown type"},
        {"{\"k\": {\"t\": \"i\", \"v\": \"5\"}}", "int given as text"},
        {"{\"k\": {\"t\": \"i\", \"v\": 1.5}}", "int given as fraction"},
        {"{\"k\": {\"t\": \"i\", \"v\": 2147483648}}", "int above 32 bits"},
        {"{\"k\": {\"t\": \"i\", \"v\": -2147483649}}", "int below 32 bits"},
        {"{\"k\": {\"t\": \"f\", \"v\": 1e300}}", "float out of range"},
        {"{\"k\": {\"t\": \"f\", \"v\": \"7fc0\"}}", "float bits too short"},
        {"{\"k\": {\"t\": \"s\", \"v\": 5}}", "text given as number"},
        {"{\"k\": {\"t\": \"x\", \"v\": \"abc\"}}", "odd hex"},
        {"{\"k\": {\"t\": \"s\", \"v\": \"\xff\"}}", "invalid UTF-8"},
        {"{\"k\": {\"t\": \"s\", \"v\": \"\\ud800\"}}", "lone surrogate"},
        {good + "garbage", "data after the object"},
        {std::string(4000, '['), "deep nesting"},
    };
    for (const auto& [content, why] : cases) {
        SCOPED_TRACE(why);
        // Removes the copy of the previous round, so the one found below must come from this
        // round's damage.
        AppStorage::DeleteFile("prefs.json.bad");
        PutRaw("prefs.json", content);
        LogCapture cap;
        Prefs::Reload();
        // Checked before any getter runs: Reload reads the file itself and does not wait for the
        // first use.
        EXPECT_TRUE(cap.ContainsError("Prefs: "));
        EXPECT_FALSE(Prefs::HasKey("k"));
        EXPECT_FALSE(Prefs::HasKey("n"));
        // The bad file is left alone and a copy kept for the player.
        EXPECT_TRUE(AppStorage::ReadFile("prefs.json") == content);
        EXPECT_TRUE(AppStorage::ReadFile("prefs.json.bad") == content);
    }

    // The next Save writes a good file; the copy stays.
    const std::string last = cases.back().first;
    // The store is empty but usable after the damage, so it can be filled and saved over the bad
    // file.
    Prefs::SetInt("k", 1);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("k"), 1);
    EXPECT_TRUE(AppStorage::ReadFile("prefs.json.bad") == last);
}

// A damaged file's text never reaches the log: its keys and values may hold anything.
TEST_F(PrefsTest, ACorruptFileIsLoggedWithoutItsText) {
    // The marker sits where an error message could quote it: in the key of a wrongly typed value,
    // in a text that is never closed, and just before a missing comma.
    const char* cases[] = {
        R"({"Q7X9PLAYERSAVE": {"t": "s", "v": 5}})",
        R"({"Q7X9PLAYERSAVE": {"t": "s", "v": "Q7X9PLAYERSAVE})",
        R"({"a": {"t": "s", "v": "Q7X9PLAYERSAVE"} "b": 1})",
    };
    for (const char* content : cases) {
        SCOPED_TRACE(content);
        PutRaw("prefs.json", content);
        LogCapture cap;
        Prefs::Reload();
        EXPECT_TRUE(cap.ContainsError("Prefs: "));
        // Only the first four characters are searched for, so a shortened quotation is caught as
        // well.
        for (const auto& line : cap.Lines()) EXPECT_EQ(line.text.find("Q7X9"), std::string::npos) << line.text;
    }
}

// A folder, a pipe or a device in place of the file: read at once as unreadable (never waited
// on), an error, and moved aside whole before the next Save writes a file in its place.
TEST_F(PrefsTest, AnUnreadableFileIsAnErrorAndIsMovedAsideBeforeTheNextSave) {
    for (SpecialFile kind : AllSpecialFiles()) {
        SCOPED_TRACE(Describe(kind));
        // SetUp ran once for the whole test, so each kind needs its own empty folder here.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        MakeSpecialFile(kind, folder / "prefs.json");
        // Makes Prefs forget what the previous kind left in memory. Without it, HasKey could
        // answer from the last round and never touch the special file.
        AppStorage::SetFolder(folder);
        LogCapture cap;
        EXPECT_FALSE(Prefs::HasKey("k"));
        EXPECT_TRUE(cap.ContainsError("Prefs: cannot read prefs.json; it is moved aside as prefs.json.bad"));
        // The object itself is moved, not its content copied, so the new name must still be of the
        // same kind.
        EXPECT_TRUE(IsSpecialFile(kind, folder / "prefs.json.bad"));
        Prefs::SetInt("k", 1);
        EXPECT_TRUE(Prefs::Save());
        Prefs::Reload();
        EXPECT_EQ(Prefs::GetInt("k"), 1);
        EXPECT_TRUE(IsSpecialFile(kind, folder / "prefs.json.bad"));
    }
}

TEST_F(PrefsTest, AnUnreadableFileThatCannotBeMovedAsideIsNeverWrittenOver) {
    MakeSpecialFile(SpecialFile::Folder, folder / "prefs.json");
    // The oldest kept copy is a folder with something in it: no room can be made.
    MakeSpecialFile(SpecialFile::Folder, folder / "prefs.json.bad.2");
    // Making room means shifting each copy one name further, and the full folder at
    // prefs.json.bad.2 blocks the end of that chain.
    PutRaw("prefs.json.bad", "first damage");
    PutRaw("prefs.json.bad.1", "second damage");
    AppStorage::SetFolder(folder);
    LogCapture cap;
    EXPECT_FALSE(Prefs::HasKey("k"));
    EXPECT_TRUE(cap.ContainsError("Prefs: cannot read prefs.json, nor move it aside"));
    Prefs::SetInt("k", 1);
    // Save refuses because writing would replace something that was neither read nor kept.
    EXPECT_FALSE(Prefs::Save());
    EXPECT_TRUE(cap.ContainsError("Prefs: not saving over prefs.json, which could not be read"));
    EXPECT_TRUE(IsSpecialFile(SpecialFile::Folder, folder / "prefs.json"));
    // Both older copies must still have their own names: a shift that cannot be completed may not
    // be left half done.
    EXPECT_EQ(AppStorage::ReadFile("prefs.json.bad"), "first damage");
    EXPECT_EQ(AppStorage::ReadFile("prefs.json.bad.1"), "second damage");
    EXPECT_EQ(Prefs::GetInt("k"), 1);  // still in memory for a later try
}

// Each damage is kept under its own name, the latest as prefs.json.bad, at most three.
TEST_F(PrefsTest, SuccessiveDamagesKeepTheLastThreeCopies) {
    LogCapture cap;
    for (const std::string damage : {"{1", "{2", "{3", "{4"}) {
        PutRaw("prefs.json", damage);
        Prefs::Reload();
        Prefs::Reload();  // the same damage found twice is kept once
    }
    // The first damage moved from .bad to .bad.1 to .bad.2 as the next two arrived, and the fourth
    // pushed it out.
    EXPECT_EQ(AppStorage::ReadFile("prefs.json.bad"), "{4");
    EXPECT_EQ(AppStorage::ReadFile("prefs.json.bad.1"), "{3");
    EXPECT_EQ(AppStorage::ReadFile("prefs.json.bad.2"), "{2");
    EXPECT_EQ(RawEntries(), (std::vector<std::string>{"prefs.json", "prefs.json.bad", "prefs.json.bad.1",
                                                      "prefs.json.bad.2"}));
}

TEST_F(PrefsTest, KeepCopyKeepsTheFileAsStored) {
    Prefs::SetString("save", "sealed letters");
    ASSERT_TRUE(Prefs::Save());
    // Taken before the unsaved change, because KeepCopy must copy the bytes on disk and not the
    // state in memory.
    const auto stored = AppStorage::ReadFile("prefs.json");
    Prefs::SetString("save", "unsaved change");
    LogCapture cap;
    EXPECT_TRUE(Prefs::KeepCopy("the save could not be opened"));
    EXPECT_TRUE(cap.Contains("Prefs: the save could not be opened; prefs.json as stored is kept as prefs.json.bad"));
    EXPECT_EQ(AppStorage::ReadFile("prefs.json.bad"), stored);
    // Keeping a copy does not reload, so the pending change is still there.
    EXPECT_EQ(Prefs::GetString("save"), "unsaved change");

    AppStorage::DeleteFile("prefs.json");
    AppStorage::DeleteFile("prefs.json.bad");
    EXPECT_TRUE(Prefs::KeepCopy("nothing stored")) << "nothing to keep is no failure";
    EXPECT_FALSE(AppStorage::Exists("prefs.json.bad"));
}

TEST_F(PrefsTest, FailedSaveKeepsTheLastGoodFile) {
    Prefs::SetInt("coins", 1);
    ASSERT_TRUE(Prefs::Save());
    const auto before = AppStorage::ReadFile("prefs.json");

    Prefs::SetInt("coins", 2);
    // A hook returning false makes the write fail before the new content takes the place of the
    // old file.
    AppStorage::testFailBeforeRename = [] { return false; };
    LogCapture cap;
    EXPECT_FALSE(Prefs::Save());
    // Cleared at once so later writes work; TearDown clears it too, in case the test ends early.
    AppStorage::testFailBeforeRename = nullptr;
    EXPECT_EQ(AppStorage::ReadFile("prefs.json"), before);
    EXPECT_EQ(AppStorage::ListFiles(), std::vector<std::string>{"prefs.json"});
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("coins"), 1);
}

TEST_F(PrefsTest, RefusesKeysThatAreNotUtf8) {
    LogCapture cap;
    // The bytes 0xff and 0xfe never occur in UTF-8. A text value may hold such bytes, a key may
    // not, and the refusal is an error in the log.
    Prefs::SetInt("\xff\xfe", 1);
    EXPECT_TRUE(cap.ContainsError("Prefs: "));
    EXPECT_FALSE(Prefs::HasKey("\xff\xfe"));
    // The refused key leaves nothing behind that could make a later Save fail.
    EXPECT_TRUE(Prefs::Save());
}

}  // namespace
