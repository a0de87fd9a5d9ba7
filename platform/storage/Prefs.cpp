/*
 * Holds typed values in a map in memory and carries them to and from one JSON file. The public
 * calls reach the shared state through Loaded, which takes the mutex and runs Load when nothing
 * has been read yet or the storage folder was switched; Reload takes the mutex itself. Load builds
 * the map through Parse and Decode and has DamagedCopies put an unusable file aside, while Save
 * goes the other way through Encode. The mutex is not recursive, so code holding the lock must not
 * call a Prefs method.
 */
#include "platform/storage/Hex.h"
#include "platform/storage/Prefs.h"

#include "platform/engine/Log.h"
#include "platform/storage/AppStorage.h"
#include "platform/storage/DamagedCopies.h"

#include <nlohmann/json.hpp>

#include <bit>
#include <filesystem>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <variant>

namespace {

using Value = std::variant<std::string, int, float>;
using Values = std::map<std::string, Value, std::less<>>;

// The one state behind the static methods; its fields are touched only with `mutex` held.
struct PrefsState {
    std::mutex mutex;
    Values values;
    // Needed beside `generation`, which may be 0 both here and in AppStorage before a first
    // SetFolder.
    bool loaded = false;
    bool blocked = false;          // the file could be neither read nor moved aside: never written over
    std::uint64_t generation = 0;  // AppStorage folder the values came from
};

// Built on first use, which C++ makes thread-safe, so a call made during static initialisation
// works too.
PrefsState& State() {
    static PrefsState state;
    return state;
}

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF): the JSON writer
// refuses anything else.
bool IsUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t extra;
        std::uint32_t code;
        // The lead byte gives the number of continuation bytes and the top bits of the code. C0
        // and C1 are left out because they could only start overlong forms of plain ASCII.
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1, code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2, code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3, code = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (i + extra >= s.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            unsigned char next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: C3 A9 starts with 3 and gives (3 << 6) | 0x29
            // = 0xE9.
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms and surrogates show only in the finished code: E0 80 80 gives 0, below
        // 0x800, and ED A0 80 gives 0xD800.
        if ((extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000) || code > 0x10FFFF ||
            (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// Each braced list of pairs that start with a string becomes a JSON object. "t" records the type
// so that Decode can restore the same variant alternative, which a bare number could not tell it.
nlohmann::json Encode(const Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        if (IsUtf8(*text)) return {{"t", "s"}, {"v", *text}};
        return {{"t", "x"}, {"v", Hex::Encode(*text)}};
    }
    if (const auto* number = std::get_if<int>(&value)) return {{"t", "i"}, {"v", *number}};
    float f = std::get<float>(value);
    if (std::isfinite(f)) {
        // The double holds the float exactly, and the writer's shortest digits give that double
        // back, so the float returns bit for bit.
        return {{"t", "f"}, {"v", static_cast<double>(f)}};
    }
    // JSON has no NaN or infinity; keep the exact bits (NaN payloads included).
    std::uint32_t bits = std::bit_cast<std::uint32_t>(f);
    std::string hex;
    // Takes four bits at a time from the top, leading zeros included, so there are exactly 8
    // digits: infinity, 0x7F800000, becomes "7f800000".
    for (int shift = 28; shift >= 0; shift -= 4) hex.push_back("0123456789abcdef"[(bits >> shift) & 15]);
    return {{"t", "f"}, {"v", hex}};
}

// The reverse of Encode. An unknown tag, a value of the wrong JSON kind or a number out of range
// gives none, which makes Parse refuse the whole file.
std::optional<Value> Decode(const nlohmann::json& entry) {
    if (!entry.is_object()) return std::nullopt;
    auto type = entry.find("t");
    auto value = entry.find("v");
    if (type == entry.end() || value == entry.end() || !type->is_string()) return std::nullopt;
    const std::string& t = type->get_ref<const std::string&>();
    if (t == "s" && value->is_string()) return Value(value->get<std::string>());
    if (t == "x" && value->is_string()) {
        if (auto bytes = Hex::Decode(value->get_ref<const std::string&>())) return Value(std::move(*bytes));
        return std::nullopt;
    }
    // The parser holds non-negative integers as unsigned, and is_number_integer is true for those
    // as well. This branch must come first: read as int64, 18446744073709551615 would turn into -1
    // and pass the range check below.
    if (t == "i" && value->is_number_unsigned()) {
        auto n = value->get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return Value(static_cast<int>(n));
    }
    // Only negative numbers from a parsed file get here; -2147483648 is the lowest one accepted.
    if (t == "i" && value->is_number_integer()) {
        auto n = value->get<std::int64_t>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return std::nullopt;
        return Value(static_cast<int>(n));
    }
    if (t == "f" && value->is_number()) {
        double d = value->get<double>();
        // A double such as 1e39 has no float to go to, and casting it would be undefined, so it is
        // refused.
        if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
        return Value(static_cast<float>(d));
    }
    if (t == "f" && value->is_string()) {
        const std::string& hex = value->get_ref<const std::string&>();
        auto bytes = Hex::Decode(hex);
        // Hex::Decode accepts any even length, so the size is checked as well: "7f80" decodes but
        // is not a whole float.
        if (hex.size() != 8 || !bytes) return std::nullopt;
        std::uint32_t bits = 0;
        // Highest byte first, matching Encode. The unsigned char keeps bytes from 0x80 up from
        // being sign-extended into the bits above.
        for (unsigned char c : *bytes) bits = (bits << 8) | c;
        return Value(std::bit_cast<float>(bits));
    }
    return std::nullopt;
}

// The whole file or nothing: a file we do not fully understand is not half-used.
std::optional<Values> Parse(const std::string& text, std::string& why) {
    try {
        // The last argument turns parse exceptions off, so bad syntax comes back as a discarded
        // value; the try block covers what else may throw, such as running out of memory.
        nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
        if (doc.is_discarded()) {
            why = "not valid JSON";
            return std::nullopt;
        }
        if (!doc.is_object()) {
            why = "not a JSON object";
            return std::nullopt;
        }
        Values values;
        std::size_t number = 0;
        for (const auto& [key, entry] : doc.items()) {
            // Counts from 1: with keys "a", "b" and "c" and a bad "b", the message says entry 2 of
            // 3.
            ++number;
            auto value = Decode(entry);
            if (!value) {
                // Named by its place in key order, not by its text: a damaged file's keys and values
                // may be anything, parts of the save included.
                why = "entry " + std::to_string(number) + " of " + std::to_string(doc.size()) +
                      " (in key order) is not a stored value";
                return std::nullopt;
            }
            values.emplace(key, std::move(*value));
        }
        return values;
    } catch (const std::exception& e) {
        why = e.what();
        return std::nullopt;
    }
}

// The caller must hold the mutex. The state is reset first, so whichever way this returns, the map
// holds this folder's values or nothing, and `loaded` stays true so that a bad file is not read
// again on each call.
void Load(PrefsState& state) {
    state.values.clear();
    state.loaded = true;
    state.blocked = false;
    // Noted before the folder is read: a switch after this line makes the numbers differ, and the
    // next call loads again.
    state.generation = AppStorage::FolderGeneration();
    const std::filesystem::path folder = AppStorage::Folder();
    auto text = AppStorage::ReadFile(Prefs::fileName);
    if (!text) {
        std::error_code ec;
        // symlink_status does not follow links, so a link whose target is gone counts as an entry
        // in the way and not as a first run.
        if (!std::filesystem::exists(std::filesystem::symlink_status(folder / Prefs::fileName, ec)))
            return;  // the first run: nothing saved yet
        // Unreadable (no permission, a folder or a pipe in its place): the player's data may be
        // in it, so it goes aside before anything is saved in its place.
        std::string error;
        if (DamagedCopies::MoveAside(folder, Prefs::fileName, error)) {
            Log::Error("Prefs: cannot read prefs.json; it is moved aside as " +
                       DamagedCopies::Name(Prefs::fileName, 0) + " and the game starts with empty prefs");
        } else {
            // Stays set until the next Load, that is, a folder switch or Reload; until then Save
            // refuses while gets and sets go on in memory.
            state.blocked = true;
            Log::Error("Prefs: cannot read prefs.json, nor move it aside (" + error +
                       "); it is not written over, and nothing is saved");
        }
        return;
    }
    std::string why;
    auto values = Parse(*text, why);
    if (!values) {
        // Keep the player's data where the next Save cannot overwrite it.
        std::string error;
        const bool kept = DamagedCopies::Keep(folder, Prefs::fileName, *text, error);
        Log::Error("Prefs: prefs.json is corrupt (" + why + "), starting with empty prefs; " +
                   (kept ? "a copy is kept as " + DamagedCopies::Name(Prefs::fileName, 0)
                         : "could not keep a copy (" + error + ")"));
        return;
    }
    state.values = std::move(*values);
}

// Locks the state and makes sure it belongs to the current storage folder.
std::unique_lock<std::mutex> Loaded(PrefsState& state) {
    // The lock is returned still held. Callers must keep it in a named variable for as long as
    // they use the map or an iterator into it.
    std::unique_lock lock(state.mutex);
    if (!state.loaded || state.generation != AppStorage::FolderGeneration()) Load(state);
    return lock;
}

template <typename T>
T Get(std::string_view key, T defaultValue) {
    PrefsState& state = State();
    auto lock = Loaded(state);
    auto it = state.values.find(key);
    if (it == state.values.end()) return defaultValue;
    // No conversion between types: after SetInt("a", 3), GetFloat("a", 1.5f) returns 1.5. The
    // value is copied out before the lock is released.
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    return defaultValue;
}

void Set(std::string_view key, Value value) {
    // Keys have no hex fallback as texts do, and the JSON writer throws on bad UTF-8, so one such
    // key would make each later Save fail.
    if (!IsUtf8(key)) {
        Log::Error("Prefs: refused a key that is not valid UTF-8");
        return;
    }
    PrefsState& state = State();
    auto lock = Loaded(state);
    // Replaces the type along with the value, so a key can change from int to text.
    state.values.insert_or_assign(std::string(key), std::move(value));
}

}  // namespace

// Apart from Get because the default is a view while the map holds std::string, and the result
// must own its text.
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    PrefsState& state = State();
    auto lock = Loaded(state);
    auto it = state.values.find(key);
    if (it != state.values.end())
        if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
    return std::string(defaultValue);
}

