/*
 * Drives the local saved-games emulation through its callback interface and checks both the
 * answers and the files left on disk. The static helpers start a call, run enough frames for its
 * answer to arrive and return the status and data, so test bodies can use them like synchronous
 * calls. Opening yields a game with a handle, and reads, commits and deletes go through that game,
 * so a test opens first and acts afterwards. Copies from other devices are planted with
 * AddVersionFromAnotherDevice, and the result is inspected with StoredVersions, which answers
 * directly, without frames and even while signed out.
 */
#include <algorithm>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ServicesTestSupport.h"
#include "platform/engine/Log.h"
#include "platform/json/JsonReader.h"
#include "platform/services/GamesServices.h"
#include "platform/services/GamesServicesLocal.h"
#include "platform/services/SavedGamesLocal.h"
#include "platform/storage/AppStorage.h"
#include "tests/SpecialFiles.h"
#include "tests/TempFolder.h"

namespace {
using Status = SavedGames::Status;
using Policy = SavedGames::ConflictPolicy;
using Source = SavedGames::DataSource;
using std::chrono::milliseconds;

// Builds a stored copy whose metadata follows from the seconds: Copy("one", 30) has a played time
// of 30000 ms and the description "copy 30". The modified time stays 0 unless given, which is
// enough where played time alone decides.
SavedGamesLocal::Version Copy(std::string bytes, int seconds, std::int64_t modified = 0) {
    SavedGamesLocal::Version v;
    v.bytes = std::move(bytes);
    v.playedTime = milliseconds(seconds * 1000);
    v.description = "copy " + std::to_string(seconds);
    v.modifiedMs = modified;
    return v;
}
}  // namespace

// Each test keeps its saved games in a temporary storage folder, signed in unless it says not.
class SavedGamesLocalTest : public ServicesTest {
protected:
    void SetUp() override {
        // The base resets the engine first; the storage folder is set before a test makes its
        // emulation, so nothing is written outside the temporary folder.
        ServicesTest::SetUp();
        AppStorage::SetFolder(_folder);
    }

    std::unique_ptr<SavedGamesLocal> Make(SavedGamesLocal::Settings s = {}) {
        // The function reads the member at each call, so a test can flip signedIn while the
        // emulation is alive. It captures this, so the emulation must not outlive the test object.
        return std::make_unique<SavedGamesLocal>(s, [this] { return signedIn; });
    }

