#pragma once
#include <string>
#include <string_view>

// The preference storage: texts, 32-bit integers and floats by key, kept in the one file
// "prefs.json" of the storage folder (AppStorage). Loaded on first use; changes live in memory
// until Save(), which replaces the file atomically.
//
// Each key keeps the type it was set with: reading it as another type gives the default.
// A corrupt file is logged ("Prefs: ..."), copied to "prefs.json.bad" so the player's data
// survives, and read as empty prefs; the file itself is only replaced by the next Save(). An
// unreadable one (no permission, a folder or a pipe in its place) is an error: it is moved aside
// as "prefs.json.bad", or, when even that fails, never written over (Save fails). Earlier copies
// move on to "prefs.json.bad.1" and "prefs.json.bad.2" (DamagedCopies). When AppStorage switches folders, the next call drops the in-memory state (unsaved
// changes included) and loads the new folder's file. Safe to call from several threads.
//
// File format: {"key": {"t": "s", "v": "text"}, "key2": {"t": "i", "v": 3},
// "key3": {"t": "f", "v": 0.5}}. A float is written as its exact double value in the shortest
// digits that read back to it, so it returns bit for bit; NaN and infinities as a string of
// their 8 hex bits. Texts that are not valid
// UTF-8 are stored as {"t": "x", "v": "<hex bytes>"} and read back as texts.
class Prefs {
public:
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes every key to the file; false (logged) if the write fails.
    static bool Save();
    // Keeps prefs.json as it is on disk among the damaged copies, for a caller that found its part
    // of the file unusable (`why`, logged) and is about to save over it. True when it is kept
    // (or there is no file); false (logged) when the copy cannot be written.
    static bool KeepCopy(std::string_view why);
    // Forgets the in-memory state and reads the file again.
    static void Reload();

    static constexpr std::string_view fileName = "prefs.json";
};
