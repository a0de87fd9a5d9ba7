#pragma once
#include <cstddef>
#include <cstdint>
#include <new>

namespace object_life {
// Generation held by every slot of the liveness table (see ObjectLife). Engine objects live on
// the main thread, and so does the table: nothing else reads it.
inline const std::uint32_t* generations = nullptr;
}  // namespace object_life

// Whether one engine object still lives, in a form that outlives the object: a slot in the
// engine's liveness table and the generation the object was given there. A slot takes a new
// generation when its object dies and is then handed to later objects, so the handle of a dead
// object never reads a newer one as alive. The table never shrinks and lasts the whole process,
// across Engine::Reset, so handles kept anywhere stay safe to read.
class ObjectLife {
public:
    ObjectLife() = default;  // watches no object

    bool alive() const { return _generation != 0 && object_life::generations[_slot] == _generation; }
    // Watches an object (alive or not).
    explicit operator bool() const { return _generation != 0; }

private:
    friend class Object;
    ObjectLife(std::uint32_t slot, std::uint32_t generation) : _slot(slot), _generation(generation) {}

    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;  // never 0 for an object
};

// Base of scene objects and components: identity and liveness. Objects are not copyable; the
// engine owns them and destroys them (see SceneObject::Destroy).
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Scene objects and components are made and freed by the thousand as the city streams: their
    // memory comes from ObjectMemory.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* memory, std::size_t size, std::align_val_t align) noexcept {
        ::operator delete(memory, size, align);
    }

    std::int64_t GetInstanceID() const { return _instanceId; }
    bool IsAlive() const { return _life.alive(); }
    ObjectLife Life() const { return _life; }

protected:
    friend class EngineCore;  // marks objects destroyed in the middle of a walk dead at once
    void MarkDead();

private:
    ObjectLife _life;
    std::int64_t _instanceId;
};
