/*
 * Feeds damaged copies of one valid save to the player's loaders: the plain document, the local
 * preferences, a server answer and a cloud read. SetUp saves through the normal path, keeps the
 * stored texts and the decrypted document, then restarts with other settings and funds. Refused
 * loads are checked by comparing Snapshot() before and after. Several tests finish by loading the
 * intact copy, which shows that the damage caused the refusals and not the set-up.
 */
#include <random>
#include <string>
#include <vector>

#include "SaveTestSupport.h"
#include "core/QVTools.h"
#include "platform/engine/Log.h"

// Damaged input of every sort must never crash a loader, and a load that gives false must leave
// the player's state exactly as it was. Seeded, so a failure repeats.
class SaveFuzzTest : public SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        MakeGameData();
        PlaySome();
        catalogue->SetFodData(JsonDict{{"fires", JsonList{JsonList{1, 2, 3, 0}}}});
        AchievementManager::Instance().TrackProgress("distance", 12.5f);
        // Save writes the three preference keys read below, so it has to come first.
        Player().Save(catalogue);
        save = Prefs::GetString("save");
        serial = Prefs::GetString("serial");
        // value() throws when the pair does not open, so a broken set-up stops here instead of
        // testing an empty document.
        document = SaveCipher::Open(save, serial, Prefs::GetString("uniqueid")).value();

        // Loaders are fed while the player is somebody else, so any applied part would show.
        FreshProcess();
        // FreshProcess cleared the catalogue and gateway pointers, so they are made again before
        // SetFunds. The storage folder survives, and with it the saved keys.
        MakeGameData();
        Player().MusicVolume = 0.66f;
        gateway->SetFunds(31);
        _log = std::make_unique<LogCapture>();  // keeps thousands of expected lines off the console
    }
    void TearDown() override {
        _log.reset();
        SaveFixture::TearDown();
    }

    // Up to three flipped bits.
    std::string Flip(const std::string& text) {
        std::string out = text;
        // An empty text has no position to pick: size() - 1 would wrap around to the largest
        // size_t.
        if (out.empty()) return out;
        const int flips = std::uniform_int_distribution<int>(1, 3)(rng);
        for (int i = 0; i < flips; ++i) {
            // Positions are drawn independently, so two flips can hit the same bit and cancel out.
            // One or three flips always leave a difference.
            const std::size_t at = std::uniform_int_distribution<std::size_t>(0, out.size() - 1)(rng);
            out[at] = static_cast<char>(out[at] ^ (1 << std::uniform_int_distribution<int>(0, 7)(rng)));
        }
        return out;
    }
    std::string Cut(const std::string& text) {
        // The length is at most size() - 1, so the result is always shorter. The text must not be
        // empty.
        return text.substr(0, std::uniform_int_distribution<std::size_t>(0, text.size() - 1)(rng));
    }
    std::string Damage(const std::string& text) {
        std::string out;
        // Repeats when two flips cancelled out. An empty text would never leave this loop, as both
        // kinds of damage return it unchanged.
        do out = std::uniform_int_distribution<int>(0, 1)(rng) ? Flip(text) : Cut(text);
        while (out == text);
        return out;
    }

    // Each test gets a new fixture and so starts the same sequence, whichever tests ran before it.
    std::mt19937 rng{20240611};
    std::string document, save, serial;
    std::unique_ptr<LogCapture> _log;
};

TEST_F(SaveFuzzTest, EveryTruncatedDocumentIsRefusedAndChangesNothing) {
    const std::string before = Snapshot();
    for (std::size_t n = 0; n < document.size(); ++n) {
        ASSERT_FALSE(Player().LoadFromString(document.substr(0, n), catalogue)) << n;
        ASSERT_EQ(Snapshot(), before) << n;
    }
    // Comes last because a successful load replaces the state that `before` describes.
    EXPECT_TRUE(Player().LoadFromString(document, catalogue));
}

TEST_F(SaveFuzzTest, BitFlippedDocumentsNeverCrashAndARefusalChangesNothing) {
    int refused = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::string mutated = Flip(document);
        // Taken anew each round, since a flip may leave valid JSON that is applied: the lowest bit
        // turns the digit 3 into 2.
        const std::string before = Snapshot();
        if (!Player().LoadFromString(mutated, catalogue)) {
            ++refused;
            ASSERT_EQ(Snapshot(), before) << mutated;
        }
    }
    // Without a single refusal the comparison above would never have run.
    EXPECT_GT(refused, 0);
}

