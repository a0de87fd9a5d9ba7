#pragma once
#include "platform/json/JsonList.h"
#include "platform/json/JsonValue.h"

// One placed prop of a cell record: its number in the cell, its template, its place relative
// to the cell's origin in whole units (pos0 along x, pos1 along z, pos2 the height), its angles
// in whole degrees (rot the heading, rot1 about x, rot2 about z) and the prop class's own data.
//
// JSON form: [idx, prefabid, pos0, pos1, rot] then pos2, rot1, rot2 when any of them is not 0,
// then custom when there is one: 5, 6, 8 or 9 items.
class VXAssetData {
public:
    int idx = 0;
    int prefabid = 0;
    int pos0 = 0;
    int pos1 = 0;
    int pos2 = 0;
    int rot = 0;
    int rot1 = 0;
    int rot2 = 0;
    JsonValue custom;  // null when the record has none; kept exactly as the reader gave it

    // The writer.
    JsonList Data() const;
    // The reader: false when the list is shorter than 5 items or an integer item does not
    // convert; the fields read before the bad item keep their new values.
    bool SetData(const JsonList& list);

    // The eight integers; custom is not compared.
    bool Equals(const VXAssetData& other) const;
};
