#include "platform/json/JsonReader.h"

#include <exception>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"

namespace {
using Json = nlohmann::json;

// Builds JsonValues straight from nlohmann's SAX events. Open containers live on an explicit stack
// (nlohmann's parser is iterative too), so depth costs heap, not call stack.
class SaxBuilder {
public:
    bool null() { return Add(JsonValue()); }
    bool boolean(bool value) { return Add(JsonValue(value)); }
    bool number_integer(Json::number_integer_t value) { return Add(JsonValue(static_cast<std::int64_t>(value))); }
    bool number_unsigned(Json::number_unsigned_t value) {
        if (value <= static_cast<Json::number_unsigned_t>(std::numeric_limits<std::int64_t>::max()))
            return Add(JsonValue(static_cast<std::int64_t>(value)));
        return Add(JsonValue(static_cast<double>(value)));
    }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return Add(JsonValue(value)); }
    bool string(Json::string_t& value) { return Add(JsonValue(std::move(value))); }
    bool binary(Json::binary_t&) { return true; }  // JSON text has no binary values

    bool start_object(std::size_t) {
        JsonDict dict;
        Add(JsonValue(dict));
        _open.push_back(Frame{JsonList::Null(), std::move(dict), {}});
        return true;
    }
    bool key(Json::string_t& key) {
        _open.back().key = std::move(key);
        return true;
    }
    bool end_object() {
        _open.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        JsonList list;
        Add(JsonValue(list));
        _open.push_back(Frame{std::move(list), JsonDict::Null(), {}});
        return true;
    }
    bool end_array() {
        _open.pop_back();
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception& problem) {
        // what() reads "[json.exception.parse_error.101] parse error at line 1, column 2: ..."
        std::string text = problem.what();
        if (text.rfind("[json.exception.", 0) == 0) {
            std::size_t close = text.find("] ");
            if (close != std::string::npos) text.erase(0, close + 2);
        }
        std::string at = "parse error at byte ";
        at += std::to_string(position);
        constexpr std::string_view prefix = "parse error at ";
        if (text.rfind(prefix, 0) == 0)
            _error = at + ", " + text.substr(prefix.size());
        else
            _error = at + ": " + text;
        return false;
    }

    JsonValue TakeRoot() { return std::move(_root); }
    const std::string& Error() const { return _error; }

private:
    struct Frame {
        JsonList list;
        JsonDict dict;
        std::string key;
    };

    bool Add(JsonValue&& value) {
        if (_open.empty()) {
            _root = std::move(value);
            return true;
        }
        Frame& top = _open.back();
        if (!top.dict.IsNull())
            top.dict.Set(std::move(top.key), std::move(value));
        else
            top.list.Add(std::move(value));
        return true;
    }

    std::vector<Frame> _open;
    JsonValue _root;
    std::string _error;
};

void Fail(const std::string& reason, std::string* error, bool logError) {
    if (error) *error = reason;
    if (logError) Log::Error("JsonReader: " + reason);
}

const char* KindName(JsonKind kind) {
    switch (kind) {
        case JsonKind::Null:
            return "null";
        case JsonKind::Bool:
            return "a bool";
        case JsonKind::Int:
        case JsonKind::Long:
        case JsonKind::Float:
        case JsonKind::Double:
            return "a number";
        case JsonKind::String:
            return "a string";
        case JsonKind::List:
            return "a list";
        case JsonKind::Dict:
            return "an object";
    }
    return "?";
}
}  // namespace

std::optional<JsonValue> JsonReader::Parse(std::string_view text, std::string* error, bool logError) {
    try {
        SaxBuilder builder;
        const char* begin = text.data();
        if (Json::sax_parse(begin, begin + text.size(), &builder)) {
            if (error) error->clear();
            return builder.TakeRoot();
        }
        Fail(builder.Error().empty() ? std::string("parse error") : builder.Error(), error, logError);
    } catch (const std::exception& e) {
        Fail(std::string("parse failed: ") + e.what(), error, logError);
    } catch (...) {
        Fail("parse failed", error, logError);
    }
    return std::nullopt;
}

std::optional<JsonDict> JsonReader::ParseDict(std::string_view text, std::string* error, bool logError) {
    std::optional<JsonValue> value = Parse(text, error, logError);
    if (!value) return std::nullopt;
    if (std::optional<JsonDict> dict = value->GetDict()) return dict;
    Fail(std::string("expected an object at the top level, found ") + KindName(value->Kind()), error, logError);
    return std::nullopt;
}
