/*
 * Checks how a fire site is built from one table row and how a whole table is sorted into category
 * lists. The first tests handle single FireObjectData records, fed with rows that a helper parses
 * from JSON text. The later ones load complete tables through the fixture's GameDataProperties,
 * then look sites up by number, by category list and by random draw. Where messages matter, a
 * LogCapture is created before the load so that it sees what the load writes.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "core/FireObjectData.h"
#include "core/GameDataProperties.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/json/JsonReader.h"
#include "tests/core/CatalogueTestSupport.h"

namespace {

// Uses EXPECT because ASSERT only works in functions that return nothing. Text that does not parse
// is reported as a failure and then gives an empty list.
JsonList Row(std::string_view text) {
    std::optional<JsonValue> v = JsonReader::Parse(text);
    EXPECT_TRUE(v && v->IsList()) << text;
    return v ? v->AsList() : JsonList();
}

}  // namespace

TEST(FireObjectDataTest, RecordFromATableRow) {
    // The items are, in order, the cell key, category, name, MaxLod and AccessFrom. The key splits
    // at the underscore and a minus sign stays with its number, so 12_-40 gives X 12 and Y -40.
    const FireObjectData site(17, Row(R"(["12_-40", 2, "Paint shop", 3, 8])"));
    EXPECT_EQ(site.Number, 17);
    EXPECT_EQ(site.Key, "12_-40");
    EXPECT_EQ(site.X(), 12);
    EXPECT_EQ(site.Y(), -40);
    EXPECT_EQ(site.Category, 2);
    EXPECT_EQ(site.Name, "Paint shop");
    EXPECT_EQ(site.MaxLod(), 3);
    EXPECT_EQ(site.AccessFrom, 8);
    EXPECT_TRUE(site.IsAvailable());
    EXPECT_FALSE(site.Burned());
    EXPECT_EQ(site.FireTime(), 0);
    EXPECT_EQ(site.ExtinguishTime(), 0);
}

// A half goes to the even neighbour: 2.5 and 1.5 both give 2, 3.5 gives 4 and 0.5 gives 0. A fifth
// item that is missing or 0 becomes 15.
TEST(FireObjectDataTest, NumbersRoundHalfToEvenAndAbsentSidesMeanAny) {
    const struct {
        const char* row;
        int category, maxLod, access;
        const char* name;
    } cases[] = {
        {R"(["0_0", 1, "A", 2])", 1, 2, 15, "A"},
        {R"(["0_0", 1, "A", 2, 0])", 1, 2, 15, "A"},
        {R"(["0_0", 2.5, "A", 3.5, 4.4])", 2, 4, 4, "A"},
        {R"(["0_0", 1.5, 7, 0.5, 2.6])", 2, 0, 3, ""},  // a name that is not a text gives none
    };
    for (const auto& c : cases) {
        const FireObjectData site(1, Row(c.row));
        EXPECT_EQ(site.Category, c.category) << c.row;
        EXPECT_EQ(site.MaxLod(), c.maxLod) << c.row;
        EXPECT_EQ(site.AccessFrom, c.access) << c.row;
        EXPECT_EQ(site.Name, c.name) << c.row;
    }
}

// A row needs at least four items, and its first must be a text of exactly two whole numbers
// joined by one underscore. A leading minus is accepted, but a leading plus or any trailing text
// is not.
TEST(FireObjectDataTest, RowsTheTableRefuses) {
    const struct {
        const char* row;
        bool valid;
    } cases[] = {
        {R"(["-172_-138", 1, "A", 2])", true},
        {R"(["3_4", 4, "A", 2, 1])", true},
        {R"(["3_4", 4, "A"])", false},
        {R"([])", false},
        {R"([34, 1, "A", 2])", false},
        {R"(["34", 1, "A", 2])", false},
        {R"(["3_", 1, "A", 2])", false},
        {R"(["_4", 1, "A", 2])", false},
        {R"(["a_b", 1, "A", 2])", false},
        {R"(["3_4_5", 1, "A", 2])", false},
        {R"(["3_4 VXNorth", 1, "A", 2])", false},
        {R"(["+3_4", 1, "A", 2])", false},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(FireObjectData::IsValidRow(Row(c.row), &why), c.valid) << c.row;
        // The reason must be filled in exactly when the row is refused.
        EXPECT_EQ(why.empty(), c.valid) << c.row;
    }
}

// A pool entry holds the number, reset time, fire time and fire LOD, in that order. The extinguish
// time and the water used are not part of it.
TEST(FireObjectDataTest, PoolEntryAndReset) {
    FireObjectData site(356, Row(R"(["-172_-138", 1, "Bakery", 2])"));
    site.SetResetTime(900);
    site.SetFireTime(0);
    site.SetFireLod(2);
    site.SetExtinguishTime(31);
    site.SetWaterUsed(120.0f);
    EXPECT_TRUE(site.Burned());
    EXPECT_FALSE(site.IsAvailable());
    EXPECT_EQ(site.Serialize().ToString(), "[356,900,0,2]");

    FireObjectData copy(356, Row(R"(["-172_-138", 1, "Bakery", 2])"));
    // Numbers written with a fraction part are accepted, so 1234.0 comes back as the whole time
    // 1234.
    copy.Deserialize(Row("[356, 0, 1234.0, 1]"));
    EXPECT_EQ(copy.ResetTime(), 0);
    EXPECT_EQ(copy.FireTime(), 1234);
    EXPECT_EQ(copy.FireLod(), 1);

    site.Reset();
    EXPECT_TRUE(site.IsAvailable());
    EXPECT_EQ(site.FireLod(), 0);
    EXPECT_EQ(site.ExtinguishTime(), 0);
    EXPECT_EQ(site.WaterUsed(), 0.0f);
}

using FireTableTest = CatalogueFixture;

// Categories 1, 2 and 4 each have a list of their own. Site 7 has category 3 and so appears in
// none of them, yet it still counts among the five sites known by number.
TEST_F(FireTableTest, TableIsSortedIntoItsCategoryLists) {
    GameDataProperties* data = Open();
    LogCapture cap;
    ASSERT_TRUE(data->LoadFireTable(R"({
        "_about": "notes for authors are skipped",
        "5": ["1_1", 4, "Refinery", 3],
        "3": ["1_2", 1, "Bin", 1],
        "9": ["1_3", 2, "Shop", 2],
        "4": ["1_4", 1, "Shed", 1],
        "7": ["1_5", 3, "Odd", 1]
    })"));
    EXPECT_EQ(cap.Lines().size(), 0u);
    const auto numbers = [&](FireCategory cat) {
        std::vector<int> out;
        for (const auto& site : data->FireSites(cat)) out.push_back(site->Number);
        return out;
    };
    EXPECT_EQ(numbers(FireCategory::eSimple), (std::vector<int>{3, 4}));  // table order
    EXPECT_EQ(numbers(FireCategory::eNormal), std::vector<int>{9});
    EXPECT_EQ(numbers(FireCategory::eDifficult), std::vector<int>{5});
    ASSERT_TRUE(data->GetFireObjectDataNum(7));  // another category: found by number only
    EXPECT_EQ(data->FireSitesByNumber().size(), 5u);
    EXPECT_EQ(data->GetFireObjectDataNum(8), nullptr);

    // Category 3 (and any value but 2 and 4) draws from the simple list; every site comes up.
    std::set<int> drawn;
    // With two sites drawn evenly, 64 draws miss one of them with a chance of about 2 to the power
    // -63, so the check does not fail by bad luck.
    for (int i = 0; i < 64; ++i) {
        auto site = data->GetFireObjectData(static_cast<FireCategory>(3));
        ASSERT_TRUE(site);
        drawn.insert(site->Number);
    }
    EXPECT_EQ(drawn, (std::set<int>{3, 4}));
    EXPECT_EQ(data->GetFireObjectData(FireCategory::eDifficult)->Number, 5);
}

// One bad entry does not stop the load, which still returns true. The key 01 reads as number 1, so
// it collides with the first entry.
TEST_F(FireTableTest, BadEntriesAreRefusedOneByOne) {
    GameDataProperties* data = Open();
    LogCapture cap;
    ASSERT_TRUE(data->LoadFireTable(R"({
        "1": ["1_1", 1, "Good", 1],
        "abc": ["1_2", 1, "Not a number", 1],
        "2": ["1_3", 1, "Short"],
        "3": ["1-3", 1, "Bad key", 1],
        "4": {"key": "1_4"},
        "12x": ["1_5", 1, "Trailing text", 1],
        "01": ["1_6", 1, "Repeats 1", 1],
        "6": ["1_7", 2, "Good too", 1]
    })"));
    EXPECT_EQ(data->FireSitesByNumber().size(), 2u);
    // The name shows that the first entry with a number wins and the repeat does not overwrite it.
    EXPECT_EQ(data->GetFireObjectDataNum(1)->Name, "Good");
    for (const char* line : {"fire site key 'abc' is not a whole number", "fire site 2: the row has 3 items",
                             "fire site 3: the cell key \"1-3\" is not of the form x_y", "fire site 4 is not a list",
                             "fire site key '12x'", "fire site 01 repeats number 1"})
        EXPECT_TRUE(cap.Contains(line)) << line;
    // Six refused entries give exactly six lines, so none is reported twice and the good ones stay
    // silent.
    EXPECT_EQ(cap.Lines().size(), 6u);
}

TEST_F(FireTableTest, MalformedTableLogsAnErrorAndLeavesNoSites) {
    GameDataProperties* data = Open();
    // Shows that sites exist beforehand, so the empty table below is the result of the failed
    // load, which drops the old sites too.
    ASSERT_TRUE(data->GetFireObjectDataNum(1));  // from the fixture's table
    for (const char* text : {"", "[1, 2]", R"({"1": ["0_0", 1, "A", 2])"}) {
        LogCapture cap;
        EXPECT_FALSE(data->LoadFireTable(text)) << text;
        EXPECT_TRUE(cap.ContainsError("GameDataProperties: the fire-site table is not a JSON object")) << text;
        EXPECT_TRUE(data->FireSitesByNumber().empty());
        EXPECT_EQ(data->GetFireObjectData(FireCategory::eSimple), nullptr);
    }
}
