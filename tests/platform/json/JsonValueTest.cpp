/*
 * Pins down how JsonValue behaves: which kind a constructor picks, how numbers convert, when a
 * getter refuses, what equality means and who shares the list or dictionary behind a value.
 * Compile-time assertions guard the set of accepted types, and several run-time tests walk a table
 * of values with their expected results. The later tests rest on JsonList and JsonDict being
 * handles to shared objects, so a change made through one handle shows through the others. The
 * test that builds a cycle has to take it apart again before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/json/JsonValue.h"

namespace {
// Turns the question whether a == b compiles into a bool, so that an assertion can demand that a
// comparison be rejected. For a false result every route through an implicit conversion has to be
// closed, not just the exact overload.
template <class A, class B>
concept EqualityComparable = requires(A a, B b) {
    a == b;
};

// A stray pointer must not become a Bool, and a bare number must not be compared across kinds.
static_assert(!std::is_constructible_v<JsonValue, int*>);
static_assert(!std::is_constructible_v<JsonValue, const JsonDict*>);
// A non-const char* has to keep counting as text, although a guard that turns pointers away by
// exact type could easily catch it too.
static_assert(std::is_constructible_v<JsonValue, char*>);
static_assert(!EqualityComparable<JsonValue, int>);
static_assert(!EqualityComparable<long, JsonValue>);
static_assert(EqualityComparable<JsonValue, bool>);
static_assert(EqualityComparable<JsonValue, const char*>);

TEST(JsonValue, ConstructorsPickTheKind) {
    // A null held in a const char* variable is known only at run time, so the text constructor
    // itself has to check for it. The literal nullptr can be told apart by its type alone.
    const char* nullText = nullptr;
    std::string text = "x";
    // The rows initialise the value member by copy-initialisation, so the table compiles only
    // while these constructors stay implicit. An unsigned 1u is expected as Long because the upper
    // half of its range does not fit a 32-bit int.
    const struct {
        JsonValue value;
        JsonKind kind;
    } cases[] = {
        {JsonValue(), JsonKind::Null},
        {nullptr, JsonKind::Null},
        {nullText, JsonKind::Null},
        {true, JsonKind::Bool},
        {"x", JsonKind::String},
        {text, JsonKind::String},
        {std::string_view("x"), JsonKind::String},
        {1, JsonKind::Int},
        {'a', JsonKind::Int},
        {std::int16_t{3}, JsonKind::Int},
        {std::int64_t{1}, JsonKind::Long},
        {1LL, JsonKind::Long},
        {1u, JsonKind::Long},
        {std::size_t{1}, JsonKind::Long},
        {std::numeric_limits<std::uint64_t>::max(), JsonKind::Long},
        {1.5f, JsonKind::Float},
        {1.5, JsonKind::Double},
        {JsonList(), JsonKind::List},
        {JsonDict(), JsonKind::Dict},
        {JsonList::Null(), JsonKind::Null},
        {JsonDict::Null(), JsonKind::Null},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.Kind(), c.kind) << c.value;
        // Treats the enumerators from Int to Double as one unbroken run holding just the number
        // kinds, so reordering JsonKind can break this check.
        EXPECT_EQ(c.value.IsNumber(), c.kind >= JsonKind::Int && c.kind <= JsonKind::Double) << c.value;
    }
    // 2^64-1 does not fit a signed 64-bit integer; it is clamped to 2^63-1 instead of wrapping
    // round to -1.
    EXPECT_EQ(JsonValue(std::numeric_limits<std::uint64_t>::max()).AsLong(), std::numeric_limits<std::int64_t>::max());
    // A char is stored as its numeric code, not as a one-letter string.
    EXPECT_EQ(JsonValue('a').AsInt(), 97);
}

// The As conversions answer for whatever kind they meet. Null, text and dictionaries give zero,
// and even "12" is not parsed. Fractions are cut towards zero, so -2.75 becomes -2 and not -3, and
// integers out of range stop at the nearest limit.
TEST(JsonValue, NumberConversionsSaturateAndTruncate) {
    constexpr auto i32max = std::numeric_limits<std::int32_t>::max();
    constexpr auto i32min = std::numeric_limits<std::int32_t>::min();
    // The 9.3e18 row lies only just past this limit of about 9.22e18, so it catches a range check
    // that is slightly too loose.
    constexpr auto i64max = std::numeric_limits<std::int64_t>::max();
    constexpr auto i64min = std::numeric_limits<std::int64_t>::min();
    // -1e300 is beyond the range of float, and that conversion is expected to give minus infinity
    // instead of clamping as the integer ones do.
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        JsonValue value;
        bool b;
        std::int32_t i;
        std::int64_t l;
        float f;
        double d;
    } cases[] = {
        {JsonValue(), false, 0, 0, 0, 0},
        {"12", false, 0, 0, 0, 0},
        {JsonDict(), false, 0, 0, 0, 0},
        {true, true, 1, 1, 1, 1},
        {false, false, 0, 0, 0, 0},
        {-7, true, -7, -7, -7, -7},
        {std::int64_t{5'000'000'000}, true, i32max, 5'000'000'000, 5e9f, 5e9},
        {std::int64_t{-5'000'000'000}, true, i32min, -5'000'000'000, -5e9f, -5e9},
        {-2.75, true, -2, -2, -2.75f, -2.75},
        {2.75f, true, 2, 2, 2.75f, 2.75},
        {0.0, false, 0, 0, 0, 0},
        {1e30, true, i32max, i64max, static_cast<float>(1e30), 1e30},
        {-1e300, true, i32min, i64min, -inf, -1e300},
        {9.3e18, true, i32max, i64max, static_cast<float>(9.3e18), 9.3e18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.ToString());
        EXPECT_EQ(c.value.AsBool(), c.b);
        EXPECT_EQ(c.value.AsInt(), c.i);
        EXPECT_EQ(c.value.AsLong(), c.l);
        EXPECT_EQ(c.value.AsFloat(), c.f);
        EXPECT_EQ(c.value.AsDouble(), c.d);
    }
    // NaN stays out of the table because it never equals itself, so the EXPECT_EQ on floats would
    // fail even for a correct result.
    const JsonValue nan = std::nan("");
    EXPECT_EQ(nan.AsInt(), 0);
    EXPECT_EQ(nan.AsLong(), 0);
    EXPECT_TRUE(std::isnan(nan.AsFloat()));
}

// A getter converts within a category but not across one: a Long 42 answers GetInt and GetDouble,
// while the text "42" and the value true do not count as numbers.
TEST(JsonValue, GettersAreStrictAboutTheCategory) {
    const JsonValue number = std::int64_t{42};
    const JsonValue text = "42";
    const JsonValue flag = true;
    EXPECT_EQ(number.GetInt(), 42);
    EXPECT_EQ(number.GetDouble(), 42.0);
    EXPECT_FALSE(number.GetBool());
    EXPECT_FALSE(text.GetInt());
    EXPECT_FALSE(flag.GetInt());
    EXPECT_EQ(flag.GetBool(), true);
    // GetString returns a pointer that is null for anything but text, so the test has to stop here
    // before the dereference below. AsString falls back to an empty string instead.
    ASSERT_NE(text.GetString(), nullptr);
    EXPECT_EQ(*text.GetString(), "42");
    EXPECT_EQ(number.GetString(), nullptr);
    EXPECT_EQ(number.AsString(), "");
    EXPECT_FALSE(text.GetDict());
    EXPECT_FALSE(text.GetList());
    // On the wrong kind these return a null handle, which is not the same as a new empty
    // container.
    EXPECT_TRUE(text.AsDict().IsNull());
    EXPECT_TRUE(text.AsList().IsNull());

    JsonDict dict;
    const JsonValue holder = dict;
    ASSERT_TRUE(holder.GetDict());
    // The dictionary is empty, so comparing contents would prove nothing; SameAs shows that the
    // holder refers to this very object.
    EXPECT_TRUE(holder.GetDict()->SameAs(dict));
    EXPECT_TRUE(holder.AsDict().SameAs(dict));
}

// Nothing is widened before comparing: 0.5f and 0.5 are the same number exactly, yet they differ
// by kind. Two separate empty lists are unequal as well.
TEST(JsonValue, EqualityKeepsKindsApartAndObjectsByIdentity) {
    JsonDict dict;
    JsonList list;
    const struct {
        JsonValue a, b;
        bool equal;
    } cases[] = {
        {JsonValue(), nullptr, true},
        {1, 1, true},
        {1, std::int64_t{1}, false},
        {0.5f, 0.5, false},
        {0.5, 0.5, true},
        {std::nan(""), std::nan(""), false},
        {"abc", std::string("abc"), true},
        {"abc", "abd", false},
        {true, 1, false},
        {dict, dict, true},
        {JsonDict(), JsonDict(), false},
        {list, list, true},
        {JsonList(), JsonList(), false},
        {JsonList(), JsonDict(), false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.a == c.b, c.equal) << c.a << " vs " << c.b;
}

TEST(JsonValue, CopiesShareObjectsAndMovesLeaveNull) {
    JsonValue a = JsonList{1, 2};
    JsonValue b = a;
    // AsList returns a handle, so adding through this temporary reaches the list that a also
    // holds.
    b.AsList().Add(3);
    EXPECT_EQ(a.AsList().size(), 3u);

    JsonValue text = "hello";
    JsonValue moved = std::move(text);
    EXPECT_TRUE(text.IsNull());  // NOLINT(bugprone-use-after-move): the moved-from state is part of the contract
    EXPECT_EQ(moved.AsString(), "hello");
    JsonValue list = JsonList{1};
    JsonValue target;
    target = std::move(list);
    EXPECT_TRUE(list.IsNull());  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(target.AsList().size(), 1u);
}

TEST(JsonValue, AssigningAChildOverItsOnlyOwner) {
    // The outer list lives only in `holder`: assignment must take the child before dropping it.
    for (bool move : {false, true}) {
        JsonValue holder = JsonList{JsonList{1, 2}, "x"};
        // A reference into the outer list's own storage, not a copy. It dangles once the
        // assignment has released that list, so it must not be used afterwards.
        JsonValue& inner = *holder.AsList().begin();
        if (move)
            holder = std::move(inner);
        else
            holder = inner;
        ASSERT_TRUE(holder.IsList());
        EXPECT_EQ(holder.ToString(), "[1,2]");
    }
    JsonValue holder = JsonDict{{"k", "text"}};
    // The same hazard with text: the string lives inside the dictionary that this assignment
    // releases.
    holder = *holder.AsDict().Find("k");
    EXPECT_EQ(holder.AsString(), "text");
}

// A copy can pass only if each source object is matched with one single copy. Otherwise "a" and
// "b" would split into two lists, and following "self" would never end.
TEST(JsonValue, DeepCopyKeepsSharingAndCycles) {
    JsonList shared{1};
    JsonDict root{{"a", shared}, {"b", shared}, {"n", 5}};
    root.Set("self", root);

    JsonDict copy = root.DeepCopy();
    EXPECT_FALSE(copy.SameAs(root));
    EXPECT_FALSE(copy.Get("a").AsList().SameAs(shared));
    EXPECT_TRUE(copy.Get("a") == copy.Get("b"));  // still one object inside the copy
    EXPECT_TRUE(copy.Get("self").AsDict().SameAs(copy));
    EXPECT_EQ(copy.Keys(), root.Keys());
    EXPECT_EQ(copy.Get("n"), JsonValue(5));

    // Growing the source list afterwards must leave the copy at one element, which shows that
    // nested containers were duplicated too.
    shared.Add(2);
    EXPECT_EQ(copy.Get("a").AsList().size(), 1u);

    // Shared pointers do not free cycles; break them for the leak checker.
    root.Remove("self");
    copy.Remove("self");
}
}  // namespace
