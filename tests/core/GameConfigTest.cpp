/*
 * Checks that the game's settings are read from a content folder or from text, and that a bad
 * value is replaced by its built-in default without spoiling the rest. Loading changes one shared
 * configuration, read back through GameConfig::Current, so the fixture resets it after each test.
 * A default-constructed GameConfig serves as the reference for the built-in values. Several tests
 * also capture the log, both to see that a problem is reported and to see that rejected values are
 * not repeated there.
 */
#include "core/GameConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/Globals.h"
#include "platform/engine/Log.h"
#include "tests/SpecialFiles.h"
#include "tests/TempFolder.h"

namespace {

// The loaded settings outlive a test, so without this reset a later test could start with values
// from an earlier one.
class GameConfigTest : public ::testing::Test {
protected:
    void TearDown() override { GameConfig::Reset(); }
};

// Tests membership in the given set rather than letter case: with the hexadecimal set, digits pass
// as well. An empty text also passes, so callers check the length separately.
bool IsUpper(const std::string& s, const char* allowed) {
    for (char c : s)
        if (!std::strchr(allowed, c)) return false;
    return true;
}

// The completeness test expects one id for each of these 27 names, so its count has to change
// together with this list.
const char* const achievementClasses[] = {
    "Achievement_5Fires",         "Achievement_25Fires",       "Achievement_100Fires",    "Achievement_50Fires",
    "Achievement_AllEmergencies", "Achievement_DoubleForce",   "Achievement_DualTurbine", "Achievement_Explorer",
    "Achievement_FillUp",         "Achievement_Firefighter",   "Achievement_FirstFire",   "Achievement_FourOfAKind",
    "Achievement_FreshLights",    "Achievement_HighPressure",  "Achievement_Hydrant",     "Achievement_ItsRaining",
    "Achievement_MyColor",        "Achievement_MyFive",        "Achievement_NewHoses",    "Achievement_NoNeedForWater",
    "Achievement_Polished",       "Achievement_Suppressant",   "Achievement_Traveler",    "Achievement_TriplePower",
    "Achievement_WallOfWater",    "Achievement_WaterDroplets", "Achievement_MoreWater",
};

// Runs only where the environment names a content folder; elsewhere it is skipped rather than
// failed.
TEST_F(GameConfigTest, TheContentFileIsCompleteAndWellFormed) {
    const char* content = std::getenv("HYDRANT_CONTENT");
    if (!content) GTEST_SKIP() << "HYDRANT_CONTENT is not set";
    LogCapture cap;
    // Stops here on failure, because the checks below would otherwise examine the built-in
    // settings instead of the content.
    ASSERT_TRUE(GameConfig::Load(content));
    EXPECT_FALSE(cap.Contains("GameConfig:")) << "every key present and valid";
    const GameConfig& c = GameConfig::Current();
    EXPECT_EQ(c.savePassword.size(), 2u);
    EXPECT_TRUE(IsUpper(c.savePassword, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    EXPECT_EQ(c.apiOffset.size(), 9u);
    EXPECT_TRUE(IsUpper(c.apiOffset, "0123456789ABCDEF"));
    // The content's secrets are not the placeholders that stand in without the file.
    EXPECT_NE(c.savePassword, GameConfig().savePassword);
    EXPECT_NE(c.apiOffset, GameConfig().apiOffset);
    EXPECT_EQ(c.siblingApps.size(), 4u);
    // Two classes sharing an id would leave fewer than 27 entries in the set.
    std::set<std::string> ids;
    for (const char* name : achievementClasses) ids.insert(c.AchievementId(name));
    EXPECT_EQ(ids.size(), 27u) << "one distinct id per achievement";
    // A class without an entry gets its own name back as its id. Such names are distinct too, so
    // the count above would not notice them and this check is needed.
    for (const char* name : achievementClasses) EXPECT_NE(c.AchievementId(name), name) << name;
    EXPECT_EQ(Globals::API_URL(), c.apiUrl);
    EXPECT_EQ(Globals::PRIVACY_URL(), c.privacyUrl);
}

TEST_F(GameConfigTest, AMissingFileLeavesTheBuiltInSettings) {
    LogCapture cap;
    // A failed load returns false and logs an error, but Current stays usable with the built-in
    // values.
    EXPECT_FALSE(GameConfig::Load("/nonexistent-hydrant-content"));
    EXPECT_TRUE(cap.ContainsError("GameConfig: cannot read"));
    EXPECT_EQ(GameConfig::Current().apiUrl, GameConfig().apiUrl);
    EXPECT_EQ(GameConfig::Current().AchievementId("Achievement_FirstFire"), "Achievement_FirstFire");
}

// A pipe, a device or a folder in place of the file is read at once as unreadable.
TEST_F(GameConfigTest, ASpecialFileInPlaceOfTheSettingsIsUnreadableAndNeverBlocks) {
    // Opening a named pipe for reading normally waits for a writer, so a loader that simply opened
    // the path could hang here. The kind of file therefore has to be found out first, and the log
    // line must name it.
    for (SpecialFile kind : AllSpecialFiles()) {
        SCOPED_TRACE(Describe(kind));
        TempFolder content;
        MakeSpecialFile(kind, content / "settings.json");
        LogCapture cap;
        EXPECT_FALSE(GameConfig::Load(content.path()));
        EXPECT_TRUE(cap.ContainsError("GameConfig: cannot read " + (content / "settings.json").string() + ": " +
                                      Describe(kind) + ", not a file; using the built-in settings"));
        EXPECT_EQ(GameConfig::Current().apiUrl, GameConfig().apiUrl);
    }
}

// Each row damages one thing and gives the message expected for it. Unusable text and a bad
// password or offset must be logged as errors, while the other faults need only be logged. The
// kept function confirms that the value in question still equals its default; the row for a list
// in place of the object checks the message alone.
TEST_F(GameConfigTest, BadOrMissingValuesKeepTheirDefaultsAndAreLogged) {
    const struct {
        const char* what;
        const char* text;
        const char* logged;
        bool error;
        bool (*kept)(const GameConfig&);
    } cases[] = {
        {"not JSON", "{", "is not a JSON object", true,
         [](const GameConfig& c) { return c.apiUrl == GameConfig().apiUrl; }},
        {"not an object", "[1]", "is not a JSON object", true, [](const GameConfig&) { return true; }},
        {"no service group", "{}", "has no \"service\"", false,
         [](const GameConfig& c) { return c.apiOffset == GameConfig().apiOffset; }},
        {"no password", R"({"save": {}})", "has no save.password", true,
         [](const GameConfig& c) { return c.savePassword == GameConfig().savePassword; }},
        {"lower-case password", R"({"save": {"password": "qz"}})", "save.password is not 2 upper-case letters", true,
         [](const GameConfig& c) { return c.savePassword == GameConfig().savePassword; }},
        {"long password", R"({"save": {"password": "QZX"}})", "save.password is not", true,
         [](const GameConfig& c) { return c.savePassword == GameConfig().savePassword; }},
        {"short offset", R"({"service": {"offset": "ABC12"}})", "service.offset is not 9 upper-case", true,
         [](const GameConfig& c) { return c.apiOffset == GameConfig().apiOffset; }},
        {"offset as a number", R"({"service": {"offset": 123456789}})", "service.offset is not", true,
         [](const GameConfig& c) { return c.apiOffset == GameConfig().apiOffset; }},
        {"empty address", R"({"service": {"apiUrl": ""}})", "service.apiUrl is not a non-empty text", false,
         [](const GameConfig& c) { return c.apiUrl == GameConfig().apiUrl; }},
        {"substitute inside the alphabet", R"({"save": {"base64qon": ["/", "+"]}})", "save.base64qon", false,
         [](const GameConfig& c) { return c.base64qonTo == GameConfig().base64qonTo; }},
        {"siblings not a list", R"({"siblingApps": "a"})", "\"siblingApps\" is not a list", false,
         [](const GameConfig& c) { return c.siblingApps == GameConfig().siblingApps; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture cap;
        // The result is not checked because the rows differ: some texts are no JSON object at all,
        // others parse and merely hold a bad value.
        GameConfig::LoadText(c.text, "test.json");
        EXPECT_TRUE(c.error ? cap.ContainsError(c.logged) : cap.Contains(c.logged));
        EXPECT_TRUE(c.kept(GameConfig::Current()));
        // A rejected secret never reaches the log.
        for (const auto& line : cap.Lines()) {
            EXPECT_EQ(line.text.find("qz"), std::string::npos) << line.text;
            EXPECT_EQ(line.text.find("ABC12"), std::string::npos) << line.text;
        }
    }
}

// Values are judged one at a time, so a refused offset does not stop the address in the same group
// from being taken. In the list the number 2 is dropped and the texts around it keep their order.
// An achievement whose id is a number falls back to its class name.
TEST_F(GameConfigTest, ValuesFromTheFileReplaceTheDefaults) {
    LogCapture cap;
    ASSERT_TRUE(GameConfig::LoadText(R"({"service": {"apiUrl": "https://a.example/", "offset": "0123456789ABCDEF"},
        "save": {"password": "QZ", "base64qon": ["+", "-"]},
        "siblingApps": ["one", 2, "three"],
        "achievements": {"Achievement_FirstFire": "first", "Achievement_Hydrant": 7}})"));
    const GameConfig& c = GameConfig::Current();
    EXPECT_EQ(c.apiUrl, "https://a.example/");
    EXPECT_EQ(c.apiOffset, GameConfig().apiOffset);  // 16 digits is not 9
    EXPECT_EQ(c.savePassword, "QZ");
    EXPECT_EQ(c.base64qonFrom, '+');
    EXPECT_EQ(c.base64qonTo, '-');
    EXPECT_EQ(c.siblingApps, (std::vector<std::string>{"one", "three"}));
    EXPECT_EQ(c.AchievementId("Achievement_FirstFire"), "first");
    EXPECT_EQ(c.AchievementId("Achievement_Hydrant"), "Achievement_Hydrant");
    EXPECT_TRUE(cap.Contains("skipped an entry of \"siblingApps\""));
    EXPECT_TRUE(cap.Contains("the id of \"Achievement_Hydrant\" is not a text"));
}

// A settings file in the content's shape, damaged in the ways a bad copy or a careless edit
// damages it, near the two secrets: no log line holds the offset or the save letters, whatever
// the reader or the settings make of it.
TEST_F(GameConfigTest, ADamagedFileNeverLogsItsSecrets) {
    // The two values are kept apart from the text so that the damage can be aimed at them and the
    // log searched for them.
    const std::string offset = "5B2E80F1A", letters = "QJ";
    const std::string good = R"({
  "service": {
    "apiUrl": "https://api.hydrant-game.example/v1/",
    "offset": ")" + offset + R"(",
    "privacyUrl": "https://hydrant-game.example/privacy.html"
  },
  "save": {
    "password": ")" + letters + R"(",
    "base64qon": ["/", "_"]
  },
  "siblingApps": ["game.hydrant.towtruck"],
  "achievements": {"Achievement_FirstFire": "hydrant_ach_first_fire"}
}
)";
    // Replaces the first match only. A pattern that is not found fails the test, since otherwise
    // the case would quietly run on an undamaged file.
    auto damaged = [&](std::string_view find, std::string_view replace) {
        std::string text = good;
        const std::size_t at = text.find(find);
        EXPECT_NE(at, std::string::npos) << find;
        if (at != std::string::npos) text.replace(at, find.size(), replace);
        return text;
    };
    // The first eleven texts are no longer valid JSON, so the load fails as a whole. The last five
    // still parse but hold an unusable offset or password, so the load returns true and the error
    // concerns that value alone. The NUL byte is built as a one-character string because a plain
    // literal would end at it and add nothing.
    const struct {
        const char* what;
        std::string text;
        bool parses;
    } cases[] = {
        {"cut after the offset", good.substr(0, good.find(offset) + offset.size()), false},
        {"cut inside the letters", good.substr(0, good.find(letters) + 1), false},
        {"a quote lost after the offset", damaged(offset + "\",", offset + ","), false},
        {"a quote lost before the letters", damaged("\"" + letters, letters), false},
        {"a comma lost after the offset", damaged(offset + "\",", offset + "\""), false},
        {"the offset unquoted", damaged("\"" + offset + "\"", offset), false},
        {"a control byte in the letters", damaged(letters, letters.substr(0, 1) + "\x01" + letters.substr(1)), false},
        {"a bad byte after the offset", damaged(offset, offset + "\xff"), false},
        {"a bad escape in the letters", damaged(letters, letters + "\\x"), false},
        {"a NUL byte after the letters", damaged(letters + "\"", letters + std::string(1, '\0') + "\""), false},
        {"text after the end", good + letters + " " + offset, false},
        {"the offset a digit short", damaged(offset, offset.substr(1)), true},
        {"the offset in lower case", damaged(offset, "5b2e80f1a"), true},
        {"a letter too many", damaged(letters, letters + "X"), true},
        {"the letters in lower case", damaged(letters, "qj"), true},
        {"the letters as a list", damaged("\"" + letters + "\"", "[\"" + letters + "\"]"), true},
    };
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("hydrant-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The inner block closes the stream, which flushes the text to disk before Load reads
            // it. Binary mode keeps the control and NUL bytes as they are, and truncation removes
            // the previous case's text.
            std::ofstream out(folder / GameConfig::fileName, std::ios::binary | std::ios::trunc);
            out << c.text;
        }
        LogCapture cap;
        EXPECT_EQ(GameConfig::Load(folder), c.parses);
        EXPECT_GE(cap.ErrorCount(), 1u);  // each case loses a secret or the whole file
        for (const auto& line : cap.Lines()) {
            std::string text = line.text;  // the path may hold any letters: leave it out
            // Removes each occurrence of the path; every pass shortens the line, so the loop ends.
            for (std::size_t at; (at = text.find(folder.string())) != std::string::npos;)
                text.erase(at, folder.string().size());
            EXPECT_EQ(text.find(offset), std::string::npos) << line.text;
            // Looks for the opening four characters as well, so a message quoting just the start
            // of the offset is also caught.
            EXPECT_EQ(text.find(offset.substr(0, 4)), std::string::npos) << line.text;
            EXPECT_EQ(text.find(letters), std::string::npos) << line.text;
            // Covers the case that writes the letters in lower case, which the search above would
            // miss.
            EXPECT_EQ(text.find("qj"), std::string::npos) << line.text;
        }
    }
    // The checks in the loop use EXPECT, which carries on after a failure, so this cleanup is
    // still reached.
    std::filesystem::remove_all(folder);
}

}  // namespace
