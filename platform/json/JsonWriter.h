#pragma once
#include <string>

#include "platform/json/JsonValue.h"

// JsonValue to JSON text, deterministic: keys in insertion order, Int/Long as integers, Float and
// Double as the shortest text that reads back to the same value of their own precision, with ".0"
// added to whole numbers so they read back as fractional (Double). NaN and infinities are written
// as null. Text is escaped per JSON (\" \\ \n \r \t \b \f, other control characters as \u00XX);
// other bytes, UTF-8 included, pass through unchanged.
//
// An object reached twice is written twice; an object that contains itself is written as null at
// the repeat, with one error logged per call.
class JsonWriter {
public:
    // pretty: one element per line, two spaces of indentation per level.
    static std::string Write(const JsonValue& value, bool pretty = false);

private:
    class Emitter;
    static bool Alive(const JsonDictEntry& entry) noexcept { return entry._alive; }
    static const JsonListData* ListOf(const JsonValue& value) noexcept;
    static const JsonDictData* DictOf(const JsonValue& value) noexcept;
};