    struct Opened {
        // Empty until the callback has run. An empty optional is unequal to any status, so a call
        // that got no answer fails the comparison.
        std::optional<Status> status;
        SavedGames::Game game;
    };
    // Opens and waits for the answer.
    static Opened OpenNow(SavedGames& sg, std::string_view name, Policy policy = Policy::LongestPlaytime) {
        Opened out;
        // The callback writes into a local by reference, so the answer has to arrive before this
        // method returns.
        sg.Open(name, Source::ReadCacheOrNetwork, policy, [&out](Status s, const SavedGames::Game& g) {
            out.status = s;
            out.game = g;
        });
        // 0.2 seconds are 12 frames of 1/60 second, which must stay longer than the emulation's
        // default answer time.
        RunFor(0.2f);
        return out;
    }
    // The bytes are empty for a new game as well as for a failed call, so the status is what tells
    // the two apart.
    static std::pair<std::optional<Status>, std::string> ReadNow(SavedGames& sg, const SavedGames::Game& game) {
        std::pair<std::optional<Status>, std::string> out;
        sg.ReadBinaryData(game, [&out](Status s, const std::string& bytes) { out = {s, bytes}; });
        RunFor(0.2f);
        return out;
    }
    // Sends both a played time and a description with each commit. A test about leaving them out
    // has to call CommitUpdate itself.
    static std::optional<Status> CommitNow(SavedGames& sg, const SavedGames::Game& game, std::string bytes, int seconds,
                                           std::string description = "d") {
        std::optional<Status> out;
        SavedGames::MetadataUpdate update{milliseconds(seconds * 1000), std::move(description)};
        sg.CommitUpdate(game, update, std::move(bytes), [&out](Status s, const SavedGames::Game&) { out = s; });
        RunFor(0.2f);
        return out;
    }
    // Names of everything in the saved-games folder.
    static std::vector<std::string> FolderFiles() {
        std::vector<std::string> names;
        std::error_code ec;
        // With the error code, a folder that does not exist yet gives an empty list instead of an
        // exception, so tests can ask before anything was stored.
        for (const auto& entry : std::filesystem::directory_iterator(SavedGamesLocal::Folder(), ec))
            names.push_back(entry.path().filename().string());
        // Directory order is unspecified; sorting lets tests compare with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    bool signedIn = true;
    // Must be declared before _folder, which is initialized from it: members are initialized in
    // order of declaration.
    TempFolder _temp{"hydrant-savedgames"};
    const std::filesystem::path _folder = _temp.path();
};

TEST_F(SavedGamesLocalTest, AnswersComeInALaterFrameAndANewGameIsEmpty) {
    auto sg = Make();
    std::vector<std::string> events;
    sg->Open("ZOR.save", Source::ReadCacheOrNetwork, Policy::LongestPlaytime, [&](Status s, const SavedGames::Game& g) {
        events.push_back(std::string("open ") + SavedGames::StatusName(s));
        EXPECT_TRUE(g.IsOpen());
        EXPECT_EQ(g.name, "ZOR.save");
        EXPECT_EQ(g.playedTime.count(), 0);
        // The read starts inside the open callback, where the handle is already usable. Its answer
        // is delayed in turn, so the 0.3 seconds below have to cover both delays.
        sg->ReadBinaryData(g, [&](Status rs, const std::string& bytes) {
            events.push_back(std::string("read ") + SavedGames::StatusName(rs) + " [" + bytes + "]");
        });
    });
    EXPECT_TRUE(events.empty());  // never inside the call
    Frames(1);
    EXPECT_TRUE(events.empty());  // the answer takes its time
    RunFor(0.3f);
    EXPECT_EQ(events, (std::vector<std::string>{"open success", "read success []"}));
    EXPECT_TRUE(FolderFiles().empty());  // opening alone stores nothing
}

TEST_F(SavedGamesLocalTest, ACommittedGameOutlivesTheEmulationInItsOwnFolder) {
    // The length is given because the first byte is zero: without it the string would end there
    // and be empty. The 13 bytes include one that is not valid UTF-8, so the stored form has to
    // carry arbitrary data.
    const std::string bytes("\x00\xff{\"save\":1}\n", 13);  // any bytes
    {
        // The scope destroys this emulation before the next one is made, so what the second one
        // reads can only come from the disk.
        auto sg = Make();
        Opened o = OpenNow(*sg, "ZOR.save");
        ASSERT_EQ(o.status, Status::Success);
        EXPECT_EQ(CommitNow(*sg, o.game, bytes, 42, "Saved game at noon"), Status::Success);
        // A successful commit closes the handle it was made with.
        EXPECT_EQ(sg->OpenHandles(), 0u);
    }
    EXPECT_EQ(FolderFiles(), std::vector<std::string>{"ZOR.save"});  // no temporary left behind
    EXPECT_TRUE(std::filesystem::is_directory(_folder / "savedgames"));

    auto sg = Make();  // a new run
    Opened o = OpenNow(*sg, "ZOR.save");
    ASSERT_EQ(o.status, Status::Success);
    EXPECT_EQ(o.game.playedTime, milliseconds(42000));
    EXPECT_EQ(o.game.description, "Saved game at noon");
    EXPECT_GT(o.game.lastModifiedMs, 0);
    const auto read = ReadNow(*sg, o.game);
    EXPECT_EQ(read.first, Status::Success);
    EXPECT_EQ(read.second, bytes);
}

TEST_F(SavedGamesLocalTest, ACommitWithoutPlayedTimeOrDescriptionKeepsThem) {
    auto sg = Make();
    ASSERT_TRUE(sg->AddVersionFromAnotherDevice("g", Copy("one", 30)));
    Opened o = OpenNow(*sg, "g");
    std::optional<Status> status;
    // The empty update carries neither a played time nor a description, so the 30000 ms and "copy
    // 30" of the planted copy must survive while the bytes change.
    sg->CommitUpdate(o.game, {}, "two", [&status](Status s, const SavedGames::Game&) { status = s; });
    RunFor(0.2f);
    EXPECT_EQ(status, Status::Success);
    const auto stored = sg->StoredVersions("g");
    // One version, not two: the copy had not changed since the opening, so the commit replaces it.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].bytes, "two");
    EXPECT_EQ(stored[0].playedTime, milliseconds(30000));
    EXPECT_EQ(stored[0].description, "copy 30");
}

TEST_F(SavedGamesLocalTest, SignedOutEveryCallAnswersNotSignedInAndChangesNothing) {
    auto sg = Make();
    ASSERT_TRUE(sg->AddVersionFromAnotherDevice("g", Copy("kept", 10)));
    // Opened while still signed in, so the later calls hold a valid handle and the refusal can
    // only come from the sign-in state.
    Opened o = OpenNow(*sg, "g");
    ASSERT_EQ(o.status, Status::Success);

    signedIn = false;
    EXPECT_EQ(OpenNow(*sg, "g").status, Status::NotSignedIn);
    EXPECT_EQ(ReadNow(*sg, o.game).first, Status::NotSignedIn);
    EXPECT_EQ(ReadNow(*sg, o.game).second, "");
    EXPECT_EQ(CommitNow(*sg, o.game, "lost", 99), Status::NotSignedIn);
    std::optional<Status> deleted;
    sg->Delete(o.game, [&deleted](Status s) { deleted = s; });
    RunFor(0.2f);
    EXPECT_EQ(deleted, Status::NotSignedIn);
    // Checked with ASSERT because the next line indexes the list, which would be undefined on an
    // empty one.
    ASSERT_EQ(sg->StoredVersions("g").size(), 1u);
    EXPECT_EQ(sg->StoredVersions("g")[0].bytes, "kept");
}

TEST_F(SavedGamesLocalTest, SignInComesFromTheGamesServiceByDefault) {
    GamesServicesLocal::Settings gs;
    gs.signInSeconds = 0;
    auto services = std::make_shared<GamesServicesLocal>(gs);
    GamesServices::Install(services);
    // Made without a sign-in function, so it asks the installed games service instead of this
    // test's signedIn, which is true here.
    SavedGamesLocal sg;
    EXPECT_EQ(OpenNow(sg, "g").status, Status::NotSignedIn);
    services->SignIn({});
    // With signInSeconds at 0, one frame is enough for the sign-in to finish.
    Frames(1);
    EXPECT_EQ(OpenNow(sg, "g").status, Status::Success);
    // The installed service is global state, so it is taken out again before the next test.
    GamesServices::Install(nullptr);
}

// Conflicts left by other devices are settled by the opening's policy; a tie keeps the current.
TEST_F(SavedGamesLocalTest, AnOpeningKeepsOneOfTheConflictingCopiesByItsPolicy) {
    struct Case {
        const char* what;
        std::vector<SavedGamesLocal::Version> copies;  // the first is the current one
        Policy policy;
        std::string kept;
    };
    // The modified times speak against the expected copy where played time should decide. In the
    // first case "there" wins with 500 s although "here" was saved later, and on equal times
    // "here" stays although "there" is newer. The second and last cases hold the same copies and
    // differ only in policy, which flips the result. With three copies the winner is in the
    // middle, so taking the first or the last would fail.
    const std::vector<Case> cases{
        {"longer other copy", {Copy("here", 400, 2), Copy("there", 500, 1)}, Policy::LongestPlaytime, "there"},
        {"longer current copy", {Copy("here", 500, 1), Copy("there", 400, 2)}, Policy::LongestPlaytime, "here"},
        {"equal times", {Copy("here", 500, 1), Copy("there", 500, 2)}, Policy::LongestPlaytime, "here"},
        {"three copies", {Copy("a", 5), Copy("b", 7), Copy("c", 6)}, Policy::LongestPlaytime, "b"},
        {"saved last", {Copy("here", 500, 1), Copy("there", 400, 2)}, Policy::MostRecentlySaved, "there"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto sg = Make();
        // Each copy is added beside those already there, so the stored versions grow into an
        // unsettled conflict.
        for (const auto& copy : c.copies) ASSERT_TRUE(sg->AddVersionFromAnotherDevice("g", copy));
        ASSERT_EQ(sg->StoredVersions("g").size(), c.copies.size());
        Opened o = OpenNow(*sg, "g", c.policy);
        ASSERT_EQ(o.status, Status::Success);
        EXPECT_EQ(ReadNow(*sg, o.game).second, c.kept);
        // Read from storage rather than from the opened game, to show that the opening itself
        // dropped the losing copies without any commit.
        const auto stored = sg->StoredVersions("g");
        ASSERT_EQ(stored.size(), 1u);  // settled for good
        EXPECT_EQ(stored[0].bytes, c.kept);
        // The emulation goes before its folder is deleted, so the next case starts with neither
        // stored files nor state in memory.
        sg.reset();
        std::filesystem::remove_all(SavedGamesLocal::Folder());
    }
}

TEST_F(SavedGamesLocalTest, ACommitOnACopyThatChangedSinceItWasOpenedLeavesAConflict) {
    auto sg = Make();
    Opened first = OpenNow(*sg, "g");
    // Both openings see the same empty game, but each gets its own handle and remembers the state
    // it started from.
    Opened second = OpenNow(*sg, "g");
    EXPECT_NE(first.game.handle, second.game.handle);
    EXPECT_EQ(CommitNow(*sg, first.game, "longer", 500), Status::Success);
    // The first commit changed the game after this handle was opened. The commit still succeeds,
    // but is stored as a second version instead of overwriting "longer".
    EXPECT_EQ(CommitNow(*sg, second.game, "shorter", 400), Status::Success);
    EXPECT_EQ(sg->StoredVersions("g").size(), 2u);
    Opened third = OpenNow(*sg, "g");
    // The next opening settles the conflict by its default policy, longest playtime: 500 s beats
    // 400 s, although the shorter copy was committed last.
    EXPECT_EQ(third.game.playedTime, milliseconds(500000));
    EXPECT_EQ(ReadNow(*sg, third.game).second, "longer");
}

TEST_F(SavedGamesLocalTest, AHandleServesOneCommitAndAForeignHandleIsBadInput) {
    auto sg = Make();
    Opened o = OpenNow(*sg, "g");
    EXPECT_EQ(CommitNow(*sg, o.game, "one", 1), Status::Success);
    // The first commit used up the handle, so committing and reading with it are both refused from
    // here on.
    EXPECT_EQ(CommitNow(*sg, o.game, "two", 2), Status::BadInput);
    EXPECT_EQ(ReadNow(*sg, o.game).first, Status::BadInput);
    SavedGames::Game forged = o.game;
    forged.handle = 12345;
    EXPECT_EQ(ReadNow(*sg, forged).first, Status::BadInput);
    // The handle is valid and open, but belongs to "h". Name and handle have to match, otherwise a
    // commit could land in another game.
    Opened other = OpenNow(*sg, "h");
    other.game.name = "g";  // a handle of one game used for another
    EXPECT_EQ(CommitNow(*sg, other.game, "three", 3), Status::BadInput);
    EXPECT_EQ(sg->StoredVersions("g")[0].bytes, "one");
}

TEST_F(SavedGamesLocalTest, NamesThatAreNotPlainFileNamesAreRefused) {
    auto sg = Make();
    // The last two names are plain file names, but have the shapes used for damaged copies and for
    // temporaries of unfinished writes. A game under such a name would be confused with those
    // files.
    for (const char* name : {"", "..", "a/b", "../escape", "x.bad", "g.tmp-0123456789abcdef"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(OpenNow(*sg, name).status, Status::BadInput);
        EXPECT_FALSE(sg->AddVersionFromAnotherDevice(name, Copy("x", 1)));
    }
    EXPECT_TRUE(FolderFiles().empty());
    EXPECT_FALSE(std::filesystem::exists(_folder.parent_path() / "escape"));
}

TEST_F(SavedGamesLocalTest, EachCallCanBeMadeToFailAndAFailedCallChangesNothing) {
    auto sg = Make();
    ASSERT_TRUE(sg->AddVersionFromAnotherDevice("g", Copy("old", 10)));
    Opened o = OpenNow(*sg, "g");

    // The settings are changed on the live emulation and take effect with the next call. Each
    // switch stays on, so the steps below add failures to those already set.
    sg->GetSettings().readFails = true;
    EXPECT_EQ(ReadNow(*sg, o.game).first, Status::InternalError);
    sg->GetSettings().commitFails = true;
    EXPECT_EQ(CommitNow(*sg, o.game, "new", 20), Status::InternalError);
    EXPECT_EQ(sg->StoredVersions("g")[0].bytes, "old");  // the older copy stays
    EXPECT_EQ(sg->OpenHandles(), 0u);                    // a failed commit closes the handle too

    // A new opening is needed because the failed commit closed the first handle.
    Opened again = OpenNow(*sg, "g");
    sg->GetSettings().deleteFails = true;
    std::optional<Status> deleted;
    sg->Delete(again.game, [&deleted](Status s) { deleted = s; });
    RunFor(0.2f);
    EXPECT_EQ(deleted, Status::InternalError);
    EXPECT_EQ(sg->StoredVersions("g").size(), 1u);

    sg->GetSettings().openFails = true;
    EXPECT_EQ(OpenNow(*sg, "g").status, Status::InternalError);
}

TEST_F(SavedGamesLocalTest, DeleteRemovesEveryCopyAndClosesTheGamesHandles) {
    auto sg = Make();
    ASSERT_TRUE(sg->AddVersionFromAnotherDevice("g", Copy("a", 1)));
    ASSERT_TRUE(sg->AddVersionFromAnotherDevice("g", Copy("b", 2)));
    Opened o = OpenNow(*sg, "g");
    // A second handle on the same game, left unused until after the deletion.
    Opened other = OpenNow(*sg, "g");
    std::optional<Status> deleted;
    sg->Delete(o.game, [&deleted](Status s) { deleted = s; });
    RunFor(0.2f);
    EXPECT_EQ(deleted, Status::Success);
    EXPECT_TRUE(sg->StoredVersions("g").empty());
    EXPECT_TRUE(FolderFiles().empty());
    // Deleting through one handle closed this one too, so a late commit cannot bring the deleted
    // game back.
    EXPECT_EQ(CommitNow(*sg, other.game, "late", 3), Status::BadInput);
    Opened fresh = OpenNow(*sg, "g");
    EXPECT_EQ(fresh.game.playedTime.count(), 0);
    EXPECT_EQ(ReadNow(*sg, fresh.game).second, "");
}

TEST_F(SavedGamesLocalTest, AnUnreadableFileIsSetAsideAndTheGameOpensEmpty) {
    auto sg = Make();
    // The damaged files are written directly, before any call of the emulation could have created
    // the folder.
    std::filesystem::create_directories(SavedGamesLocal::Folder());
    // Four ways to be unreadable: no JSON at all, JSON without the versions, a version whose data
    // text is rejected, and one with a negative played time. The last two are well-formed JSON, so
    // the values have to be checked as well.
    const std::vector<std::string> damages = {
        "not json", R"({"revision": 1})",
        R"({"revision": 1, "versions": [{"playedTimeMs": 5, "modifiedMs": 0, "description": "", "data": "zz"}]})",
        R"({"revision": 1, "versions": [{"playedTimeMs": -5, "modifiedMs": 0, "description": "", "data": ""}]})"};
    for (const std::string& damaged : damages) {
        SCOPED_TRACE(damaged);
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before the opening reads it.
        std::ofstream(SavedGamesLocal::Folder() / "g", std::ios::binary | std::ios::trunc) << damaged;
        LogCapture cap;
        Opened o = OpenNow(*sg, "g");
        EXPECT_EQ(o.status, Status::Success);
        EXPECT_EQ(ReadNow(*sg, o.game).second, "");
        EXPECT_TRUE(cap.ContainsError("SavedGamesLocal: saved game \"g\" is unreadable"));
        EXPECT_TRUE(cap.ContainsError("kept as g.bad"));
        // The damaged text is moved aside unchanged, so whatever can be recovered from it is still
        // there.
        std::ifstream bad(SavedGamesLocal::Folder() / "g.bad");
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(bad)), std::istreambuf_iterator<char>()), damaged);
    }
    // Each damage keeps its own copy, the last three of them.
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"g.bad", "g.bad.1", "g.bad.2"}));
    // Four damages for three places: g.bad holds the newest, damages[3], g.bad.1 holds damages[2]
    // and g.bad.2 holds damages[1]. The copy of damages[0] was dropped.
    std::ifstream older(SavedGamesLocal::Folder() / "g.bad.2");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(older)), std::istreambuf_iterator<char>()), damages[1]);
    // Names are refused by their shape and not by what exists: there is no g.bad.7 in the folder.
    for (const char* copy : {"g.bad", "g.bad.1", "g.bad.7"}) EXPECT_EQ(OpenNow(*sg, copy).status, Status::BadInput);
}

