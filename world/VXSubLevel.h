#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/JsonDict.h"
#include "platform/math/Vector2.h"

// A second map merged into the grid: its cells land so that its own cell AnchorLocation sits on
// the merged grid's cell AttachLocation.
class VXSubLevel {
public:
    std::string Name;  // the sub-level's map file name
    Vector2 AttachLocation;
    Vector2 AnchorLocation;
    bool LoadCells = false;
    bool LoadAssets = false;
    bool AttachFoldout = false;  // authoring display state
    bool AnchorFoldout = false;
    bool Foldout = false;

    // From a sub-level object of the map: "name", "attach" [x, y], "anchor" [x, y] (whole
    // numbers within the key range), "loadcells", "loadassets". None when the object lacks one
    // of the first three or a location is not two whole numbers.
    static std::shared_ptr<VXSubLevel> Read(const JsonDict& d);

    // The merged grid's key of this sub-level's key dkey, and the way back. None when dkey is
    // not a valid key or the result would leave the key range.
    std::optional<std::string> GetKey(std::string_view dkey) const;
    std::optional<std::string> GetReverseKey(std::string_view dkey) const;

private:
    std::optional<std::string> Moved(std::string_view dkey, int sign) const;
};
