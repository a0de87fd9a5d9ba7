#pragma once
#include <optional>

class JsonValue;

// The number conversion of one item of a prop's custom data: numbers as they are (a 64-bit
// integer exactly as a double can hold it), decimal texts parsed ("2.5", " -1e3 "), null 0, true
// 1 and false 0. A text that is not a number, NaN or an infinity, a list or an object gives none.
class VXRecordNumber {
public:
    static std::optional<double> Convert(const JsonValue& value);
    // The same, narrowed to float; none when the value lies beyond the float range.
    static std::optional<float> ConvertFloat(const JsonValue& value);
};
