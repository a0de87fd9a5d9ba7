/*
 * Checks how the QVTools readers turn a loosely typed JsonValue into an int, a 64-bit integer, a
 * float, a flag or a text. One table pairs each stored value with its five expected results, and a
 * single loop sends it through the dictionary readers and then the bare-value forms, so both must
 * agree. Separate cases cover a missing key or dictionary, and ToFloat, whose rules differ for
 * booleans. Input a reader cannot use yields a default rather than an error.
 */
#include "core/QVTools.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace {

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
// Marks a value that is no text at all, as opposed to the empty text, which is a valid result.
const std::optional<std::string> none = std::nullopt;

// One stored value and what each of the five readers gives for it.
struct ReaderCase {
    const char* what;
    JsonValue value;
    // Text must be a whole number that fits 32 bits, otherwise the result is 0: the text
    // "2147483648" gives 0, while the stored 64-bit number 2147483648 wraps to INT_MIN and the
    // float 3e9 stops at INT_MAX.
    int asInt;
    // Floating-point values give 0 here even when they are whole: 1.0f reads as 0 although the int
    // reader gives 1. Text may use the full 64-bit range, and one past its upper end gives 0.
    std::int64_t asLong;
    // Integers lose digits beyond the 24 bits of a float, so INT_MAX becomes 2147483648. Text too
    // large gives infinity, and text too small keeps its sign: "-1e-50" gives -0.0. The texts
    // "nan" and "0x10" do not count as numbers and give 0.
    float asFloat;
    // True for non-zero integers, for a stored true and for the text "true" in any letter case,
    // blanks around it allowed. Floating-point values and numeric texts give false, even 1.0 and
    // "1".
    bool asBool;
    // A stored text comes back with its blanks kept; numbers and booleans are not turned into
    // text.
    std::optional<std::string> asString;
};

