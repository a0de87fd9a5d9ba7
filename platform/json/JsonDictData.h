#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/JsonValue.h"

// Library internals: the object shared by JsonDict handles. Entries stay in insertion order;
// removal marks an entry dead (iteration skips it) and the next insertion compacts when the dead
// outnumber the living. Past kLinearLimit entries an open-addressing index (linear probing) maps
// keys to entry positions; each slot holds (hash << 32) | (position + 1), 0 meaning empty.
struct JsonDictData {
    static constexpr std::size_t kLinearLimit = 8;

    std::vector<JsonDictEntry> entries;
    std::vector<std::uint64_t> slots;  // empty while the dictionary is small
    std::size_t live = 0;

    JsonDictData() = default;
    JsonDictData(const JsonDictData&) = delete;
    JsonDictData& operator=(const JsonDictData&) = delete;
    ~JsonDictData();

    static std::uint32_t Hash(std::string_view key) noexcept;
    // Position of the living entry with this key, or -1.
    std::ptrdiff_t IndexOf(std::string_view key, std::uint32_t hash) const noexcept;
    // Appends an entry whose key is known to be absent.
    JsonValue& Append(std::string&& key, std::uint32_t hash, JsonValue&& value);
    JsonValue& Upsert(std::string&& key, JsonValue&& value);
    bool Remove(std::string_view key);
    void Clear() noexcept;
    void Compact();
    void Reindex();
};
