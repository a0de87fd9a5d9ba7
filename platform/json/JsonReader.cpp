#include "platform/json/JsonReader.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <system_error>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#define RAPIDJSON_SSE2  // whitespace and plain runs of strings 16 bytes at a time
#endif
#include <rapidjson/reader.h>

#include "platform/engine/Log.h"
#include "platform/json/JsonDictData.h"
#include "platform/json/JsonListData.h"

namespace {
// Strict JSON: no comments, trailing commas, NaN or infinities. The parser works in place on a
// copy of the text: strings are unescaped where they stand, and a NUL byte reads as the end, which
// Parse checks. It descends by recursion, which is faster; text nested deeper than
// kRecursionLimit is read again by the iterative parser, whose depth costs heap, not call stack.
constexpr unsigned kParseFlags = rapidjson::kParseInsituFlag | rapidjson::kParseStopWhenDoneFlag;
constexpr unsigned kIterative = rapidjson::kParseIterativeFlag;
constexpr int kRecursionLimit = 256;
// Checking UTF-8 inside the parser costs a third of its time, and its fast scan of strings lets
// the control bytes 0x1A..0x1F through. So the text is checked once up front: plain text (nearly
// all) is parsed fast, and only text with a bad byte is parsed with the parser's own checks, which
// find the first bad place and its position.
constexpr unsigned kParseCheckingFlags = kParseFlags | rapidjson::kParseValidateEncodingFlag;

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF) without control bytes
// other than tab, line feed and carriage return, which JSON allows nowhere. Plain ASCII goes eight
// bytes at a time.
bool IsPlain(std::string_view text) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    const auto* at = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = at + text.size();
    while (at < end) {
        if (end - at >= 8) {
            std::uint64_t word;
            std::memcpy(&word, at, 8);
            // No high bit, and no byte below 0x20 (a borrow would set its high bit).
            if (((word | (word - 0x20 * kOnes)) & (0x80 * kOnes)) == 0) {
                at += 8;
                continue;
            }
        }
        const unsigned char c = *at;
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
            ++at;
            continue;
        }
        int extra;
        std::uint32_t code;
        if (c >= 0xC2 && c <= 0xDF)
            extra = 1, code = c & 0x1Fu;
        else if (c >= 0xE0 && c <= 0xEF)
            extra = 2, code = c & 0x0Fu;
        else if (c >= 0xF0 && c <= 0xF4)
            extra = 3, code = c & 0x07u;
        else
            return false;
        if (end - at <= extra) return false;
        for (int k = 1; k <= extra; ++k) {
            if ((at[k] & 0xC0) != 0x80) return false;
            code = (code << 6) | (at[k] & 0x3Fu);
        }
        if ((extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000) || code > 0x10FFFF ||
            (code >= 0xD800 && code <= 0xDFFF))
            return false;
        at += extra + 1;
    }
    return true;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// What went wrong, in words that never quote the text: the input may hold secrets.
const char* Reason(rapidjson::ParseErrorCode code) {
    switch (code) {
        case rapidjson::kParseErrorValueInvalid:
            return "syntax error, invalid value";
        case rapidjson::kParseErrorObjectMissName:
            return "syntax error, expected a key";
        case rapidjson::kParseErrorObjectMissColon:
            return "syntax error, expected ':' after a key";
        case rapidjson::kParseErrorObjectMissCommaOrCurlyBracket:
            return "syntax error, expected ',' or '}'";
        case rapidjson::kParseErrorArrayMissCommaOrSquareBracket:
            return "syntax error, expected ',' or ']'";
        case rapidjson::kParseErrorStringUnicodeEscapeInvalidHex:
            return "syntax error, \\u escape without four hexadecimal digits";
        case rapidjson::kParseErrorStringUnicodeSurrogateInvalid:
            return "syntax error, \\u escape of an unpaired surrogate";
        case rapidjson::kParseErrorStringEscapeInvalid:
            return "syntax error, invalid escape in a string";
        case rapidjson::kParseErrorStringMissQuotationMark:
            return "syntax error, a string without its closing quote";
        case rapidjson::kParseErrorStringInvalidEncoding:
            return "syntax error, invalid UTF-8 or a control character in a string";
        case rapidjson::kParseErrorNumberTooBig:
            return "number out of range";
        case rapidjson::kParseErrorNumberMissFraction:
            return "syntax error, no digits after a decimal point";
        case rapidjson::kParseErrorNumberMissExponent:
            return "syntax error, no digits in an exponent";
        default:
            return "syntax error";
    }
}
}  // namespace

