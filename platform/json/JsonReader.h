#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/JsonValue.h"

// JSON text to JsonValue, on RapidJSON's event reader (no intermediate document).
// Whole numbers give Long (also when they would fit an Int); whole numbers beyond the int64 range
// and numbers with a fraction or an exponent give Double. A repeated key keeps its first position
// and takes the last value. Nesting depth is limited only by memory.
class JsonReader {
public:
    // Bad text gives none, and `error` (when given) receives the reason with its byte position
    // (counted from 1; the end of the text is one past its last byte). The reason never quotes the
    // text, which may hold secrets (settings, saves).
    // With logError the reason is also logged as one "JsonReader: ..." error line; by default the
    // caller decides what a failure means. Never throws.
    static std::optional<JsonValue> Parse(std::string_view text, std::string* error = nullptr, bool logError = false);
    // As Parse, and none when the top level is not an object.
    static std::optional<JsonDict> ParseDict(std::string_view text, std::string* error = nullptr,
                                             bool logError = false);

private:
    class Builder;
};
