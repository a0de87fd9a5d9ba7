/*
 * Holds one key and value of a JsonDict, along with the hash and the living flag its lookups rely
 * on. The get overloads and the std specializations at the end work together to make structured
 * bindings possible. The constructor is private, so new entries come from the friends, with
 * JsonDictData::Append doing so for insertions.
 */
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/json/JsonValue.h"

// One entry of a JsonDict as iteration shows it: the key is read-only, the value can be changed in
// place. Structured bindings work: `for (auto& [key, value] : dict)`.
class JsonDictEntry {
public:
    const std::string& Key() const noexcept { return _key; }
    JsonValue& Value() noexcept { return _value; }
    const JsonValue& Value() const noexcept { return _value; }

    // The key is const even on a mutable entry, because changing it would leave _hash and the
    // index pointing at the old text.
    template <std::size_t I>
    decltype(auto) get() & noexcept {
        if constexpr (I == 0)
            return static_cast<const std::string&>(_key);
        else
            return static_cast<JsonValue&>(_value);
    }
    template <std::size_t I>
    decltype(auto) get() const& noexcept {
        if constexpr (I == 0)
            return static_cast<const std::string&>(_key);
        else
            return static_cast<const JsonValue&>(_value);
    }
    // On an expiring entry the value can be moved out, while the const key can only be copied.
    template <std::size_t I>
    decltype(auto) get() && noexcept {
        if constexpr (I == 0)
            return static_cast<const std::string&&>(_key);
        else
            return static_cast<JsonValue&&>(_value);
    }

private:
    friend struct JsonDictData;
    friend class JsonDict;
    template <bool>
    friend class JsonDict::BasicIterator;
    friend class JsonValue;
    friend class JsonWriter;

    // `hash` must be JsonDictData::Hash(key), or lookups will miss the entry.
    JsonDictEntry(std::string key, JsonValue value, std::uint32_t hash) noexcept
        : _key(std::move(key)), _value(std::move(value)), _hash(hash) {}

    std::string _key;
    JsonValue _value;
    // Kept so that Reindex and Copy needn't hash the key again.
    std::uint32_t _hash = 0;
    bool _alive = true;  // false: removed, waiting for compaction
};

namespace std {
// These must agree with get: two elements, the const key first, then the value.
template <>
struct tuple_size<JsonDictEntry> : integral_constant<size_t, 2> {};
template <>
struct tuple_element<0, JsonDictEntry> {
    using type = const string;
};
template <>
struct tuple_element<1, JsonDictEntry> {
    using type = JsonValue;
};
}  // namespace std
