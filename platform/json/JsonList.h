#pragma once
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

class JsonValue;
struct JsonListData;

// A handle to a shared, ordered list of values: copies of the handle see the same list. A
// default-constructed JsonList is a new empty list; JsonList::Null() is the "no list" handle that
// JsonValue::AsList() gives for other kinds. A null handle reads as empty, and changing it logs an
// error and does nothing.
//
// Iterators are plain pointers into the list's storage: adding or removing elements invalidates
// them like a std::vector's; walk by index to change the list as you go.
class JsonList {
public:
    JsonList();
    // Careful: JsonList{other} makes a list holding `other`; copy a handle with `=`.
    JsonList(std::initializer_list<JsonValue> items);
    static JsonList Null() noexcept { return JsonList(std::shared_ptr<JsonListData>()); }
    bool IsNull() const noexcept { return !_data; }

    std::size_t size() const noexcept;
    bool empty() const noexcept { return size() == 0; }

    // Out of range: logs an error and gives a null value (the mutable one is a scratch slot).
    JsonValue& operator[](std::size_t index);
    const JsonValue& operator[](std::size_t index) const;
    // Out of range gives null, silently.
    JsonValue At(std::size_t index) const;

    void Add(JsonValue value);
    // index may equal size(); a bad index logs an error and changes nothing.
    bool Insert(std::size_t index, JsonValue value);
    bool RemoveAt(std::size_t index);
    // Removes the first element equal by JsonValue::operator== (lists and dictionaries by identity).
    bool Remove(const JsonValue& value);
    int IndexOf(const JsonValue& value) const;  // -1 when missing
    bool Contains(const JsonValue& value) const { return IndexOf(value) >= 0; }
    void Clear();
    void Reserve(std::size_t capacity);

    JsonValue* begin() noexcept;
    JsonValue* end() noexcept;
    const JsonValue* begin() const noexcept;
    const JsonValue* end() const noexcept;

    bool SameAs(const JsonList& other) const noexcept { return _data == other._data; }
    // A new list holding the same elements (child objects shared).
    JsonList Copy() const;
    // Compact JSON text, for logs.
    std::string ToString() const;
    // A new list with every nested list and dictionary copied (see JsonValue::DeepCopy).
    JsonList DeepCopy() const;

private:
    friend class JsonValue;
    friend struct JsonListData;
    friend class JsonWriter;
    friend class JsonReader;

    explicit JsonList(std::shared_ptr<JsonListData> data) noexcept : _data(std::move(data)) {}

    std::shared_ptr<JsonListData> _data;
};

#include "platform/json/JsonValue.h"
