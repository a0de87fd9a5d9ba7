/*
 * Follows a save between the device preferences and the emulated cloud: writing, reading at
 * start-up, choosing between the two copies and deleting. Cloud answers arrive in later frames, so
 * a test starts an operation, may check the pending state, and runs Frames() or Settle() before it
 * looks at the result. Player().Services is the game's own view of the sign-in, while signedIn
 * sets what the emulated service answers. LoadCloudSaveGame() fills ServiceSavedData, and Load()
 * then weighs that text against the device copy.
 */
#include <optional>
#include <string>
#include <vector>

#include "SaveTestSupport.h"
#include "core/QVTools.h"
#include "platform/engine/Log.h"

using CloudSaveTest = SaveFixture;

namespace {
// The cloud content as the game wrote it.
JsonDict CloudContent(const SavedGamesLocal& cloud) {
    const auto versions = cloud.StoredVersions("ZOR.save");
    // Nothing stored and bytes that do not parse both come back as Null.
    if (versions.empty()) return JsonDict::Null();
    return JsonReader::ParseDict(versions[0].bytes).value_or(JsonDict::Null());
}
}  // namespace

// --- Writing --------------------------------------------------------------------------------

TEST_F(CloudSaveTest, ASaveWhileSignedInIsAlsoCommittedToTheCloudWithTheSameThreeValues) {
    MakeGameData();
    PlaySome();
    Player().Services = true;
    LogCapture cap;
    Player().Save(catalogue);
    // SaveBin() holds a value from the save until the commit has been answered, so it serves as
    // the sign of a write in progress.
    EXPECT_TRUE(Player().SaveBin().has_value());  // the write is in progress
    EXPECT_TRUE(cloud->StoredVersions("ZOR.save").empty());
    // The clock moves between the save and the commit, so the expected play time reveals which
    // moment was used. The 12.4 s count as 12 whole seconds: 321 + 12 = 333.
    session.Set(12.4);  // the run has lasted 12.4 s when the answers come
    Frames(30);
    EXPECT_TRUE(cap.Contains("OnSaveGameOpened: success"));
    EXPECT_TRUE(cap.Contains("OnSaveGameWritten: success"));
    EXPECT_FALSE(Player().SaveBin().has_value());

    const JsonDict content = CloudContent(*cloud);
    ASSERT_FALSE(content.IsNull());
    EXPECT_EQ(content.Keys(), (std::vector<std::string>{"save", "serial", "uniqueid"}));
    // The cloud holds the same encoded strings as the preferences, so the two copies can be
    // compared as they are.
    EXPECT_EQ(content.Get("save").AsString(), Prefs::GetString("save"));
    EXPECT_EQ(content.Get("serial").AsString(), Prefs::GetString("serial"));
    EXPECT_EQ(content.Get("uniqueid").AsString(), Prefs::GetString("uniqueid"));
    const auto stored = cloud->StoredVersions("ZOR.save");
    // The play time at the moment of the commit, not of the save: the stored 321 s and the 12 s
    // this run had lasted by then.
    EXPECT_EQ(stored[0].playedTime, std::chrono::seconds(333));
    EXPECT_TRUE(stored[0].description.starts_with("Saved game at ")) << stored[0].description;
    // The text after the prefix varies, so only its presence is checked.
    EXPECT_GT(stored[0].description.size(), std::string("Saved game at ").size());
}

TEST_F(CloudSaveTest, NotSignedInTheCloudIsNeitherWrittenNorRead) {
    MakeGameData();
    PlaySome();
    Player().Services = false;
    Player().Save(catalogue);
    Settle();
    // The count of openings shows that the cloud was not even tried, which an empty store alone
    // would not prove.
    EXPECT_EQ(cloud->OpenCount(), 0);
    EXPECT_TRUE(cloud->StoredVersions("ZOR.save").empty());
    EXPECT_TRUE(Prefs::HasKey("save"));

    // A cloud copy read in an earlier sign-in does not count either.
    FreshProcess();
    MakeGameData();
    // Its 100000 s would beat the device copy, so a music volume of 0.25 instead of 1.0 shows that
    // the text was passed over.
    Player().ServiceSavedData = R"({"TotalPlayTime": 100000, "MusicVolume": 1.0})";
    ASSERT_TRUE(Player().Load(catalogue));
    EXPECT_EQ(Player().MusicVolume, 0.25f);
}

