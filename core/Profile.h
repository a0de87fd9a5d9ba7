#pragma once
#include <optional>
#include <string>
#include <utility>

#include "core/Stats.h"
#include "platform/json/JsonValue.h"

// The player's profile with the game service: a live view over one dictionary (the save
// document's "Profile"), so whatever it sets is at once part of that dictionary. Only Secure
// is held beside it, and so never saved.
//
// Keys: "id" (-1 until registered), "name", "token", "uniqueid" (part of the save password),
// "savekey", "saved" (1 or 0), "statserial", "stats" (drive statistics not yet sent, oldest
// first).
class Profile {
public:
    // Over a new, empty dictionary.
    Profile() = default;
    // Over `dict`, shared, not copied.
    explicit Profile(JsonDict dict) : _dict(std::move(dict)) {}

    const JsonDict& Dict() const { return _dict; }

    int ID() const;
    void SetID(int id);
    // The text under the key, none when missing or not a text. Setting none stores null.
    std::optional<std::string> Name() const;
    void SetName(std::optional<std::string> name);
    std::optional<std::string> UniqueId() const;
    void SetUniqueId(std::optional<std::string> id);
    std::optional<std::string> SaveKey() const;
    void SetSaveKey(std::optional<std::string> key);
    bool Saved() const;
    void SetSaved(bool saved);
    int StatSerial() const;
    void SetStatSerial(int serial);

    // The list under "stats"; an empty one is stored first when the key is missing. A
    // "stats" that is not a list (a damaged save) gives a null list.
    JsonList Stats();
    void SetStats(JsonList stats);
    // Appends a new empty record and gives a view over it. A "stats" that is not a list is
    // replaced by a new list first (logged), so the drive's statistics are never lost.
    ::Stats AddStats();
    // Removes that very record (by identity) from "stats"; anything else changes nothing.
    void RemoveStats(const ::Stats& s);
    // The newest record, none when there is none.
    std::optional<::Stats> GetNextStats();

    // Set from the login answer; not part of the dictionary.
    bool Secure = false;

private:
    JsonDict _dict;
};
