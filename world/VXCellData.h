#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/json/JsonDict.h"
#include "world/VXAssetData.h"
#include "world/VXNPCData.h"

class VXCell;
class VXSubLevel;

// The map record of one grid place: the road-cell template it shows, its props, which props
// serve the template's destination slots, its height and its pedestrian network. The world
// manager keeps one per place under the cell key.
//
// JSON form: {"id", "dst", "alt", "assets", "npcs"}, each key but "id" written only when it says
// something (see Data()).
class VXCellData {
public:
    VXCellData() = default;
    VXCellData(int prefabId, VXCell* liveCell);

    int prefabid = 0;
    Ref<VXCell> cell;              // the live cell showing the place, if any
    std::uint32_t randomseed = 0;  // not read or written by the JSON form
    bool destinations = false;
    int altitude = 0;
    std::optional<std::vector<int>> destassets;  // per destination slot: a prop idx, < 0 unbound
    std::vector<VXAssetData> assets;
    std::optional<std::vector<VXNPCData>> npctargets;
    int maxnpcs = 0;
    int minnpcs = 0;
    std::shared_ptr<VXSubLevel> sublevel;  // set by the map loader, not by the reader

    // The writer.
    JsonDict Data() const;
    // The reader. False at the first thing it cannot read; what was read before stays. Never
    // touches cell, randomseed or sublevel, and ignores keys it does not know.
    bool SetData(const JsonDict& dict);

    // The template id in decimal.
    std::string ToString() const { return std::to_string(prefabid); }
};
