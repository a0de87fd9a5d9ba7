#pragma once
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class JsonValue;
class JsonDictEntry;
struct JsonDictData;

// A handle to a shared dictionary from text keys to values that keeps insertion order (save
// documents, requests and answers, map records): copies of the handle see the same dictionary.
// A default-constructed JsonDict is a new empty dictionary; JsonDict::Null() is the "no dictionary"
// handle that JsonValue::AsDict() gives for other kinds. A null handle reads as empty, and
// changing it logs an error and does nothing.
//
// Small dictionaries are searched in order; past a few entries a hash index is kept, so lookups
// stay fast on the city map's thousands of cells. Removed entries leave a hole that iteration skips
// until the next insertion compacts them.
//
// Validity: references and iterators survive Set of an existing key and Remove (removing the
// current element while iterating is fine). Inserting a new key may move the entries, so
// `d["a"] = d["b"]` with a new "a" is wrong; write `d.Set("a", d.Get("b"))`.
class JsonDict {
public:
    template <bool Const>
    class BasicIterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = JsonDictEntry;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<Const, const JsonDictEntry*, JsonDictEntry*>;
        using reference = std::conditional_t<Const, const JsonDictEntry&, JsonDictEntry&>;

        BasicIterator() noexcept = default;
        template <bool OtherConst>
        requires(Const && !OtherConst) BasicIterator(const BasicIterator<OtherConst>& other)
        noexcept : _data(other._data), _index(other._index) {}

        reference operator*() const noexcept;
        pointer operator->() const noexcept { return &**this; }
        BasicIterator& operator++() noexcept;
        BasicIterator operator++(int) noexcept {
            BasicIterator copy = *this;
            ++*this;
            return copy;
        }
        bool operator==(const BasicIterator& other) const noexcept;

    private:
        friend class JsonDict;
        template <bool>
        friend class BasicIterator;

        BasicIterator(JsonDictData* data, std::size_t index) noexcept;

        JsonDictData* _data = nullptr;
        std::size_t _index = 0;
    };
    using Iterator = BasicIterator<false>;
    using ConstIterator = BasicIterator<true>;

    JsonDict();
    // Later duplicates replace earlier ones, as with Set.
    JsonDict(std::initializer_list<std::pair<std::string, JsonValue>> entries);
    static JsonDict Null() noexcept { return JsonDict(std::shared_ptr<JsonDictData>()); }
    bool IsNull() const noexcept { return !_data; }

    std::size_t size() const noexcept;
    bool empty() const noexcept { return size() == 0; }

    bool Has(std::string_view key) const;
    // nullptr when missing.
    const JsonValue* Find(std::string_view key) const;
    JsonValue* Find(std::string_view key);
    // A copy of the value, null when missing.
    JsonValue Get(std::string_view key) const;
    bool TryGet(std::string_view key, JsonValue& out) const;
    // Inserts null when missing (the indexer's assignment: d["k"] = 3).
    JsonValue& operator[](std::string_view key);

    // Replaces the value in place (the key keeps its position) or appends a new entry.
    void Set(std::string_view key, JsonValue value);
    void Set(const char* key, JsonValue value);
    void Set(std::string&& key, JsonValue value);
    // Keeps the order of the other entries.
    bool Remove(std::string_view key);
    void Clear();

    std::vector<std::string> Keys() const;
    std::vector<JsonValue> Values() const;

    Iterator begin() noexcept;
    Iterator end() noexcept;
    ConstIterator begin() const noexcept;
    ConstIterator end() const noexcept;

    bool SameAs(const JsonDict& other) const noexcept { return _data == other._data; }
    // A new dictionary with the same entries in the same order (child objects shared).
    JsonDict Copy() const;
    // Compact JSON text, for logs.
    std::string ToString() const;
    // A new dictionary with every nested list and dictionary copied (see JsonValue::DeepCopy).
    JsonDict DeepCopy() const;

private:
    friend class JsonValue;
    friend struct JsonListData;
    friend class JsonWriter;
    friend class JsonReader;

    explicit JsonDict(std::shared_ptr<JsonDictData> data) noexcept : _data(std::move(data)) {}

    std::shared_ptr<JsonDictData> _data;
};

#include "platform/json/JsonValue.h"
