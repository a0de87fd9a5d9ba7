/*
 * Checks the save document in both directions: what PrepareSaveData writes for a given player, and
 * what LoadFromString changes when it reads a full, partial or broken one. A document gathers
 * state from several owners, namely the player's settings and profile, the gateway under "LS", the
 * achievement manager, and the catalogue under "GameData". The later tests cover the order in
 * which these come to life: a load may precede the gateway, and a save may follow its destruction.
 * The player then holds the last loaded or saved service state and hands it to the next gateway
 * before saving from it.
 */
#include <optional>
#include <string>
#include <vector>

#include "SaveTestSupport.h"
#include "core/QVTools.h"
#include "platform/engine/Log.h"

namespace {
std::vector<std::string> KeysOf(const JsonDict& d) { return d.Keys(); }
}  // namespace

using SaveDocumentTest = SaveFixture;

TEST_F(SaveDocumentTest, ADefaultPlayerWritesTheAlwaysKeysInOrder) {
    MakeGameData();
    const JsonDict d = Player().PrepareSaveData(catalogue);
    EXPECT_EQ(KeysOf(d), (std::vector<std::string>{"Version", "MusicVolume", "SoundFxVolume", "VehicleID", "InputMode",
                                                   "Quality", "Gearbox", "Rated", "DriveCam", "Traffic", "DeviceID",
                                                   "TotalPlayTime", "Profile", "LS", "Achievements", "GameData"}));
    EXPECT_EQ(d.Get("Version").AsString(), "v1.4.7");
    EXPECT_TRUE(d.Get("MusicVolume").IsFloat());
    EXPECT_EQ(d.Get("InputMode").AsInt(), 2);  // eTilt
    // The enum is stored as an integer, and the flags below as 0 or 1, so a reader has to convert
    // them back rather than expect a JSON boolean.
    EXPECT_TRUE(d.Get("InputMode").IsInt());
    EXPECT_EQ(d.Get("Rated").AsInt(), 0);
    EXPECT_EQ(d.Get("Traffic").AsInt(), 1);
    EXPECT_EQ(d.Get("DriveCam").AsInt(), 2);
    EXPECT_EQ(d.Get("DeviceID").AsString(), Player().DeviceID());
    // The live profile, not a copy; the gateway's state and the catalogue's part.
    EXPECT_TRUE(d.Get("Profile").AsDict().SameAs(Player().ActiveProfile().Dict()));
    EXPECT_EQ(JsonWriter::Write(d.Get("LS")), JsonWriter::Write(gateway->Serialize()));
    EXPECT_EQ(JsonWriter::Write(d.Get("GameData")), R"({"Vehicles":[]})");  // untouched vehicles are left out
    EXPECT_EQ(JsonWriter::Write(d.Get("Achievements")), "{}");
}

TEST_F(SaveDocumentTest, OptionalKeysAreWrittenOnlyAwayFromTheirDefaultsAfterThePlayTime) {
    MakeGameData();
    LocalPlayer& p = Player();
    // Each of these six settings is moved off its default, because a setting that still has its
    // default leaves no key in the document.
    p.Gamepad = true;
    p.SSensitivity = 0.5f;
    p.DayNightType = 1;
    p.RainMode = 2;
    p.ShadowMode = 3;
    p.MirrorMode = 4;
    p.SetStoredPlayTime(77);
    const JsonDict d = p.PrepareSaveData(catalogue);
    const std::vector<std::string> keys = KeysOf(d);
    // Eleven keys, "Version" to "DeviceID", come first, so index 11 is "TotalPlayTime". The end
    // index 18 is exclusive, which gives seven keys: the play time and the six optional ones. A
    // new key written before the play time shifts both numbers.
    const std::vector<std::string> middle(keys.begin() + 11, keys.begin() + 18);
    EXPECT_EQ(middle, (std::vector<std::string>{"TotalPlayTime", "Gamepad", "Steering", "DayNightType", "RainMode",
                                                "ShadowMode", "MirrorMode"}));
    EXPECT_EQ(d.Get("TotalPlayTime").AsInt(), 77);
    EXPECT_EQ(d.Get("Gamepad").AsInt(), 1);
    // The field SSensitivity is stored under the key "Steering"; the two names differ, so a search
    // for one does not find the other.
    EXPECT_EQ(d.Get("Steering").AsFloat(), 0.5f);
    EXPECT_EQ(d.Get("MirrorMode").AsInt(), 4);
    EXPECT_FALSE(d.Has("Spawn"));  // read, never written
}

