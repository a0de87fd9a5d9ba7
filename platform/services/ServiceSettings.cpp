/*
 * Copies typed settings from a JSON dictionary into values that already hold their defaults. Each
 * Read returns quietly when its key is absent and checks the kind before it assigns, so a refused
 * entry goes to Warn with the target untouched. The list reader alone can accept an entry in part.
 */
#include "platform/services/ServiceSettings.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "platform/engine/Log.h"
#include "platform/json/JsonList.h"
#include "platform/json/JsonValue.h"

void ServiceSettings::Warn(std::string_view owner, std::string_view key, std::string_view expected) {
    Log::Warning(std::string(owner) + ": setting \"" + std::string(key) + "\" is not " + std::string(expected) +
                 "; kept the default");
}

void ServiceSettings::Read(const JsonDict& dict, std::string_view key, float& value, std::string_view owner) {
    const JsonValue* v = dict.Find(key);
    if (!v) return;
    if (!v->IsNumber() || !std::isfinite(v->AsDouble())) return Warn(owner, key, "a number");
    value = v->AsFloat();
}

void ServiceSettings::Read(const JsonDict& dict, std::string_view key, int& value, std::string_view owner) {
    const JsonValue* v = dict.Find(key);
    if (!v) return;
    // Anything but a number becomes NaN, so the one test below refuses it along with infinities,
    // fractions such as 2.5 and values outside int. The range has to be checked first, because
    // casting a double that does not fit is undefined.
    const double d = v->IsNumber() ? v->AsDouble() : std::numeric_limits<double>::quiet_NaN();
    if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
        return Warn(owner, key, "a whole number");
    value = static_cast<int>(d);
}

void ServiceSettings::Read(const JsonDict& dict, std::string_view key, bool& value, std::string_view owner) {
    const JsonValue* v = dict.Find(key);
    if (!v) return;
    if (!v->IsBool()) return Warn(owner, key, "true or false");
    value = v->AsBool();
}

void ServiceSettings::Read(const JsonDict& dict, std::string_view key, std::string& value, std::string_view owner) {
    const JsonValue* v = dict.Find(key);
    if (!v) return;
    if (!v->IsString()) return Warn(owner, key, "a text");
    value = v->AsString();
}

void ServiceSettings::Read(const JsonDict& dict, std::string_view key, std::vector<std::string>& value,
                           std::string_view owner) {
    const JsonValue* v = dict.Find(key);
    if (!v) return;
    if (!v->IsList()) return Warn(owner, key, "a list of texts");
    // Filled aside and moved in at the end, so the list replaces the default instead of extending
    // it: ["a", 5] leaves just "a", and [] leaves nothing.
    std::vector<std::string> out;
    for (const JsonValue& element : v->AsList()) {
        if (element.IsString())
            out.push_back(element.AsString());
        else
            Warn(owner, std::string(key) + "[]", "a text");
    }
    value = std::move(out);
}

bool ServiceSettings::EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // tolower is undefined for negative values other than EOF, hence the casts to unsigned char.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
