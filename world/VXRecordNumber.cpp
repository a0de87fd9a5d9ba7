/*
 * Turns a JSON item into a finite double by handing three converters to ConvertRecordItem, one
 * each for integers, fractions and texts. ConvertFloat builds on Convert and adds the float range
 * check.
 */
#include "world/VXRecordNumber.h"

#include <charconv>
#include <cstdint>
#include <cmath>
#include <limits>
#include <string>

#include "platform/json/JsonValue.h"
#include "world/VXRecordItem.h"

namespace {

std::optional<double> Finite(double d) { return std::isfinite(d) ? std::optional<double>(d) : std::nullopt; }

std::optional<double> FromText(const std::string& text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    std::size_t b = 0, e = text.size();
    while (b < e && blank(text[b])) ++b;
    while (e > b && blank(text[e - 1])) --e;
    const char* first = text.data() + b;
    const char* last = text.data() + e;
    // from_chars accepts a leading minus but no plus.
    if (first != last && *first == '+') ++first;
    if (first == last || *first == '+') return std::nullopt;
    double v = 0;
    const auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::general);
    // Rejects trailing characters, as in "2.5x", and values too large for a double, as in "1e999".
    if (ec != std::errc() || ptr != last) return std::nullopt;
    // from_chars also parses "inf" and "nan", so the result still needs the finite test.
    return Finite(v);
}

}  // namespace

std::optional<double> VXRecordNumber::Convert(const JsonValue& value) {
    return ConvertRecordItem<double>(
        value, [](std::int64_t v) { return std::optional<double>(static_cast<double>(v)); }, Finite, FromText);
}

std::optional<float> VXRecordNumber::ConvertFloat(const JsonValue& value) {
    const std::optional<double> d = Convert(value);
    // Checked before the cast, because narrowing an out-of-range double is undefined; 1e39 gives
    // none.
    if (!d || std::fabs(*d) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(*d);
}
