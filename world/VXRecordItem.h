#pragma once
#include <optional>
#include <string>

#include "platform/json/JsonValue.h"

// The one shape of the record item conversions (VXRecordInt, VXRecordNumber): null reads as
// 0 and true and false as 1 and 0 through fromLong, like the whole numbers; fractions go to
// fromDouble and texts to fromText; lists and objects give none.
template <class T, class FromLong, class FromDouble, class FromText>
std::optional<T> ConvertRecordItem(const JsonValue& value, FromLong fromLong, FromDouble fromDouble,
                                   FromText fromText) {
    switch (value.Kind()) {
        case JsonKind::Null:
            return fromLong(0);
        case JsonKind::Bool:
            return fromLong(value.AsBool() ? 1 : 0);
        case JsonKind::Int:
        case JsonKind::Long:
            return fromLong(value.AsLong());
        case JsonKind::Float:
        case JsonKind::Double:
            return fromDouble(value.AsDouble());
        case JsonKind::String:
            return fromText(value.AsString());
        case JsonKind::List:
        case JsonKind::Dict:
            return std::nullopt;
    }
    return std::nullopt;
}
