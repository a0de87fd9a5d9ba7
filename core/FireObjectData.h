#pragma once
#include <string>
#include <string_view>

#include "platform/json/JsonList.h"

// One fire site of the city: its row of the fire-site table "ZORData" and its live state. The
// catalogue makes one per row and keeps it for the whole run; the in-game controller's pools and
// the placed fire sites hold these same records (by shared pointer), so a re-read of the table
// updates them in place instead of replacing them (GameDataProperties::LoadFireTable).
//
// A table row is the list [cell key "x_y" (text), category (1, 2 or 4), name (text), highest
// stage, access sides (optional)]; numbers may be written with a fraction and are rounded to
// the nearest whole number, a half to the even neighbour.
class FireObjectData {
public:
    // From the site number and its table row (see ApplyRow). All live fields start at 0.
    FireObjectData(int nr, const JsonList& lst);

    int Number = 0;
    std::string Name;     // empty when the row's name is not a text
    std::string Key;      // the cell key; empty when the row's key is not a text
    int Category = 0;     // a FireCategory value
    int AccessFrom = 15;  // VXDirection flags of the sides the site is reached from; 15 any side

    // When a resting site becomes available again (seconds of QVTools::Seconds); 0: not resting.
    int ResetTime() const { return _resettime; }
    void SetResetTime(int seconds) { _resettime = seconds; }
    // When the current stage of a burning site runs out; 0: not burning.
    int FireTime() const { return _firetime; }
    void SetFireTime(int seconds) { _firetime = seconds; }
    // Seconds the last fight took; set just before the fire report is sent, read by its reward.
    int ExtinguishTime() const { return _extime; }
    void SetExtinguishTime(int seconds) { _extime = seconds; }
    // The current stage, 0 to MaxLod.
    int FireLod() const { return _lod; }
    void SetFireLod(int stage) { _lod = stage; }
    int X() const { return _x; }
    int Y() const { return _y; }
    int MaxLod() const { return _maxlod; }
    float WaterUsed() const { return _waterused; }
    void SetWaterUsed(float litres) { _waterused = litres; }
    int LastGPSDistance() const { return _lastgpsdistance; }
    void SetLastGPSDistance(int cells) { _lastgpsdistance = cells; }

    // Available: neither burning nor resting.
    bool IsAvailable() const { return _resettime == 0 && _firetime == 0; }
    // Resting after it was put out or burnt out.
    bool Burned() const { return _firetime == 0 && _resettime != 0; }
    // Back to available with no water used.
    void Reset();

    // The pools' save entry [Number, ResetTime, FireTime, FireLod]; Deserialize reads items 1 to
    // 3 of such an entry (the caller has read the number).
    JsonList Serialize() const;
    void Deserialize(const JsonList& entry);

    // Takes the table values of a row (number, name, key, cell, category, stage, sides) and
    // leaves the live state alone.
    void ApplyRow(int nr, const JsonList& lst);

    // Whether the table accepts a row: at least 4 items and a key of the form "x_y" (two whole
    // decimal numbers). Otherwise false with the reason in `why`.
    static bool IsValidRow(const JsonList& lst, std::string* why = nullptr);
    // Reads "x_y"; false (x and y untouched) for any other text.
    static bool ParseCellKey(std::string_view key, int& x, int& y);

private:
    int _resettime = 0;
    int _firetime = 0;
    int _extime = 0;
    int _lod = 0;
    int _x = 0;
    int _y = 0;
    int _maxlod = 0;
    float _waterused = 0.0f;
    int _lastgpsdistance = 0;
};
