#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/ui/GrowList.h"

namespace {

struct Step {
    int distance;
    std::string name;
    bool operator==(const Step&) const = default;
};

std::string Names(const GrowList<Step>& list) {
    std::string out;
    for (const Step& s : list) out += s.name;
    return out;
}

TEST(GrowListTest, SortIsStableForEqualKeys) {
    // Many equal keys, added in an order a plain sort would scramble.
    GrowList<Step> list;
    const std::string names = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (std::size_t i = 0; i < names.size(); ++i) list.Add({static_cast<int>(i % 3), std::string(1, names[i])});
    GrowList<Step>* same = &list;
    // Largest first, as the route search keeps its open list.
    list.Sort([](const Step& a, const Step& b) { return b.distance - a.distance; });
    EXPECT_EQ(same, &list);
    std::string expected;
    for (int key : {2, 1, 0})
        for (std::size_t i = 0; i < names.size(); ++i)
            if (static_cast<int>(i % 3) == key) expected += names[i];
    EXPECT_EQ(Names(list), expected);
    // Popping from the end takes the smallest distance, the latest added among equals.
    EXPECT_EQ(list.Pop().name, "Z");
}

TEST(GrowListTest, SortTakesIntOrBoolComparisons) {
    GrowList<Step> byInt{{3, "a"}, {1, "b"}, {3, "c"}, {2, "d"}, {1, "e"}};
    GrowList<Step> byBool = byInt;
    byInt.Sort([](const Step& a, const Step& b) { return a.distance - b.distance; });
    byBool.Sort([](const Step& a, const Step& b) { return a.distance < b.distance; });
    EXPECT_EQ(Names(byInt), "bedac");
    EXPECT_EQ(Names(byBool), "bedac");
}

TEST(GrowListTest, EditingOperations) {
    GrowList<int> list;
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.Pop(), 0);
    for (int v : {5, 7, 5, 9}) list.Add(v);
    EXPECT_EQ(list.size(), 4u);
    EXPECT_TRUE(list.Contains(7));
    EXPECT_FALSE(list.Contains(8));
    EXPECT_EQ(list.IndexOf(5), 0);
    EXPECT_EQ(list.IndexOf(8), -1);
    EXPECT_TRUE(list.Remove(5));  // the first 5 only
    EXPECT_FALSE(list.Remove(8));
    EXPECT_EQ(list.ToVector(), (std::vector<int>{7, 5, 9}));
    list.Insert(1, 6);
    list.Insert(99, 10);  // past the end appends
    EXPECT_EQ(list.ToVector(), (std::vector<int>{7, 6, 5, 9, 10}));
    list.RemoveAt(0);
    list[0] = 1;
    EXPECT_EQ(list.ToVector(), (std::vector<int>{1, 5, 9, 10}));
    EXPECT_EQ(list.Pop(), 10);
    {
        LogCapture cap;
        list.RemoveAt(3);
        EXPECT_TRUE(cap.ContainsError("GrowList: RemoveAt 3 out of range"));
    }
    list.Clear();
    EXPECT_EQ(list.size(), 0u);
}

}  // namespace
