/*
 * Checks the text that JsonWriter produces and, by passing it to JsonReader, that it reads back to
 * the same value as far as JSON can carry it. Tables and small trees cover number formats,
 * escaping, key order, the pretty layout and objects reached more than once. Where logging
 * matters, a LogCapture is created before the write and questioned after it, which tells quiet
 * sharing from a reported cycle.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/engine/Log.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"

namespace {
TEST(JsonWriter, KindsSurviveARoundTrip) {
    const float fmax = std::numeric_limits<float>::max();
    const struct {
        JsonValue value;
        const char* text;
        JsonKind readBack;
    } cases[] = {
        {JsonValue(), "null", JsonKind::Null},
        {true, "true", JsonKind::Bool},
        {false, "false", JsonKind::Bool},
        {7, "7", JsonKind::Long},
        {std::numeric_limits<std::int32_t>::min(), "-2147483648", JsonKind::Long},
        {std::numeric_limits<std::int64_t>::max(), "9223372036854775807", JsonKind::Long},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808", JsonKind::Long},
        // Floats: the shortest text at float precision, not the double expansion of the float.
        {0.1f, "0.1", JsonKind::Double},
        {1.0f, "1.0", JsonKind::Double},
        {-3.0f, "-3.0", JsonKind::Double},
        {16777216.0f, "16777216.0", JsonKind::Double},
        {1e10f, "1e+10", JsonKind::Double},
        {fmax, "3.4028235e+38", JsonKind::Double},
        {1e-45f, "1e-45", JsonKind::Double},
        {0.1, "0.1", JsonKind::Double},
        {100.0, "100.0", JsonKind::Double},
        {-0.0, "-0.0", JsonKind::Double},
        {1e21, "1e+21", JsonKind::Double},
        {5e-324, "5e-324", JsonKind::Double},
        {0.30000000000000004, "0.30000000000000004", JsonKind::Double},
        {123456789012345680.0, "123456789012345680.0", JsonKind::Double},  // fixed is shorter here
        {6.02214076e23, "6.02214076e+23", JsonKind::Double},
        {std::nan(""), "null", JsonKind::Null},
        {std::numeric_limits<double>::infinity(), "null", JsonKind::Null},
        {-std::numeric_limits<float>::infinity(), "null", JsonKind::Null},
        {"text", "\"text\"", JsonKind::String},
        {JsonList(), "[]", JsonKind::List},
        {JsonDict(), "{}", JsonKind::Dict},
    };
    for (const auto& c : cases) {
        const std::string text = JsonWriter::Write(c.value);
        EXPECT_EQ(text, c.text);
        std::optional<JsonValue> back = JsonReader::Parse(text);
        // Has to stop the test on failure, because the lines below dereference the result.
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(back->Kind(), c.readBack) << text;
        // The same number at the value's own precision (bit for bit, so -0.0 counts).
        if (c.value.IsFloat() && back->IsDouble()) {
            // The text is short at float precision, so it must be narrowed again before comparing:
            // "0.1" reads as the double 0.1, which matches 0.1f only after conversion to float.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(back->AsFloat()), std::bit_cast<std::uint32_t>(c.value.AsFloat()))
                << text;
        } else if (c.value.IsDouble() && back->IsDouble()) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(back->AsDouble()), std::bit_cast<std::uint64_t>(c.value.AsDouble()))
                << text;
        } else if (c.value.IsNumber() && back->IsNumber()) {
            // Reached by the Int and Long rows. Rows for NaN and infinity skip all three branches,
            // since the null read back is not a number.
            EXPECT_EQ(back->AsLong(), c.value.AsLong()) << text;
        }
    }
}

TEST(JsonWriter, EscapesTextAndPassesUtf8Through) {
    // The zero byte is appended as a char because a string built from a literal would end at it.
    // Writer and reader therefore have to go by the length of the text, not by a terminator.
    const std::string raw = std::string("q\"b\\s/n\nr\rt\tb\bf\fc\x01\x1f") + '\0' + "\x7f" + "é你必须停下来！";
    const std::string text = JsonWriter::Write(raw);
    EXPECT_EQ(text, std::string(R"("q\"b\\s/n\nr\rt\tb\bf\fc\u0001\u001f\u0000)") + "\x7f" + "é你必须停下来！\"");
    std::optional<JsonValue> back = JsonReader::Parse(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->AsString(), raw);
    // Keys go through the same escaping as values.
    EXPECT_EQ(JsonWriter::Write(JsonDict{{"k\"ey", "v"}}), R"({"k\"ey":"v"})");
}

TEST(JsonWriter, OrderAndPrettyLayout) {
    JsonDict d;
    d.Set("z", 1);
    // Set between two other keys and removed later, to show that a removal does not disturb the
    // order of the rest. Having "z" before "a" shows that keys keep insertion order and are not
    // sorted.
    d.Set("gone", 0);
    d.Set("a", JsonList{1, 2.5f, JsonList(), JsonDict()});
    d.Set("m", JsonDict{{"k", "v"}});
    d.Remove("gone");
    EXPECT_EQ(JsonWriter::Write(d), R"({"z":1,"a":[1,2.5,[],{}],"m":{"k":"v"}})");
    // Each level indents by two spaces, while empty containers stay closed on one line.
    EXPECT_EQ(JsonWriter::Write(d, true),
              "{\n"
              "  \"z\": 1,\n"
              "  \"a\": [\n"
              "    1,\n"
              "    2.5,\n"
              "    [],\n"
              "    {}\n"
              "  ],\n"
              "  \"m\": {\n"
              "    \"k\": \"v\"\n"
              "  }\n"
              "}");
    // Text from the writer reads back into the same text, pretty or not.
    for (bool pretty : {false, true}) {
        const std::string text = JsonWriter::Write(d, pretty);
        std::optional<JsonValue> back = JsonReader::Parse(text);
        ASSERT_TRUE(back);
        // Compares text and not values, because an Int 1 reads back as a Long and containers are
        // equal only by identity.
        EXPECT_EQ(JsonWriter::Write(*back, pretty), text);
    }
}

// Meeting an object again is no cycle unless it lies inside itself. A writer that marked objects
// as seen and never unmarked them on leaving would print null for the second "b" or the second d.
TEST(JsonWriter, SharedObjectsAreWrittenTwiceQuietly) {
    JsonList shared{1};
    JsonDict d{{"a", shared}, {"b", shared}};
    LogCapture cap;
    EXPECT_EQ(JsonWriter::Write(JsonList{d, d}), R"([{"a":[1],"b":[1]},{"a":[1],"b":[1]}])");
    EXPECT_EQ(cap.Lines().size(), 0u);
}

TEST(JsonWriter, CyclesBecomeNullWithOneError) {
    {
        JsonDict d{{"n", 1}};
        d.Set("self", d);
        d.Set("again", d);
        LogCapture cap;
        EXPECT_EQ(JsonWriter::Write(d), R"({"n":1,"self":null,"again":null})");
        // Two back references, yet one error for the whole write. The count is taken before
        // ToString below, which goes through the same cycle again.
        EXPECT_EQ(cap.ErrorCount(), 1u);
        EXPECT_TRUE(cap.ContainsError("JsonWriter: "));
        EXPECT_EQ(d.ToString(), R"({"n":1,"self":null,"again":null})");
        d.Clear();  // shared pointers do not free cycles
    }
    // A back edge from deep down (past the depth where the writer switches to a set), and a
    // sibling of the cycle that is still written in full.
    for (int depth : {3, 100}) {
        JsonList root;
        // Assigning to this handle re-points it and copies no list, so the loop steps down one new
        // list at a time and ends on the deepest.
        JsonList at = root;
        for (int i = 0; i < depth; ++i) {
            JsonList next;
            at.Add(next);
            at = next;
        }
        at.Add(root);
        root.Add("after");
        LogCapture cap;
        const std::string text = JsonWriter::Write(root);
        // With depth 3 the root and three nested lists open four brackets, and the result is
        // [[[[null]]],"after"]. The last bracket closes the root after its second element.
        EXPECT_EQ(text, std::string(depth + 1, '[') + "null" + std::string(depth, ']') + ",\"after\"]");
        EXPECT_EQ(cap.ErrorCount(), 1u);
        // The handle still refers to the deepest list, so clearing that one drops the link to the
        // root and frees the whole chain.
        at.Clear();
    }
}
}  // namespace
