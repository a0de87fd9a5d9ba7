/*
 * Implements the insertion-ordered dictionary behind JsonDict handles. The handle methods deal
 * with a null handle, then hash the key and work on the shared JsonDictData, where IndexOf finds
 * an entry and Append adds one. Removal only marks an entry dead, so positions held by the index
 * and by iterators stay good until an insertion compacts. Three things must stay in step: the
 * entries, the count of living ones and, once the dictionary has outgrown linear search, the slots
 * that point at entry positions.
 */
#include "platform/json/JsonDict.h"

#include <algorithm>
#include <functional>

#include "platform/engine/Log.h"
#include "platform/json/JsonDictData.h"
#include "platform/json/JsonListData.h"

namespace {
constexpr std::uint64_t kPositionMask = 0xffffffffu;

bool CheckDict(const std::shared_ptr<JsonDictData>& data, const char* operation) {
    if (data) return true;
    Log::Error(std::string("JsonDict: ") + operation + " on a null dictionary");
    return false;
}

// Needs a power-of-two slot count, since the mask replaces a modulo, and at least one empty slot,
// or the probe would never stop. With 32 slots, hash 37 starts at 37 & 31 = 5 and tries 6 next if
// 5 is taken.
void Place(std::vector<std::uint64_t>& slots, std::uint32_t hash, std::size_t position) noexcept {
    const std::size_t mask = slots.size() - 1;
    std::size_t at = hash & mask;
    while (slots[at] != 0) at = (at + 1) & mask;
    // The position is stored plus one so that entry 0 with hash 0 isn't mistaken for an empty
    // slot.
    slots[at] = (static_cast<std::uint64_t>(hash) << 32) | (position + 1);
}
}  // namespace

// --- JsonDictData

JsonDictData::~JsonDictData() {
    JsonListData::Teardown teardown;
    // Deep in a nested structure, child lists and dictionaries are handed to the outermost
    // teardown instead of being freed here, which keeps the recursion, and so the stack, bounded.
    if (teardown.TooDeep())
        for (JsonDictEntry& entry : entries) JsonListData::Teardown::HandOn(entry._value);
    // Cleared explicitly while `teardown` is still alive: the members would otherwise be destroyed
    // after it, and nested destructors would see too small a depth.
    entries.clear();
}

std::uint32_t JsonDictData::Hash(std::string_view key) noexcept {
    std::size_t h = std::hash<std::string_view>{}(key);
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

// The hash must come from Hash(key), as entries are compared by their stored hash before their
// text. Without slots the entries are scanned in order; otherwise probing runs until the key or an
// empty slot is met.
std::ptrdiff_t JsonDictData::IndexOf(std::string_view key, std::uint32_t hash) const noexcept {
    if (slots.empty()) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const JsonDictEntry& e = entries[i];
            if (e._hash == hash && e._alive && e._key == key) return static_cast<std::ptrdiff_t>(i);
        }
        return -1;
    }
    const std::size_t mask = slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const std::uint64_t slot = slots[at];
        if (slot == 0) return -1;
        if (static_cast<std::uint32_t>(slot >> 32) != hash) continue;
        const std::size_t position = static_cast<std::size_t>(slot & kPositionMask) - 1;
        const JsonDictEntry& e = entries[position];
        // Dead entries keep their slots, so a key that was removed and added again can have two;
        // the dead one is passed over and probing goes on.
        if (e._alive && e._key == key) return static_cast<std::ptrdiff_t>(position);
    }
}

// The returned reference lasts until entries next move, which a later insertion can cause.
JsonValue& JsonDictData::Append(std::string&& key, std::uint32_t hash, JsonValue&& value) {
    const std::size_t dead = entries.size() - live;
    // With 20 entries of which 9 live, 11 are dead: at least 8 and more than the living, so they
    // are compacted. With 8 dead and 8 living nothing happens yet. This comes before the push
    // because it changes positions and the index.
    if (dead >= kLinearLimit && dead > live) Compact();
    if (entries.capacity() == 0) entries.reserve(4);  // records are rarely smaller; saves regrowth
    entries.push_back(JsonDictEntry(std::move(key), std::move(value), hash));
    ++live;
    if (!slots.empty()) {
        // Slots stay at most half full, counting dead entries too. With 32 slots the 17th entry
        // gives 34 > 32 and the index is rebuilt with 64.
        if (entries.size() * 2 > slots.size())
            Reindex();
        else
            Place(slots, hash, entries.size() - 1);
    } else if (entries.size() > kLinearLimit) {
        // Reached at the ninth entry; Reindex also covers the one just pushed, so no Place is
        // needed.
        Reindex();
    }
    return entries.back()._value;
}

