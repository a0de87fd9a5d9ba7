#include "platform/engine/ObjectMemory.h"

#include <algorithm>

// The address sanitiser build uses the plain allocator, so it still sees every freed block.
#if defined(__SANITIZE_ADDRESS__)
#define HYDRANT_OBJECT_FREE_LISTS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HYDRANT_OBJECT_FREE_LISTS 0
#endif
#endif
#ifndef HYDRANT_OBJECT_FREE_LISTS
#define HYDRANT_OBJECT_FREE_LISTS 1
#endif

#if HYDRANT_OBJECT_FREE_LISTS
namespace {
// Blocks in steps of 16 bytes up to kLargest, cut from 64 KiB chunks and kept on a free list per
// size once freed. Chunks are never given back: the lists hold what the busiest moment needed.
constexpr std::size_t kStep = 16;
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kChunk = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};
FreeBlock* g_freeBlocks[kLargest / kStep + 1] = {};
unsigned char* g_chunkNext = nullptr;
std::size_t g_chunkLeft = 0;

std::size_t Steps(std::size_t bytes) { return (std::max<std::size_t>(bytes, 1) + kStep - 1) / kStep; }

void Push(void* memory, std::size_t steps) {
    auto* block = static_cast<FreeBlock*>(memory);
    block->next = g_freeBlocks[steps];
    g_freeBlocks[steps] = block;
}

void* Take(std::size_t steps) {
    if (FreeBlock* block = g_freeBlocks[steps]) {
        g_freeBlocks[steps] = block->next;
        // A block freed long ago is out of the caches, and the next take of this size has to
        // read its link before it can go on: fetch it now, while the caller fills this one.
        if (block->next) __builtin_prefetch(block->next, 1);
        return block;
    }
    const std::size_t bytes = steps * kStep;
    if (g_chunkLeft < bytes) {
        // The rest of the old chunk goes to the free lists of the sizes it still holds.
        while (g_chunkLeft >= kStep) {
            const std::size_t rest = std::min(g_chunkLeft, kLargest) / kStep;
            Push(g_chunkNext, rest);
            g_chunkNext += rest * kStep;
            g_chunkLeft -= rest * kStep;
        }
        g_chunkNext = static_cast<unsigned char*>(::operator new(kChunk));
        g_chunkLeft = kChunk;
    }
    void* block = g_chunkNext;
    g_chunkNext += bytes;
    g_chunkLeft -= bytes;
    return block;
}
}  // namespace
#endif

void* ObjectMemory::Allocate(std::size_t bytes) {
#if HYDRANT_OBJECT_FREE_LISTS
    if (bytes <= kLargest) return Take(Steps(bytes));
#endif
    return ::operator new(bytes);
}

void ObjectMemory::Free(void* memory, std::size_t bytes) noexcept {
    if (!memory) return;
#if HYDRANT_OBJECT_FREE_LISTS
    if (bytes <= kLargest) {
        Push(memory, Steps(bytes));
        return;
    }
#endif
    ::operator delete(memory, bytes);
}
