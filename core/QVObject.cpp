#include "core/QVObject.h"

// Out of line: inlined into a caller that boxes a small value, GCC's bounds check mistakes the
// list cast for a read past that value.
std::size_t QVObject::Count() const noexcept {
    const ListType* list = Get<ListType>();
    return list ? list->size() : 0;
}

QVObject QVObject::At(std::size_t index) const {
    const ListType* list = Get<ListType>();
    return list && index < list->size() ? (*list)[index] : QVObject();
}