// Builds JsonValues straight from the parser's events. The children of every open container wait
// on one value stack (and their keys on one key stack); a closing bracket moves them into a list
// or dictionary of exactly their size, so nothing regrows while reading.
class JsonReader::Builder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, JsonReader::Builder> {
public:
    bool Null() { return Push(nullptr); }
    bool Bool(bool value) { return Push(value); }
    bool Int(int value) { return Push(static_cast<std::int64_t>(value)); }
    bool Uint(unsigned value) { return Push(static_cast<std::int64_t>(value)); }
    bool Int64(std::int64_t value) { return Push(value); }
    bool Uint64(std::uint64_t value) {
        if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return Push(static_cast<std::int64_t>(value));
        return Push(static_cast<double>(value));  // past int64, as any other big number
    }
    // Fractions, exponents and whole numbers past uint64. The parser's own value is not always
    // the nearest double (and is wrong for some big exponents), so the text is read again with
    // from_chars: while the handler runs, the stream still stands at the number's first byte.
    bool Double(double) {
        const char* text = _stream->src_;
        double value = 0;
        const std::from_chars_result read = std::from_chars(text, _end, value);
        const std::string_view number(text, static_cast<std::size_t>(read.ptr - text));
        if (number.empty() || std::string_view("0123456789+-.eE").find(*read.ptr) != std::string_view::npos)
            return Fail("syntax error, invalid number");  // the parser checked the grammar already
        if (read.ec == std::errc::result_out_of_range) {
            if (!Tiny(number)) return Fail("number out of range");
            value = text[0] == '-' ? -0.0 : 0.0;
        } else if (read.ec != std::errc()) {
            return Fail("syntax error, invalid number");
        }
        return Push(value);
    }
    bool String(const char* text, rapidjson::SizeType size, bool) {
        if (!CheckEscapes(text, size)) return false;
        return Push(std::string_view(text, size));
    }
    bool StartObject() { return Open(); }
    bool Key(const char* text, rapidjson::SizeType size, bool) {
        if (!CheckEscapes(text, size)) return false;
        _keys.emplace_back(text, size);
        return true;
    }
    bool EndObject(rapidjson::SizeType count) {
        auto data = std::make_shared<JsonDictData>();
        data->entries.reserve(count);
        const auto values = _values.end() - count;
        const auto keys = _keys.end() - count;
        // Upsert: a repeated key keeps its first position and takes the last value.
        for (rapidjson::SizeType i = 0; i < count; ++i) data->Upsert(std::move(keys[i]), std::move(values[i]));
        _keys.erase(keys, _keys.end());
        _values.erase(values, _values.end());
        --_depth;
        return Push(JsonDict(std::move(data)));
    }
    bool StartArray() { return Open(); }
    bool EndArray(rapidjson::SizeType count) {
        const auto first = _values.end() - count;
        auto data = std::make_shared<JsonListData>(
            std::vector<JsonValue>(std::make_move_iterator(first), std::make_move_iterator(_values.end())));
        _values.erase(first, _values.end());
        --_depth;
        return Push(JsonList(std::move(data)));
    }

