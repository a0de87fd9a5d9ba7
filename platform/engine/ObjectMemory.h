#pragma once
#include <cstddef>
#include <new>

// Memory for the engine's objects and their small lists: blocks up to a kilobyte come from free
// lists kept by size, so making and freeing the objects of a streamed cell does not call the
// system allocator once the lists have grown. Main thread only, like the objects themselves.
class ObjectMemory {
public:
    static void* Allocate(std::size_t bytes);
    // `bytes` as given to Allocate.
    static void Free(void* memory, std::size_t bytes) noexcept;

    // For the standard containers.
    template <class T>
    struct Allocator {
        using value_type = T;
        Allocator() = default;
        template <class U>
        Allocator(const Allocator<U>&) {}
        T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
        void deallocate(T* p, std::size_t n) noexcept { Free(p, n * sizeof(T)); }
        friend bool operator==(const Allocator&, const Allocator&) { return true; }
    };
};
