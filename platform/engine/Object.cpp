#include "platform/engine/Object.h"

#include <vector>

#include "platform/engine/ObjectMemory.h"

namespace {
std::int64_t g_nextInstanceId = 1;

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

void* Object::operator new(std::size_t size) { return ObjectMemory::Allocate(size); }
void Object::operator delete(void* memory, std::size_t size) noexcept { ObjectMemory::Free(memory, size); }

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