    // `stream` reads a copy of the text that ends at `end` with NUL bytes; containers nested
    // deeper than `depthLimit` stop the parse (TooDeep).
    Builder(const rapidjson::InsituStringStream& stream, const char* end, bool escapes, int depthLimit,
            std::vector<JsonValue>& values, std::vector<std::string>& keys)
        : _stream(&stream), _end(end), _escapes(escapes), _depthLimit(depthLimit), _values(values), _keys(keys) {}

    JsonValue TakeRoot() { return std::move(_values.back()); }
    const char* Problem() const { return _problem; }
    bool TooDeep() const { return _depth > _depthLimit; }

private:
    template <class T>
    bool Push(T&& value) {
        _values.emplace_back(std::forward<T>(value));
        return true;
    }
    bool Open() { return ++_depth <= _depthLimit; }
    bool Fail(const char* problem) {
        _problem = problem;
        return false;
    }
    // from_chars reports numbers too small for a double as out of range, like those too big: a
    // tiny one (its first significant digit far right of the point) reads as zero, as strtod does.
    static bool Tiny(std::string_view number) {
        std::size_t at = number[0] == '-' ? 1 : 0;
        long long magnitude = 0;  // the decimal exponent of the first significant digit, roughly
        bool significant = false;
        for (; at < number.size() && number[at] >= '0' && number[at] <= '9'; ++at)
            if (significant || number[at] != '0') significant = true, ++magnitude;
        if (at < number.size() && number[at] == '.') {
            for (++at; at < number.size() && number[at] >= '0' && number[at] <= '9'; ++at) {
                if (!significant && number[at] == '0')
                    --magnitude;
                else
                    significant = true;
            }
        }
        if (at < number.size() && (number[at] == 'e' || number[at] == 'E')) {
            ++at;
            const bool negative = at < number.size() && number[at] == '-';
            if (at < number.size() && (number[at] == '-' || number[at] == '+')) ++at;
            long long exponent = 0;
            for (; at < number.size() && number[at] >= '0' && number[at] <= '9'; ++at)
                exponent = std::min(exponent * 10 + (number[at] - '0'), 1'000'000'000'000LL);
            magnitude += negative ? -exponent : exponent;
        }
        return magnitude <= 0;
    }
    // The parser turns a \u escape of a lone low surrogate into bytes that are not UTF-8
    // (ED B0..BF ..); the raw text was checked already, so such bytes can only come from one.
    bool CheckEscapes(const char* text, std::size_t size) {
        if (!_escapes) return true;
        for (const char* at = text; (at = static_cast<const char*>(std::memchr(at, '\xED', text + size - at)));) {
            if (at + 1 < text + size && static_cast<unsigned char>(at[1]) >= 0xA0)
                return Fail("syntax error, \\u escape of an unpaired surrogate");
            ++at;
        }
        return true;
    }

    const rapidjson::InsituStringStream* _stream;
    const char* _end;
    bool _escapes;  // the text has Unicode escapes (backslash, u)
    int _depth = 0;
    int _depthLimit;
    // The children of the open containers, and their keys.
    std::vector<JsonValue>& _values;
    std::vector<std::string>& _keys;
    const char* _problem = nullptr;
};

