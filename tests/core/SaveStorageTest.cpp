/*
 * Checks how a save is stored, read back and refused, both as the encrypted pair in the
 * preferences and as the signed plain JSON exchanged with the server. The local tests save,
 * restart with FreshProcess, which keeps the storage folder, rebuild the game data and load again.
 * Snapshot() texts are compared to show that a good load restores the whole saved state and that a
 * refused one changes none of it.
 */
#include <string>
#include <vector>

#include "SaveTestSupport.h"
#include "core/QVTools.h"
#include "platform/engine/Log.h"

using SaveStorageTest = SaveFixture;

namespace {
// Another character of the Base64 alphabet in place of the one at `i`.
std::string ChangeOne(std::string text, std::size_t i) {
    // 'B' is used only where an 'A' stands, so the result always differs. A closing '=' becomes
    // 'A', which damages the padding as well.
    text[i] = text[i] == 'A' ? 'B' : 'A';
    return text;
}
}  // namespace

TEST_F(SaveStorageTest, SavingAndLoadingGivesBackTheSameDocument) {
    MakeGameData();
    PlaySome();
    // Can be compared across the restart because the session clock reads 0 throughout: saving adds
    // no seconds to the stored play time of 321.
    const std::string before = Snapshot();
    Player().Save(catalogue);

    // What is stored: the cipher text, the serial of the plain text and the unique id.
    const std::string uniqueid = Player().ActiveProfile().UniqueId().value();
    EXPECT_EQ(Prefs::GetString("uniqueid"), uniqueid);
    const std::optional<std::string> plain =
        SaveCipher::Open(Prefs::GetString("save"), Prefs::GetString("serial"), uniqueid);
    ASSERT_TRUE(plain);
    // The serial is a digest of the plain text, not of the cipher text. An MD5 has 16 bytes, which
    // makes 24 Base64 characters.
    EXPECT_EQ(Prefs::GetString("serial"), QVTools::GetBase64(QVTools::GetMD5(*plain)));
    EXPECT_EQ(plain->find("Tester") != std::string::npos, true);
    EXPECT_EQ(Prefs::GetString("save").find("Tester"), std::string::npos);  // not in the clear

    FreshProcess();  // a restart: only the preference file remains
    // Must come before the load: FreshProcess set the catalogue to null, and the funds and vehicle
    // records need their components to be restored into.
    MakeGameData();
    ASSERT_TRUE(Player().LoadFromLocal(catalogue));
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(SaveStorageTest, OneChangedCharacterOfSaveOrSerialReadsFalse) {
    MakeGameData();
    PlaySome();
    Player().Save(catalogue);
    const std::string save = Prefs::GetString("save");
    const std::string serial = Prefs::GetString("serial");

    FreshProcess();
    MakeGameData();
    const std::string fresh = Snapshot();
    // The first two characters, the middle one and the last three, where any padding stands.
    std::vector<std::size_t> savePositions{0, 1, save.size() / 2, save.size() - 3, save.size() - 2, save.size() - 1};
    // Runs from size - 25 to size - 2; for a text of 100 characters that is 75 to 98. The text
    // needs at least 25 characters, or the unsigned subtraction would wrap around.
    for (std::size_t i = 0; i < 24; ++i) savePositions.push_back(save.size() - 24 - 1 + i);  // the last blocks
    for (std::size_t i : savePositions) {
        SCOPED_TRACE("save at " + std::to_string(i));
        Prefs::SetString("save", ChangeOne(save, i));
        Prefs::SetString("serial", serial);
        EXPECT_FALSE(Player().LoadFromLocal(catalogue));
        EXPECT_EQ(Snapshot(), fresh);
    }
    for (std::size_t i = 0; i < serial.size(); ++i) {
        SCOPED_TRACE("serial at " + std::to_string(i));
        // Puts back the intact save, which the loop above left changed, so that only the serial
        // can cause the refusal.
        Prefs::SetString("save", save);
        Prefs::SetString("serial", ChangeOne(serial, i));
        EXPECT_FALSE(Player().LoadFromLocal(catalogue));
        EXPECT_EQ(Snapshot(), fresh);
    }
    // The last round already stored the intact save, so only the serial has to be put back.
    Prefs::SetString("serial", serial);
    EXPECT_TRUE(Player().LoadFromLocal(catalogue));  // the untouched pair still reads
}

TEST_F(SaveStorageTest, DamagedOrMissingKeysReadFalseWithoutACrash) {
    MakeGameData();
    PlaySome();
    Player().Save(catalogue);
    const std::string save = Prefs::GetString("save");
    const std::string serial = Prefs::GetString("serial");
    const std::string uniqueid = Prefs::GetString("uniqueid");
    struct Case {
        const char* what;
        std::string save, serial, uniqueid;
    };
    // Each case spoils one of the three stored values and keeps the other two. The cut save loses
    // four characters, one whole Base64 group, so its length is still a valid one and the refusal
    // has to come from a later step than the length check.
    const std::vector<Case> cases{
        {"serial not Base64", save, "not base64!", uniqueid},
        {"serial of bad length", save, "abc", uniqueid},
        {"serial of padding only", save, "====", uniqueid},
        {"serial of a short salt", save, "AAAA", uniqueid},
        {"empty serial", save, "", uniqueid},
        {"save not Base64", "%%%%", serial, uniqueid},
        {"empty save", "", serial, uniqueid},
        {"save cut short", save.substr(0, save.size() - 4), serial, uniqueid},
        {"another unique id", save, serial, uniqueid + "0"},
        {"no unique id", save, serial, ""},
    };
    FreshProcess();
    MakeGameData();
    const std::string fresh = Snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs::SetString("save", c.save);
        Prefs::SetString("serial", c.serial);
        Prefs::SetString("uniqueid", c.uniqueid);
        EXPECT_FALSE(Player().LoadFromLocal(catalogue));
        EXPECT_EQ(Snapshot(), fresh);
    }
    // Keys of another type read as empty texts.
    Prefs::SetInt("serial", 5);
    EXPECT_FALSE(Player().LoadFromLocal(catalogue));
    Prefs::DeleteAll();
    EXPECT_FALSE(Player().LoadFromLocal(catalogue));  // no save at all
    EXPECT_EQ(Snapshot(), fresh);
}