TEST_F(SaveDocumentTest, AVehicleRecordWithStateAppearsUnderGameData) {
    MakeGameData();
    // Setting the fuel gives vehicle 1 something to store. Its record then holds just the id and
    // the changed value, while untouched vehicles still leave no entry.
    catalogue->GetVehicle(1)->SetFuel(10.0f);
    const JsonDict d = Player().PrepareSaveData(catalogue);
    EXPECT_EQ(JsonWriter::Write(d.Get("GameData")), R"({"Vehicles":[{"id":1,"Fuel":10.0}]})");
}

// Partial documents: keys that are always assigned take 0 when missing, the others keep what
// the player had.
TEST_F(SaveDocumentTest, PartialDocumentsAreAppliedKeyByKey) {
    struct Case {
        const char* doc;
        void (*check)(const LocalPlayer&);
        // The value of Traffic just before the load. The empty document starts from true, so that
        // a kept value can be told from one reset to 0; the document with "Traffic": 1 starts from
        // false, so that the key has to switch it on.
        bool trafficBefore = false;
    };
    const std::vector<Case> cases{
        {"{}",
         [](const LocalPlayer& p) {
             // From here to Rated the missing keys read as 0, which for the enums means eAxis,
             // eAutomatic and eAuto. The fields after that keep what the player held before the
             // load, for example a stored play time of 321.
             EXPECT_EQ(p.MusicVolume, 0.0f);
             EXPECT_EQ(p.SoundFxVolume, 0.0f);
             EXPECT_EQ(p.VehicleID, 0);
             EXPECT_EQ(p.InputMode, InputMode::eAxis);
             EXPECT_EQ(p.Gearbox, GearboxType::eAutomatic);
             EXPECT_EQ(p.GameQuality, Quality::eAuto);
             EXPECT_EQ(p.DriveCam, 0);
             EXPECT_FALSE(p.Rated);
             EXPECT_TRUE(p.Traffic);  // kept from before
             EXPECT_EQ(p.SSensitivity, 1.5f);
             EXPECT_EQ(p.RainMode, 2);
             EXPECT_TRUE(p.Gamepad);
             EXPECT_EQ(p.StoredPlayTime(), 321);
             EXPECT_EQ(p.Spawn, "-172_-138 VXNorth");
         },
         true},
        {R"({"Rated": 2, "Traffic": 1, "Gamepad": 0})",
         [](const LocalPlayer& p) {
             // A flag is true for the number 1, not for any nonzero number: 2 reads as false here.
             EXPECT_FALSE(p.Rated);
             EXPECT_TRUE(p.Traffic);
             EXPECT_FALSE(p.Gamepad);
         }},
        {R"({"Rated": 1, "Traffic": 0, "Gamepad": "1"})",
         [](const LocalPlayer& p) {
             EXPECT_TRUE(p.Rated);
             EXPECT_FALSE(p.Traffic);
             // The text "1" is read as the number 1 and so switches the flag on.
             EXPECT_TRUE(p.Gamepad);
         }},
        {R"({"MusicVolume": 0.9, "VehicleID": 4, "InputMode": 3, "Quality": 1, "Gearbox": 100, "DriveCam": 1,
             "Steering": 0.5, "DayNightType": 1, "RainMode": 0, "ShadowMode": 2, "MirrorMode": 1,
             "TotalPlayTime": 900, "Spawn": "1_2 VXSouth", "DeviceID": "ABCD"})",
         [](const LocalPlayer& p) {
             EXPECT_EQ(p.MusicVolume, 0.9f);
             EXPECT_EQ(p.VehicleID, 4);
             EXPECT_EQ(p.InputMode, InputMode::eWheel);
             EXPECT_EQ(p.GameQuality, Quality::eHigh);
             EXPECT_EQ(p.Gearbox, GearboxType::eNone);
             EXPECT_EQ(p.DriveCam, 1);
             EXPECT_EQ(p.SSensitivity, 0.5f);
             EXPECT_EQ(p.DayNightType, 1);
             EXPECT_EQ(p.RainMode, 0);
             EXPECT_EQ(p.ShadowMode, 2);
             EXPECT_EQ(p.MirrorMode, 1);
             EXPECT_EQ(p.StoredPlayTime(), 900);
             EXPECT_EQ(p.Spawn, "1_2 VXSouth");
             // The check receives a const player, and the cast lets it call DeviceID() on it.
             EXPECT_EQ(const_cast<LocalPlayer&>(p).DeviceID(), "ABCD");
         }},
        // Numbers as texts are read as numbers; a text for a text-only key of another kind is skipped.
        {R"({"VehicleID": "3", "Spawn": 5, "DeviceID": []})",
         [](const LocalPlayer& p) {
             EXPECT_EQ(p.VehicleID, 3);
             // The number 5 is not turned into the text "5"; the earlier spawn text stays.
             EXPECT_EQ(p.Spawn, "-172_-138 VXNorth");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        // Starts each case from a new player, so that a key kept from before shows the values of
        // PlaySome and not those of the preceding document.
        FreshProcess();
        PlaySome();
        Player().Traffic = c.trafficBefore;
        ASSERT_TRUE(Player().LoadFromString(c.doc, nullptr));
        c.check(Player());
    }
}