namespace {
// Working memory of the reader, one per thread.
struct Scratch {
    std::unique_ptr<char[]> text;
    std::size_t capacity = 0;
    std::vector<JsonValue> values;
    std::vector<std::string> keys;
};

Scratch& ScratchSpace() {
    thread_local Scratch scratch;
    return scratch;
}

// Empties the stacks after a parse (a failed one leaves a half-built tree there) and gives back
// memory that only a very large text needed.
class ScratchRelease {
public:
    explicit ScratchRelease(Scratch& scratch) : _scratch(scratch) {}
    ScratchRelease(const ScratchRelease&) = delete;
    ScratchRelease& operator=(const ScratchRelease&) = delete;
    ~ScratchRelease() {
        constexpr std::size_t kKeepBytes = 1 << 20;
        _scratch.values.clear();
        _scratch.keys.clear();
        if (_scratch.capacity > kKeepBytes) {
            _scratch.text.reset();
            _scratch.capacity = 0;
        }
        if (_scratch.values.capacity() * sizeof(JsonValue) > kKeepBytes) std::vector<JsonValue>().swap(_scratch.values);
        if (_scratch.keys.capacity() * sizeof(std::string) > kKeepBytes) std::vector<std::string>().swap(_scratch.keys);
    }

private:
    Scratch& _scratch;
};

void Fail(const std::string& reason, std::string* error, bool logError) {
    if (error) *error = reason;
    if (logError) Log::Error("JsonReader: " + reason);
}

// "parse error at byte B, line L, column C: reason": bytes, lines and columns count from 1.
std::string PositionedError(std::string_view text, std::size_t offset, std::string_view reason) {
    offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, offset);
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
    std::string out = "parse error at byte " + std::to_string(offset + 1) + ", line " + std::to_string(line) +
                      ", column " + std::to_string(offset - lineStart + 1) + ": ";
    out += reason;
    return out;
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
        // A UTF-8 byte order mark is skipped (positions still count it).
        const std::size_t start = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
        const std::string_view body = text.substr(start);
        // The working copy ends in NUL bytes, enough for the parser's 16-byte loads. It and the
        // builder's stacks are kept between calls (up to a size), so reading many small files
        // does not allocate them again.
        constexpr std::size_t kPadding = 16;
        Scratch& scratch = ScratchSpace();
        if (scratch.capacity < body.size() + kPadding) {
            scratch.capacity = body.size() + kPadding;
            scratch.text.reset(new char[scratch.capacity]);
        }
        std::memcpy(scratch.text.get(), body.data(), body.size());
        std::memset(scratch.text.get() + body.size(), 0, kPadding);
        const ScratchRelease release(scratch);

        const bool plain = IsPlain(body), escapes = body.find("\\u") != std::string_view::npos;
        rapidjson::InsituStringStream stream(scratch.text.get());
        std::optional<Builder> builder;
        rapidjson::Reader reader;
        rapidjson::ParseResult result;
        for (const bool iterative : {false, true}) {
            if (iterative) {  // too deep for recursion: again from the start
                scratch.values.clear();
                scratch.keys.clear();
                std::memcpy(scratch.text.get(), body.data(), body.size());
                stream = rapidjson::InsituStringStream(scratch.text.get());
            }
            builder.emplace(stream, scratch.text.get() + body.size() + kPadding, escapes,
                            iterative ? std::numeric_limits<int>::max() : kRecursionLimit, scratch.values,
                            scratch.keys);
            if (iterative)
                result = plain ? reader.Parse<kParseFlags | kIterative>(stream, *builder)
                               : reader.Parse<kParseCheckingFlags | kIterative>(stream, *builder);
            else
                result = plain ? reader.Parse<kParseFlags>(stream, *builder)
                               : reader.Parse<kParseCheckingFlags>(stream, *builder);
            if (!builder->TooDeep()) break;
        }
        if (result) {
            std::size_t end = start + stream.Tell();
            while (end < text.size() && IsSpace(text[end])) ++end;
            if (end == text.size()) {
                if (error) error->clear();
                return builder->TakeRoot();
            }
            Fail(PositionedError(text, end, "syntax error, more text after the end of the value"), error, logError);
            return std::nullopt;
        }
        const std::size_t offset = start + result.Offset();
        const char* reason = builder->Problem() ? builder->Problem() : Reason(result.Code());
        const bool range = result.Code() == rapidjson::kParseErrorNumberTooBig || builder->Problem();
        if (offset >= text.size() && !range) reason = "syntax error, unexpected end of input";
        Fail(PositionedError(text, offset, reason), error, logError);
    } catch (const std::bad_alloc&) {
        Fail("parse failed: out of memory", error, logError);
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
