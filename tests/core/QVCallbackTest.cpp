/*
 * Checks the callback and boxed-value types of QVTools. A callback is a value holding an ordered
 * list of handlers: += and + append, a copy has its own list, and a call runs the handlers in
 * turn. QVObject carries one value, a list of values or none, and gives a value back only under
 * the type it was stored with.
 */
#include "core/QVTools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/math/Vector3.h"

namespace {

TEST(QVCallback, NoneIsEmptyAndSafeToCall) {
    QVTools::Callback cb;
    QVTools::CallbackArg arg = nullptr;
    QVTools::IsCallbackArg test;
    EXPECT_TRUE(cb == nullptr);
    EXPECT_FALSE(arg);
    EXPECT_EQ(test.Count(), 0u);
    cb();
    arg(QVObject(3));
    EXPECT_FALSE(test(QVObject()));
    // Adding none keeps none; an empty std::function counts as none too.
    cb += QVTools::Callback();
    cb += std::function<void()>();
    EXPECT_TRUE(cb.IsNone());
}

TEST(QVCallback, HandlersRunInTheOrderAdded) {
    std::vector<std::string> calls;
    QVTools::CallbackArg cb;
    cb += [&](const QVObject& o) { calls.push_back("a" + std::to_string(o.As<int>())); };
    cb += [&](const QVObject& o) { calls.push_back("b" + std::to_string(o.As<int>())); };
    QVTools::CallbackArg other = [&](const QVObject&) { calls.push_back("c"); };
    other += [&](const QVObject&) { calls.push_back("d"); };
    cb += other;
    // Adding a callback appends its handlers one by one: two of cb's own plus two from other.
    EXPECT_EQ(cb.Count(), 4u);
    cb(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7", "c", "d"}));

    calls.clear();
    (other + cb)(1);
    // The sum runs c and d from other, then cb's own four, which include the c and d appended
    // earlier.
    EXPECT_EQ(calls, (std::vector<std::string>{"c", "d", "a1", "b1", "c", "d"}));
}

TEST(QVCallback, CopiesAreIndependentValues) {
    int first = 0, second = 0;
    QVTools::Callback a = [&] { ++first; };
    QVTools::Callback b = a;
    b += [&] { ++second; };
    a();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    b();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);
    b.Clear();
    EXPECT_TRUE(b.IsNone());
    EXPECT_FALSE(a.IsNone());
}

TEST(QVCallback, ACallRunsTheHandlersPresentWhenItBegan) {
    QVTools::Callback cb;
    int late = 0, ran = 0;
    // The first handler grows the list and the second empties it while the call is still going
    // through it, so the call has to work on the handlers it started with. That keeps late at 0.
    cb += [&] {
        ++ran;
        cb += [&] { ++late; };  // a subscriber joining during the call
    };
    cb += [&] {
        ++ran;
        cb.Clear();  // or the holder dropping everything
    };
    cb();
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(late, 0);
    EXPECT_TRUE(cb.IsNone());
}

TEST(QVCallback, IsCallbackArgGivesTheLastHandlersAnswer) {
    std::vector<int> seen;
    QVTools::IsCallbackArg test = [&](const QVObject& o) {
        seen.push_back(1);
        return o.As<bool>();
    };
    EXPECT_TRUE(test(true));
    test += [&](const QVObject&) {
        seen.push_back(2);
        return false;
    };
    EXPECT_FALSE(test(true));
    // The first call adds 1, the second adds 1 and 2: earlier handlers still run although their
    // answers are dropped.
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 2}));
}

TEST(QVObject, BoxesAnyValueAndUnboxesOnlyItsOwnType) {
    EXPECT_TRUE(QVObject().IsNone());
    EXPECT_TRUE(QVObject(nullptr).IsNone());

    QVObject flag(true);
    EXPECT_TRUE(flag.Is<bool>());
    EXPECT_TRUE(flag.As<bool>());
    // The argument of As is the fallback for a type that does not match.
    EXPECT_EQ(flag.As<int>(-1), -1);  // a bool is not an int
    EXPECT_EQ(flag.Get<float>(), nullptr);

    QVObject text("Brandor I");
    // A literal is stored as std::string and has to be asked for under that type.
    ASSERT_TRUE(text.Is<std::string>());
    EXPECT_EQ(text.As<std::string>(), "Brandor I");

    QVObject position(Vector3(1, 2, 3));
    ASSERT_NE(position.Get<Vector3>(), nullptr);
    EXPECT_EQ(position.Get<Vector3>()->y, 2.0f);
}

TEST(QVObject, ListsCarrySeveralValues) {
    int marker = 0;
    QVObject list = QVObject::List({&marker, QVObject(), 3, 4});
    EXPECT_TRUE(list.IsList());
    ASSERT_EQ(list.Count(), 4u);
    EXPECT_EQ(list.At(0).As<int*>(), &marker);
    EXPECT_TRUE(list.At(1).IsNone());
    EXPECT_EQ(list.At(2).As<int>() + list.At(3).As<int>(), 7);
    EXPECT_TRUE(list.At(4).IsNone());
    // A single value is not a list of one; its count is 0.
    EXPECT_EQ(QVObject(5).Count(), 0u);
}

}  // namespace
