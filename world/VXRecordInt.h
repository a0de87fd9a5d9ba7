#pragma once
#include <optional>

class JsonValue;

// The integer conversion of one item of a prop or pedestrian record: whole numbers as they
// are, fractions rounded (a half to the even neighbour), decimal texts parsed, null 0, true 1
// and false 0. Anything outside the 32-bit range, a text that is not a whole number, NaN, a
// list or an object gives none: a record with such an item does not read.
class VXRecordInt {
public:
    static std::optional<int> Convert(const JsonValue& value);
};
