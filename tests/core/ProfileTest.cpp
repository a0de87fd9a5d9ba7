/*
 * Checks that Profile and Stats are thin views: their setters store into a shared JsonDict, and
 * the text from JsonWriter shows which keys and kinds ended up there. Play records sit in the
 * dictionary's "stats" list; AddStats appends one, GetNextStats hands out the newest and
 * RemoveStats takes out the one whose dictionary is the same object. Further cases feed loaded or
 * malformed JSON through the same path and check what a record sends. The last case covers the
 * list form of LocalVehicle.
 */
#include "core/Profile.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/LocalPlayer.h"
#include "core/LocalVehicle.h"
#include "core/QVTools.h"
#include "core/Stats.h"
#include "platform/engine/Log.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"

namespace {

TEST(Profile, ANewProfileReadsItsDefaultsAndGainsAnEmptyStatsList) {
    Profile p = LocalPlayer::CreateNewProfile();
    // Has to run before the first read of Stats, since that read adds a "stats" key and this text
    // would no longer match.
    EXPECT_EQ(JsonWriter::Write(p.Dict()), R"({"name":"Brandor I","id":-1,"token":""})");
    EXPECT_EQ(p.ID(), -1);
    EXPECT_EQ(p.Name(), std::optional<std::string>("Brandor I"));
    EXPECT_FALSE(p.Saved());
    EXPECT_EQ(p.StatSerial(), 0);
    // A missing key reads as none here, whereas QVTools::GetDictString gives the empty text for
    // one.
    EXPECT_EQ(p.SaveKey(), std::nullopt);
    EXPECT_EQ(p.UniqueId(), std::nullopt);
    EXPECT_TRUE(p.Stats().empty());
    EXPECT_FALSE(p.GetNextStats());
    // Reading Stats stored the list, so a save written now carries it.
    EXPECT_EQ(JsonWriter::Write(p.Dict()), R"({"name":"Brandor I","id":-1,"token":"","stats":[]})");
}

TEST(Profile, WritesGoStraightIntoTheSharedDictionary) {
    JsonDict save;
    Profile p(save);
    p.SetID(42);
    p.SetName("Li Wei");
    p.SetUniqueId("00FF");
    p.SetSaveKey("k1");
    p.SetSaved(true);
    p.SetStatSerial(9);
    p.Secure = true;
    // The keys appear in the order of the setter calls above, the flag is stored as the integer 1,
    // and Secure leaves no key.
    EXPECT_EQ(JsonWriter::Write(save),
              R"({"id":42,"name":"Li Wei","uniqueid":"00FF","savekey":"k1","saved":1,"statserial":9})");
    EXPECT_TRUE(save.Get("id").IsInt());
    EXPECT_TRUE(save.Get("saved").IsInt());
    p.SetSaved(false);
    p.SetSaveKey(std::nullopt);
    EXPECT_EQ(save.Get("saved").AsInt(), 0);
    EXPECT_TRUE(save.Get("savekey").IsNull());
    // A second view over the same dictionary sees it all; Secure lives beside the dictionary.
    Profile again(save);
    EXPECT_EQ(again.ID(), 42);
    EXPECT_EQ(again.Name(), std::optional<std::string>("Li Wei"));
    EXPECT_FALSE(again.Secure);
}

TEST(Profile, TextsThatAreNotTextsReadAsNone) {
    Profile p(JsonDict{{"name", 5}, {"uniqueid", JsonValue()}, {"savekey", JsonList()}, {"saved", "1"}});
    EXPECT_EQ(p.Name(), std::nullopt);
    EXPECT_EQ(p.UniqueId(), std::nullopt);
    EXPECT_EQ(p.SaveKey(), std::nullopt);
    // The flag reader gives false for the text "1", so a true here tells the two conversions
    // apart.
    EXPECT_TRUE(p.Saved());  // through the integer reader, which takes numeric text
    // The -1 of a new profile is a stored value; without an "id" key the result is 0.
    EXPECT_EQ(p.ID(), 0);
}

TEST(Profile, StatsRecordsAreViewsAddedAndRemovedByIdentity) {
    JsonDict save;
    Profile p(save);
    Stats first = p.AddStats();
    first.SetVehicleId(3);
    Stats second = p.AddStats();
    second.SetVehicleId(3);  // the same content as the first
    second.SetPlayTime(600);
    // A field not yet stored reads as 0, so adding to it works on a fresh record: 0 + 1200 = 1200.
    second.SetDistance(second.Distance() + 1200);
    second.SetFuel(2.5f);

    // The record added last is handed out: second while both are in the list, then first once
    // second is gone.
    ASSERT_TRUE(p.GetNextStats());
    EXPECT_TRUE(p.GetNextStats()->SameAs(second));
    EXPECT_EQ(JsonWriter::Write(save), R"({"stats":[{"vid":3},{"vid":3,"time":600,"distance":1200,"fuel":2.5}]})");

    p.RemoveStats(Stats(JsonDict{{"vid", 3}}));  // equal content, other object: nothing happens
    EXPECT_EQ(p.Stats().size(), 2u);
    p.RemoveStats(second);
    ASSERT_EQ(p.Stats().size(), 1u);
    EXPECT_TRUE(p.GetNextStats()->SameAs(first));
    p.RemoveStats(first);
    EXPECT_FALSE(p.GetNextStats());
}

TEST(Profile, AStatsValueThatIsNotAListNeverBreaksTheProfile) {
    const struct {
        const char* what;
        JsonValue stats;
    } cases[] = {
        {"number", JsonValue(5)},
        {"text", JsonValue("[]")},
        {"dictionary", JsonValue(JsonDict{{"time", 1}})},
        {"null", JsonValue()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JsonDict save{{"id", 1}, {"stats", c.stats}};
        Profile p(save);
        // A present value of the wrong kind, null included, reads as a null list. Reading stores
        // an empty list just when the key is missing.
        EXPECT_TRUE(p.Stats().IsNull());
        EXPECT_FALSE(p.GetNextStats());
        p.RemoveStats(Stats());  // no effect, no crash
        LogCapture cap;
        Stats s = p.AddStats();
        s.SetPlayTime(30);
        EXPECT_TRUE(cap.Contains("Profile: \"stats\" is not a list"));
        // The record is kept in a fresh list, so the drive still counts.
        ASSERT_EQ(p.Stats().size(), 1u);
        EXPECT_EQ(p.GetNextStats()->PlayTime(), 30);
        // Replacing the bad value must leave the other keys alone.
        EXPECT_EQ(QVTools::GetDictInt("id", save), 1);
    }
}

TEST(Profile, StatsEntriesThatAreNotDictionariesAreNoRecords) {
    Profile p(JsonDict{{"stats", JsonList{JsonValue(4)}}});
    EXPECT_FALSE(p.GetNextStats());
    // An entry such as 4 has no dictionary; if it were compared as a null one, it would match this
    // null record.
    p.RemoveStats(Stats(JsonDict::Null()));  // must not remove the odd entry
    EXPECT_EQ(p.Stats().size(), 1u);
}

TEST(Stats, ALoadedRecordReadsBackAndSendsAs32BitIntegers) {
    auto root = JsonReader::ParseDict(
        R"({"Profile": {"id": 17, "stats": [{"time": 61, "distance": 5000, "fuel": 1.25, "vid": 2, "note": "x",
            "big": 5000000000, "jobs": -3}]}})");
    ASSERT_TRUE(root);
    Profile p(root->Get("Profile").AsDict());
    EXPECT_EQ(p.ID(), 17);
    auto s = p.GetNextStats();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->PlayTime(), 61);
    EXPECT_EQ(s->Distance(), 5000);
    EXPECT_EQ(s->Fuel(), 1.25f);
    EXPECT_EQ(s->VehicleId(), 2);
    EXPECT_EQ(s->Jobs(), -3);

    // StatDict builds a separate dictionary with the same keys, so narrowing the numbers for
    // sending leaves the loaded 64-bit values untouched.
    JsonDict sent = s->StatDict();
    EXPECT_FALSE(sent.SameAs(s->Dict()));
    EXPECT_EQ(sent.Keys(), s->Dict().Keys());
    EXPECT_TRUE(s->Dict().Get("time").IsLong());
    EXPECT_TRUE(sent.Get("time").IsInt());
    EXPECT_TRUE(sent.Get("jobs").IsInt());
    // Keeping just the low 32 bits, as QVTools::GetInt does, would turn 5000000000 into 705032704.
    EXPECT_EQ(sent.Get("big").AsInt(), INT_MAX);  // saturates rather than wraps
    EXPECT_TRUE(sent.Get("big").IsInt());
    EXPECT_TRUE(sent.Get("fuel").IsDouble());
    EXPECT_EQ(sent.Get("note").AsString(), "x");
}

