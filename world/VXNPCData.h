#pragma once
#include <vector>

#include "platform/json/JsonList.h"

// One pedestrian target node of a cell record: its id, its place relative to the cell's origin
// in whole units, and the ids of the nodes a pedestrian may walk on to from it.
// JSON form: [id, posx, posz, target, target, ...]; posy is not part of it.
class VXNPCData {
public:
    VXNPCData() = default;
    explicit VXNPCData(int nodeId) : id(nodeId) {}

    int id = 0;
    int posx = 0;
    int posy = 0;
    int posz = 0;
    std::vector<int> targets;

    // The writer.
    JsonList Data() const;
    // The reader appends to targets (a fresh record has none); false for fewer than 3 items or
    // an item that does not convert.
    bool SetData(const JsonList& list);
};