// On a hit only the value is replaced; the entry keeps its position and its own key string.
JsonValue& JsonDictData::Upsert(std::string&& key, JsonValue&& value) {
    const std::uint32_t hash = Hash(key);
    const std::ptrdiff_t at = IndexOf(key, hash);
    if (at >= 0) {
        JsonValue& slot = entries[static_cast<std::size_t>(at)]._value;
        slot = std::move(value);
        return slot;
    }
    return Append(std::move(key), hash, std::move(value));
}

bool JsonDictData::Remove(std::string_view key) {
    const std::ptrdiff_t at = IndexOf(key, Hash(key));
    if (at < 0) return false;
    JsonDictEntry& e = entries[static_cast<std::size_t>(at)];
    // The slot is left as it is: setting it to 0 would cut the probe chain and hide keys placed
    // beyond it.
    e._alive = false;
    --live;
    // Free the value now (it may be a big subtree); the key goes with it. Moved out first because
    // `key` may point into the entry itself.
    JsonValue removed = std::move(e._value);
    std::string().swap(e._key);
    return true;
}

// The old entries are destroyed when `old` goes out of scope, by which time the dictionary is
// already empty and consistent.
void JsonDictData::Clear() noexcept {
    std::vector<JsonDictEntry> old;
    old.swap(entries);
    slots.clear();
    live = 0;
}

// Living entries keep their order but get new positions, so the index is either rebuilt or, at
// eight entries or fewer, dropped in favour of linear search. `live` doesn't change.
void JsonDictData::Compact() {
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const JsonDictEntry& e) { return !e._alive; }),
                  entries.end());
    if (entries.size() > kLinearLimit)
        Reindex();
    else
        slots.clear();
}

// Doubling from 32 keeps the size a power of two, and 2n + 2 guarantees empty slots: 9 entries
// need 20 and get 32, 40 need 82 and get 128.
void JsonDictData::Reindex() {
    std::size_t capacity = 32;
    while (capacity < entries.size() * 2 + 2) capacity *= 2;
    slots.assign(capacity, 0);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i]._alive) Place(slots, entries[i]._hash, i);
}

// --- iterators

template <bool Const>
JsonDict::BasicIterator<Const>::BasicIterator(JsonDictData* data, std::size_t index) noexcept
    : _data(data), _index(index) {
    while (_data && _index < _data->entries.size() && !_data->entries[_index]._alive) ++_index;
}

template <bool Const>
typename JsonDict::BasicIterator<Const>::reference JsonDict::BasicIterator<Const>::operator*() const noexcept {
    return _data->entries[_index];
}

// Not for an end iterator: its index is the largest size_t and would wrap round to 0.
template <bool Const>
JsonDict::BasicIterator<Const>& JsonDict::BasicIterator<Const>::operator++() noexcept {
    ++_index;
    while (_index < _data->entries.size() && !_data->entries[_index]._alive) ++_index;
    return *this;
}

template <bool Const>
bool JsonDict::BasicIterator<Const>::operator==(const BasicIterator& other) const noexcept {
    // Positions past the end all mean "end", so the end iterator stays valid however the dictionary
    // changes while iterating.
    auto position = [](const BasicIterator& it) {
        // In a dictionary with 3 entries, the end iterator's huge index and a walked index of 3
        // both become 3 and compare equal.
        return it._data ? std::min(it._index, it._data->entries.size()) : 0;
    };
    return _data == other._data && position(*this) == position(other);
}

// The iterator's members are defined in this source file, so both forms are instantiated here for
// other files to link against.
template class JsonDict::BasicIterator<false>;
template class JsonDict::BasicIterator<true>;

// --- JsonDict

JsonDict::JsonDict() : _data(std::make_shared<JsonDictData>()) {}

JsonDict::JsonDict(std::initializer_list<std::pair<std::string, JsonValue>> entries)
    : _data(std::make_shared<JsonDictData>()) {
    _data->entries.reserve(entries.size());
    // An initializer list's elements are const, so key and value are copied before Upsert takes
    // them over.
    for (const auto& [key, value] : entries) _data->Upsert(std::string(key), JsonValue(value));
}

