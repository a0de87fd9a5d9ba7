#pragma once
#include <any>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

// The one argument of QVTools::CallbackArg and QVTools::IsCallbackArg: a boxed value of any
// copyable type, or none.
//
// Why std::any underneath: the arguments that travel through these callbacks have nothing in
// common (a boxed bool or int, a position vector, an achievement, a route record, a list
// [cell, waypoint] or [destination, node, index, count]), and the handler always knows which
// one it expects. A JsonValue could not carry engine objects, and a class hierarchy would make
// every sender wrap its values. So the sender boxes what it has and the handler unboxes with
// Get<T>() / As<T>(); a wrong guess reads as none or the fallback, never as garbage.
//
// Conventions for senders, so handlers can rely on them:
// - numbers and flags are boxed as bool, int or float exactly (As<int> does not read a float);
// - text is boxed as std::string (a string literal becomes one);
// - engine objects are boxed as Ref<T>, so a handler that keeps the argument never dangles;
//   plain records (an achievement, a route record) may go as a pointer valid for the call;
// - several values go as a list: QVObject::List({cell, waypoint}), read with At(i).
class QVObject {
public:
    using ListType = std::vector<QVObject>;

    QVObject() = default;
    QVObject(std::nullptr_t) {}
    QVObject(const char* text) {
        if (text) _value = std::string(text);
    }
    QVObject(std::string_view text) : _value(std::string(text)) {}
    template <class T>
    requires(!std::is_same_v<std::decay_t<T>, QVObject> && !std::is_same_v<std::decay_t<T>, std::any> &&
             !std::is_same_v<std::decay_t<T>, std::nullptr_t> && !std::is_same_v<std::decay_t<T>, char*> &&
             !std::is_same_v<std::decay_t<T>, const char*> && std::is_copy_constructible_v<std::decay_t<T>>)
        QVObject(T&& value)
        : _value(std::forward<T>(value)) {}

    // A list of values, read back with Count() and At(i).
    static QVObject List(std::initializer_list<QVObject> items) { return QVObject(ListType(items)); }

    bool IsNone() const noexcept { return !_value.has_value(); }
    explicit operator bool() const noexcept { return _value.has_value(); }
    bool IsList() const noexcept { return Is<ListType>(); }

    template <class T>
    bool Is() const noexcept {
        return _value.type() == typeid(T);
    }
    // The boxed value when it is exactly a T, else nullptr.
    template <class T>
    const T* Get() const noexcept {
        return std::any_cast<T>(&_value);
    }
    template <class T>
    T As(T fallback = T{}) const {
        const T* p = Get<T>();
        return p ? *p : fallback;
    }

    // Elements of a list; 0 and none for anything that is not one.
    std::size_t Count() const noexcept;
    QVObject At(std::size_t index) const;

    const std::any& Any() const noexcept { return _value; }

private:
    std::any _value;
};