// No frame runs between the two saves, so the first cloud write is still pending when the second
// begins.
TEST_F(CloudSaveTest, TwoSavesInOneFrameWriteTheCloudOnceAndTheNextSaveCatchesUp) {
    MakeGameData();
    PlaySome();
    Player().Services = true;
    LogCapture cap;
    Player().Save(catalogue);
    const std::string firstSave = Prefs::GetString("save");
    Player().MusicVolume = 0.5f;
    Player().Save(catalogue);
    EXPECT_TRUE(cap.Contains("GooglePlayServices Cloud save in progress!"));
    const std::string secondSave = Prefs::GetString("save");
    EXPECT_NE(secondSave, firstSave);  // the device copy has the second save
    Settle();
    EXPECT_EQ(cloud->CommitCount(), 1);
    // The second save skipped the cloud and was not queued, so the cloud still holds the first
    // text after everything has settled.
    EXPECT_EQ(CloudContent(*cloud).Get("save").AsString(), firstSave);

    // Only another save brings the cloud up to date, and it sends the state of that moment.
    Player().Save(catalogue);
    Settle();
    EXPECT_EQ(cloud->CommitCount(), 2);
    EXPECT_EQ(CloudContent(*cloud).Get("save").AsString(), Prefs::GetString("save"));
}

TEST_F(CloudSaveTest, AFailedOpeningOrCommitEndsTheWriteAndKeepsTheOlderCloudCopy) {
    MakeGameData();
    PlaySome();
    Player().Services = true;
    Player().Save(catalogue);
    Settle();
    const std::string older = CloudContent(*cloud).Get("save").AsString();

    struct Case {
        // A pointer to the setting lets one loop switch on either failure.
        bool SavedGamesLocal::Settings::*failure;
        const char* line;
    };
    for (const Case& c : {Case{&SavedGamesLocal::Settings::openFails, "OnSaveGameOpened: internal error"},
                          Case{&SavedGamesLocal::Settings::commitFails, "OnSaveGameWritten: internal error"}}) {
        SCOPED_TRACE(c.line);
        cloud->GetSettings().*c.failure = true;
        // Changes the content, so that a commit which went through by mistake would differ from
        // the older copy.
        Player().MusicVolume += 0.01f;
        LogCapture cap;
        Player().Save(catalogue);
        Settle();
        EXPECT_TRUE(cap.Contains(c.line));
        EXPECT_FALSE(Player().SaveBin().has_value());  // the next save may write again
        EXPECT_EQ(CloudContent(*cloud).Get("save").AsString(), older);
        // Switched off again so that the next case meets only its own failure.
        cloud->GetSettings().*c.failure = false;
    }
    // Services is still true, so the game does try to write; the refusal comes as the answer to
    // the opening, and the pending write must end there too.
    signedIn = false;  // signed out behind the game's back
    LogCapture cap;
    Player().Save(catalogue);
    Settle();
    EXPECT_TRUE(cap.Contains("OnSaveGameOpened: not signed in"));
    EXPECT_FALSE(Player().SaveBin().has_value());
}

// --- Reading at start-up --------------------------------------------------------------------

TEST_F(CloudSaveTest, TheStartUpReadKeepsTheVerifiedPlainTextOfTheCloudCopy) {
    const std::string text = R"({"TotalPlayTime": 500, "MusicVolume": 0.9})";
    ASSERT_TRUE(
        cloud->AddVersionFromAnotherDevice("ZOR.save", {CloudBytes(text, "UID"), std::chrono::seconds(500), "", 0}));
    LogCapture cap;
    Player().LoadCloudSaveGame();
    // Completion is a flag to be watched over the following frames, not something the call itself
    // brings about.
    EXPECT_FALSE(Player().ServiceInitializeCompleted);  // answers come later
    Settle();
    EXPECT_TRUE(Player().ServiceInitializeCompleted);
    // What is kept is the decoded document, not the encoded "save" string that the cloud stores.
    EXPECT_EQ(Player().ServiceSavedData, text);
    EXPECT_TRUE(cap.Contains("OnLoadGameOpened: success"));
    EXPECT_TRUE(cap.Contains("OnSaveGameDataRead: success"));
}

