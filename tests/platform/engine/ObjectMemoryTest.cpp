// The engine's object memory: blocks of every size, live at the same time, never overlap, and
// freed blocks come back whole for later ones, through many rounds of random sizes (which also
// use up chunks part way, so their rests are handed out too).
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <random>
#include <vector>

#include "platform/engine/ObjectMemory.h"

namespace {
struct Block {
    unsigned char* memory;
    std::size_t bytes;
    unsigned char fill;
};

bool Intact(const Block& b) {
    for (std::size_t i = 0; i < b.bytes; ++i)
        if (b.memory[i] != b.fill) return false;
    return true;
}
}  // namespace

TEST(ObjectMemoryTest, LiveBlocksOfAnySizeKeepTheirContents) {
    std::mt19937 rng(29);
    std::uniform_int_distribution<std::size_t> size(1, 1400);  // across the free lists' largest size
    std::vector<Block> live;
    for (int round = 0; round < 40; ++round) {
        for (int i = 0; i < 300; ++i) {
            const std::size_t bytes = size(rng);
            auto* memory = static_cast<unsigned char*>(ObjectMemory::Allocate(bytes));
            ASSERT_NE(memory, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(memory) % alignof(std::max_align_t), 0u) << bytes << " bytes";
            const auto fill = static_cast<unsigned char>(rng());
            std::memset(memory, fill, bytes);
            live.push_back({memory, bytes, fill});
        }
        // Every block still holds what was written into it: none was handed out twice.
        for (const Block& b : live) ASSERT_TRUE(Intact(b)) << "round " << round << ", " << b.bytes << " bytes";
        // Frees about half, in random order.
        std::shuffle(live.begin(), live.end(), rng);
        const std::size_t keep = live.size() / 2;
        for (std::size_t i = keep; i < live.size(); ++i) ObjectMemory::Free(live[i].memory, live[i].bytes);
        live.resize(keep);
    }
    for (const Block& b : live) {
        EXPECT_TRUE(Intact(b));
        ObjectMemory::Free(b.memory, b.bytes);
    }
}

TEST(ObjectMemoryTest, ContainersOnItGrowAndShrinkLikeAnyOther) {
    std::vector<int, ObjectMemory::Allocator<int>> values;
    for (int i = 0; i < 5000; ++i) values.push_back(i);  // well past the free lists' sizes
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(values[static_cast<std::size_t>(i)], i);
    values.resize(10);
    values.shrink_to_fit();
    EXPECT_EQ(values.back(), 9);
}