void Prefs::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }
int Prefs::GetInt(std::string_view key, int defaultValue) { return Get<int>(key, defaultValue); }
void Prefs::SetInt(std::string_view key, int value) { Set(key, value); }
float Prefs::GetFloat(std::string_view key, float defaultValue) { return Get<float>(key, defaultValue); }
void Prefs::SetFloat(std::string_view key, float value) { Set(key, value); }

// True whatever the type, so a getter of another type may still return its default.
bool Prefs::HasKey(std::string_view key) {
    PrefsState& state = State();
    auto lock = Loaded(state);
    return state.values.find(key) != state.values.end();
}

void Prefs::DeleteKey(std::string_view key) {
    PrefsState& state = State();
    auto lock = Loaded(state);
    // Deleting a key that is not there does nothing.
    if (auto it = state.values.find(key); it != state.values.end()) state.values.erase(it);
}

// Clears memory only; the file keeps its entries until Save.
void Prefs::DeleteAll() {
    PrefsState& state = State();
    auto lock = Loaded(state);
    state.values.clear();
}

// The mutex is held through the disk write, so other threads' changes wait and the file is one
// consistent snapshot.
bool Prefs::Save() {
    PrefsState& state = State();
    auto lock = Loaded(state);
    std::string text;
    try {
        // Starts as an object because a default json value is null: an empty map must be written
        // as "{}", which Parse accepts, and not as "null", which it refuses.
        nlohmann::json doc = nlohmann::json::object();
        for (const auto& [key, value] : state.values) doc[key] = Encode(value);
        text = doc.dump(1, '\t');
        text.push_back('\n');
    } catch (const std::exception& e) {
        Log::Error(std::string("Prefs: cannot encode prefs: ") + e.what());
        return false;
    }
    if (state.blocked) {
        Log::Error("Prefs: not saving over prefs.json, which could not be read");
        return false;
    }
    if (!AppStorage::WriteFile(fileName, text)) {
        Log::Error("Prefs: saving prefs.json failed");
        return false;
    }
    return true;
}

// Copies what is on disk, so unsaved changes are not in it. If Loaded has just found the file
// corrupt, Load has already kept these bytes and Keep adds no second copy.
bool Prefs::KeepCopy(std::string_view why) {
    PrefsState& state = State();
    auto lock = Loaded(state);
    auto text = AppStorage::ReadFile(fileName);
    if (!text) return !AppStorage::Exists(fileName);  // nothing stored, nothing to keep
    std::string error;
    if (DamagedCopies::Keep(AppStorage::Folder(), fileName, *text, error)) {
        Log::Warning("Prefs: " + std::string(why) + "; prefs.json as stored is kept as " +
                     DamagedCopies::Name(fileName, 0));
        return true;
    }
    Log::Error("Prefs: " + std::string(why) + "; could not keep a copy of prefs.json (" + error + ")");
    return false;
}

// Bypasses Loaded, which could read the file once just before this reads it again.
void Prefs::Reload() {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    Load(state);
}
