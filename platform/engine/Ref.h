#pragma once
#include <cstddef>
#include <type_traits>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/ObjectMemory.h"

// A weak reference to a scene object or component: reads as none once its target has been
// destroyed, so fields that hold other objects never dangle. Copying and reading one costs a
// couple of loads (see ObjectLife).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _ptr(target) {
        if (target) _life = static_cast<const Object*>(target)->Life();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return _life.alive() ? _ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    void Reset() {
        _ptr = nullptr;
        _life = ObjectLife();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T* _ptr = nullptr;
    ObjectLife _life;
};

// A list of references kept by a component (lanes, lights, destinations): made with the objects
// it points at, by the hundred per cell, so it takes its memory where they do.
template <class T>
using RefList = std::vector<Ref<T>, ObjectMemory::Allocator<Ref<T>>>;
