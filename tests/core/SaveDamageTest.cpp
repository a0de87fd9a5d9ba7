// Damaged and special storage files under a player who has saved: whatever the start-up finds,
// it neither crashes nor hangs, and after the next save the player's last good save is still
// on disk, where it can be rescued.
#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "SaveTestSupport.h"
#include "platform/engine/Log.h"
#include "platform/storage/RegularFile.h"
#include "tests/SpecialFiles.h"

namespace {

class SaveDamageTest : public SaveFixture {
public:
    void TearDown() override {
        RegularFile::testReadError = nullptr;
        SaveFixture::TearDown();
    }

    std::filesystem::path Storage() const { return _folder / "storage"; }
    std::filesystem::path PrefsFile() const { return Storage() / "prefs.json"; }
    const char* startLetters = nullptr;  // the settings' letters at the next start, when changed
    std::filesystem::path CloudGame() const { return SavedGamesLocal::Folder() / Globals::CloudSaveName; }

    // A player who has played, saved on the device and, signed in, in the cloud; returns the
    // document of that save.
    std::string SaveAGoodGame() {
        MakeGameData();
        PlaySome();
        Player().Services = signedIn;
        Player().Save(catalogue);
        Settle();
        std::optional<std::string> text =
            SaveCipher::Open(Prefs::GetString("save"), Prefs::GetString("serial"), Prefs::GetString("uniqueid"));
        EXPECT_TRUE(text);
        return text.value_or("");
    }

    // The next start: sign-in and the cloud read when signed in, then the menu's load and its
    // first save. Returns whether the load applied a copy.
    bool StartAndSave() {
        FreshProcess();
        if (startLetters) UseLetters(startLetters);
        MakeGameData();
        if (signedIn) {
            Player().Services = true;
            Player().LoadCloudSaveGame();
            Settle();
            EXPECT_TRUE(Player().ServiceInitializeCompleted) << "the cloud read is always answered";
        }
        const bool loaded = Player().Load(catalogue);
        Player().Save(catalogue);
        Settle();
        return loaded;
    }

    void UseLetters(const char* letters) {
        GameConfig config = GameConfig::Current();
        config.savePassword = letters;
        GameConfig::SetCurrent(config);
    }

    // Every save document that can be opened with `letters` from what is on disk: the
    // preference file and its kept copies, the cloud game and the kept cloud copies.
    std::vector<std::string> DocumentsOnDisk(const char* letters) {
        const std::string current = GameConfig::Current().savePassword;
        UseLetters(letters);
        std::vector<std::string> documents;
        auto open = [&](const JsonDict& d, bool typed) {
            auto text = [&](const char* key) -> std::string {
                const JsonValue* v = d.Find(key);
                if (v && typed && v->IsDict()) v = v->AsDict().Find("v");
                return v && v->IsString() ? v->AsString() : "";
            };
            if (auto doc = SaveCipher::Open(text("save"), text("serial"), text("uniqueid"))) documents.push_back(*doc);
        };
        LogCapture quiet;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(Storage(), ec)) {
            RegularFile::Contents file = RegularFile::Read(entry.path());
            if (!file.Ok()) continue;
            if (auto d = JsonReader::ParseDict(file.bytes)) open(*d, entry.path().filename().string().starts_with("prefs"));
        }
        for (const auto& version : cloud->StoredVersions(Globals::CloudSaveName))
            if (auto d = JsonReader::ParseDict(version.bytes)) open(*d, false);
        UseLetters(current.c_str());
        return documents;
    }

    bool OnDisk(const std::string& document, const char* letters = kLetters) {
        const std::vector<std::string> documents = DocumentsOnDisk(letters);
        return std::find(documents.begin(), documents.end(), document) != documents.end();
    }
};

// A save whose play time is negative, or reads as negative from its 32-bit value, with no cloud
// copy: it loads (as play time 0) instead of crashing every start.
TEST_F(SaveDamageTest, ANegativePlayTimeLoadsAsZero) {
    for (const char* time : {"-5", "-2147483648", "3000000000"}) {
        SCOPED_TRACE(time);
        FreshProcess();
        StoreDeviceCopy(std::string(R"({"TotalPlayTime": )") + time + R"(, "MusicVolume": 0.1})", "UID");
        for (bool services : {false, true}) {
            Player().Services = services;
            Player().ServiceSavedData.reset();
            ASSERT_TRUE(Player().Load(nullptr));
            EXPECT_EQ(Player().StoredPlayTime(), 0);
            EXPECT_EQ(Player().TotalPlayTimeSeconds(), 0);
            EXPECT_EQ(Player().MusicVolume, 0.1f);
        }
    }
    // Against a cloud copy the negative device time counts as 0, too.
    Player().Services = true;
    Player().ServiceSavedData = R"({"TotalPlayTime": 1, "MusicVolume": 0.9})";
    ASSERT_TRUE(Player().Load(nullptr));
    EXPECT_EQ(Player().MusicVolume, 0.9f);
    Player().ServiceSavedData = R"({"TotalPlayTime": -7, "MusicVolume": 0.7})";
    ASSERT_TRUE(Player().Load(nullptr));
    EXPECT_EQ(Player().MusicVolume, 0.1f) << "a negative cloud time does not beat the device's 0";
}

