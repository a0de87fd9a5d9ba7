/*
 * Turns rows of the fire-site table and save entries into a record's fields, tolerating wrong
 * types. IsValidRow is the gate for a row; ApplyRow itself rejects nothing and puts 0 or an empty
 * text where a value does not fit. Serialize and Deserialize carry only the two timers and the
 * stage, so water used and extinguish time are not saved.
 */
#include "core/FireObjectData.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "platform/json/JsonValue.h"
#include "platform/math/Mathf.h"

namespace {

// A table number to a whole number: rounded half to even, saturated; not a number gives 0.
int WholeNumber(const JsonValue& v) {
    // Integers are clamped without passing through a double, which is exact only up to 2^53.
    if (v.IsInt() || v.IsLong()) {
        const auto n = v.AsLong();
        return n > INT_MAX ? INT_MAX : (n < INT_MIN ? INT_MIN : static_cast<int>(n));
    }
    if (!v.IsNumber()) return 0;
    const double d = Mathf::RoundHalfEven(v.AsDouble());
    if (std::isnan(d)) return 0;
    // Clamped before the cast, since converting a double outside int's range is undefined. 2.5
    // gives 2, 3.5 gives 4 and 1e12 gives INT_MAX.
    if (d >= 2147483647.0) return INT_MAX;
    if (d <= -2147483648.0) return INT_MIN;
    return static_cast<int>(d);
}

bool WholeText(std::string_view text, int& out) {
    if (text.empty()) return false;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end test is what refuses
    // "12a". A leading space or plus sign fails too; a minus sign passes.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

}  // namespace

FireObjectData::FireObjectData(int nr, const JsonList& lst) { ApplyRow(nr, lst); }

void FireObjectData::ApplyRow(int nr, const JsonList& lst) {
    Number = nr;
    const JsonValue key = lst.At(0);
    Key = key.IsString() ? key.AsString() : std::string();
    Category = WholeNumber(lst.At(1));
    const JsonValue name = lst.At(2);
    Name = name.IsString() ? name.AsString() : std::string();
    _maxlod = WholeNumber(lst.At(3));
    AccessFrom = lst.size() > 4 ? WholeNumber(lst.At(4)) : 0;
    // Zero would mean no side at all, so it becomes any side; an entry of 0.4 rounds to 0 and ends
    // here too.
    if (AccessFrom == 0) AccessFrom = 15;
    // With an unreadable key these stay 0 and the cell becomes 0, 0.
    int x = 0, y = 0;
    ParseCellKey(Key, x, y);
    _x = x;
    _y = y;
}

void FireObjectData::Reset() {
    _waterused = 0.0f;
    _resettime = 0;
    _firetime = 0;
    _extime = 0;
    _lod = 0;
}

JsonList FireObjectData::Serialize() const { return JsonList{Number, _resettime, _firetime, _lod}; }

void FireObjectData::Deserialize(const JsonList& entry) {
    _resettime = WholeNumber(entry.At(1));
    _firetime = WholeNumber(entry.At(2));
    _lod = WholeNumber(entry.At(3));
}

bool FireObjectData::IsValidRow(const JsonList& lst, std::string* why) {
    if (lst.size() < 4) {
        if (why) *why = "the row has " + std::to_string(lst.size()) + " items, 4 are needed";
        return false;
    }
    const JsonValue key = lst.At(0);
    int x = 0, y = 0;
    if (!key.IsString() || !ParseCellKey(key.AsString(), x, y)) {
        if (why) *why = "the cell key " + key.ToString() + " is not of the form x_y";
        return false;
    }
    return true;
}

bool FireObjectData::ParseCellKey(std::string_view key, int& x, int& y) {
    // Splits at the first bar: "12_7" gives 12 and 7, while "1_2_3" fails because "2_3" is not a
    // whole number.
    const std::size_t bar = key.find('_');
    if (bar == std::string_view::npos) return false;
    int px = 0, py = 0;
    if (!WholeText(key.substr(0, bar), px) || !WholeText(key.substr(bar + 1), py)) return false;
    x = px;
    y = py;
    return true;
}
