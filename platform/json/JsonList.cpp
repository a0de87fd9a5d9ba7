/*
 * Implements JsonList, a handle to a shared vector of values, and the teardown guard that list and
 * dictionary destructors both use. Changing a null list logs an error and does nothing, while
 * reading it gives null or empty results. The guard counts nested destructors per thread; beyond a
 * limit, children are passed to the outermost guard, which frees them in a loop instead of by
 * recursion.
 */
#include "platform/json/JsonList.h"

#include <string>

#include "platform/engine/Log.h"
#include "platform/json/JsonDictData.h"
#include "platform/json/JsonListData.h"

namespace {
bool CheckList(const std::shared_ptr<JsonListData>& data, const char* operation) {
    if (data) return true;
    Log::Error(std::string("JsonList: ") + operation + " on a null list");
    return false;
}

void LogBadIndex(const char* operation, std::size_t index, std::size_t size) {
    std::string line = "JsonList: ";
    line.append(operation).append(" index ").append(std::to_string(index));
    line.append(" out of range (size ").append(std::to_string(size)).append(")");
    Log::Error(line);
}
}  // namespace

namespace {
// Per thread: how many teardown guards are alive, and the outermost guard's vector, which is null
// when there is none.
thread_local int tTeardownDepth = 0;
thread_local std::vector<JsonValue>* tHandedOn = nullptr;
}  // namespace

// The depth is compared before it is raised, so the first kMaxDepth nested guards let their
// children be freed directly.
JsonListData::Teardown::Teardown() noexcept : _outermost(tTeardownDepth == 0), _tooDeep(tTeardownDepth >= kMaxDepth) {
    if (_outermost) tHandedOn = &_handedOn;
    ++tTeardownDepth;
}

JsonListData::Teardown::~Teardown() {
    if (_outermost) {
        // Each object freed here starts again at depth 1 and may hand on more.
        while (!_handedOn.empty()) {
            // Moved out and popped before it is freed at the end of the pass, since its destructor
            // may push onto this same vector.
            JsonValue value = std::move(_handedOn.back());
            _handedOn.pop_back();
        }
        tHandedOn = nullptr;
    }
    // Lowered only after the loop. At depth 0 the objects freed there would count as outermost and
    // replace tHandedOn.
    --tTeardownDepth;
}

// Call only while a Teardown is alive, as tHandedOn is null otherwise. Other kinds of value have
// no children and stay where they are.
void JsonListData::Teardown::HandOn(JsonValue& value) {
    if (value.IsList() || value.IsDict()) tHandedOn->push_back(std::move(value));
}

JsonListData::~JsonListData() {
    Teardown teardown;
    if (teardown.TooDeep())
        for (JsonValue& item : items) Teardown::HandOn(item);
    // Done here and not left to the member's destructor, which would run after the guard is gone.
    items.clear();
}

JsonList::JsonList() : _data(std::make_shared<JsonListData>()) {}

JsonList::JsonList(std::initializer_list<JsonValue> items)
    : _data(std::make_shared<JsonListData>(std::vector<JsonValue>(items))) {}

std::size_t JsonList::size() const noexcept { return _data ? _data->items.size() : 0; }

// A bad index or null list yields a per-thread scratch value, reset each time, so writes to it
// don't reach any list.
JsonValue& JsonList::operator[](std::size_t index) {
    if (_data && index < _data->items.size()) return _data->items[index];
    static thread_local JsonValue scratch;
    scratch = JsonValue();
    // CheckList has already logged a null list, so a bad access gives one message and not two.
    if (CheckList(_data, "operator[]")) LogBadIndex("operator[]", index, size());
    return scratch;
}

const JsonValue& JsonList::operator[](std::size_t index) const {
    if (_data && index < _data->items.size()) return _data->items[index];
    // One shared null is enough here because callers can't write through the const reference.
    static const JsonValue null;
    if (CheckList(_data, "operator[]")) LogBadIndex("operator[]", index, size());
    return null;
}

// The quiet counterpart of operator[]: a bad index or null list gives null without logging.
JsonValue JsonList::At(std::size_t index) const {
    if (_data && index < _data->items.size()) return _data->items[index];
    return JsonValue();
}

void JsonList::Add(JsonValue value) {
    if (!CheckList(_data, "Add")) return;
    auto& items = _data->items;
    if (items.capacity() == 0) items.reserve(4);  // saves the first regrowths of small lists
    items.push_back(std::move(value));
}

bool JsonList::Insert(std::size_t index, JsonValue value) {
    if (!CheckList(_data, "Insert")) return false;
    auto& items = _data->items;
    // An index equal to the size is allowed and appends: with 3 items, 3 is accepted and 4
    // refused.
    if (index > items.size()) {
        LogBadIndex("Insert", index, items.size());
        return false;
    }
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), std::move(value));
    return true;
}

bool JsonList::RemoveAt(std::size_t index) {
    if (!CheckList(_data, "RemoveAt")) return false;
    auto& items = _data->items;
    if (index >= items.size()) {
        LogBadIndex("RemoveAt", index, items.size());
        return false;
    }
    // Take the element out before erasing: it may hold the last reference to a big subtree.
    JsonValue removed = std::move(items[index]);
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

// Removes the first equal item only.
bool JsonList::Remove(const JsonValue& value) {
    int index = IndexOf(value);
    if (index < 0) return false;
    // `value` may be the element itself; IndexOf has already read it.
    return RemoveAt(static_cast<std::size_t>(index));
}

int JsonList::IndexOf(const JsonValue& value) const {
    if (!_data) return -1;
    const auto& items = _data->items;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == value) return static_cast<int>(i);
    return -1;
}

// The list is already empty when `old` frees the values, and its capacity goes with them.
void JsonList::Clear() {
    if (!CheckList(_data, "Clear")) return;
    std::vector<JsonValue> old;
    old.swap(_data->items);
}

void JsonList::Reserve(std::size_t capacity) {
    if (CheckList(_data, "Reserve")) _data->items.reserve(capacity);
}

// A null list gives nullptr for both ends, so a range-for runs zero times. These are raw pointers
// into the vector and go stale when it reallocates.
JsonValue* JsonList::begin() noexcept { return _data ? _data->items.data() : nullptr; }
JsonValue* JsonList::end() noexcept { return _data ? _data->items.data() + _data->items.size() : nullptr; }
const JsonValue* JsonList::begin() const noexcept { return _data ? _data->items.data() : nullptr; }
const JsonValue* JsonList::end() const noexcept { return _data ? _data->items.data() + _data->items.size() : nullptr; }

JsonList JsonList::Copy() const {
    if (!_data) return Null();
    return JsonList(std::make_shared<JsonListData>(_data->items));
}

JsonList JsonList::DeepCopy() const {
    if (!_data) return Null();
    return JsonValue(*this).DeepCopy().AsList();
}

std::string JsonList::ToString() const { return JsonValue(*this).ToString(); }