TEST_F(SaveDocumentTest, TextThatIsNotAJsonObjectIsRefusedAndChangesNothing) {
    MakeGameData();
    PlaySome();
    const std::string before = Snapshot();
    // No text at all, an empty text, valid JSON of other kinds, an object cut off before its
    // brace, two objects in a row, and a stray byte before an object. The last two show that a
    // complete object somewhere in the text is not enough: the whole text has to be one object.
    for (std::optional<std::string_view> text : std::vector<std::optional<std::string_view>>{
             std::nullopt, "", "[1, 2]", "42", "\"text\"", "null", "{\"MusicVolume\": 1", "{} {}", "\xff{}"}) {
        SCOPED_TRACE(text ? std::string(*text) : "none");
        EXPECT_FALSE(Player().LoadFromString(text, catalogue));
        EXPECT_EQ(Snapshot(), before);
    }
}

TEST_F(SaveDocumentTest, SubDocumentsOfTheWrongKindAreSkippedWithALogLine) {
    MakeGameData();
    PlaySome();
    // These four texts are taken once, before the loop. No pass may change the state behind them,
    // so they hold for each bad value in turn.
    const std::string profile = JsonWriter::Write(Player().ActiveProfile().Dict());
    const std::string ls = JsonWriter::Write(gateway->Serialize());
    const std::string achievements = JsonWriter::Write(AchievementManager::Instance().Serialize());
    const std::string gameData = JsonWriter::Write(catalogue->Data());
    // null is in the list on purpose: a key that is present with null is logged and skipped like
    // any other wrong kind, not treated as missing.
    for (const char* bad : {"5", "[1, 2]", "\"text\"", "null", "true"}) {
        SCOPED_TRACE(bad);
        LogCapture cap;
        const std::string doc = std::string(R"({"MusicVolume": 0.5, "Profile": )") + bad + R"(, "LS": )" + bad +
                                R"(, "Achievements": )" + bad + R"(, "GameData": )" + bad + "}";
        ASSERT_TRUE(Player().LoadFromString(doc, catalogue));
        EXPECT_EQ(Player().MusicVolume, 0.5f);  // the rest of the document is applied
        for (const char* key : {"Profile", "LS", "Achievements", "GameData"})
            EXPECT_TRUE(cap.Contains("LocalPlayer: \"" + std::string(key) + "\" of the save is not an object; skipped"))
                << key;
        EXPECT_EQ(JsonWriter::Write(Player().ActiveProfile().Dict()), profile);
        EXPECT_EQ(JsonWriter::Write(gateway->Serialize()), ls);
        EXPECT_EQ(JsonWriter::Write(AchievementManager::Instance().Serialize()), achievements);
        EXPECT_EQ(JsonWriter::Write(catalogue->Data()), gameData);
    }
}

TEST_F(SaveDocumentTest, SubDocumentsReachTheirOwners) {
    MakeGameData();
    // One load has to reach four owners. "fires" appears in three places with different meanings,
    // so the values 3, 5 and the list under "FOD" show whether a part ended up with the wrong
    // owner.
    ASSERT_TRUE(Player().LoadFromString(
        R"({"Profile": {"id": 9, "name": "Ann", "uniqueid": "U1"},
            "LS": {"funds": 777, "fires": 3, "items": [10, 20]},
            "Achievements": {"升级": {"fires": 5}},
            "GameData": {"Vehicles": [{"id": 1, "Fuel": 20.0}], "FOD": {"fires": [[1, 2, 3, 0]]}}})",
        catalogue));
    EXPECT_EQ(Player().ActiveProfile().ID(), 9);
    EXPECT_EQ(Player().ActiveProfile().UniqueId(), "U1");
    EXPECT_EQ(gateway->Funds(), 777);
    EXPECT_EQ(gateway->Fires(), 3);
    EXPECT_EQ(gateway->Items(), (std::vector<int>{10, 20}));
    // Without "vehicles" the record of vehicle 0 that every new service holds remains.
    ASSERT_EQ(gateway->Vehicles().size(), 1u);
    EXPECT_EQ(gateway->Vehicles()[0].ID(), 0);
    // The progress is found by "fires" alone, without the outer key it is stored under in the
    // document.
    EXPECT_EQ(AchievementManager::Instance().GetIntProgress("fires"), 5);
    EXPECT_EQ(catalogue->GetVehicle(1)->Fuel(), 20.0f);
    EXPECT_EQ(JsonWriter::Write(catalogue->FodData()), R"({"fires":[[1,2,3,0]]})");
}