std::size_t JsonDict::size() const noexcept { return _data ? _data->live : 0; }

bool JsonDict::Has(std::string_view key) const { return Find(key) != nullptr; }

const JsonValue* JsonDict::Find(std::string_view key) const {
    if (!_data) return nullptr;
    const std::ptrdiff_t at = _data->IndexOf(key, JsonDictData::Hash(key));
    return at < 0 ? nullptr : &_data->entries[static_cast<std::size_t>(at)]._value;
}

JsonValue* JsonDict::Find(std::string_view key) {
    return const_cast<JsonValue*>(static_cast<const JsonDict&>(*this).Find(key));
}

JsonValue JsonDict::Get(std::string_view key) const {
    const JsonValue* value = Find(key);
    return value ? *value : JsonValue();
}

// `out` is left untouched when the key is missing.
bool JsonDict::TryGet(std::string_view key, JsonValue& out) const {
    const JsonValue* value = Find(key);
    if (!value) return false;
    out = *value;
    return true;
}

JsonValue& JsonDict::operator[](std::string_view key) {
    if (!CheckDict(_data, "operator[]")) {
        // Gives a null handle something to return. It is reset on each such call, so whatever was
        // written to it is lost, and the calls on one thread share it.
        static thread_local JsonValue scratch;
        scratch = JsonValue();
        return scratch;
    }
    const std::uint32_t hash = JsonDictData::Hash(key);
    const std::ptrdiff_t at = _data->IndexOf(key, hash);
    if (at >= 0) return _data->entries[static_cast<std::size_t>(at)]._value;
    return _data->Append(std::string(key), hash, JsonValue());
}

// Unlike Upsert, this builds a std::string only when the key is new.
void JsonDict::Set(std::string_view key, JsonValue value) {
    if (!CheckDict(_data, "Set")) return;
    const std::uint32_t hash = JsonDictData::Hash(key);
    const std::ptrdiff_t at = _data->IndexOf(key, hash);
    if (at >= 0)
        _data->entries[static_cast<std::size_t>(at)]._value = std::move(value);
    else
        _data->Append(std::string(key), hash, std::move(value));
}

// Without this overload a string literal would be ambiguous between string_view and std::string&&.
void JsonDict::Set(const char* key, JsonValue value) { Set(std::string_view(key), std::move(value)); }

void JsonDict::Set(std::string&& key, JsonValue value) {
    if (CheckDict(_data, "Set")) _data->Upsert(std::move(key), std::move(value));
}

bool JsonDict::Remove(std::string_view key) {
    if (!CheckDict(_data, "Remove")) return false;
    return _data->Remove(key);
}

void JsonDict::Clear() {
    if (CheckDict(_data, "Clear")) _data->Clear();
}

std::vector<std::string> JsonDict::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(size());
    for (const JsonDictEntry& entry : *this) keys.push_back(entry.Key());
    return keys;
}

std::vector<JsonValue> JsonDict::Values() const {
    std::vector<JsonValue> values;
    values.reserve(size());
    for (const JsonDictEntry& entry : *this) values.push_back(entry.Value());
    return values;
}

JsonDict::Iterator JsonDict::begin() noexcept { return Iterator(_data.get(), 0); }
// The largest index stands for the end, so it needs no update when entries are added or removed.
JsonDict::Iterator JsonDict::end() noexcept { return Iterator(_data.get(), static_cast<std::size_t>(-1)); }
JsonDict::ConstIterator JsonDict::begin() const noexcept { return ConstIterator(_data.get(), 0); }
JsonDict::ConstIterator JsonDict::end() const noexcept {
    return ConstIterator(_data.get(), static_cast<std::size_t>(-1));
}

JsonDict JsonDict::Copy() const {
    if (!_data) return Null();
    JsonDict copy;
    copy._data->entries.reserve(_data->live);
    // Keys are already unique and their hashes stored, so Append is used without a search. Dead
    // entries are left behind.
    for (const JsonDictEntry& entry : _data->entries)
        if (entry._alive) copy._data->Append(std::string(entry._key), entry._hash, JsonValue(entry._value));
    return copy;
}

JsonDict JsonDict::DeepCopy() const {
    if (!_data) return Null();
    return JsonValue(*this).DeepCopy().AsDict();
}

std::string JsonDict::ToString() const { return JsonValue(*this).ToString(); }
