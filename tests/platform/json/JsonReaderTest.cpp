/*
 * Checks what JsonReader makes of valid text and how it refuses the rest. Parse returns an
 * optional value, ParseDict also demands an object at the top, and both can hand back an error
 * text and, when asked, log it. Most tests run a table of texts through Parse and compare kind,
 * value or error position; others write the result with JsonWriter and expect the input back. The
 * last groups push the limits: deep nesting, the double range, control bytes and the depth at
 * which the reader changes its method.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"

namespace {
using Keys = std::vector<std::string>;

// A number without fraction or exponent becomes a Long, however small; the others, and integers
// past int64, become a Double. AsLong then cuts toward zero (1.5 gives 1, -0.25 gives 0) and stops
// at INT64_MAX or INT64_MIN when the double lies beyond them.
TEST(JsonReader, NumberKindsAndBigIntegers) {
    const struct {
        const char* text;
        JsonKind kind;
        double value;  // compared through AsDouble (exact for the cases here)
        std::int64_t whole;
    } cases[] = {
        {"5", JsonKind::Long, 5, 5},
        {"-5", JsonKind::Long, -5, -5},
        {"-0", JsonKind::Long, 0, 0},
        {"2147483648", JsonKind::Long, 2147483648.0, 2147483648},
        {"9223372036854775807", JsonKind::Long, 9223372036854775807.0, INT64_MAX},
        {"-9223372036854775808", JsonKind::Long, -9223372036854775808.0, INT64_MIN},
        // Past int64: unsigned overflow and beyond uint64 both become Double.
        {"9223372036854775808", JsonKind::Double, 9223372036854775808.0, INT64_MAX},
        {"18446744073709551615", JsonKind::Double, 18446744073709551615.0, INT64_MAX},
        {"-9223372036854775809", JsonKind::Double, -9223372036854775809.0, INT64_MIN},
        {"123456789012345678901234567890", JsonKind::Double, 123456789012345678901234567890.0, INT64_MAX},
        {"1.5", JsonKind::Double, 1.5, 1},
        {"1.0", JsonKind::Double, 1, 1},
        {"1e3", JsonKind::Double, 1000, 1000},
        {"-2.5E-1", JsonKind::Double, -0.25, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<JsonValue> v = JsonReader::Parse(c.text);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->Kind(), c.kind);
        EXPECT_EQ(v->AsDouble(), c.value);
        EXPECT_EQ(v->AsLong(), c.whole);
    }
}

TEST(JsonReader, OtherKinds) {
    const struct {
        const char* text;
        JsonKind kind;
    } cases[] = {
        {"null", JsonKind::Null},       {" true ", JsonKind::Bool}, {"false", JsonKind::Bool},
        {"\"\"", JsonKind::String},     {"[]", JsonKind::List},     {"{}", JsonKind::Dict},
        {"\n[ {} ]\t", JsonKind::List},
    };
    // Whitespace around the value and inside a list is accepted and does not affect the kind.
    for (const auto& c : cases) {
        std::optional<JsonValue> v = JsonReader::Parse(c.text);
        ASSERT_TRUE(v) << c.text;
        EXPECT_EQ(v->Kind(), c.kind) << c.text;
    }
}

TEST(JsonReader, KeepsOrderAndTheLastOfRepeatedKeysInTheFirstPlace) {
    auto d = JsonReader::ParseDict(R"({"b":1,"a":{"z":1,"y":2},"c":3,"b":[4]})");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Keys(), (Keys{"b", "a", "c"}));
    EXPECT_EQ(d->Get("a").AsDict().Keys(), (Keys{"z", "y"}));
    EXPECT_EQ(JsonWriter::Write(*d), R"({"b":[4],"a":{"z":1,"y":2},"c":3})");

    // Many keys (hash index) with repeats.
    std::string text = "{";
    // Sets k0 to k49 twice. k7 first gets 7 and then 57, and the second pass must not move any
    // key.
    for (int i = 0; i < 100; ++i)
        text.append("\"k").append(std::to_string(i % 50)).append("\":").append(std::to_string(i)).append(",");
    // Turns the comma after the last entry into the closing brace.
    text.back() = '}';
    d = JsonReader::ParseDict(text);
    ASSERT_TRUE(d);
    ASSERT_EQ(d->size(), 50u);
    EXPECT_EQ(d->Keys().front(), "k0");
    EXPECT_EQ(d->Keys().back(), "k49");
    EXPECT_EQ(d->Get("k7").AsInt(), 57);
}

TEST(JsonReader, BadTextGivesNoneAndAPositionedError) {
    const char* cases[] = {
        "",        "{",        "{\"a\":}", "[1,2",     "nul",           "{} x",      "\"\\u12\"", "[1,]",
        "{'a':1}", "\"\xff\"", "1e400",    "\"a\nb\"", "[\"\\ud800\"]", "{\"a\" 1}", "-",         "01",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        LogCapture cap;
        std::string error;
        // Called without the log argument, so the failure shows only in the result and in error.
        EXPECT_FALSE(JsonReader::Parse(text, &error));
        EXPECT_NE(error.find("at byte "), std::string::npos) << error;
        EXPECT_EQ(cap.Lines().size(), 0u);  // quiet unless asked
        EXPECT_FALSE(JsonReader::ParseDict(text));
    }
    // Bytes count from 1; the end of the text is one past the last byte.
    std::string error;
    JsonReader::Parse("{} x", &error);
    EXPECT_EQ(error.rfind("parse error at byte 4, line 1, column 4: syntax error", 0), 0u) << error;

    LogCapture cap;
    // Logging works without an error string. The text has four bytes, so the end of input is
    // reported at byte 5.
    EXPECT_FALSE(JsonReader::Parse("[1,2", nullptr, true));
    ASSERT_EQ(cap.Lines().size(), 1u);
    EXPECT_EQ(cap.Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(cap.Lines()[0].text.rfind("JsonReader: parse error at byte 5, line 1, column 5", 0), 0u)
        << cap.Lines()[0].text;

    // A success clears an old error.
    error = "stale";
    EXPECT_TRUE(JsonReader::Parse("1", &error));
    EXPECT_EQ(error, "");
}

TEST(JsonReader, ParseDictWantsAnObject) {
    std::string error;
    EXPECT_FALSE(JsonReader::ParseDict("[1]", &error));
    // The text is valid JSON, so the message names the kind that was found and not a position.
    EXPECT_EQ(error, "expected an object at the top level, found a list");
    LogCapture cap;
    EXPECT_FALSE(JsonReader::ParseDict("7", &error, true));
    EXPECT_TRUE(cap.ContainsError("JsonReader: expected an object at the top level, found a number"));
    EXPECT_TRUE(JsonReader::ParseDict("{}"));
}

TEST(JsonReader, EscapesAndUnicode) {
    auto v = JsonReader::Parse(R"(["\"\\\/\b\f\n\r\t", "\u4f60\u5fc5\u987b", "\ud83d\ude92", "你必须停下来！"])");
    ASSERT_TRUE(v);
    JsonList list = v->AsList();
    EXPECT_EQ(list[0].AsString(), "\"\\/\b\f\n\r\t");
    EXPECT_EQ(list[1].AsString(), "你必须");
    // The halves combine as 0x10000 + (0x3D << 10) + 0x292 = 0x1F692, which takes four bytes in
    // UTF-8. Encoding each half on its own would give six bytes that are not valid UTF-8.
    EXPECT_EQ(list[2].AsString(), "\xF0\x9F\x9A\x92");  // one code point from a surrogate pair
    EXPECT_EQ(list[3].AsString(), "你必须停下来！");
}

// Depth must cost heap, not stack: parse, write, copy and free 100000 levels.
TEST(JsonReader, DeepNestingDoesNotOverflow) {
    constexpr int depth = 100000;
    for (bool dicts : {false, true}) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += dicts ? "{\"a\":" : "[";
        text += "7";
        for (int i = 0; i < depth; ++i) text += dicts ? "}" : "]";

        std::optional<JsonValue> v = JsonReader::Parse(text);
        ASSERT_TRUE(v);
        JsonValue at = *v;
        int levels = 0;
        // Walks down in a loop, because a recursive walk would itself run out of stack at this
        // depth.
        while (at.IsList() || at.IsDict()) {
            at = at.IsList() ? at.AsList()[0] : at.AsDict().Get("a");
            ++levels;
        }
        EXPECT_EQ(levels, depth);
        EXPECT_EQ(at, JsonValue(std::int64_t{7}));
        // The input has no spaces, so the compact output must equal it byte for byte.
        EXPECT_EQ(JsonWriter::Write(*v), text);
        JsonValue copy = v->DeepCopy();
        EXPECT_EQ(copy.ToString().size(), text.size());

        // Half of the list text is 100000 opening brackets, and half of the dictionary text is
        // 60000 opened levels. Either way the cut leaves containers open and nothing closed.
        text.resize(text.size() / 2);  // cut inside: the half-built tree is dropped
        std::string error;
        EXPECT_FALSE(JsonReader::Parse(text, &error));
        EXPECT_NE(error.find("unexpected end of input"), std::string::npos) << error;
    }
}
// The text near the damage may be a secret (the settings' offset and save letters, a save's
// fields): the reason names the place only.
TEST(JsonReader, ErrorsNameThePlaceNeverTheText) {
    // Each text stops the reader at some fault, such as a missing comma, a bare word, a control
    // byte, a broken escape, a bad encoding, an early end or trailing text. A raw string can't
    // hold an escape, so the control byte sits in a plain literal between two raw ones.
    const std::string cases[] = {
        R"({"offset": "7D3A91C4E" "password": "KF"})",
        R"({"offset": 7D3A91C4E, "password": "KF"})",
        R"({"offset": "7D3A91C4E", "password": KF})",
        R"({"offset": "7D3A91C4E", "password": "K)"
        "\x01"
        R"(F"})",
        R"({"offset": "7D3A91C4E", "password": "KF\q"})",
        R"({"offset": "\u7D3A91C4E\uD8KF", "password": "KF"})",
        R"({"offset": "7D3A91C4E", "password": "KF")",
        R"({"offset": "7D3A91C4E", "password": "KF"} KF 7D3A91C4E)",
        R"({"offset": "7D3A91C4E" "password": "KF"})",
        "{\"offset\": \"7D3A91C4E\", \"password\": \"\xff"
        "KF\"}",
        R"({"offset": 7e3A91C4E, "KF": 1e999})",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        LogCapture cap;
        std::string error;
        EXPECT_FALSE(JsonReader::Parse(text, &error, true));
        EXPECT_EQ(error.rfind("parse error at byte ", 0), 0u) << error;
        ASSERT_EQ(cap.Lines().size(), 1u);
        // The returned error and the logged line are both searched, since either could end up
        // quoting the input.
        for (const std::string& line : {error, cap.Lines()[0].text}) {
            EXPECT_EQ(line.find("7D3A"), std::string::npos) << line;
            EXPECT_EQ(line.find("KF"), std::string::npos) << line;
            EXPECT_EQ(line.find("A91C"), std::string::npos) << line;
        }
    }
}

TEST(JsonReader, NumbersAtTheEdgesOfTheDoubleRange) {
    // Too small is not an error: such numbers become zero and keep their sign. The text 0.1e309
    // shows that the value decides and not the exponent alone, as it equals 1e308 and fits.
    const struct {
        const char* text;
        double value;
    } good[] = {
        {"1e-400", 0.0},
        {"-1e-400", -0.0},
        {"0.0000000000000000000000000000000000000000000000000000000000001e-300", 0.0},
        {"4.9e-324", 4.9e-324},
        {"2.2250738585072011e-308", 2.2250738585072011e-308},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"0.1e309", 1e308},
        {"0.1", 0.1},
        {"9007199254740993.0", 9007199254740992.0},  // halfway: to the even neighbour
        {"1.00000000000000011102230246251565404236316680908203125", 1.0},
        {"-0.0", -0.0},
    };
    for (const auto& c : good) {
        SCOPED_TRACE(c.text);
        std::optional<JsonValue> v = JsonReader::Parse(c.text);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->Kind(), JsonKind::Double);
        EXPECT_EQ(v->AsDouble(), c.value);
        // Needed besides the comparison above, because -0.0 == 0.0 holds.
        EXPECT_EQ(std::signbit(v->AsDouble()), std::signbit(c.value));
    }
    // Numbers too large for a double are refused instead of becoming infinity, also inside a list
    // and when the exponent itself is huge.
    const char* tooBig[] = {"1e400", "-1e400", "1.7976931348623159e308", "758450e308", "[1, 9e308]", "1e99999999999"};
    for (const char* text : tooBig) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(JsonReader::Parse(text, &error));
        EXPECT_NE(error.find(": number out of range"), std::string::npos) << error;
    }
    // 2 to the power 53 plus 1 has no exact double. Without a fraction it stays a Long and keeps
    // its last digit; with .0 in the table above it rounds to 9007199254740992.
    std::optional<JsonValue> v = JsonReader::Parse("9007199254740993");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Kind(), JsonKind::Long);
    EXPECT_EQ(v->AsLong(), 9007199254740993);
}

// A NUL byte ends nothing: the text after it is part of what is read, and control bytes are
// refused wherever they stand, also deep inside a long string.
TEST(JsonReader, ControlBytesLoneSurrogatesAndByteOrderMark) {
    using namespace std::string_literals;
    // The s suffix keeps the bytes after a NUL, which a plain C string would lose. The 7 and the 1
    // are separate literals because \01 in one literal would be read as a single octal escape.
    const std::string bad[] = {
        "{}\0"s,
        "{} \0 x"s,
        "[1\0]"s,
        "\"a\0b\""s,
        "7\0"s
        "1"s,
        "\"" + std::string(40, 'a') + "\x1a\"",
        "\"" + std::string(40, 'a') + "\x1f\"",
        "[\"" + std::string(17, 'b') + "\x01" + std::string(30, 'c') + "\"]",
        R"("\udc00")",
        R"(["\udfff x"])",
        R"({"\udc00": 1})",
        "\xEF\xBB",
    };
    for (const std::string& text : bad) {
        // Prints the text with its control bytes escaped, so a failure can be read.
        SCOPED_TRACE(testing::PrintToString(text));
        std::string error;
        EXPECT_FALSE(JsonReader::Parse(text, &error));
        EXPECT_NE(error.find("at byte "), std::string::npos) << error;
    }
    // A complete byte order mark at the start is skipped, while the two-byte piece in the table
    // above is refused. A NUL written as an escape is valid and becomes a real byte, so the string
    // has 41 bytes.
    std::optional<JsonDict> d = JsonReader::ParseDict("\xEF\xBB\xBF{\"a\": \"" + std::string(40, 'x') + "\\u0000\"}");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Get("a").AsString(), std::string(40, 'x') + "\0"s);

    std::string error;
    EXPECT_FALSE(JsonReader::Parse("[1,\n 2,\n x]", &error));
    EXPECT_EQ(error.rfind("parse error at byte 10, line 3, column 2: ", 0), 0u) << error;
}
// Around the depth where the reader stops recursing and starts again iteratively: the same value,
// and errors placed as before, on either side.
TEST(JsonReader, NestingAroundTheRecursionLimitReadsTheSame) {
    for (int depth : {255, 256, 257, 258, 600}) {
        SCOPED_TRACE(depth);
        std::string text = "{\"k\":[";
        // Odd levels open a dictionary that already holds a finished list under "a"; even levels
        // open a list that already holds a 2. A restart that lost or repeated earlier siblings
        // would therefore change the written text.
        for (int i = 1; i < depth; ++i)
            text += i % 2 ? "{\"a\":[1],"
                            "\"b\":"
                          : "[2,";
        text += "\"leaf\"";
        // Closes the levels in reverse, with the same odd and even rule as above.
        for (int i = depth - 1; i >= 1; --i) text += i % 2 ? "}" : "]";
        text += "]}";
        std::optional<JsonValue> v = JsonReader::Parse(text);
        ASSERT_TRUE(v);
        EXPECT_EQ(JsonWriter::Write(*v), text);
        std::string error;
        // Replaces the last brace with an x, so the fault comes after all the nesting has been
        // read. Bytes count from 1, so its position equals the size of the text.
        EXPECT_FALSE(JsonReader::Parse(text.substr(0, text.size() - 1) + "x", &error));
        EXPECT_EQ(error.rfind("parse error at byte " + std::to_string(text.size()) + ", line 1, column ", 0), 0u)
            << error;
    }
}
}  // namespace