TEST_F(SaveDamageTest, ASaveWithANegativePlayTimeCommitsAReadableCloudCopy) {
    StoreDeviceCopy(R"({"TotalPlayTime": -500})");
    Player().Services = true;
    Player().LoadCloudSaveGame();
    Settle();
    MakeGameData();
    ASSERT_TRUE(Player().Load(catalogue));
    session.Set(42.4);
    Player().Save(catalogue);
    Settle();
    const auto stored = cloud->StoredVersions(Globals::CloudSaveName);
    ASSERT_EQ(stored.size(), 1u);
    // The stored -500 counts as 0: only the 42 s this process has run are added, to the copy's
    // play time and to the document in it.
    EXPECT_EQ(stored[0].playedTime, std::chrono::seconds(42));
    const std::optional<JsonDict> copy = JsonReader::ParseDict(stored[0].bytes);
    ASSERT_TRUE(copy);
    const std::optional<std::string> text = SaveCipher::Open(
        copy->Get("save").AsString(), copy->Get("serial").AsString(), copy->Get("uniqueid").AsString());
    ASSERT_TRUE(text);
    const std::optional<JsonDict> document = JsonReader::ParseDict(*text);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->Get("TotalPlayTime").AsInt(), 42);
}

// The table: each fault at the next start, signed in or not; the load never crashes or hangs,
// and after the first save the good save is still on disk.
TEST_F(SaveDamageTest, AfterAnyStorageFaultTheLastGoodSaveIsStillOnDisk) {
    struct Case {
        std::string what;
        bool signedIn;
        std::function<void(SaveDamageTest&)> fault;
        bool loads;  // the player's save is what the start loads
        std::string logged;
    };
    // A special file where the preference file or the cloud game was.
    using Where = std::filesystem::path (SaveDamageTest::*)() const;
    const Where Prefs = &SaveDamageTest::PrefsFile, CloudGame = &SaveDamageTest::CloudGame;
    auto InPlaceOf = [](SpecialFile kind, Where where) {
        return [kind, where](SaveDamageTest& t) {
            std::filesystem::remove((t.*where)());
            MakeSpecialFile(kind, (t.*where)());
        };
    };
    const std::vector<Case> cases = {
        {"the settings' letters changed", false, [](SaveDamageTest& t) { t.startLetters = "XY"; }, false,
         "the stored save does not open; prefs.json as stored is kept as prefs.json.bad"},
        {"the settings' letters changed, signed in", true, [](SaveDamageTest& t) { t.startLetters = "XY"; }, false,
         "the cloud copy does not open; it is kept as cloud-save.bad"},
        {"the preference file unreadable", false,
         [](SaveDamageTest& t) {
             RegularFile::testReadError = [prefs = t.PrefsFile()](const std::filesystem::path& p) {
                 return p == prefs ? EACCES : 0;
             };
         },
         false, "cannot read prefs.json; it is moved aside as prefs.json.bad"},
        {"the preference file unreadable, signed in", true,
         [](SaveDamageTest& t) {
             RegularFile::testReadError = [prefs = t.PrefsFile()](const std::filesystem::path& p) {
                 return p == prefs ? EIO : 0;
             };
         },
         true, "cannot read prefs.json; it is moved aside as prefs.json.bad"},
        {"a folder in place of the preference file, signed in", true, InPlaceOf(SpecialFile::Folder, Prefs), true,
         "cannot read prefs.json; it is moved aside as prefs.json.bad"},
        {"a pipe in place of the preference file, signed in", true, InPlaceOf(SpecialFile::Pipe, Prefs), true,
         "cannot read prefs.json; it is moved aside as prefs.json.bad"},
        {"a device in place of the preference file, signed in", true, InPlaceOf(SpecialFile::Device, Prefs), true,
         "cannot read prefs.json; it is moved aside as prefs.json.bad"},
        {"a pipe in place of the cloud game", true, InPlaceOf(SpecialFile::Pipe, CloudGame), true, "OnLoadGameOpened: internal error"},
        {"a folder in place of the cloud game", true, InPlaceOf(SpecialFile::Folder, CloudGame), true, "OnSaveGameOpened: internal error"},
        {"the cloud game damaged", true,
         [](SaveDamageTest& t) { std::ofstream(t.CloudGame(), std::ios::trunc) << "{\"revision\": "; }, true,
         "kept as ZOR.save.bad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(Storage());
        AppStorage::SetFolder(Storage());
        signedIn = c.signedIn;
        FreshProcess();
        const std::string good = SaveAGoodGame();
        ASSERT_TRUE(OnDisk(good));

        c.fault(*this);
        LogCapture cap;
        EXPECT_EQ(StartAndSave(), c.loads);
        EXPECT_TRUE(cap.Contains(c.logged));
        RegularFile::testReadError = nullptr;
        EXPECT_TRUE(OnDisk(good));
        if (c.loads) {
            EXPECT_EQ(Player().ActiveProfile().Name(), "Tester") << "the player's own save was loaded";
        }
        startLetters = nullptr;
    }
}

// A second and third damage keep the earlier copies under their own names.
TEST_F(SaveDamageTest, ASecondDamageKeepsTheFirstCopy) {
    signedIn = false;
    std::vector<std::pair<std::string, const char*>> saves = {{SaveAGoodGame(), kLetters}};
    for (const char* letters : {"XY", "UV", "RS"}) {
        SCOPED_TRACE(letters);
        startLetters = letters;
        EXPECT_FALSE(StartAndSave());
        for (const auto& [earlier, sealedWith] : saves) EXPECT_TRUE(OnDisk(earlier, sealedWith)) << sealedWith;
        // The fresh player's save under these letters is the next one a change of letters hides.
        std::optional<std::string> fresh =
            SaveCipher::Open(Prefs::GetString("save"), Prefs::GetString("serial"), Prefs::GetString("uniqueid"));
        ASSERT_TRUE(fresh);
        saves.emplace_back(*fresh, letters);
    }
    for (const char* name : {"prefs.json", "prefs.json.bad", "prefs.json.bad.1", "prefs.json.bad.2"})
        EXPECT_TRUE(AppStorage::Exists(name)) << name;
    EXPECT_FALSE(AppStorage::Exists("prefs.json.bad.3")) << "at most three copies";
}

}  // namespace
