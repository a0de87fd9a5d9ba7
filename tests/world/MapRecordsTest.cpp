/*
 * Checks how map records are read from JSON values and written back, from single integers up to
 * whole cells, and how cell keys are parsed and moved between grids. Most tests are tables whose
 * rows pair a JSON text with the fields it must give, and often with the text the writer must
 * produce. Dict and List turn the text into the values that SetData takes, and Write turns a
 * record's Data back into text. The rules for one integer item come first, since the rounding and
 * refusals in the prop and pedestrian tables follow them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "core/QVTools.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"
#include "world/VXAssetData.h"
#include "world/VXCellData.h"
#include "world/VXCellKey.h"
#include "world/VXNPCData.h"
#include "world/VXRecordInt.h"
#include "world/VXSubLevel.h"

namespace {

// Uses EXPECT because gtest's ASSERT macros return without a value and so don't compile in a
// function that returns one. After a parse failure the test is marked failed and goes on with an
// empty dictionary.
JsonDict Dict(const std::string& text) {
    std::optional<JsonDict> d = JsonReader::ParseDict(text);
    EXPECT_TRUE(d.has_value()) << text;
    return d ? *d : JsonDict();
}

JsonList List(const std::string& text) {
    std::optional<JsonValue> v = JsonReader::Parse(text);
    EXPECT_TRUE(v && v->IsList()) << text;
    return v ? v->AsList() : JsonList();
}

std::string Write(const JsonValue& v) { return JsonWriter::Write(v); }

}  // namespace

// --- Integer items ------------------------------------------------------------------------------

TEST(VXRecordIntTest, ConvertsEveryKindOrRefuses) {
    struct Case {
        const char* json;  // one list element
        // No value means that the item is refused, which is not the same as reading it as 0.
        std::optional<int> want;
    };
    // Rounding comes before the range check: 2147483647.4 rounds down to INT_MAX and fits, while
    // 2147483647.6 rounds up to one more and is refused. Halves go to the even neighbour, so 2.5
    // gives 2 and 3.5 gives 4. A text may have spaces around it and one sign, but no fraction.
    // Null counts as 0, whereas an empty text is refused.
    const Case cases[] = {
        {"7", 7},
        {"-7", -7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", std::nullopt},  // beyond 32 bits
        {"-2147483649", std::nullopt},
        {"9223372036854775807", std::nullopt},
        {"18446744073709551616", std::nullopt},  // beyond 64 bits: the reader gives a double
        {"1e300", std::nullopt},
        {"-1e300", std::nullopt},
        {"2.5", 2},  // halves go to the even neighbour
        {"3.5", 4},
        {"-2.5", -2},
        {"10.49", 10},
        {"2147483647.4", INT_MAX},
        {"2147483647.6", std::nullopt},
        {"\"12\"", 12},
        {"\" -12 \"", -12},
        {"\"+5\"", 5},
        {"\"\"", std::nullopt},
        {"\"12a\"", std::nullopt},
        {"\"1.5\"", std::nullopt},  // a text must be a whole number
        {"\"99999999999\"", std::nullopt},
        {"\"999999999999999999999999999\"", std::nullopt},
        {"\"-\"", std::nullopt},
        {"\"+-3\"", std::nullopt},
        {"null", 0},
        {"true", 1},
        {"false", 0},
        {"[1]", std::nullopt},
        {"{}", std::nullopt},
    };
    for (const Case& c : cases) {
        // Wrapped in brackets so that the element arrives as it would from a record's list.
        JsonList l = List(std::string("[") + c.json + "]");
        EXPECT_EQ(VXRecordInt::Convert(l[0]), c.want) << c.json;
    }
    // JSON has no way to write these two, so the values are built directly.
    EXPECT_EQ(VXRecordInt::Convert(JsonValue(std::numeric_limits<double>::quiet_NaN())), std::nullopt);
    EXPECT_EQ(VXRecordInt::Convert(JsonValue(std::numeric_limits<float>::infinity())), std::nullopt);
    EXPECT_EQ(VXRecordInt::Convert(JsonValue(5)), 5);  // a 32-bit integer written by game code
}

// --- Prop records ---------------------------------------------------------------------------------

TEST(VXAssetDataTest, ReadsByLengthAndWritesTheShortestForm) {
    struct Case {
        const char* in;
        bool ok;
        // The order here is that of the struct, not of the JSON list. In the list the rotation is
        // item 4 and pos2 comes after it as item 5.
        std::vector<int> fields;  // idx, prefabid, pos0, pos1, pos2, rot, rot1, rot2
        const char* custom;       // written form of custom, "" for none
        const char* out;          // the writer's text
    };
    // The length of the list decides its layout. Five items are the short form, and a sixth item
    // in a list of six or seven is custom. From eight items on, items 5 to 7 are pos2, rot1 and
    // rot2, and a ninth is custom. Items after custom are dropped. The writer takes the short form
    // when those three are all 0, so the row ending in 90,0,0,0 comes back with five items.
    const Case cases[] = {
        {"[1,40,10,-20,90]", true, {1, 40, 10, -20, 0, 90, 0, 0}, "", "[1,40,10,-20,90]"},
        {"[1,40,10,-20,90,0,0,0]", true, {1, 40, 10, -20, 0, 90, 0, 0}, "", "[1,40,10,-20,90]"},
        {"[1,40,10,-20,90,[3]]", true, {1, 40, 10, -20, 0, 90, 0, 0}, "[3]", "[1,40,10,-20,90,[3]]"},
        {"[1,40,10,-20,90,[3],9]", true, {1, 40, 10, -20, 0, 90, 0, 0}, "[3]", "[1,40,10,-20,90,[3]]"},
        {"[1,40,10,-20,90,2,0,0,[3]]", true, {1, 40, 10, -20, 2, 90, 0, 0}, "[3]", "[1,40,10,-20,90,2,0,0,[3]]"},
        {"[1,40,10,-20,90,2,5,6,{\"a\":1},7]",
         true,
         {1, 40, 10, -20, 2, 90, 5, 6},
         "{\"a\":1}",
         "[1,40,10,-20,90,2,5,6,{\"a\":1}]"},
        {"[1,40,10.5,11.5,90]", true, {1, 40, 10, 12, 0, 90, 0, 0}, "", "[1,40,10,12,90]"},
        {"[\"1\",\"40\",null,true,false]", true, {1, 40, 0, 1, 0, 0, 0, 0}, "", "[1,40,0,1,0]"},
        {"[1,40,10,-20]", false, {}, "", ""},
        {"[]", false, {}, "", ""},
        {"[1,40,10,-20,\"x\"]", false, {}, "", ""},
        {"[1,40,10,-20,90,1,[2],0]", false, {}, "", ""},  // an 8-item record's height must be a number
        {"[1,40,1e12,-20,90]", false, {}, "", ""},
    };
    for (const Case& c : cases) {
        VXAssetData a;
        ASSERT_EQ(a.SetData(List(c.in)), c.ok) << c.in;
        // A refused record has nothing further to compare.
        if (!c.ok) continue;
        const std::vector<int> got{a.idx, a.prefabid, a.pos0, a.pos1, a.pos2, a.rot, a.rot1, a.rot2};
        EXPECT_EQ(got, c.fields) << c.in;
        EXPECT_EQ(a.custom.IsNull() ? std::string() : Write(a.custom), c.custom) << c.in;
        EXPECT_EQ(Write(a.Data()), c.out) << c.in;
        // What the writer gives must read back as an equal record, even where the text differs
        // from the input.
        VXAssetData back;
        ASSERT_TRUE(back.SetData(a.Data())) << c.in;
        EXPECT_TRUE(back.Equals(a)) << c.in;
    }
}

// Custom data is left out of the comparison, so a caller that cares about it has to compare it
// separately.
TEST(VXAssetDataTest, EqualsComparesTheIntegersOnly) {
    VXAssetData a, b;
    ASSERT_TRUE(a.SetData(List("[1,40,10,-20,90,[3]]")));
    ASSERT_TRUE(b.SetData(List("[1,40,10,-20,90]")));
    EXPECT_TRUE(a.Equals(b));
    // One differing integer is enough, here the last of the eight.
    b.rot2 = 1;
    EXPECT_FALSE(a.Equals(b));
}

// --- Pedestrian records -------------------------------------------------------------------------------

TEST(VXNPCDataTest, ReadsNodeAndTargets) {
    struct Case {
        const char* in;
        bool ok;
        int id, x, z;
        std::vector<int> targets;
    };
    // A record is a node id, x and z, then as many target ids as there are, possibly none. Fewer
    // than three items are refused. One unreadable target refuses the whole record, as with 3e10,
    // which doesn't fit 32 bits.
    const Case cases[] = {
        {"[1,10,20,2]", true, 1, 10, 20, {2}},       {"[4,-1,2]", true, 4, -1, 2, {}},  // a dead end
        {"[4,1,2,3,5,8]", true, 4, 1, 2, {3, 5, 8}}, {"[4,1]", false, 0, 0, 0, {}},
        {"[4,1,2,\"x\"]", false, 0, 0, 0, {}},       {"[4,1,2,3e10]", false, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        VXNPCData n;
        ASSERT_EQ(n.SetData(List(c.in)), c.ok) << c.in;
        if (!c.ok) continue;
        EXPECT_EQ(n.id, c.id);
        EXPECT_EQ(n.posx, c.x);
        EXPECT_EQ(n.posz, c.z);
        // The record has no height, so posy keeps its 0.
        EXPECT_EQ(n.posy, 0);
        EXPECT_EQ(n.targets, c.targets);
        // Unlike props, a node has one written form, so the output equals the input.
        EXPECT_EQ(Write(n.Data()), c.in);
    }
}

// --- Cell records ---------------------------------------------------------------------------------------

TEST(VXCellDataTest, ReadsAndWritesTheEdgeCases) {
    struct Case {
        const char* in;
        int prefabid;
        bool destinations;
        // No value means that no bindings were read, while an empty list means that "dst" was
        // there with nothing in it.
        std::optional<std::vector<int>> destassets;
        int altitude;
        std::size_t assets;
        // The number of nodes, or no value when the record has no "npcs" key.
        std::optional<std::size_t> npcs;
        int minnpcs, maxnpcs;
        const char* out;
    };
    // The writer leaves out what is at its default: an altitude of 0, an empty prop list, and
    // "dst" while destinations are off. The id is written even when it is 0. Keys the reader
    // doesn't know, such as "extra", are lost on writing.
    const Case cases[] = {
        {"{\"id\":7}", 7, false, std::nullopt, 0, 0, std::nullopt, 0, 0, "{\"id\":7}"},
        {"{\"id\":7,\"dst\":[]}", 7, true, std::vector<int>{}, 0, 0, std::nullopt, 0, 0, "{\"id\":7,\"dst\":[]}"},
        {"{\"id\":7,\"dst\":[2,-1]}", 7, true, std::vector<int>{2, -1}, 0, 0, std::nullopt, 0, 0,
         "{\"id\":7,\"dst\":[2,-1]}"},
        // Not a list: destinations on, bindings as they were (none for a new record); the
        // writer then has nothing to bind.
        {"{\"id\":7,\"dst\":3}", 7, true, std::nullopt, 0, 0, std::nullopt, 0, 0, "{\"id\":7,\"dst\":[]}"},
        {"{\"id\":\"12\"}", 12, false, std::nullopt, 0, 0, std::nullopt, 0, 0, "{\"id\":12}"},
        {"{\"id\":2.5}", 2, false, std::nullopt, 0, 0, std::nullopt, 0, 0, "{\"id\":2}"},
        {"{}", 0, false, std::nullopt, 0, 0, std::nullopt, 0, 0, "{\"id\":0}"},
        {"{\"id\":3,\"alt\":-4,\"extra\":[1]}", 3, false, std::nullopt, -4, 0, std::nullopt, 0, 0,
         "{\"id\":3,\"alt\":-4}"},
        {"{\"id\":3,\"alt\":0}", 3, false, std::nullopt, 0, 0, std::nullopt, 0, 0, "{\"id\":3}"},
        {"{\"id\":3,\"assets\":[[1,40,10,-20,90],[2,41,0,0,0,[5]]]}", 3, false, std::nullopt, 0, 2, std::nullopt, 0, 0,
         "{\"id\":3,\"assets\":[[1,40,10,-20,90],[2,41,0,0,0,[5]]]}"},
        {"{\"id\":3,\"npcs\":{\"min\":1,\"max\":3,\"targets\":[[1,10,20,2],[2,30,20,1]]}}", 3, false, std::nullopt, 0,
         0, 2, 1, 3, "{\"id\":3,\"npcs\":{\"min\":1,\"max\":3,\"targets\":[[1,10,20,2],[2,30,20,1]]}}"},
        // Bounds without nodes are read but not written.
        {"{\"id\":3,\"npcs\":{\"min\":1,\"max\":3,\"targets\":[]}}", 3, false, std::nullopt, 0, 0, 0, 1, 3,
         "{\"id\":3}"},
        {"{\"id\":9,\"dst\":[0],\"alt\":2,\"assets\":[[0,5,1,2,3]],\"npcs\":{\"min\":0,\"max\":1,\"targets\":[[1,0,0]]}"
         "}",
         9, true, std::vector<int>{0}, 2, 1, 1, 0, 1,
         "{\"id\":9,\"dst\":[0],\"alt\":2,\"assets\":[[0,5,1,2,3]],\"npcs\":{\"min\":0,\"max\":1,\"targets\":[[1,0,0]]}"
         "}"},
    };
    for (const Case& c : cases) {
        VXCellData r;
        ASSERT_TRUE(r.SetData(Dict(c.in))) << c.in;
        EXPECT_EQ(r.prefabid, c.prefabid) << c.in;
        EXPECT_EQ(r.destinations, c.destinations) << c.in;
        EXPECT_EQ(r.destassets, c.destassets) << c.in;
        EXPECT_EQ(r.altitude, c.altitude) << c.in;
        EXPECT_EQ(r.assets.size(), c.assets) << c.in;
        // Reduces the node list to its size but keeps a missing list apart from an empty one.
        EXPECT_EQ(r.npctargets ? std::optional<std::size_t>(r.npctargets->size()) : std::nullopt, c.npcs) << c.in;
        EXPECT_EQ(r.minnpcs, c.minnpcs) << c.in;
        EXPECT_EQ(r.maxnpcs, c.maxnpcs) << c.in;
        EXPECT_EQ(Write(r.Data()), c.out) << c.in;
        EXPECT_EQ(r.ToString(), std::to_string(c.prefabid));
    }
}

TEST(VXCellDataTest, TwoNodesThatLeadToEachOther) {
    VXCellData r;
    // Targets name nodes by id, not by position in the list: the first node has id 1 and leads to
    // 2, the second has id 2 and leads to 1.
    ASSERT_TRUE(r.SetData(Dict("{\"npcs\":{\"min\":1,\"max\":3,\"targets\":[[1,10,20,2],[2,30,20,1]]}}")));
    // Fatal on purpose, as the next line dereferences the optional.
    ASSERT_TRUE(r.npctargets);
    const auto& n = *r.npctargets;
    ASSERT_EQ(n.size(), 2u);
    EXPECT_EQ(n[0].id, 1);
    EXPECT_EQ(n[0].targets, std::vector<int>{2});
    EXPECT_EQ(n[1].id, 2);
    EXPECT_EQ(n[1].targets, std::vector<int>{1});
    EXPECT_EQ(n[1].posx, 30);
}

TEST(VXCellDataTest, FailsAtTheFirstThingItCannotRead) {
    struct Case {
        const char* in;
        int prefabid;       // read before the failure
        bool destinations;  // read before the failure (or still as constructed)
    };
    // Bindings are stricter than the other integers: 1.0 and "1" are refused here, though
    // VXRecordInt rounds fractions and accepts whole numbers as text. Destinations are already on
    // when a bad binding is met. A prop needs at least five items and a node three, and "npcs"
    // must be a dictionary with a list of targets.
    const Case cases[] = {
        {"{\"id\":4,\"dst\":[1.0]}", 4, true},
        {"{\"id\":4,\"dst\":[\"1\"]}", 4, true},
        {"{\"id\":4,\"dst\":[4294967296]}", 4, true},  // a binding beyond 32 bits is broken, not wrapped
        {"{\"id\":4,\"assets\":{}}", 4, false},
        {"{\"id\":4,\"assets\":[5]}", 4, false},
        {"{\"id\":4,\"assets\":[[1,2,3]]}", 4, false},
        {"{\"id\":4,\"npcs\":[]}", 4, false},
        {"{\"id\":4,\"npcs\":{\"min\":1}}", 4, false},
        {"{\"id\":4,\"npcs\":{\"targets\":{}}}", 4, false},
        {"{\"id\":4,\"npcs\":{\"targets\":[[1,2]]}}", 4, false},
        {"{\"id\":4,\"npcs\":{\"targets\":[7]}}", 4, false},
    };
    // A failed read isn't rolled back: what was read before the failure stays in the record. Code
    // that gets false must not take the record for unchanged.
    for (const Case& c : cases) {
        VXCellData r;
        EXPECT_FALSE(r.SetData(Dict(c.in))) << c.in;
        EXPECT_EQ(r.prefabid, c.prefabid) << c.in;
        EXPECT_EQ(r.destinations, c.destinations) << c.in;
    }
}

TEST(VXCellDataTest, ReadingAgainReplacesWhatTheReaderSetsAndKeepsTheRest) {
    VXCellData r(3, nullptr);
    // The seed has no key in the JSON, so a read must leave it alone.
    r.randomseed = 99;
    ASSERT_TRUE(
        r.SetData(Dict("{\"id\":1,\"dst\":[0],\"alt\":5,\"assets\":[[0,5,1,2,3]],"
                       "\"npcs\":{\"min\":1,\"max\":2,\"targets\":[[1,0,0]]}}")));
    // The second text has only an id, so each other field that the first one filled must go back
    // to its default.
    ASSERT_TRUE(r.SetData(Dict("{\"id\":5}")));
    EXPECT_EQ(r.prefabid, 5);
    EXPECT_FALSE(r.destinations);
    ASSERT_TRUE(r.destassets);  // emptied, not dropped
    EXPECT_TRUE(r.destassets->empty());
    EXPECT_EQ(r.altitude, 0);
    EXPECT_TRUE(r.assets.empty());
    // As with the bindings, the list exists but is empty, and the writer then leaves out "npcs".
    ASSERT_TRUE(r.npctargets);
    EXPECT_TRUE(r.npctargets->empty());
    EXPECT_EQ(r.minnpcs, 0);
    EXPECT_EQ(r.maxnpcs, 0);
    EXPECT_EQ(r.randomseed, 99u);
    EXPECT_EQ(Write(r.Data()), "{\"id\":5}");

    // A "dst" that is not a list keeps the bindings already there.
    ASSERT_TRUE(r.SetData(Dict("{\"dst\":[4,5]}")));
    // Reads over a record that already has bindings, where the table above could try this only on
    // a new one.
    ASSERT_TRUE(r.SetData(Dict("{\"dst\":\"x\"}")));
    EXPECT_EQ(r.destassets, (std::vector<int>{4, 5}));
}

// The dictionary reader decides what a number beyond 32 bits means; the record reader only
// must not stumble over one.
TEST(VXCellDataTest, HugeNumbersInDictionaryKeysReadLikeTheDictionaryReaderSays) {
    for (const char* text : {"{\"id\":1e300,\"alt\":-1e300}", "{\"id\":\"99999999999\",\"alt\":4294967303}",
                             "{\"id\":3,\"npcs\":{\"min\":1e40,\"max\":-9223372036854775808,\"targets\":[]}}"}) {
        const JsonDict d = Dict(text);
        VXCellData r;
        ASSERT_TRUE(r.SetData(d)) << text;
        // The expected value comes from the dictionary reader itself, so the test pins the
        // agreement between the two and not a particular number.
        EXPECT_EQ(r.prefabid, QVTools::GetDictInt("id", d)) << text;
        EXPECT_EQ(r.altitude, QVTools::GetDictInt("alt", d)) << text;
    }
}

TEST(VXCellDataTest, ConstructionTakesTemplateAndCell) {
    VXCellData r(12, nullptr);
    EXPECT_EQ(r.prefabid, 12);
    EXPECT_FALSE(r.cell);
    EXPECT_TRUE(r.assets.empty());
    // Both optional lists are missing until a read creates them. After that they are emptied and
    // no longer missing, as the test of repeated reading shows.
    EXPECT_FALSE(r.destassets);
    EXPECT_FALSE(r.npctargets);
    EXPECT_EQ(r.maxnpcs, 0);
    EXPECT_FALSE(r.destinations);
}

// --- Cell keys ------------------------------------------------------------------------------------------

TEST(VXCellKeyTest, ParsesOnlyTwoIntegersWithinTheKeyRange) {
    struct Case {
        const char* key;
        std::optional<VXCellKey::XY> want;
    };
    // Both numbers must lie from -1000000 to 1000000, ends included. The limit is on the value and
    // not on the digits: twenty-two zeros and a 1 still read as 1. A minus needs a digit after it,
    // and a plus, a space or a third part is refused.
    const Case cases[] = {
        {"3_-2", VXCellKey::XY{3, -2}},
        {"-172_-138", VXCellKey::XY{-172, -138}},
        {"0_0", VXCellKey::XY{0, 0}},
        {"1000000_-1000000", VXCellKey::XY{1000000, -1000000}},
        {"007_08", VXCellKey::XY{7, 8}},
        {"1000001_0", std::nullopt},
        {"0_-1000001", std::nullopt},
        {"99999999999999999999_1", std::nullopt},
        {"00000000000000000000001_1", VXCellKey::XY{1, 1}},
        {"2147483648_0", std::nullopt},
        {"1_2_3", std::nullopt},
        {"12", std::nullopt},
        {"_1", std::nullopt},
        {"1_", std::nullopt},
        {"-_1", std::nullopt},
        {"+1_2", std::nullopt},
        {" 1_2", std::nullopt},
        {"1.5_2", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(VXCellKey::Parse(c.key), c.want) << c.key;
    EXPECT_EQ(VXCellKey::Make(3, -2), "3_-2");
    // Make applies no range: this key is one that Parse would refuse.
    EXPECT_EQ(VXCellKey::Make(INT_MIN, 0), "-2147483648_0");
}

TEST(VXSubLevelTest, MovesKeysBetweenGridsAndRefusesWhatLeavesTheRange) {
    std::shared_ptr<VXSubLevel> s = VXSubLevel::Read(
        Dict("{\"name\":\"old.vx\",\"attach\":[10,-4],\"anchor\":[0,0],\"loadcells\":1,\"loadassets\":false}"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Name, "old.vx");
    EXPECT_TRUE(s->LoadCells);
    EXPECT_FALSE(s->LoadAssets);
    // With the anchor at 0,0 the move just adds the attach point: 2 + 10 = 12 and 3 - 4 = -1. The
    // reverse key subtracts it again.
    EXPECT_EQ(s->GetKey("2_3"), "12_-1");
    EXPECT_EQ(s->GetReverseKey("12_-1"), "2_3");
    EXPECT_EQ(s->GetKey("999995_0"), std::nullopt);  // 1000005 is off the grid
    EXPECT_EQ(s->GetKey("x_3"), std::nullopt);

    // Each text breaks one thing. A fraction is refused here and not rounded as in a record's
    // list, and 5000000 lies outside the range of cell keys.
    const char* bad[] = {
        "{\"attach\":[1,0],\"anchor\":[0,0]}",                   // no name
        "{\"name\":\"a\",\"attach\":[1.5,0],\"anchor\":[0,0]}",  // not a whole number
        "{\"name\":\"a\",\"attach\":[1],\"anchor\":[0,0]}",
        "{\"name\":\"a\",\"attach\":[1,0]}",
        "{\"name\":\"a\",\"attach\":[5000000,0],\"anchor\":[0,0]}",
        "{\"name\":\"a\",\"attach\":\"1_0\",\"anchor\":[0,0]}",
    };
    // A refused text gives a null pointer, so callers have to check before use.
    for (const char* b : bad) EXPECT_FALSE(VXSubLevel::Read(Dict(b))) << b;
}