TEST(Stats, SettersStoreTheGamesOwnKinds) {
    Stats s;
    s.SetPlayTime(1);
    s.SetDistance(2);
    s.SetJobs(3);
    s.SetVehicleId(4);
    s.SetFuel(0.5f);
    EXPECT_EQ(JsonWriter::Write(s.Dict()), R"({"time":1,"distance":2,"jobs":3,"vid":4,"fuel":0.5})");
    // SetFuel keeps single precision, while a fuel value loaded from JSON text is a double.
    EXPECT_TRUE(s.Dict().Get("fuel").IsFloat());
    for (const char* key : {"time", "distance", "jobs", "vid"}) EXPECT_TRUE(s.Dict().Get(key).IsInt()) << key;
}

TEST(LocalVehicle, ListFormRoundTrips) {
    LocalVehicle v(JsonList{JsonValue(3), JsonValue(7), JsonValue(1200)});
    EXPECT_EQ(JsonWriter::Write(v.Serialize()), "[3,7,1200]");

    auto loaded = JsonReader::Parse("[3, 7, 1200]");
    ASSERT_TRUE(loaded);
    LocalVehicle fromSave(loaded->AsList());
    EXPECT_EQ(fromSave.ID(), 3);
    EXPECT_EQ(fromSave.Fires(), 7);
    EXPECT_EQ(fromSave.Distance(), 1200);
    JsonList out = fromSave.Serialize();
    // Whole numbers loaded from JSON text arrive as 64-bit values; Serialize has to give 32-bit
    // ones whatever the source.
    for (const JsonValue& e : out) EXPECT_TRUE(e.IsInt());

    LocalVehicle shortList(JsonList{JsonValue(5)});
    // Missing places count as 0, so a one-entry list still comes out with three.
    EXPECT_EQ(JsonWriter::Write(shortList.Serialize()), "[5,0,0]");
}

}  // namespace