TEST_F(SaveFuzzTest, ValuesOfEveryKindUnderEveryKeyAreSurvived) {
    // Includes 2^40, too big for a 32-bit int, and -1e300, beyond the range of a float.
    const std::vector<JsonValue> kinds{
        JsonValue(),       true, 7, static_cast<long long>(1) << 40, 2.5f, -1e300, "text", JsonList{1, "x"},
        JsonDict{{"a", 1}}};
    const JsonDict original = *JsonReader::ParseDict(document);
    // Top-level keys, then the keys of each sub-document and of the vehicle record.
    std::vector<std::vector<std::string>> paths;
    for (const std::string& key : original.Keys()) {
        paths.push_back({key});
        if (const JsonDict sub = original.Get(key).AsDict(); !sub.IsNull())
            for (const std::string& inner : sub.Keys()) paths.push_back({key, inner});
    }
    // "0" is a list index here, turned into a number by stoul during the walk below.
    for (const char* key : {"id", "Fuel"}) paths.push_back({"GameData", "Vehicles", "0", key});
    for (const auto& path : paths) {
        for (const JsonValue& kind : kinds) {
            // Parsed again for each value, so exactly one place differs from the valid document.
            JsonValue doc = JsonReader::Parse(document).value();
            JsonValue* at = &doc;
            // Stops at the parent of the last key. For Fuel it goes through GameData and Vehicles
            // to element 0, where Fuel is then replaced.
            for (std::size_t i = 0; i + 1 < path.size(); ++i)
                at = at->IsList() ? &at->AsList()[std::stoul(path[i])] : at->AsDict().Find(path[i]);
            ASSERT_NE(at, nullptr);
            if (at->IsList())
                at->AsList()[std::stoul(path.back())] = kind;
            else
                at->AsDict().Set(path.back(), kind);
            SCOPED_TRACE(JsonWriter::Write(doc));
            // A value of the wrong kind does not refuse the document, so the load must succeed and
            // no snapshot is compared.
            EXPECT_TRUE(Player().LoadFromString(JsonWriter::Write(doc), catalogue));
        }
    }
}

TEST_F(SaveFuzzTest, DamagedCipherTextsAndSerialsNeverLoad) {
    const std::string before = Snapshot();
    for (int i = 0; i < 300; ++i) {
        // Even rounds damage the save and odd rounds the serial, so one intact half never makes up
        // for the other.
        const bool damageSave = i % 2 == 0;
        const std::string s = damageSave ? Damage(save) : save;
        const std::string r = damageSave ? serial : Damage(serial);
        Prefs::SetString("save", s);
        Prefs::SetString("serial", r);
        ASSERT_FALSE(Player().LoadFromLocal(catalogue)) << s << " / " << r;
        ASSERT_EQ(Snapshot(), before);
    }
    Prefs::SetString("save", save);
    Prefs::SetString("serial", serial);
    EXPECT_TRUE(Player().LoadFromLocal(catalogue));
}

TEST_F(SaveFuzzTest, DamagedServerCopiesNeverLoad) {
    const std::string offset = APIManager::Offset();
    const std::string b64 = QVTools::GetBase64(document);
    const std::string qv = LocalPlayer::GetSaveSerial(document, kLetters, offset);
    Player().ActiveProfile().SetSaveKey("kept");
    const std::string before = Snapshot();
    for (int i = 0; i < 600; ++i) {
        const bool damageSave = i % 2 == 0;
        const JsonDict data{
            {"save", damageSave ? Damage(b64) : b64}, {"qv", damageSave ? qv : Damage(qv)}, {"savekey", "changed"}};
        ASSERT_FALSE(Player().LoadServerSave(data, catalogue, offset)) << data.ToString();
        ASSERT_EQ(Snapshot(), before);
    }
    EXPECT_TRUE(Player().LoadServerSave(JsonDict{{"save", b64}, {"qv", qv}}, catalogue, offset));
}

TEST_F(SaveFuzzTest, DamagedCloudCopiesAreIgnored) {
    const std::string bytes =
        JsonWriter::Write(JsonDict{{"save", save}, {"serial", serial}, {"uniqueid", Prefs::GetString("uniqueid")}});
    for (int i = 0; i < 300; ++i) {
        // Cleared each round, so the check below proves that this very call set it again.
        Player().ServiceInitializeCompleted = false;
        Player().OnSaveGameDataRead(SavedGames::Status::Success, Damage(bytes));
        ASSERT_TRUE(Player().ServiceInitializeCompleted);
        ASSERT_FALSE(Player().ServiceSavedData.has_value());
    }
    Player().OnSaveGameDataRead(SavedGames::Status::Success, bytes);
    EXPECT_EQ(Player().ServiceSavedData, document);
}