TEST_F(SaveStorageTest, AProfileWithoutUniqueIdSavesWithTheFixedLettersAlone) {
    MakeGameData();
    PlaySome();
    // Set before the snapshot, so that the state compared after the restart is the one without an
    // id.
    Player().ActiveProfile().SetUniqueId(std::nullopt);
    const std::string before = Snapshot();
    LogCapture cap;
    Player().Save(catalogue);
    EXPECT_TRUE(cap.Contains("Save with no Uniqueid"));
    EXPECT_EQ(Prefs::GetString("uniqueid"), "");
    // Opens the pair by hand to pin down the format: the password is kLetters with nothing added,
    // and the bytes of the serial serve as the salt.
    const std::optional<std::string> plain =
        QVTools::Decrypt(Prefs::GetString("save"), kLetters, *QVTools::GetBytes(Prefs::GetString("serial")));
    ASSERT_TRUE(plain);

    FreshProcess();
    MakeGameData();
    ASSERT_TRUE(Player().LoadFromLocal(catalogue));
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(SaveStorageTest, TheLettersFromTheSettingsArePartOfThePassword) {
    MakeGameData();
    Player().Save(catalogue);
    FreshProcess();
    // Has to follow FreshProcess, which installs the settings with the usual letters. Copying the
    // current settings leaves the save letters as the only difference.
    GameConfig other = GameConfig::Current();
    other.savePassword = "AB";
    GameConfig::SetCurrent(other);
    MakeGameData();
    EXPECT_FALSE(Player().LoadFromLocal(catalogue));
}

TEST_F(SaveStorageTest, AnInterruptedWriteLeavesThePreviousSaveReadable) {
    MakeGameData();
    PlaySome();
    Player().Save(catalogue);
    // The state of the first save, taken before the changes that the interrupted second save tries
    // to store.
    const std::string first = Snapshot();

    Player().MusicVolume = 1.0f;
    gateway->SetFunds(1);
    // Giving false ends the write just before the rename, so the new content stays in the
    // temporary file and never replaces the old preferences.
    AppStorage::testFailBeforeRename = [] { return false; };  // the temporary file is complete, then a crash
    LogCapture cap;
    Player().Save(catalogue);
    // Cleared before the restart, so that later writes are not interrupted too.
    AppStorage::testFailBeforeRename = {};
    EXPECT_TRUE(cap.ContainsError("LocalPlayer: the save could not be written"));

    FreshProcess();  // what the crash left on disk
    MakeGameData();
    ASSERT_TRUE(Player().LoadFromLocal(catalogue));
    EXPECT_EQ(Snapshot(), first);
    for (const std::string& name : AppStorage::ListFiles()) EXPECT_FALSE(AppStorage::IsTemporaryName(name)) << name;
    // The distance from a directory iterator to the default one, its end, is the number of entries
    // in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(AppStorage::Folder()), {}), 1);  // prefs.json only
}

// --- The server copy ------------------------------------------------------------------------

TEST_F(SaveStorageTest, TheServerCopyIsPlainJsonWithoutProfileOrDeviceId) {
    MakeGameData();
    PlaySome();
    const std::string copy = Player().GetSaveForServer(catalogue);
    std::optional<JsonDict> d = JsonReader::ParseDict(copy);
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->Has("Profile"));
    EXPECT_FALSE(d->Has("DeviceID"));
    // The funds are nested under "LS" and not at the top level.
    EXPECT_EQ(QVTools::GetDictInt("funds", d->Get("LS").AsDict()), 12345);
    EXPECT_TRUE(d->Has("Achievements"));
    EXPECT_TRUE(d->Has("GameData"));
    EXPECT_EQ(QVTools::GetDictInt("TotalPlayTime", *d), 321);
    // Taking the copy does not take the profile or the device id out of the player's own document.
    EXPECT_TRUE(Player().PrepareSaveData(catalogue).Has("Profile"));
    EXPECT_TRUE(Player().ActiveProfile().Dict().Has("name"));
}