// --- Without a gateway ---------------------------------------------------------------------

TEST_F(SaveDocumentTest, AStateLoadedBeforeTheGatewayExistsIsWhatTheNextSaveWrites) {
    // The menu loads before "_GameData_" exists, then makes it: its gateway starts from the
    // defaults (500 funds) and must not save them over the player's funds.
    ASSERT_TRUE(Player().LoadFromString(
        R"({"LS": {"funds": 9000, "items": [5]}, "GameData": {"Vehicles": [{"id": 1, "Fuel": 7.0}]}})", nullptr));
    // The order matters: the load above ran with neither gateway nor catalogue, so the player has
    // to hold both parts until these objects exist.
    MakeGameData();
    // Creating the gateway does not hand the state over; it still has its defaults until the next
    // save document is prepared.
    EXPECT_EQ(gateway->Funds(), 500);
    LogCapture cap;
    // Preparing the document first gives the held state to the gateway and the catalogue, then
    // writes from them. In the opposite order the document would carry 500 funds instead of 9000.
    const JsonDict d = Player().PrepareSaveData(catalogue);
    EXPECT_EQ(QVTools::GetDictInt("funds", d.Get("LS").AsDict()), 9000);
    EXPECT_EQ(gateway->Funds(), 9000);  // the gateway took the loaded state
    EXPECT_EQ(gateway->Items(), std::vector<int>{5});
    EXPECT_EQ(catalogue->GetVehicle(1)->Fuel(), 7.0f);
    EXPECT_TRUE(cap.Contains("LocalPlayer: the gateway takes the service state of the last load or save"));

    // From then on the gateway holds the state: its changes are saved, not overwritten.
    gateway->SetFunds(8000);
    // The handover happens once. Were the loaded state applied again here, the funds would fall
    // back from 8000 to 9000's document and the change would be lost.
    EXPECT_EQ(QVTools::GetDictInt("funds", Player().PrepareSaveData(catalogue).Get("LS").AsDict()), 8000);
}

TEST_F(SaveDocumentTest, ASaveWithoutGatewayWritesTheLastKnownStateAgain) {
    MakeGameData();
    PlaySome();
    const std::string ls = JsonWriter::Write(gateway->Serialize());
    // This save has to come before the destruction below, since it leaves the player with the
    // service state that is written again later.
    Player().Save(catalogue);
    SceneObject::DestroyImmediate(&gateway->sceneObject());  // the gateway and catalogue are gone
    // Both pointers led to objects that no longer exist, so they are cleared until MakeGameData is
    // called again.
    gateway = nullptr;
    catalogue = nullptr;
    ASSERT_EQ(APIManager::Instance(), nullptr);

    LogCapture cap;
    const JsonDict d = Player().PrepareSaveData(nullptr);
    EXPECT_EQ(JsonWriter::Write(d.Get("LS")), ls);
    // The vehicle records are repeated as well, although no catalogue is passed in.
    EXPECT_EQ(JsonWriter::Write(d.Get("GameData")), R"({"Vehicles":[{"id":1,"Fuel":42.0}]})");
    EXPECT_TRUE(cap.Contains("LocalPlayer: no gateway; the save keeps the service state"));

    // A new gateway (fresh defaults) is given that state before anything is saved from it.
    MakeGameData();
    // The new gateway starts with default funds, and this save has to give it the kept state
    // first. The load in a new process below then reads back 12345; a save taken straight from the
    // new gateway would have stored its defaults.
    Player().Save(catalogue);
    FreshProcess();
    MakeGameData();
    ASSERT_TRUE(Player().LoadFromLocal(catalogue));
    EXPECT_EQ(gateway->Funds(), 12345);
}

TEST_F(SaveDocumentTest, ASaveWithoutAnyServiceStateNeverReplacesAStoredSave) {
    MakeGameData();
    PlaySome();
    Player().Save(catalogue);
    const std::string stored = Prefs::GetString("save");

    FreshProcess();  // a new run that saves before any gateway or load
    // Changes a setting, so that a document written by mistake would differ from the stored one.
    Player().MusicVolume = 0.0f;
    LogCapture cap;
    Player().Save(nullptr);
    EXPECT_TRUE(cap.Contains("LocalPlayer: Save without service state or game data; the stored save is kept"));
    EXPECT_EQ(Prefs::GetString("save"), stored);
    // Compares once more after a reload, so that the result does not rest on the values held in
    // memory alone.
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetString("save"), stored);

    // With nothing stored yet, such a save is still kept: settings are worth keeping.
    Prefs::DeleteAll();
    // The same call as above, now with no stored save to lose. The refusal therefore depends on
    // both conditions: no service state and a save already present.
    Player().Save(nullptr);
    EXPECT_TRUE(Prefs::HasKey("save"));
}
