#include "world/VXRecordInt.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/json/JsonValue.h"
#include "world/VXRecordItem.h"

namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();

std::optional<int> FromLong(std::int64_t v) {
    if (v < kMin || v > kMax) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<int> FromDouble(double d) {
    if (!std::isfinite(d)) return std::nullopt;
    const double r = std::nearbyint(d);  // the default rounding mode sends halves to even
    // Compare as doubles before converting: a huge value must not reach the cast.
    if (r < static_cast<double>(kMin) || r > static_cast<double>(kMax)) return std::nullopt;
    return static_cast<int>(r);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// A whole decimal number with an optional sign, blanks allowed around it.
std::optional<int> FromText(const std::string& text) {
    std::size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    if (b == e) return std::nullopt;
    const char* first = text.data() + b;
    const char* last = text.data() + e;
    if (*first == '+') ++first;  // from_chars takes '-' but not '+'
    if (first == last || (*first == '-' && text.data() + b != first)) return std::nullopt;
    std::int64_t v = 0;
    auto [ptr, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || ptr != last) return std::nullopt;  // also catches int64 overflow
    return FromLong(v);
}

}  // namespace

std::optional<int> VXRecordInt::Convert(const JsonValue& value) {
    return ConvertRecordItem<int>(value, FromLong, FromDouble, FromText);
}
