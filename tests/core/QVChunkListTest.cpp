#include "core/QVChunkList.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <string>

namespace {

// The chunk list stamps chunks with the QVTools clock; tests move it by hand.
class QVChunkListTest : public ::testing::Test {
protected:
    void SetUp() override {
        QVTools::SetClock([this] { return QVTools::TimePoint(std::chrono::seconds(_now)); });
    }
    void TearDown() override { QVTools::SetClock(nullptr); }
    void Tick() { ++_now; }

    long long _now = 1000;
};

TEST_F(QVChunkListTest, ReadsGiveTheEmptyValueUntilStored) {
    QVChunkList<std::string> list(4, 8);
    EXPECT_EQ(list.Get(0), "");
    EXPECT_EQ(list.Get(-1), "");
    list.Set(13, "x");
    EXPECT_EQ(list.Get(13), "x");
    EXPECT_EQ(list.Get(12), "");  // same chunk, other slot
    EXPECT_EQ(list.Get(21), "");  // chunk not in memory
    list.Set(-5, "ignored");
    EXPECT_EQ(list.ChunkCount(), 1);
}

TEST_F(QVChunkListTest, OneChunkIsReusedForAFarIndex) {
    QVChunkList<int> list(1, 4);
    list.Set(0, 5);
    list.Set(9, 7);
    EXPECT_EQ(list.Get(0), 0);
    EXPECT_EQ(list.Get(9), 7);
    EXPECT_EQ(list.Get(8), 0);  // the reused chunk was emptied
    EXPECT_EQ(list.ChunkCount(), 1);
}

TEST_F(QVChunkListTest, TheLeastRecentlyUsedChunkIsReused) {
    QVChunkList<int> list(2, 4);
    list.Set(0, 1);  // chunk 0
    Tick();
    list.Set(4, 2);  // chunk 1
    Tick();
    EXPECT_EQ(list.Get(1), 0);  // a read refreshes chunk 0 too
    Tick();
    list.Set(8, 3);  // chunk 2 takes chunk 1's place
    EXPECT_EQ(list.Get(0), 1);
    EXPECT_EQ(list.Get(4), 0);
    EXPECT_EQ(list.Get(8), 3);
    ASSERT_EQ(list.Chunks().size(), 2u);
    EXPECT_EQ(list.Chunks()[1]._key, 2);
}

TEST_F(QVChunkListTest, AmongEqualStampsTheFirstMadeIsReused) {
    QVChunkList<int> list(2, 4);  // the clock stands still
    list.Set(0, 1);
    list.Set(4, 2);
    list.Set(8, 3);
    EXPECT_EQ(list.Get(0), 0);
    EXPECT_EQ(list.Get(4), 2);
    EXPECT_EQ(list.Chunks()[0]._key, 2);  // renumbered in place
}

TEST_F(QVChunkListTest, MinAndMaxIndexScanTheRunAroundABase) {
    QVChunkList<int> list(8, 4);
    for (int i = 2; i <= 9; ++i) list.Set(i, i);
    list.Set(0, 1);
    EXPECT_EQ(list.GetMaxIndex(2), 9);  // across chunk borders
    EXPECT_EQ(list.GetMaxIndex(5), 9);
    EXPECT_EQ(list.GetMinIndex(9), 2);
    EXPECT_EQ(list.GetMaxIndex(10), 9);             // empty base: base - 1
    EXPECT_EQ(list.GetMinIndex(1), 2);              // empty base: base + 1
    EXPECT_EQ(list.GetMinIndex(0), 0);              // the scan stops at 0
    EXPECT_EQ(list.GetMaxIndex(-3), -4);            // negative indices read empty
    EXPECT_EQ(list.GetMinIndex(INT_MAX), INT_MAX);  // no overflow at the range's end
    EXPECT_EQ(list.GetMaxIndex(INT_MIN), INT_MIN);
}

}  // namespace