// A folder, a pipe or a device where a saved game should be: every call on it is answered at
// once with a failure, the entry is left as it is, and the next call still works.
TEST_F(SavedGamesLocalTest, ASpecialFileInPlaceOfAGameFailsEveryCallOnItAndBlocksNothing) {
    auto sg = Make();
    std::filesystem::create_directories(SavedGamesLocal::Folder());
    for (SpecialFile kind : AllSpecialFiles()) {
        SCOPED_TRACE(Describe(kind));
        // The same emulation serves all rounds, so this also shows that the game can be stored
        // again once the special file is gone.
        ASSERT_TRUE(sg->AddVersionFromAnotherDevice("g", Copy("good", 9)));
        // Opened while the game was still an ordinary file, to get a valid handle for the commit
        // below.
        Opened before = OpenNow(*sg, "g");
        ASSERT_EQ(before.status, Status::Success);
        std::filesystem::remove(SavedGamesLocal::Folder() / "g");
        MakeSpecialFile(kind, SavedGamesLocal::Folder() / "g");

        LogCapture cap;
        EXPECT_EQ(OpenNow(*sg, "g").status, Status::InternalError);
        // A valid handle is not enough: the commit fails as well when the entry in the game's
        // place cannot be read, and does not replace it.
        EXPECT_EQ(CommitNow(*sg, before.game, "new", 10), Status::InternalError);
        EXPECT_TRUE(cap.ContainsError("SavedGamesLocal: cannot read saved game \"g\": " + Describe(kind)));
        EXPECT_TRUE(sg->StoredVersions("g").empty());
        EXPECT_FALSE(sg->AddVersionFromAnotherDevice("g", Copy("other", 1)));
        EXPECT_TRUE(IsSpecialFile(kind, SavedGamesLocal::Folder() / "g"));
        EXPECT_EQ(FolderFiles(), std::vector<std::string>{"g"});
        EXPECT_EQ(OpenNow(*sg, "h").status, Status::Success) << "other games still open";
        // The entry may be a folder, depending on the kind, hence remove_all. The name must be
        // free for the next round.
        std::filesystem::remove_all(SavedGamesLocal::Folder() / "g");
    }
}

