/*
 * Implements a JSON value stored as a variant whose alternatives are addressed by number: 1 bool,
 * 2 int32, 3 int64, 4 float, 5 double, 6 string, 7 list handle, 8 dictionary handle. The As
 * getters convert and fall back to a zero, empty or null result, while the Get ones test the kind
 * first and give nullopt on a mismatch, the numeric ones then reusing the As conversions. Lists
 * and dictionaries are held as shared handles, so plain copies see the same data and equality
 * compares identity. Only DeepCopy builds separate containers.
 */
#include "platform/json/JsonValue.h"

#include <cmath>
#include <ostream>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/json/JsonDictData.h"
#include "platform/json/JsonListData.h"
#include "platform/json/JsonWriter.h"

namespace {
// Truncates toward zero, saturating at the ends of the range; NaN gives 0.
template <class To>
To SaturateReal(double value) noexcept {
    // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    constexpr double low = static_cast<double>(std::numeric_limits<To>::min());  // -2^(n-1), exact
    if (value <= low) return std::numeric_limits<To>::min();
    // Compares with -low because the int64 maximum, 2^63-1, has no exact double, while 2^63 does.
    // For int32, 2147483647.5 stays below 2147483648.0 and truncates to 2147483647; 2147483648.0
    // itself saturates.
    if (value >= -low) return std::numeric_limits<To>::max();
    return static_cast<To>(value);
}

// Clamps instead of wrapping: 5000000000 gives 2147483647.
std::int32_t SaturateLong(std::int64_t value) noexcept {
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

float NarrowDouble(double value) noexcept {
    // Doubles from the largest float up to the rounding midpoint round to it; beyond, make the
    // infinity ourselves rather than rely on an out-of-range conversion.
    constexpr double overflow = 0x1.ffffffp+127;
    // The midpoint itself counts as overflow, since ties round to even and that means infinity
    // here: 1e39 gives infinity. NaN and infinities skip this branch and pass through the cast
    // unchanged.
    if (std::isfinite(value) && std::fabs(value) >= overflow)
        return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}
}  // namespace

JsonValue::JsonValue(const char* text) {
    // A null pointer leaves the variant at its default alternative; building a std::string from
    // null would be undefined.
    if (text) _v.emplace<6>(text);
}

// Both assignments take the source out first: the old value may own the source (assigning a
// list's own element to the only value holding that list).
JsonValue& JsonValue::operator=(const JsonValue& other) {
    if (this != &other) {
        // If copying throws, for example while allocating a long string, _v still holds its old
        // value.
        Storage copy(other._v);
        _v = std::move(copy);
    }
    return *this;
}

JsonValue& JsonValue::operator=(JsonValue&& other) noexcept {
    if (this != &other) {
        Storage taken(std::move(other._v));
        // A moved-from variant keeps its alternative, which would leave a list or dictionary with
        // an empty handle, so the source is reset to alternative 0. This must come before _v is
        // assigned: that assignment may free the container in which `other` lives.
        other._v.emplace<0>();
        _v = std::move(taken);
    }
    return *this;
}

// Numbers are true when nonzero, so NaN is true as well. Strings, lists and dictionaries give
// false whatever they contain, even the text "true".
bool JsonValue::AsBool() const noexcept {
    switch (Kind()) {
        case JsonKind::Bool:
            return std::get<1>(_v);
        case JsonKind::Int:
            return std::get<2>(_v) != 0;
        case JsonKind::Long:
            return std::get<3>(_v) != 0;
        case JsonKind::Float:
            return std::get<4>(_v) != 0.0f;
        case JsonKind::Double:
            return std::get<5>(_v) != 0.0;
        default:
            return false;
    }
}

// Fractions are cut toward zero (-3.9 gives -3) and values outside the range stop at its ends.
// Strings are not parsed; they give 0.
std::int32_t JsonValue::AsInt() const noexcept {
    switch (Kind()) {
        case JsonKind::Bool:
            return std::get<1>(_v) ? 1 : 0;
        case JsonKind::Int:
            return std::get<2>(_v);
        case JsonKind::Long:
            return SaturateLong(std::get<3>(_v));
        case JsonKind::Float:
            return SaturateReal<std::int32_t>(std::get<4>(_v));
        case JsonKind::Double:
            return SaturateReal<std::int32_t>(std::get<5>(_v));
        default:
            return 0;
    }
}

std::int64_t JsonValue::AsLong() const noexcept {
    switch (Kind()) {
        case JsonKind::Bool:
            return std::get<1>(_v) ? 1 : 0;
        case JsonKind::Int:
            return std::get<2>(_v);
        case JsonKind::Long:
            return std::get<3>(_v);
        case JsonKind::Float:
            return SaturateReal<std::int64_t>(std::get<4>(_v));
        case JsonKind::Double:
            return SaturateReal<std::int64_t>(std::get<5>(_v));
        default:
            return 0;
    }
}

// Integers beyond 2^24 may be rounded: 16777217 becomes 16777216.
float JsonValue::AsFloat() const noexcept {
    switch (Kind()) {
        case JsonKind::Bool:
            return std::get<1>(_v) ? 1.0f : 0.0f;
        case JsonKind::Int:
            return static_cast<float>(std::get<2>(_v));
        case JsonKind::Long:
            return static_cast<float>(std::get<3>(_v));
        case JsonKind::Float:
            return std::get<4>(_v);
        case JsonKind::Double:
            return NarrowDouble(std::get<5>(_v));
        default:
            return 0.0f;
    }
}

// Int and Float convert exactly; a Long beyond 2^53 may be rounded.
double JsonValue::AsDouble() const noexcept {
    switch (Kind()) {
        case JsonKind::Bool:
            return std::get<1>(_v) ? 1.0 : 0.0;
        case JsonKind::Int:
            return std::get<2>(_v);
        case JsonKind::Long:
            return static_cast<double>(std::get<3>(_v));
        case JsonKind::Float:
            return std::get<4>(_v);
        case JsonKind::Double:
            return std::get<5>(_v);
        default:
            return 0.0;
    }
}

const std::string& JsonValue::AsString() const noexcept {
    // Static, so the reference returned for other kinds outlives the call. For a string the
    // reference points into this value and lasts only until it is changed or destroyed.
    static const std::string empty;
    const std::string* text = GetString();
    return text ? *text : empty;
}

JsonList JsonValue::AsList() const {
    const JsonList* list = std::get_if<7>(&_v);
    return list ? *list : JsonList::Null();
}

JsonDict JsonValue::AsDict() const {
    const JsonDict* dict = std::get_if<8>(&_v);
    return dict ? *dict : JsonDict::Null();
}

std::optional<bool> JsonValue::GetBool() const noexcept {
    if (const bool* b = std::get_if<1>(&_v)) return *b;
    return std::nullopt;
}

// A result means that the value is a number, not that it fits: a Long of 5000000000 still gives
// 2147483647.
std::optional<std::int32_t> JsonValue::GetInt() const noexcept {
    if (IsNumber()) return AsInt();
    return std::nullopt;
}

std::optional<std::int64_t> JsonValue::GetLong() const noexcept {
    if (IsNumber()) return AsLong();
    return std::nullopt;
}

std::optional<float> JsonValue::GetFloat() const noexcept {
    if (IsNumber()) return AsFloat();
    return std::nullopt;
}

std::optional<double> JsonValue::GetDouble() const noexcept {
    if (IsNumber()) return AsDouble();
    return std::nullopt;
}

std::optional<JsonList> JsonValue::GetList() const {
    if (const JsonList* list = std::get_if<7>(&_v)) return *list;
    return std::nullopt;
}

std::optional<JsonDict> JsonValue::GetDict() const {
    if (const JsonDict* dict = std::get_if<8>(&_v)) return *dict;
    return std::nullopt;
}

bool JsonValue::operator==(const JsonValue& other) const noexcept {
    // Kinds must match before contents are compared, so Int 1 differs from Long 1. This matters
    // when searching parsed data, where whole numbers are Long.
    if (_v.index() != other._v.index()) return false;
    switch (Kind()) {
        case JsonKind::Null:
            return true;
        case JsonKind::Bool:
            return std::get<1>(_v) == std::get<1>(other._v);
        case JsonKind::Int:
            return std::get<2>(_v) == std::get<2>(other._v);
        case JsonKind::Long:
            return std::get<3>(_v) == std::get<3>(other._v);
        case JsonKind::Float:
            return std::get<4>(_v) == std::get<4>(other._v);
        case JsonKind::Double:
            // NaN equals nothing, itself included, so a search by value cannot find it.
            return std::get<5>(_v) == std::get<5>(other._v);
        case JsonKind::String:
            return std::get<6>(_v) == std::get<6>(other._v);
        case JsonKind::List:
            return std::get<7>(_v).SameAs(std::get<7>(other._v));
        case JsonKind::Dict:
            return std::get<8>(_v).SameAs(std::get<8>(other._v));
    }
    return false;
}

JsonValue JsonValue::DeepCopy() const {
    if (!IsList() && !IsDict()) return *this;

    // Worklist instead of recursion (deep trees); the map keeps shared objects shared and ends cycles.
    std::unordered_map<const void*, JsonValue> copies;
    // The copy here shares its data with the handle already placed in the parent, so filling it
    // later shows up there too.
    std::vector<std::pair<JsonValue, JsonValue>> work;  // (original, its empty copy)
    auto copyOf = [&](const JsonValue& original) -> JsonValue {
        const void* id = nullptr;
        if (const JsonList* list = std::get_if<7>(&original._v))
            id = list->_data.get();
        else if (const JsonDict* dict = std::get_if<8>(&original._v))
            id = dict->_data.get();
        else
            return original;
        // A container met before gives its existing copy, even one still unfilled: a list holding
        // the same child twice gets one new child, held twice.
        auto found = copies.find(id);
        if (found != copies.end()) return found->second;
        JsonValue copy = original.IsList() ? JsonValue(JsonList()) : JsonValue(JsonDict());
        // Registered before its children are visited, so a list that contains itself finds its own
        // copy instead of looping forever.
        copies.emplace(id, copy);
        work.emplace_back(original, copy);
        return copy;
    };

    JsonValue root = copyOf(*this);
    while (!work.empty()) {
        // Moved out before the pop, because copyOf below appends to `work` and may reallocate it.
        auto [original, copy] = std::move(work.back());
        work.pop_back();
        if (original.IsList()) {
            const auto& from = std::get<7>(original._v)._data->items;
            auto& to = std::get<7>(copy._v)._data->items;
            to.reserve(from.size());
            // Nested containers go in empty and are queued. For [[1], 2] the first pass gives [[],
            // 2] and the next fills in the 1, so element order does not depend on the order of the
            // work.
            for (const JsonValue& item : from) to.push_back(copyOf(item));
        } else {
            const JsonDictData& from = *std::get<8>(original._v)._data;
            JsonDictData& to = *std::get<8>(copy._v)._data;
            to.entries.reserve(from.live);
            for (const JsonDictEntry& entry : from.entries) {
                // Entries marked dead are left out, so the copy is compact even when the original
                // has gaps.
                if (!entry._alive) continue;
                // Passing on the stored hash spares hashing the key again.
                to.Append(std::string(entry.Key()), entry._hash, copyOf(entry.Value()));
            }
        }
    }
    return root;
}

std::string JsonValue::ToString() const { return JsonWriter::Write(*this); }

std::ostream& operator<<(std::ostream& out, const JsonValue& value) { return out << value.ToString(); }