TEST_F(CloudSaveTest, ACloudCopyThatCannotBeReadOrTrustedIsIgnoredAndTheReadStillCompletes) {
    const std::string text = R"({"TotalPlayTime": 500})";
    const std::string good = CloudBytes(text, "UID");
    // Each altered copy starts from a good one and changes a single field, so a rejection can be
    // traced to that field.
    JsonDict forged = *JsonReader::ParseDict(good);
    // This is a well-formed serial, but for another text, so the mismatch itself has to be noticed
    // and not just the format.
    forged.Set("serial", SaveCipher::Serial("something else"));
    JsonDict badSerial = *JsonReader::ParseDict(good);
    badSerial.Set("serial", "*not base64*");
    // All three keys are present but hold a number, a list and a boolean, so checking for the keys
    // alone would not be enough.
    JsonDict wrongKinds{{"save", 1}, {"serial", JsonList{}}, {"uniqueid", false}};
    JsonDict otherId = *JsonReader::ParseDict(good);
    otherId.Set("uniqueid", "XYZ");

    struct Case {
        const char* what;
        // An absent value and an empty string are different cases: no version at all, and a stored
        // version with zero bytes.
        std::optional<std::string> bytes;  // none: nothing stored
        bool signedIn = true;
        bool readFails = false;
        const char* line = nullptr;
    };
    const std::vector<Case> cases{
        {"nothing stored", std::nullopt},
        {"not signed in", good, false, false, "OnLoadGameOpened: not signed in"},
        {"read fails", good, true, true, "OnSaveGameDataRead: internal error"},
        {"empty bytes", std::string()},
        {"not JSON", std::string("\x01\x02garbage")},
        {"a JSON list", std::string("[1, 2]")},
        {"digest of another text", JsonWriter::Write(forged)},
        {"serial not Base64", JsonWriter::Write(badSerial)},
        {"values of the wrong kinds", JsonWriter::Write(wrongKinds)},
        {"another unique id", JsonWriter::Write(otherId)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshProcess();
        // Removes the versions stored by earlier cases; otherwise "nothing stored" could find one
        // of them.
        std::filesystem::remove_all(SavedGamesLocal::Folder());
        if (c.bytes) {
            ASSERT_TRUE(cloud->AddVersionFromAnotherDevice("ZOR.save", {*c.bytes, std::chrono::seconds(5), "", 0}));
        }
        signedIn = c.signedIn;
        cloud->GetSettings().readFails = c.readFails;
        LogCapture cap;
        Player().LoadCloudSaveGame();
        Settle();
        // Completion is reported for failures too, so a start-up that waits for this flag is not
        // held up by a bad copy.
        EXPECT_TRUE(Player().ServiceInitializeCompleted);
        EXPECT_FALSE(Player().ServiceSavedData.has_value());
        // Cases without an expected line are judged only by the completed flag and the missing
        // text.
        if (c.line) {
            EXPECT_TRUE(cap.Contains(c.line));
        }
    }
}

// --- The choice -----------------------------------------------------------------------------

TEST_F(CloudSaveTest, TheCopyWithMorePlayTimeWinsAndTiesGoToTheDevice) {
    // One pairing of copies and the expected outcome; an absent text means that this side has no
    // copy.
    struct Case {
        const char* what;
        std::optional<std::string> device;  // document texts; none when there is no copy
        std::optional<std::string> cloudText;
        bool loads;
        float music;     // MusicVolume afterwards
        float steering;  // SSensitivity afterwards
    };
    // The cloud needs strictly more play time, and a missing "TotalPlayTime" counts as 0. So 500
    // against 500 stays with the device, 0 against 1 goes to the cloud, and a cloud copy without
    // play time is not loaded even when it is the only one. The values 0.4 and 1.0 are what the
    // settings hold when no copy sets them.
    const std::vector<Case> cases{
        {"device 500 s, cloud 500 s", R"({"TotalPlayTime": 500, "MusicVolume": 0.1, "Steering": 2.0})",
         R"({"TotalPlayTime": 500, "MusicVolume": 0.9})", true, 0.1f, 2.0f},
        {"device 400 s, cloud 500 s", R"({"TotalPlayTime": 400, "MusicVolume": 0.1, "Steering": 2.0})",
         R"({"TotalPlayTime": 500, "MusicVolume": 0.9})", true, 0.9f, 2.0f},  // the device's Steering survives
        {"device 600 s, cloud 500 s", R"({"TotalPlayTime": 600, "MusicVolume": 0.1})",
         R"({"TotalPlayTime": 500, "MusicVolume": 0.9})", true, 0.1f, 1.0f},
        {"device without play time, cloud 1 s", R"({"MusicVolume": 0.1})",
         R"({"TotalPlayTime": 1, "MusicVolume": 0.9})", true, 0.9f, 1.0f},
        {"device only", R"({"TotalPlayTime": 400, "MusicVolume": 0.1})", std::nullopt, true, 0.1f, 1.0f},
        {"cloud only", std::nullopt, R"({"TotalPlayTime": 500, "MusicVolume": 0.9})", true, 0.9f, 1.0f},
        {"cloud only, without play time", std::nullopt, R"({"MusicVolume": 0.9})", false, 0.4f, 1.0f},
        {"neither", std::nullopt, std::nullopt, false, 0.4f, 1.0f},
        {"cloud text empty", std::nullopt, std::string(), false, 0.4f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshProcess();
        // Without this the device copy of the previous case would still be there for "cloud only"
        // and "neither".
        Prefs::DeleteAll();
        if (c.device) StoreDeviceCopy(*c.device, "UID");
        Player().Services = true;
        // The text is set directly, so this test covers the choice alone and not the reading from
        // the cloud.
        Player().ServiceSavedData = c.cloudText;
        // The settings load without a catalogue, so none is built here.
        EXPECT_EQ(Player().Load(nullptr), c.loads);
        EXPECT_EQ(Player().MusicVolume, c.music);
        EXPECT_EQ(Player().SSensitivity, c.steering);
    }
}

// Joins the steps that the other tests cover singly: the cloud read completes first, and only then
// does Load() make its choice.
TEST_F(CloudSaveTest, FromSignInToLoadTheLongerCloudCopyIsAppliedOverTheDevice) {
    StoreDeviceCopy(R"({"TotalPlayTime": 400, "MusicVolume": 0.1, "Steering": 2.0})", "UID");
    ASSERT_TRUE(cloud->AddVersionFromAnotherDevice(
        "ZOR.save",
        {CloudBytes(R"({"TotalPlayTime": 500, "MusicVolume": 0.9})", "UID"), std::chrono::seconds(500), "", 0}));
    Player().Services = true;
    Player().LoadCloudSaveGame();
    Settle();
    ASSERT_TRUE(Player().ServiceInitializeCompleted);
    MakeGameData();
    ASSERT_TRUE(Player().Load(catalogue));
    EXPECT_EQ(Player().MusicVolume, 0.9f);
    // The cloud text has no "Steering", so the 2.0 of the device remains: the device copy is
    // applied first and the cloud copy on top of it.
    EXPECT_EQ(Player().SSensitivity, 2.0f);
    // The play time comes from the winning copy, 500 s and not the device's 400 s.
    EXPECT_EQ(Player().StoredPlayTime(), 500);
}

// --- Deleting -------------------------------------------------------------------------------

TEST_F(CloudSaveTest, DeletingRemovesTheCloudGameAndThenTheDeviceSave) {
    MakeGameData();
    Player().Services = true;
    Player().Save(catalogue);
    Settle();
    ASSERT_FALSE(cloud->StoredVersions("ZOR.save").empty());

    std::vector<bool> outcomes;
    // The callback writes to a local vector by reference, so Settle() must deliver the answer
    // before the test ends.
    Player().DeleteSaveGame([&outcomes](bool done) { outcomes.push_back(done); });
    // While signed in, the outcome is not reported within the call; it waits for the answer from
    // the cloud.
    EXPECT_TRUE(outcomes.empty());
    Settle();
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_TRUE(cloud->StoredVersions("ZOR.save").empty());
    // Reloading makes the check look at the stored preferences and not just at a change held in
    // memory.
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("save"));

    // A failed deletion leaves both copies.
    Player().Save(catalogue);
    // The new save puts both copies back, so that the failed deletion has something to leave in
    // place.
    Settle();
    cloud->GetSettings().deleteFails = true;
    Player().DeleteSaveGame([&outcomes](bool done) { outcomes.push_back(done); });
    Settle();
    EXPECT_EQ(outcomes, (std::vector<bool>{true, false}));
    EXPECT_TRUE(Prefs::HasKey("save"));
    EXPECT_FALSE(cloud->StoredVersions("ZOR.save").empty());

    // Not signed in: nothing to delete.
    Player().Services = false;
    Player().DeleteSaveGame([&outcomes](bool done) { outcomes.push_back(done); });
    // There is no Settle() before this check: without a sign-in the callback gets false within the
    // call itself.
    EXPECT_EQ(outcomes, (std::vector<bool>{true, false, false}));
}

TEST_F(CloudSaveTest, AnAnswerForAPlayerStateThatIsGoneIsDropped) {
    MakeGameData();
    Player().Services = true;
    Player().Save(catalogue);
    Player().LoadCloudSaveGame();
    // A write and a read are both pending when their player state goes away, so neither answer may
    // reach the old state or its successor.
    LocalPlayer::ResetInstance();  // the answers are still on their way
    // Started after the reset, so it records only what the late answers cause.
    LogCapture cap;
    Settle();
    EXPECT_FALSE(cap.Contains("OnSaveGameOpened"));
    EXPECT_FALSE(cap.Contains("OnLoadGameOpened"));
    // The new player state has made no request, so an answer meant for the old one must not mark
    // it as completed.
    EXPECT_FALSE(LocalPlayer::Instance().ServiceInitializeCompleted);
}
