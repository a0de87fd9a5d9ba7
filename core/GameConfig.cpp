/*
 * Turns the JSON settings into the one current GameConfig, held behind Slot. Current returns it
 * and, when there is none, loads it from the folder named by HYDRANT_CONTENT. Load reads the file
 * and hands its bytes to LoadText, which parses them and lets Parse lay the values over a
 * default-built config through ConfigReader. A bad value or group costs only itself, while an
 * unreadable file or broken JSON gives the built-in settings as a whole. Replacing or resetting
 * the slot destroys the previous object, so references from Current do not survive it.
 */
#include "core/GameConfig.h"

#include <cstdlib>
#include <memory>

#include "platform/engine/Log.h"
#include "platform/json/JsonReader.h"
#include "platform/storage/RegularFile.h"

namespace {

// A function-local static is built on first use, so it is ready even for a caller that runs while
// other static objects are being built. Null means that nothing has been loaded or set, or that
// Reset was called.
std::unique_ptr<GameConfig>& Slot() {
    static std::unique_ptr<GameConfig> current;
    return current;
}

constexpr std::string_view base64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Length and character set are both strict: for length 3, "0AF" passes, while "0af" and "0AF1"
// fail.
bool IsUpperHex(std::string_view s, std::size_t length) {
    if (s.size() != length) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

bool IsUpperLetters(std::string_view s, std::size_t length) {
    if (s.size() != length) return false;
    for (char c : s)
        if (c < 'A' || c > 'Z') return false;
    return true;
}

// Reads the file's values over the defaults, one group at a time, and logs what it skips.
class ConfigReader {
public:
    ConfigReader(const JsonDict& root, std::string_view source) : _root(root), _source(source) {}

    // The null dictionary stands for a missing or mistyped group. The readers below test for it,
    // so the group is logged once here and not again for each ordinary key in it.
    JsonDict Group(std::string_view name) {
        const JsonValue* v = _root.Find(name);
        if (!v) {
            Log::Warning("GameConfig: " + _source + " has no \"" + std::string(name) + "\"; using the defaults");
            return JsonDict::Null();
        }
        if (!v->IsDict()) {
            Log::Warning("GameConfig: " + _source + ": \"" + std::string(name) +
                         "\" is not an object; using the defaults");
            return JsonDict::Null();
        }
        return v->AsDict();
    }

    // Takes the text under group.key when it passes `valid`; logs and keeps `out` otherwise.
    template <class Valid>
    void Text(const JsonDict& group, std::string_view groupName, std::string_view key, std::string& out, Valid valid,
              std::string_view expected, bool secret = false) {
        const std::string where = std::string(groupName) + "." + std::string(key);
        const JsonValue* v = group.IsNull() ? nullptr : group.Find(key);
        if (!v) {
            // A missing group has been logged already; a missing secret is always worth a line.
            if (!group.IsNull() || secret)
                Miss(secret, "GameConfig: " + _source + " has no " + where + "; using the default");
            return;
        }
        const std::string* text = v->GetString();
        // The null test comes first, so `valid` is only handed a real text.
        if (!text || !valid(*text)) {
            // The value itself stays out of the log: it may be one of the secrets.
            Miss(secret,
                 "GameConfig: " + _source + ": " + where + " is not " + std::string(expected) + "; using the default");
            return;
        }
        out = *text;
    }
    // An empty text counts as wrong and keeps the default, so a setting cannot be blanked from the
    // file.
    void Text(const JsonDict& group, std::string_view groupName, std::string_view key, std::string& out) {
        Text(
            group, groupName, key, out, [](const std::string& s) { return !s.empty(); }, "a non-empty text");
    }

    // Takes both characters or neither, so a pair with one bad half leaves both as they were.
    void Base64Pair(const JsonDict& group, char& from, char& to) {
        const JsonValue* v = group.IsNull() ? nullptr : group.Find("base64qon");
        if (!v) {
            if (!group.IsNull()) Log::Warning("GameConfig: " + _source + " has no save.base64qon; using the default");
            return;
        }
        JsonList pair = v->AsList();
        // Gives the byte as 0 to 255, or -1 for anything but a one-byte text. The cast matters
        // where char is signed: byte 0xFF would otherwise become -1 as well. A character outside
        // ASCII takes several bytes in UTF-8 and so gives -1.
        auto one = [&](std::size_t i) -> int {
            const JsonValue item = pair.At(i);
            const std::string* s = item.GetString();
            return s && s->size() == 1 ? static_cast<unsigned char>((*s)[0]) : -1;
        };
        // For example, ["a", "#"] passes, while ["a", "b"] fails because b is in the alphabet. "="
        // is refused because Base64 uses it as padding.
        const int f = one(0), t = one(1);
        // The substitute must not be a Base64 character itself, or the text could not be read back.
        const bool ok = pair.size() == 2 && f >= 0 && t >= 0 &&
                        base64Alphabet.find(static_cast<char>(f)) != std::string_view::npos &&
                        base64Alphabet.find(static_cast<char>(t)) == std::string_view::npos && t != '=' && t > ' ' &&
                        t < 127;
        if (!ok) {
            Log::Warning("GameConfig: " + _source +
                         ": save.base64qon is not [alphabet character, other printable character]; using the default");
            return;
        }
        from = static_cast<char>(f);
        to = static_cast<char>(t);
    }

    // Lists sit at the root of the file and not in a group, so a missing one is logged here.
    void TextList(std::string_view key, std::vector<std::string>& out) {
        const JsonValue* v = _root.Find(key);
        if (!v || !v->IsList()) {
            Log::Warning("GameConfig: " + _source + (v ? ": \"" : " has no \"") + std::string(key) +
                         (v ? "\" is not a list" : "\"") + "; using the defaults");
            return;
        }
        std::vector<std::string> items;
        for (const JsonValue& item : v->AsList()) {
            if (const std::string* s = item.GetString(); s && !s->empty())
                items.push_back(*s);
            else
                Log::Warning("GameConfig: " + _source + ": skipped an entry of \"" + std::string(key) +
                             "\" that is not a text");
        }
        // A list that is present replaces the defaults even when nothing in it was usable: [] or
        // [5] leaves `out` empty.
        out = std::move(items);
    }

    void Ids(std::string_view key, std::vector<std::pair<std::string, std::string>>& out) {
        const JsonValue* v = _root.Find(key);
        if (!v || !v->IsDict()) {
            Log::Warning("GameConfig: " + _source + (v ? ": \"" : " has no \"") + std::string(key) +
                         (v ? "\" is not an object" : "\"") + "; achievement ids are their class names");
            return;
        }
        // Cleared only once the value is known to be an object, so a missing or mistyped one
        // leaves `out` alone. A name skipped below gets no pair, and AchievementId then answers
        // with the name.
        out.clear();
        for (const auto& [name, id] : v->AsDict()) {
            if (const std::string* s = id.GetString(); s && !s->empty())
                out.emplace_back(name, *s);
            else
                Log::Warning("GameConfig: " + _source + ": the id of " + Log::Quote(name) + " is not a text; skipped");
        }
    }

private:
    static void Miss(bool secret, const std::string& line) {
        if (secret)
            Log::Error(line);
        else
            Log::Warning(line);
    }

    JsonDict _root;
    // Owned text, since the view given to the constructor need not outlive that call.
    std::string _source;
};

GameConfig Parse(const JsonDict& root, std::string_view source) {
    GameConfig c;
    ConfigReader r(root, source);

    JsonDict service = r.Group("service");
    r.Text(service, "service", "apiUrl", c.apiUrl);
    // The final `true` marks a secret: a missing or malformed value is logged as an error instead
    // of a warning, even when its whole group is absent.
    r.Text(
        service, "service", "offset", c.apiOffset, [](const std::string& s) { return IsUpperHex(s, 9); },
        "9 upper-case hexadecimal digits", true);
    r.Text(service, "service", "privacyUrl", c.privacyUrl);

    JsonDict save = r.Group("save");
    r.Text(
        save, "save", "password", c.savePassword, [](const std::string& s) { return IsUpperLetters(s, 2); },
        "2 upper-case letters", true);
    r.Base64Pair(save, c.base64qonFrom, c.base64qonTo);

    JsonDict ads = r.Group("ads");
    r.Text(ads, "ads", "videoGameId", c.adsVideoGameId);
    r.Text(ads, "ads", "offerAppKey", c.adsOfferAppKey);

    JsonDict store = r.Group("store");
    r.Text(store, "store", "googlePlay", c.storeLinkGooglePlay);
    r.Text(store, "store", "amazon", c.storeLinkAmazon);
    r.Text(store, "store", "packageId", c.packageId);

    JsonDict social = r.Group("social");
    r.Text(social, "social", "appLink", c.socialAppLink);
    r.Text(social, "social", "webLink", c.socialWebLink);
    r.Text(social, "social", "appPackage", c.socialAppPackage);

    r.TextList("siblingApps", c.siblingApps);
    r.Ids("achievements", c.achievementIds);
    return c;
}

}  // namespace

// Searches in stored order, and the first pair with the name wins. The result is a copy, so it
// outlives a change of settings.
std::string GameConfig::AchievementId(std::string_view className) const {
    for (const auto& [name, id] : achievementIds)
        if (name == className) return id;
    return std::string(className);
}

const GameConfig& GameConfig::Current() {
    auto& slot = Slot();
    // Only an empty slot triggers loading, so settings put in earlier by Load, LoadText or
    // SetCurrent keep the environment variable from being read. An unset and an empty variable
    // count alike.
    if (!slot) {
        const char* folder = std::getenv("HYDRANT_CONTENT");
        if (folder && *folder) {
            // The result can be ignored: Load fills the slot on failure too, so the dereference
            // below does not meet a null pointer.
            Load(folder);
        } else {
            Log::Warning("GameConfig: no content folder given; using the built-in settings");
            slot = std::make_unique<GameConfig>();
        }
    }
    return *slot;
}

bool GameConfig::Load(const std::filesystem::path& contentFolder) {
    const std::filesystem::path path = contentFolder / fileName;
    // Only a regular file, never waiting: a pipe in its place must not hang the start.
    const RegularFile::Contents file = RegularFile::Read(path);
    if (!file.Ok()) {
        Log::Error("GameConfig: cannot read " + path.string() + ": " +
                   (file.status == RegularFile::Status::Missing ? std::string("no such file") : file.error) +
                   "; using the built-in settings");
        // This replaces settings loaded earlier as well: after a failed Load the defaults are
        // current, not the previous file's values.
        Slot() = std::make_unique<GameConfig>();
        return false;
    }
    return LoadText(file.bytes, path.string());
}

bool GameConfig::LoadText(std::string_view text, std::string_view source) {
    std::string error;
    std::optional<JsonDict> root = JsonReader::ParseDict(text, &error);
    if (!root) {
        Log::Error("GameConfig: " + std::string(source) + " is not a JSON object" +
                   (error.empty() ? std::string() : " (" + error + ")") + "; using the built-in settings");
        Slot() = std::make_unique<GameConfig>();
        return false;
    }
    // Parse finishes before the slot is assigned, so an exception in it would leave the old
    // settings in place.
    Slot() = std::make_unique<GameConfig>(Parse(*root, source));
    return true;
}

void GameConfig::SetCurrent(GameConfig config) { Slot() = std::make_unique<GameConfig>(std::move(config)); }

// Leaves the slot empty instead of storing defaults, so the next Current looks at the environment
// and the file again.
void GameConfig::Reset() { Slot().reset(); }
