/*
 * Turns a JsonValue tree into JSON text without recursion. Write builds a fresh Emitter, whose Run
 * writes the root and then keeps advancing the container on top of _open until that stack is
 * empty. Value appends a scalar to _out at once, but for a list or dictionary it only pushes a
 * frame through Open, so the children are written by later turns of Run's loop. Close pops a frame
 * once its elements are used up. The open frames double as the path from the root, which is how a
 * container inside itself is detected.
 */
#include "platform/json/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/json/JsonDictData.h"
#include "platform/json/JsonListData.h"

namespace {
template <class Number>
void AppendInteger(std::string& out, Number value) {
    // The longest 64-bit value, -9223372036854775808, takes 20 characters, so to_chars cannot run
    // out of room and its error code is not checked.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

template <class Real>
void AppendReal(std::string& out, Real value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[64];
    // The overload follows Real: 0.1f gives "0.1", whereas widening it to double first would give
    // 0.10000000149011612. A whole 3.0 comes out as "3" and gets its ".0" below; "1e+30" already
    // has an exponent and stays as it is.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);  // shortest round trip
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    out += text;
    // Keep it fractional so that it reads back as a Double, not a Long.
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void AppendText(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t run = 0;  // start of the pending run of bytes that need no escape
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Where char is signed, bytes of 0x80 and above would be negative, fail the 0x20 test and
        // be escaped instead of passing through.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        // Flushes the plain bytes before the one being escaped; the run then restarts after it, so
        // the raw byte itself is never copied.
        out.append(text.data() + run, i - run);
        run = i + 1;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xf];
        }
    }
    out.append(text.data() + run, text.size() - run);
    out += '"';
}
}  // namespace

// Walks the tree with an explicit stack: saves and maps may nest deeper than a call stack allows.
class JsonWriter::Emitter {
public:
    explicit Emitter(bool pretty) : _pretty(pretty) {}

    std::string Run(const JsonValue& root) {
        Value(root);
        while (!_open.empty()) {
            Frame& top = _open.back();
            if (top.list) {
                if (top.next < top.list->items.size()) {
                    // next moves on before Value runs, because a push may reallocate _open and
                    // leave top dangling. The item itself lives in the list's own storage, not in
                    // the frame.
                    const JsonValue& item = top.list->items[top.next++];
                    Separate(top);
                    Value(item);  // may push, so `top` is not used after this
                    continue;
                }
            } else {
                const auto& entries = top.dict->entries;
                while (top.next < entries.size() && !Alive(entries[top.next])) ++top.next;
                // Entries that are not alive were skipped before this test, so trailing ones
                // cannot cause a comma with nothing after it.
                if (top.next < entries.size()) {
                    const JsonDictEntry& entry = entries[top.next++];
                    Separate(top);
                    AppendText(_out, entry.Key());
                    _out += _pretty ? ": " : ":";
                    Value(entry.Value());
                    continue;
                }
            }
            Close();
        }
        // _out is a member, so it needs an explicit move; an Emitter is therefore good for one
        // Run.
        return std::move(_out);
    }

private:
    // One container being written. Exactly one of list and dict is set, and both are borrowed from
    // the tree, which must stay unchanged during the write. any is kept apart from next because
    // next also counts skipped dictionary entries: it can be 3 with nothing written yet.
    struct Frame {
        const JsonListData* list;
        const JsonDictData* dict;
        std::size_t next;
        bool any;
        const void* Id() const { return list ? static_cast<const void*>(list) : static_cast<const void*>(dict); }
    };
    // Below this depth the open path is searched directly; deeper, through a set.
    static constexpr std::size_t kScanDepth = 32;

    void Value(const JsonValue& value) {
        switch (value.Kind()) {
            case JsonKind::Null:
                _out += "null";
                break;
            case JsonKind::Bool:
                _out += value.AsBool() ? "true" : "false";
                break;
            case JsonKind::Int:
                AppendInteger(_out, value.AsInt());
                break;
            case JsonKind::Long:
                AppendInteger(_out, value.AsLong());
                break;
            case JsonKind::Float:
                AppendReal(_out, value.AsFloat());
                break;
            case JsonKind::Double:
                AppendReal(_out, value.AsDouble());
                break;
            case JsonKind::String:
                AppendText(_out, value.AsString());
                break;
            case JsonKind::List:
                Open(Frame{ListOf(value), nullptr, 0, false}, '[');
                break;
            case JsonKind::Dict:
                Open(Frame{nullptr, DictOf(value), 0, false}, '{');
                break;
        }
    }

    void Open(const Frame& frame, char bracket) {
        const void* id = frame.Id();
        // Must be checked before the push, or each container would find itself. An object shared
        // by two siblings passes, since Close took it off the path after the first.
        if (OnPath(id)) {
            if (!_cycleLogged)
                Log::Error("JsonWriter: a list or dictionary contains itself; writing null at the repeat");
            _cycleLogged = true;
            _out += "null";
            return;
        }
        _out += bracket;
        _open.push_back(frame);
        // _path is either empty or holds exactly the ids in _open. The push that makes 32 frames
        // copies all of them in; later pushes add one each. On the way back up the set stays in
        // use below that depth until Close has emptied it.
        if (!_path.empty() || _open.size() >= kScanDepth) {
            if (_path.empty())
                for (const Frame& f : _open) _path.insert(f.Id());
            else
                _path.insert(id);
        }
    }

    void Close() {
        // A copy, because pop_back destroys the original.
        const Frame frame = _open.back();
        _open.pop_back();
        if (!_path.empty()) _path.erase(frame.Id());
        // Runs after the pop, so the bracket is indented at its parent's level. An empty container
        // skips the line break and stays "[]" or "{}".
        if (_pretty && frame.any) NewLine();
        _out += frame.list ? ']' : '}';
    }

    bool OnPath(const void* id) const {
        if (!_path.empty()) return _path.count(id) != 0;
        for (const Frame& f : _open)
            if (f.Id() == id) return true;
        return false;
    }

    // Called before each element; the first one gets no comma.
    void Separate(Frame& frame) {
        if (frame.any) _out += ',';
        frame.any = true;
        if (_pretty) NewLine();
    }

    void NewLine() {
        _out += '\n';
        // The container being filled is itself counted in _open, so the root's elements are
        // indented by two spaces.
        _out.append(_open.size() * 2, ' ');
    }

    bool _pretty;
    bool _cycleLogged = false;
    std::string _out;
    std::vector<Frame> _open;
    std::unordered_set<const void*> _path;
};

// std::get throws on another kind, which would terminate the program in a noexcept function, so
// Kind() must be checked first, as Value does.
const JsonListData* JsonWriter::ListOf(const JsonValue& value) noexcept { return std::get<7>(value._v)._data.get(); }
const JsonDictData* JsonWriter::DictOf(const JsonValue& value) noexcept { return std::get<8>(value._v)._data.get(); }

std::string JsonWriter::Write(const JsonValue& value, bool pretty) { return Emitter(pretty).Run(value); }
