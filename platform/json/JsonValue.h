#pragma once
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/json/JsonDict.h"
#include "platform/json/JsonList.h"

// The kinds a value can hold, in the order of JsonValue's alternatives.
enum class JsonKind { Null, Bool, Int, Long, Float, Double, String, List, Dict };

// One value of the game's universal record: null, bool, 32/64-bit integer, float, double, text,
// list or dictionary. Scalars and text are copied with the value; lists and dictionaries are shared
// objects, so copying a JsonValue that holds one copies the handle, not the object.
//
// Number kinds stay apart: Int 1 and Long 1 are different values (the reader gives Long for every
// whole number, game code usually writes Int). Compare numbers through AsInt()/AsLong()/..., which
// is why comparing a JsonValue with a bare number does not compile.
class JsonValue {
public:
    JsonValue() noexcept = default;
    JsonValue(std::nullptr_t) noexcept {}
    JsonValue(bool value) noexcept : _v(std::in_place_index<1>, value) {}
    JsonValue(int value) noexcept : _v(std::in_place_index<2>, static_cast<std::int32_t>(value)) {}
    JsonValue(long value) noexcept : _v(std::in_place_index<3>, static_cast<std::int64_t>(value)) {}
    JsonValue(long long value) noexcept : _v(std::in_place_index<3>, static_cast<std::int64_t>(value)) {}
    // Unsigned values (sizes, counts) become Long; the few above the int64 range saturate.
    JsonValue(unsigned value) noexcept : _v(std::in_place_index<3>, static_cast<std::int64_t>(value)) {}
    JsonValue(unsigned long value) noexcept : _v(std::in_place_index<3>, SaturateUnsigned(value)) {}
    JsonValue(unsigned long long value) noexcept : _v(std::in_place_index<3>, SaturateUnsigned(value)) {}
    JsonValue(float value) noexcept : _v(std::in_place_index<4>, value) {}
    JsonValue(double value) noexcept : _v(std::in_place_index<5>, value) {}
    JsonValue(const char* text);  // a null pointer gives Null
    JsonValue(std::string text) noexcept : _v(std::in_place_index<6>, std::move(text)) {}
    JsonValue(std::string_view text) : _v(std::in_place_index<6>, text) {}
    // A null handle gives Null, so a List or Dict value always holds a real object.
    JsonValue(JsonList list) noexcept {
        if (!list.IsNull()) _v.emplace<7>(std::move(list));
    }
    JsonValue(JsonDict dict) noexcept {
        if (!dict.IsNull()) _v.emplace<8>(std::move(dict));
    }
    // Any other pointer would silently become a Bool.
    template <class T>
    requires(!std::is_same_v<std::remove_cv_t<T>, char>) JsonValue(T*)
    = delete;

    JsonValue(const JsonValue& other) = default;
    JsonValue(JsonValue&& other) noexcept : _v(std::move(other._v)) { other._v.emplace<0>(); }
    JsonValue& operator=(const JsonValue& other);
    JsonValue& operator=(JsonValue&& other) noexcept;
    ~JsonValue() = default;

    JsonKind Kind() const noexcept { return static_cast<JsonKind>(_v.index()); }
    bool IsNull() const noexcept { return _v.index() == 0; }
    bool IsBool() const noexcept { return _v.index() == 1; }
    bool IsInt() const noexcept { return _v.index() == 2; }
    bool IsLong() const noexcept { return _v.index() == 3; }
    bool IsFloat() const noexcept { return _v.index() == 4; }
    bool IsDouble() const noexcept { return _v.index() == 5; }
    bool IsNumber() const noexcept { return _v.index() >= 2 && _v.index() <= 5; }
    bool IsString() const noexcept { return _v.index() == 6; }
    bool IsList() const noexcept { return _v.index() == 7; }
    bool IsDict() const noexcept { return _v.index() == 8; }

    // Conversions between the number kinds (and Bool as 1/0). Narrowing saturates, fractions are
    // cut toward zero, NaN gives 0; anything that is not a number or Bool gives 0 / false.
    bool AsBool() const noexcept;
    std::int32_t AsInt() const noexcept;
    std::int64_t AsLong() const noexcept;
    float AsFloat() const noexcept;
    double AsDouble() const noexcept;
    // The text, or an empty string for any other kind.
    const std::string& AsString() const noexcept;
    // The shared object, or a null handle for any other kind.
    JsonList AsList() const;
    JsonDict AsDict() const;

    // Strict getters: none unless the value is of that category (the number getters accept any
    // number kind and convert like AsInt() and friends).
    std::optional<bool> GetBool() const noexcept;
    std::optional<std::int32_t> GetInt() const noexcept;
    std::optional<std::int64_t> GetLong() const noexcept;
    std::optional<float> GetFloat() const noexcept;
    std::optional<double> GetDouble() const noexcept;
    const std::string* GetString() const noexcept { return std::get_if<6>(&_v); }
    std::optional<JsonList> GetList() const;
    std::optional<JsonDict> GetDict() const;

    // Same kind and same scalar value; lists and dictionaries are equal only when they are the
    // same object. Floats compare as IEEE numbers (NaN is not equal to itself).
    bool operator==(const JsonValue& other) const noexcept;
    template <class T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) bool operator==(T) const = delete;

    // A new tree with the same shape: every list and dictionary is copied, objects shared inside
    // the tree stay shared in the copy, and a cycle is copied as a cycle.
    JsonValue DeepCopy() const;
    // Compact JSON text, for logs.
    std::string ToString() const;
    friend std::ostream& operator<<(std::ostream& out, const JsonValue& value);

private:
    friend struct JsonListData;
    friend struct JsonDictData;
    friend class JsonWriter;

    using Storage =
        std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string, JsonList, JsonDict>;

    template <class U>
    static constexpr std::int64_t SaturateUnsigned(U value) noexcept {
        constexpr auto max = static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max());
        return static_cast<unsigned long long>(value) > max ? std::numeric_limits<std::int64_t>::max()
                                                            : static_cast<std::int64_t>(value);
    }

    Storage _v;
};

#include "platform/json/JsonDictEntry.h"
