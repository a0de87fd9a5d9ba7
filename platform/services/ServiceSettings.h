#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/JsonDict.h"

// Readers for the emulations' settings dictionaries. A key that is missing leaves the value as
// it was; a key of the wrong kind leaves it too and logs a warning naming `owner` and the key.
class ServiceSettings {
public:
    static void Read(const JsonDict& dict, std::string_view key, float& value, std::string_view owner);
    static void Read(const JsonDict& dict, std::string_view key, int& value, std::string_view owner);
    static void Read(const JsonDict& dict, std::string_view key, bool& value, std::string_view owner);
    static void Read(const JsonDict& dict, std::string_view key, std::string& value, std::string_view owner);
    // A list of texts; elements that are not texts are skipped (and logged).
    static void Read(const JsonDict& dict, std::string_view key, std::vector<std::string>& value,
                     std::string_view owner);

    static bool EqualsIgnoreCase(std::string_view a, std::string_view b);
    static void Warn(std::string_view owner, std::string_view key, std::string_view expected);
};