// For the first call below the digested bytes are OFFkeytextOFF: the offset stands at both ends,
// and the key comes before the text although it is passed after it.
TEST_F(SaveStorageTest, TheSignatureIsTheDigestOfOffsetKeyTextOffset) {
    // Base64 of MD5 of the concatenated UTF-8 bytes, worked out independently.
    EXPECT_EQ(LocalPlayer::GetSaveSerial("text", "key", "OFF"), "0qG71etxgZjrhYD5impm6w==");
    // The space at the end counts, and each of the two key characters takes three bytes in UTF-8,
    // so 3 + 6 + 5 + 3 = 17 bytes are digested.
    EXPECT_EQ(LocalPlayer::GetSaveSerial("text ", "钥匙", "OFF"), "4EnqEDxbEy0+JsExvu+YUA==");
    // A function of its three texts alone.
    PlaySome();
    EXPECT_EQ(LocalPlayer::GetSaveSerial("text", "key", "OFF"), "0qG71etxgZjrhYD5impm6w==");
}

TEST_F(SaveStorageTest, AServerCopyIsAppliedOnlyWithTheRightSignature) {
    MakeGameData();
    const std::string offset = APIManager::Offset();
    const std::string text = R"({"MusicVolume": 0.3, "LS": {"funds": 4242}})";
    // A null argument leaves its key out altogether, which differs from a key that is present with
    // an empty or wrong value.
    const auto answer = [&](JsonValue save, JsonValue qv) {
        JsonDict d{{"status", "ok"}};
        if (!save.IsNull()) d.Set("save", save);
        if (!qv.IsNull()) d.Set("qv", qv);
        return d;
    };
    // The signature covers the plain text, while the answer carries that text in Base64.
    const std::string good = LocalPlayer::GetSaveSerial(text, kLetters, offset);
    const std::string b64 = QVTools::GetBase64(text);

    struct Case {
        const char* what;
        JsonDict data;
    };
    // Each answer is wrong in one respect only. The last one is signed correctly, so it passes the
    // signature check and must be refused by the JSON parser.
    const std::vector<Case> refused{
        {"no save", answer(nullptr, good)},
        {"empty save", answer("", good)},
        {"save not a text", answer(5, good)},
        {"save not Base64", answer("{not base64}", good)},
        {"no signature", answer(b64, nullptr)},
        {"signature with the save key", answer(b64, LocalPlayer::GetSaveSerial(text, "key-1", offset))},
        {"signature of another offset", answer(b64, LocalPlayer::GetSaveSerial(text, kLetters, "other"))},
        {"a signed text that is not JSON",
         answer(QVTools::GetBase64("oops"), LocalPlayer::GetSaveSerial("oops", kLetters, offset))},
    };
    Player().ActiveProfile().SetSaveKey("old");
    const std::string before = Snapshot();
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        JsonDict data = c.data;
        // Every refused answer also offers a new save key, to show that the key is not taken over
        // ahead of the checks.
        data.Set("savekey", "new");
        EXPECT_FALSE(Player().LoadServerSave(data, catalogue, offset));
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(Player().ActiveProfile().SaveKey(), "old");
    }

    JsonDict accepted = answer(b64, good);
    accepted.Set("savekey", "new");
    ASSERT_TRUE(Player().LoadServerSave(accepted, catalogue, offset));
    // Compared exactly, so the 0.3 in the text must come back as the same float as the literal.
    EXPECT_EQ(Player().MusicVolume, 0.3f);
    EXPECT_EQ(gateway->Funds(), 4242);
    EXPECT_EQ(Player().ActiveProfile().SaveKey(), "new");
    // A save key that is missing or not a text becomes none.
    ASSERT_TRUE(Player().LoadServerSave(answer(b64, good), catalogue, offset));
    EXPECT_EQ(Player().ActiveProfile().SaveKey(), std::nullopt);
}