TEST_F(SavedGamesLocalTest, ACommitWithANegativePlayedTimeIsRefusedAndKeepsTheStoredCopy) {
    auto sg = Make();
    ASSERT_TRUE(sg->AddVersionFromAnotherDevice("g", Copy("good", 9)));
    Opened o = OpenNow(*sg, "g");
    // -1 second becomes -1000 ms. A stored negative time counts as damage when the file is read,
    // so accepting it would cost the player the whole game at the next opening.
    EXPECT_EQ(CommitNow(*sg, o.game, "bad", -1), Status::BadInput);
    ASSERT_EQ(sg->StoredVersions("g").size(), 1u);
    EXPECT_EQ(sg->StoredVersions("g")[0].bytes, "good");
    EXPECT_EQ(OpenNow(*sg, "g").game.playedTime, milliseconds(9000)) << "still readable";
}

TEST_F(SavedGamesLocalTest, StaleTemporariesOfInterruptedWritesAreRemoved) {
    std::filesystem::create_directories(SavedGamesLocal::Folder());
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char* name : {"g.tmp-0123456789abcdef", "g.tmp-fedcba9876543210"}) {
        std::ofstream(SavedGamesLocal::Folder() / name) << "half";
        // Character 6 is the first digit after "g.tmp-", so only the first name is dated back an
        // hour; the other keeps the current time.
        if (name[6] == '0') std::filesystem::last_write_time(SavedGamesLocal::Folder() / name, old);
    }
    auto sg = Make();
    // The capture starts after the emulation was made, so the message must come from the opening:
    // the clean-up runs with the first use of the folder, not in the constructor.
    LogCapture cap;
    EXPECT_EQ(OpenNow(*sg, "g").status, Status::Success);
    EXPECT_TRUE(cap.Contains("SavedGamesLocal: removed 1 temporary file(s) of writes that did not finish"));
    EXPECT_EQ(FolderFiles(), std::vector<std::string>{"g.tmp-fedcba9876543210"}) << "a young one may be in use";
}

