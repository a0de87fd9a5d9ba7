/*
 * Presents one JSON dictionary as typed profile fields and keeps no copies of them, so what a
 * setter writes is what the next getter reads. Texts go through TextOf and SetText, numbers
 * through the lenient QVTools readers, where a missing key reads as 0. Drive records are appended
 * to the end of "stats" and read from that end, and RemoveStats takes one out again by its view.
 */
#include "core/Profile.h"

#include "core/QVTools.h"
#include "platform/engine/Log.h"

namespace {

std::optional<std::string> TextOf(const JsonDict& dict, std::string_view key) {
    const JsonValue* v = dict.Find(key);
    // Null counts as none here, so a text cleared through SetText reads back as none although its
    // key still exists.
    if (const std::string* s = v ? v->GetString() : nullptr) return *s;
    return std::nullopt;
}

void SetText(JsonDict& dict, std::string_view key, std::optional<std::string> text) {
    if (text)
        dict.Set(key, std::move(*text));
    else
        dict.Set(key, JsonValue());
}

}  // namespace

int Profile::ID() const { return QVTools::GetDictInt("id", _dict); }
void Profile::SetID(int id) { _dict.Set("id", id); }
std::optional<std::string> Profile::Name() const { return TextOf(_dict, "name"); }
void Profile::SetName(std::optional<std::string> name) { SetText(_dict, "name", std::move(name)); }
std::optional<std::string> Profile::UniqueId() const { return TextOf(_dict, "uniqueid"); }
void Profile::SetUniqueId(std::optional<std::string> id) { SetText(_dict, "uniqueid", std::move(id)); }
std::optional<std::string> Profile::SaveKey() const { return TextOf(_dict, "savekey"); }
void Profile::SetSaveKey(std::optional<std::string> key) { SetText(_dict, "savekey", std::move(key)); }
bool Profile::Saved() const { return QVTools::GetDictInt("saved", _dict) != 0; }
void Profile::SetSaved(bool saved) { _dict.Set("saved", saved ? 1 : 0); }
int Profile::StatSerial() const { return QVTools::GetDictInt("statserial", _dict); }
void Profile::SetStatSerial(int serial) { _dict.Set("statserial", serial); }

JsonList Profile::Stats() {
    // Storing the empty list is what makes a new profile save "stats": [].
    if (!_dict.Has("stats")) _dict.Set("stats", JsonList());
    return _dict.Get("stats").AsList();
}

void Profile::SetStats(JsonList stats) { _dict.Set("stats", JsonValue(std::move(stats))); }

::Stats Profile::AddStats() {
    JsonList list = Stats();
    if (list.IsNull()) {
        Log::Warning("Profile: \"stats\" is not a list; starting a new one");
        list = JsonList();
        // The handle and the dictionary share one list, so the record added below also lands in
        // the profile.
        _dict.Set("stats", list);
    }
    JsonDict record;
    list.Add(record);
    return ::Stats(record);
}

void Profile::RemoveStats(const ::Stats& s) {
    // Looks the key up directly, because Stats() would store an empty list just to remove nothing
    // from it.
    const JsonValue* v = _dict.Find("stats");
    if (!v || !v->IsList() || s.Dict().IsNull()) return;
    v->AsList().Remove(JsonValue(s.Dict()));
}

std::optional<::Stats> Profile::GetNextStats() {
    JsonList list = Stats();
    if (list.empty()) return std::nullopt;
    // AddStats appends, so the last entry is the newest.
    JsonDict last = list[list.size() - 1].AsDict();
    // An entry that is not a dictionary cannot be a record; a view over nothing would only
    // fail later, so report none.
    if (last.IsNull()) return std::nullopt;
    return ::Stats(last);
}
