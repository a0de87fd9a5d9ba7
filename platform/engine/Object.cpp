#include "platform/engine/Object.h"

#include <algorithm>
#include <vector>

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

namespace {
std::int64_t g_nextInstanceId = 1;

#if HYDRANT_OBJECT_FREE_LISTS
// Blocks in steps of 16 bytes up to kLargest, cut from 64 KiB chunks and kept on a free list per
// size once freed. Chunks are never given back: the lists hold what the busiest moment needed.
// (The address sanitiser build uses the plain allocator, so it still sees every freed object.)
constexpr std::size_t kStep = 16;
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kChunk = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};
FreeBlock* g_freeBlocks[kLargest / kStep + 1] = {};
unsigned char* g_chunkNext = nullptr;
std::size_t g_chunkLeft = 0;

void* TakeBlock(std::size_t steps) {
    if (FreeBlock* block = g_freeBlocks[steps]) {
        g_freeBlocks[steps] = block->next;
        return block;
    }
    const std::size_t bytes = steps * kStep;
    if (g_chunkLeft < bytes) {
        // The rest of the old chunk goes to the free lists of the sizes it still holds.
        while (g_chunkLeft >= kStep) {
            const std::size_t rest = std::min(g_chunkLeft, kLargest) / kStep;
            auto* block = reinterpret_cast<FreeBlock*>(g_chunkNext);
            block->next = g_freeBlocks[rest];
            g_freeBlocks[rest] = block;
            g_chunkNext += rest * kStep;
            g_chunkLeft -= rest * kStep;
        }
        g_chunkNext = static_cast<unsigned char*>(::operator new(kChunk, std::align_val_t{kStep}));
        g_chunkLeft = kChunk;
    }
    void* block = g_chunkNext;
    g_chunkNext += bytes;
    g_chunkLeft -= bytes;
    return block;
}
#endif

// The liveness table: a generation per slot and the slots free for new objects. Never freed, so
// handles read during the program's exit still find it.
struct LifeTable {
    std::vector<std::uint32_t> generations;
    std::vector<std::uint32_t> free;
};

LifeTable& Table() {
    static LifeTable* table = [] {
        auto* t = new LifeTable();
        t->generations.reserve(1 << 14);
        t->free.reserve(1 << 14);
        return t;
    }();
    return *table;
}
}  // namespace

void* Object::operator new(std::size_t size) {
#if HYDRANT_OBJECT_FREE_LISTS
    if (size <= kLargest) return TakeBlock((size + kStep - 1) / kStep);
#endif
    return ::operator new(size);
}

void Object::operator delete(void* memory, std::size_t size) noexcept {
    if (!memory) return;
#if HYDRANT_OBJECT_FREE_LISTS
    if (size <= kLargest) {
        const std::size_t steps = (size + kStep - 1) / kStep;
        auto* block = static_cast<FreeBlock*>(memory);
        block->next = g_freeBlocks[steps];
        g_freeBlocks[steps] = block;
        return;
    }
#endif
    ::operator delete(memory, size);
}

Object::Object() : _instanceId(g_nextInstanceId++) {
    LifeTable& t = Table();
    if (t.free.empty()) {
        const auto slot = static_cast<std::uint32_t>(t.generations.size());
        t.generations.push_back(1);
        object_life::generations = t.generations.data();
        _life = ObjectLife(slot, 1);
    } else {
        const std::uint32_t slot = t.free.back();
        t.free.pop_back();
        _life = ObjectLife(slot, t.generations[slot]);
    }
}

Object::~Object() { MarkDead(); }

void Object::MarkDead() {
    if (!_life.alive()) return;  // dead already: its slot may belong to another object by now
    LifeTable& t = Table();
    // A slot whose generations have run out is retired, so no generation is ever handed out twice.
    if (++t.generations[_life._slot] != 0) t.free.push_back(_life._slot);
}