TEST_F(SavedGamesLocalTest, EngineResetDropsAnswersAndHandlesButKeepsTheStoredGames) {
    auto sg = Make();
    ASSERT_TRUE(sg->AddVersionFromAnotherDevice("g", Copy("kept", 1)));
    Opened o = OpenNow(*sg, "g");
    bool answered = false;
    sg->CommitUpdate(o.game, {}, "dropped", [&answered](Status, const SavedGames::Game&) { answered = true; });
    // Reset comes before any frame has run, so the commit is still waiting. It is dropped as a
    // whole: no answer comes, and "dropped" is not stored either.
    Engine::Reset();
    // 18 frames are more than an answer needs, so a callback that survived the reset would show up
    // here.
    RunFor(0.3f);
    EXPECT_FALSE(answered);
    EXPECT_EQ(sg->OpenHandles(), 0u);
    EXPECT_EQ(ReadNow(*sg, o.game).first, Status::BadInput);
    EXPECT_EQ(sg->StoredVersions("g")[0].bytes, "kept");
}

TEST_F(SavedGamesLocalTest, SettingsAreReadFromJsonOverTheDefaults) {
    LogCapture cap;
    // "openFails" holds a string where a boolean belongs: it is reported and the default false
    // stays. "readFails" is absent and silently keeps its default.
    const auto s = SavedGamesLocal::Settings::FromJson(
        *JsonReader::ParseDict(R"({"answerSeconds": 0.5, "commitFails": true, "openFails": "yes"})"));
    EXPECT_EQ(s.answerSeconds, 0.5f);
    EXPECT_TRUE(s.commitFails);
    EXPECT_FALSE(s.openFails);
    EXPECT_FALSE(s.readFails);
    EXPECT_TRUE(cap.Contains("SavedGamesLocal: setting \"openFails\" is not true or false"));
}

TEST_F(SavedGamesLocalTest, CurrentIsTheInstalledOneElseOneDefaultEmulation) {
    std::shared_ptr<SavedGames> first = SavedGames::Current();
    ASSERT_NE(first, nullptr);
    // The default emulation is made once and then shared, so games opened through one call of
    // Current can be used through the next.
    EXPECT_EQ(SavedGames::Current(), first);
    auto other = Make();
    std::shared_ptr<SavedGames> installed(std::move(other));
    SavedGames::Install(installed);
    EXPECT_EQ(SavedGames::Current(), installed);
    SavedGames::Install(nullptr);
    // The local pointer still keeps the uninstalled object alive, so its address cannot be reused
    // and the comparison is meaningful.
    EXPECT_NE(SavedGames::Current(), installed);
}