bool SameFloat(float a, float b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

// Every kind of value the dictionaries hold, through every reader.
const ReaderCase readerCases[] = {
    // 32-bit integers
    {"int 7", JsonValue(7), 7, 7, 7.0f, true, none},
    {"int 0", JsonValue(0), 0, 0, 0.0f, false, none},
    {"int -3", JsonValue(-3), -3, -3, -3.0f, true, none},
    {"int 2 is true", JsonValue(2), 2, 2, 2.0f, true, none},
    {"int max", JsonValue(INT_MAX), INT_MAX, INT_MAX, 2147483648.0f, true, none},
    // 64-bit integers: the integer reader keeps the low 32 bits
    {"long 3", JsonValue(3LL), 3, 3, 3.0f, true, none},
    {"long 4294967297", JsonValue(4294967297LL), 1, 4294967297LL, 4294967296.0f, true, none},
    {"long 2^31", JsonValue(2147483648LL), INT_MIN, 2147483648LL, 2147483648.0f, true, none},
    {"long -1", JsonValue(-1LL), -1, -1, -1.0f, true, none},
    {"long min", JsonValue(std::numeric_limits<long long>::min()), 0, std::numeric_limits<long long>::min(),
     -9223372036854775808.0f, true, none},
    {"long 0", JsonValue(0LL), 0, 0, 0.0f, false, none},
    // single floats: rounded, a half to even, saturating; never a flag or a long
    {"float 2.5", JsonValue(2.5f), 2, 0, 2.5f, false, none},
    {"float 3.5", JsonValue(3.5f), 4, 0, 3.5f, false, none},
    {"float -2.5", JsonValue(-2.5f), -2, 0, -2.5f, false, none},
    {"float 1.0 is no flag", JsonValue(1.0f), 1, 0, 1.0f, false, none},
    {"float 3e9", JsonValue(3e9f), INT_MAX, 0, 3e9f, false, none},
    {"float -3e9", JsonValue(-3e9f), INT_MIN, 0, -3e9f, false, none},
    {"float +inf", JsonValue(inf), INT_MAX, 0, inf, false, none},
    {"float -inf", JsonValue(-inf), INT_MIN, 0, -inf, false, none},
    {"float nan", JsonValue(nan), 0, 0, nan, false, none},
    // doubles: narrowed to single precision first
    {"double 0.5", JsonValue(0.5), 0, 0, 0.5f, false, none},
    {"double 1.5", JsonValue(1.5), 2, 0, 1.5f, false, none},
    {"double 0.0", JsonValue(0.0), 0, 0, 0.0f, false, none},
    {"double just below 2.5 narrows to 2.5", JsonValue(2.4999999999999996), 2, 0, 2.5f, false, none},
    {"double 16777217 narrows to 16777216", JsonValue(16777217.0), 16777216, 0, 16777216.0f, false, none},
    {"double 1e300", JsonValue(1e300), INT_MAX, 0, inf, false, none},
    {"double -1e300", JsonValue(-1e300), INT_MIN, 0, -inf, false, none},
    {"double nan", JsonValue(std::numeric_limits<double>::quiet_NaN()), 0, 0, nan, false, none},
    // booleans: only the flag reader sees them
    {"bool true", JsonValue(true), 0, 0, 0.0f, true, none},
    {"bool false", JsonValue(false), 0, 0, 0.0f, false, none},
    // texts
    {"text 12", JsonValue("12"), 12, 12, 12.0f, false, "12"},
    {"text with blanks and sign", JsonValue(" \t-12 \n"), -12, -12, -12.0f, false, " \t-12 \n"},
    {"text +5", JsonValue("+5"), 5, 5, 5.0f, false, "+5"},
    {"text 1.5", JsonValue("1.5"), 0, 0, 1.5f, false, "1.5"},
    {"text .5", JsonValue(".5"), 0, 0, 0.5f, false, ".5"},
    {"text 1e3", JsonValue("1e3"), 0, 0, 1000.0f, false, "1e3"},
    {"text 1e50", JsonValue("1e50"), 0, 0, inf, false, "1e50"},
    {"text -1e-50", JsonValue("-1e-50"), 0, 0, -0.0f, false, "-1e-50"},
    {"text 2^31", JsonValue("2147483648"), 0, 2147483648LL, 2147483648.0f, false, "2147483648"},
    {"text -2^31", JsonValue("-2147483648"), INT_MIN, -2147483648LL, -2147483648.0f, false, "-2147483648"},
    {"text 2^63", JsonValue("9223372036854775808"), 0, 0, 9223372036854775808.0f, false, "9223372036854775808"},
    {"text -2^63", JsonValue("-9223372036854775808"), 0, std::numeric_limits<long long>::min(), -9223372036854775808.0f,
     false, "-9223372036854775808"},
    {"text sign apart", JsonValue("- 5"), 0, 0, 0.0f, false, "- 5"},
    {"text hex", JsonValue("0x10"), 0, 0, 0.0f, false, "0x10"},
    {"text nan", JsonValue("nan"), 0, 0, 0.0f, false, "nan"},
    {"text abc", JsonValue("abc"), 0, 0, 0.0f, false, "abc"},
    {"text empty", JsonValue(""), 0, 0, 0.0f, false, ""},
    {"text TRUE", JsonValue("TRUE"), 0, 0, 0.0f, true, "TRUE"},
    {"text true with blanks", JsonValue("  true  "), 0, 0, 0.0f, true, "  true  "},
    {"text False", JsonValue("False"), 0, 0, 0.0f, false, "False"},
    {"text yes", JsonValue("yes"), 0, 0, 0.0f, false, "yes"},
    {"text 1 is no flag", JsonValue("1"), 1, 1, 1.0f, false, "1"},
    // everything else
    {"null", JsonValue(), 0, 0, 0.0f, false, none},
    {"list", JsonValue(JsonList{JsonValue(1)}), 0, 0, 0.0f, false, none},
    {"dictionary", JsonValue(JsonDict{{"a", 1}}), 0, 0, 0.0f, false, none},
};

TEST(QVToolsReaders, EveryKindThroughEveryReader) {
    for (const ReaderCase& c : readerCases) {
        SCOPED_TRACE(c.what);
        // The tested key comes second, behind a number no row expects, so a reader that took the
        // first entry would be caught.
        JsonDict dict{{"other", 99}, {"k", c.value}};
        EXPECT_EQ(QVTools::GetDictInt("k", dict), c.asInt);
        EXPECT_EQ(QVTools::GetDictLong("k", dict), c.asLong);
        const float f = QVTools::GetDictFloat("k", dict);
        EXPECT_TRUE(SameFloat(f, c.asFloat)) << f << " vs " << c.asFloat;
        // Tells -0.0 from 0.0, which the "-1e-50" row needs.
        EXPECT_EQ(std::signbit(f), std::signbit(c.asFloat)) << "sign of " << f;
        EXPECT_EQ(QVTools::GetDictBool("k", dict), c.asBool);
        EXPECT_EQ(QVTools::GetDictString("k", dict), c.asString);
        // The bare-value forms are the same conversions.
        EXPECT_EQ(QVTools::GetInt(c.value), c.asInt);
        EXPECT_EQ(QVTools::GetLong(c.value), c.asLong);
        EXPECT_TRUE(SameFloat(QVTools::GetFloat(c.value), c.asFloat));
        EXPECT_EQ(QVTools::GetBool(c.value), c.asBool);
    }
}

TEST(QVToolsReaders, MissingKeyOrDictionaryGivesTheDefaults) {
    // A dictionary without the key, an empty one and a null one must read alike, so a caller need
    // not check before a lookup.
    const JsonDict dicts[] = {JsonDict{{"other", 5}}, JsonDict(), JsonDict::Null()};
    for (const JsonDict& dict : dicts) {
        EXPECT_EQ(QVTools::GetDictInt("k", dict), 0);
        EXPECT_EQ(QVTools::GetDictLong("k", dict), 0);
        EXPECT_EQ(QVTools::GetDictFloat("k", dict), 0.0f);
        EXPECT_FALSE(QVTools::GetDictBool("k", dict));
        // Missing gives the empty text, where a present non-text gives none.
        EXPECT_EQ(QVTools::GetDictString("k", dict), std::optional<std::string>(""));
    }
}

// ToFloat counts true as 1, where GetDictFloat gives 0 for it. A double is narrowed, so 1e300
// becomes infinity.
TEST(QVToolsReaders, ToFloatTakesNumbersFlagsAndNumericTexts) {
    const struct {
        const char* what;
        JsonValue value;
        float expected;
    } cases[] = {
        {"long", JsonValue(3LL), 3.0f},        {"int", JsonValue(-7), -7.0f},
        {"double", JsonValue(0.1), 0.1f},      {"float", JsonValue(2.5f), 2.5f},
        {"true", JsonValue(true), 1.0f},       {"false", JsonValue(false), 0.0f},
        {"text", JsonValue(" 2.25 "), 2.25f},  {"huge double", JsonValue(1e300), inf},
        {"bad text", JsonValue("abc"), 0.0f},  {"none", JsonValue(), 0.0f},
        {"list", JsonValue(JsonList()), 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(QVTools::ToFloat(c.value), c.expected);
    }
}

}  // namespace
