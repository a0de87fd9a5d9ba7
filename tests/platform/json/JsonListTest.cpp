/*
 * Checks that a JsonList is a shared handle, how it finds and removes elements, and what it does
 * at its bounds and when null. Most tests edit a list and compare the text JsonWriter makes of it,
 * which shows order, kinds and nesting at once. LogCapture counts the errors that refused calls
 * report.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"

namespace {
TEST(JsonList, SharedBetweenTwoDictionariesIsOneObject) {
    JsonList assets;
    JsonDict first{{"Assets", assets}};
    JsonDict second;
    // Stores the handle, so both dictionaries hold the same list and an Add through either one
    // shows in both.
    second["Assets"] = first.Get("Assets");
    first.Get("Assets").AsList().Add("tree");
    second.Get("Assets").AsList().Add("bench");
    EXPECT_EQ(assets.size(), 2u);
    EXPECT_TRUE(first.Get("Assets") == second.Get("Assets"));
    EXPECT_EQ(JsonWriter::Write(first), R"({"Assets":["tree","bench"]})");

    // The same holds for objects the reader made: the game files a parsed record in two places.
    auto doc = JsonReader::ParseDict(R"({"Stats":[{"id":1}]})");
    ASSERT_TRUE(doc);
    JsonDict index;
    // index now refers to the record inside doc, so the new id appears when doc is written.
    index.Set("latest", doc->Get("Stats").AsList()[0]);
    index.Get("latest").AsDict().Set("id", 2);
    EXPECT_EQ(JsonWriter::Write(*doc), R"({"Stats":[{"id":2}]})");
}

TEST(JsonList, RemoveTakesObjectsByIdentityAndScalarsByKindAndValue) {
    JsonDict a{{"id", 1}};
    JsonDict b{{"id", 1}};  // looks the same as a
    JsonList stats{a, b};
    EXPECT_FALSE(stats.Remove(JsonDict{{"id", 1}}));
    // Index 1, although a at index 0 has the same content: objects match by identity.
    EXPECT_EQ(stats.IndexOf(b), 1);
    EXPECT_TRUE(stats.Remove(b));
    ASSERT_EQ(stats.size(), 1u);
    EXPECT_TRUE(stats[0].AsDict().SameAs(a));

    // Four elements that all look like one, of the kinds Int, Long, Double and String. Removing
    // the Long must leave the Int in front of it alone.
    JsonList numbers{1, std::int64_t{1}, 1.0, "1"};
    EXPECT_TRUE(numbers.Remove(std::int64_t{1}));
    EXPECT_EQ(JsonWriter::Write(numbers), R"([1,1.0,"1"])");
    EXPECT_EQ(numbers[0].Kind(), JsonKind::Int);
    EXPECT_TRUE(numbers.Contains("1"));
    EXPECT_FALSE(numbers.Contains(2));
    // A float does not match the double 1.0 either; the kind has to agree as well as the value.
    EXPECT_EQ(numbers.IndexOf(1.0f), -1);

    // Removing an element through a reference to itself.
    JsonList self{JsonDict(), 2};
    // The argument refers to the very element being removed, so Remove must not depend on it once
    // the elements have moved.
    EXPECT_TRUE(self.Remove(self[0]));
    EXPECT_EQ(JsonWriter::Write(self), "[2]");
}

TEST(JsonList, EditsAndBounds) {
    JsonList list;
    list.Add(1);
    list.Add(3);
    // The inserts turn [1,3] into [1,2,3], [1,2,3,4] and [0,1,2,3,4]. An index equal to the size
    // is allowed and appends.
    EXPECT_TRUE(list.Insert(1, 2));
    EXPECT_TRUE(list.Insert(3, 4));  // at the end
    EXPECT_TRUE(list.Insert(0, 0));
    EXPECT_EQ(JsonWriter::Write(list), "[0,1,2,3,4]");
    EXPECT_TRUE(list.RemoveAt(4));
    EXPECT_TRUE(list.RemoveAt(0));
    EXPECT_EQ(JsonWriter::Write(list), "[1,2,3]");
    int sum = 0;
    for (const JsonValue& v : list) sum += v.AsInt();
    EXPECT_EQ(sum, 6);
    std::sort(list.begin(), list.end(), [](const JsonValue& x, const JsonValue& y) { return x.AsInt() > y.AsInt(); });
    EXPECT_EQ(JsonWriter::Write(list), "[3,2,1]");

    {
        LogCapture cap;
        EXPECT_TRUE(list.At(7).IsNull());
        EXPECT_EQ(cap.ErrorCount(), 0u);
        EXPECT_TRUE(list[7].IsNull());
        EXPECT_TRUE(std::as_const(list)[7].IsNull());
        EXPECT_FALSE(list.Insert(5, 0));
        EXPECT_FALSE(list.RemoveAt(3));
        list[7] = 9;  // goes to a scratch slot, not into the list
        EXPECT_EQ(list.size(), 3u);
        // The 9 written to the scratch slot must not show up in a later read out of range.
        EXPECT_TRUE(list[8].IsNull());
        // At is the quiet form. The errors come from two reads at 7, the refused Insert and
        // RemoveAt, the write at 7 and the read at 8.
        EXPECT_EQ(cap.ErrorCount(), 6u);
        EXPECT_TRUE(cap.ContainsError("JsonList: operator[] index 7 out of range (size 3)"));
    }
    list.Clear();
    EXPECT_TRUE(list.empty());

    JsonList none = JsonList::Null();
    LogCapture cap;
    none.Add(1);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.begin(), none.end());
    EXPECT_TRUE(cap.ContainsError("JsonList: Add on a null list"));
}

TEST(JsonList, CopyIsShallowDeepCopyIsNot) {
    JsonDict record{{"n", 1}};
    JsonList list{record, "x"};
    // The copy has its own elements but shares the record, so the 3 added to list does not reach
    // it.
    JsonList shallow = list.Copy();
    JsonList deep = list.DeepCopy();
    list.Add(3);
    EXPECT_EQ(shallow.size(), 2u);
    EXPECT_TRUE(shallow[0].AsDict().SameAs(record));
    EXPECT_FALSE(deep[0].AsDict().SameAs(record));
    EXPECT_EQ(JsonWriter::Write(deep), R"([{"n":1},"x"])");
}
}  // namespace
