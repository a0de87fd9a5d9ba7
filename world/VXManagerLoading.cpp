/*
 * Reads a map and its sub-levels from JSON resources into the cell records, then sets up the
 * default spawn, level version and level materials. LoadWorld drives it: the file name is cut to a
 * resource name, LoadTextResource reads the text from the map folder, ParseText turns it into a
 * dictionary, and LoadCells writes each cell into _cells. The map's own cells go in first, then
 * those of each sub-level with their keys moved. The first error is logged and ends the load with
 * false; records added up to then stay, as nothing is rolled back.
 */
#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/GameDataProperties.h"
#include "core/QVTools.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/json/JsonList.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonValue.h"
#include "platform/render/Material.h"
#include "world/VXCellData.h"
#include "world/VXCellKey.h"
#include "world/VXClimate.h"
#include "world/VXManager.h"
#include "world/VXMinimap.h"

namespace {

std::filesystem::path& MapFolderSlot() {
    static std::filesystem::path folder;
    return folder;
}

// The part of a path after its last "/" or "\".
std::string_view FileName(std::string_view path) {
    const std::size_t cut = path.find_last_of("/\\");
    // A path that ends in a separator gives an empty name, which LoadWorld then refuses for having
    // no extension.
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

// A file name cut before its last "." (whole when it has none).
std::string_view Stem(std::string_view name) {
    // A name such as ".json" gives an empty stem, which IsResourceName refuses later on.
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

std::optional<JsonDict> ParseText(std::string_view resource, const std::string& text) {
    std::string error;
    std::optional<JsonDict> d = JsonReader::ParseDict(text, &error);
    if (!d) Log::Error("VXManager: map resource " + Log::Quote(resource) + " is not a JSON object: " + error);
    return d;
}

// Both steps log their own failure, so a caller can return on an empty result without another
// message.
std::optional<JsonDict> ParseResource(std::string_view resource) {
    std::optional<std::string> text = VXManager::LoadTextResource(resource);
    if (!text) return std::nullopt;
    return ParseText(resource, *text);
}

}  // namespace

// --- Resources ---------------------------------------------------------------------------

bool VXManager::IsResourceName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        // No dot, slash or colon gets through, so the name joined to the folder in
        // LoadTextResource stays one file name directly in it. The ranges are spelled out so that
        // the result does not depend on the locale.
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

void VXManager::SetMapFolder(std::filesystem::path folder) { MapFolderSlot() = std::move(folder); }

// A folder given to SetMapFolder wins; otherwise it is "maps" below the content folder. An empty
// path means that neither is known, and LoadTextResource reports that.
std::filesystem::path VXManager::MapFolder() {
    if (!MapFolderSlot().empty()) return MapFolderSlot();
    const std::filesystem::path content = GameDataProperties::ContentFolder();
    return content.empty() ? std::filesystem::path() : content / "maps";
}

std::optional<std::string> VXManager::LoadTextResource(std::string_view name) {
    if (!IsResourceName(name)) {
        // Quoted: the name may hold anything a map or a save carries.
        Log::Error("VXManager: " + Log::Quote(name) + " is not a map resource name (letters, digits, _ and -)");
        return std::nullopt;
    }
    const std::filesystem::path folder = MapFolder();
    if (folder.empty()) {
        Log::Error("VXManager: no content folder to load map resource " + Log::Quote(name) + " from");
        return std::nullopt;
    }
    const std::filesystem::path path = folder / (std::string(name) + ".json");
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // An empty file puts the fail state on text, not on in, so it counts as read and yields an
    // empty string. The JSON parser gets to judge it.
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        Log::Error("VXManager: cannot read map resource " + Log::Quote(name) + " (" + Log::Quote(path.string()) + ")");
        return std::nullopt;
    }
    return text.str();
}

// --- Loading --------------------------------------------------------------------------------

void VXManager::Start() {
    if (LoadMap) LoadWorld(SavePath);
}

bool VXManager::LoadWorld(std::string_view name) {
    // A path is cut to its last part: "saves/city.json" is kept as "city.json" and loaded as the
    // resource "city". The extension must be there but does not choose the file, since
    // LoadTextResource adds ".json" itself.
    _mapname = std::string(FileName(name));
    const std::size_t dot = _mapname.rfind('.');
    if (dot == std::string::npos) {
        Log::Error("VXManager: map file name " + Log::Quote(_mapname) + " has no extension");
        return false;
    }
    // A view into _mapname, used again in the sub-level loop, so _mapname must not change before
    // the load is over.
    const std::string_view resource = std::string_view(_mapname).substr(0, dot);
    std::optional<std::string> text = LoadTextResource(resource);
    if (!text) return false;
    // Once the map's text is there the old spawn point is gone, even if the text is broken.
    ForgetSpawnPoint();
    std::optional<JsonDict> map = ParseText(resource, *text);
    if (!map) return false;

    const JsonValue* cells = map->Find("Cells");
    if (!cells || !cells->IsDict()) {
        Log::Error("VXManager: map " + Log::Quote(_mapname) + " has no \"Cells\" object");
        return false;
    }
    // Comes before the choice of spawn, which asks _cells whether the named cell has a record.
    if (!LoadCells(cells->AsDict(), nullptr)) return false;

    // Where a spawn lands when its key has no record: the map's "spawn", else its first cell.
    _defaultSpawn.clear();
    const std::optional<std::string> spawn = QVTools::GetDictString("spawn", *map);
    // The sub-levels are not loaded yet at this point, so a spawn that only one of them would
    // supply falls back to the map's first cell.
    if (spawn && _cells.Has(*spawn)) {
        _defaultSpawn = *spawn;
    } else if (!cells->AsDict().empty()) {
        _defaultSpawn = cells->AsDict().begin()->Key();
        if (map->Has("spawn"))
            Log::Warning("VXManager: the spawn " + (spawn ? Log::Quote(*spawn) : std::string("of map")) + " of map " +
                         Log::Quote(_mapname) + " is not a cell with a record; its default spawn is the first cell " +
                         Log::Quote(_defaultSpawn));
    }

    // A map without a version leaves _levelVersion at the value it had before.
    if (const JsonValue* version = map->Find("version")) {
        if (!version->IsNumber() && !version->IsString())
            Log::Warning("VXManager: the \"version\" of map " + Log::Quote(_mapname) + " is not a number; read as " +
                         std::to_string(QVTools::GetDictInt("version", *map)));
        _levelVersion = QVTools::GetDictInt("version", *map);
    }

    if (const JsonValue* subs = map->Find("SubLevels")) {
        if (!subs->IsList()) {
            Log::Error("VXManager: \"SubLevels\" of map " + Log::Quote(_mapname) + " is not a list");
            return false;
        }
        // Collected aside and moved into SubLevels after the last one has loaded, so a failure on
        // the way leaves the former list in place.
        std::vector<std::shared_ptr<VXSubLevel>> list;
        std::vector<std::string> merged{std::string(resource)};  // a map is never its own sub-level
        for (const JsonValue& element : subs->AsList()) {
            std::shared_ptr<VXSubLevel> sub = element.IsDict() ? VXSubLevel::Read(element.AsDict()) : nullptr;
            if (!sub) {
                Log::Error("VXManager: a sub-level of map " + Log::Quote(_mapname) +
                           " lacks a name or whole-number attach and anchor cells");
                return false;
            }
            // Compared by stem, because that is what gets loaded: in the map "city.json" a
            // sub-level named "city.json" or "city.dat" is refused as the map itself, and two
            // names that differ only in extension count as the same one.
            const std::string subResource(Stem(sub->Name));
            if (std::find(merged.begin(), merged.end(), subResource) != merged.end()) {
                Log::Error("VXManager: map " + Log::Quote(_mapname) + " names " + Log::Quote(sub->Name) +
                           (subResource == resource ? " as its own sub-level" : " as a sub-level twice") +
                           "; the sub-levels are not loaded");
                return false;
            }
            merged.push_back(subResource);
            list.push_back(sub);
            std::optional<JsonDict> level = ParseResource(subResource);
            if (!level) return false;
            sub->LoadCells = true;
            sub->LoadAssets = true;
            const JsonValue* subCells = level->Find("Cells");
            if (!subCells || !subCells->IsDict()) {
                Log::Error("VXManager: sub-level " + Log::Quote(sub->Name) + " has no \"Cells\" object");
                return false;
            }
            if (!LoadCells(subCells->AsDict(), sub)) return false;
        }
        SubLevels = std::move(list);
    }

    SetLevelMaterials(_mapname);
    // With a minimap the controller asks for the spawn point once the world is ready.
    if (IsReady() && !SpawnCell.empty()) InitializeSpawn(SpawnCell, VXNone);
    return true;
}

// Takes the members in order and stops at the first bad one, leaving the records before it in
// _cells. A null sublvl means the map's own cells, whose keys are used as written.
bool VXManager::LoadCells(const JsonDict& cells, const std::shared_ptr<VXSubLevel>& sublvl) {
    for (const auto& member : cells) {
        std::string key = member.Key();
        // Keys must be written as the grid writes them, or no cell would ever find its record.
        std::optional<VXCellKey::XY> xy = VXCellKey::Parse(key);
        if (!xy || VXCellKey::Make(xy->x, xy->y) != key) {
            Log::Error("VXManager: " + Log::Quote(key) + " is not a cell key" +
                       (sublvl ? " in sub-level " + Log::Quote(sublvl->Name) : ""));
            return false;
        }
        if (sublvl) {
            // A sub-level's keys are written in its own grid and are moved to the map's grid here.
            // From here on the messages name the moved key.
            std::optional<std::string> moved = sublvl->GetKey(key);
            if (!moved) {
                Log::Error("VXManager: cell " + key + " of sub-level " + Log::Quote(sublvl->Name) + " lands off the grid");
                return false;
            }
            key = std::move(*moved);
        }
        if (!member.Value().IsDict()) {
            Log::Error("VXManager: the record of cell " + key + " is not an object");
            return false;
        }
        // A key that already has a record gets the same one back, so a sub-level cell moved onto
        // an occupied place reads its data into that record and takes over its sublevel link.
        VXCellData& record = _cells.GetOrAdd(key);
        record.sublevel = sublvl;
        if (!record.SetData(member.Value().AsDict())) {
            Log::Error("VXManager: cannot read the record of cell " + key);
            return false;
        }
    }
    return true;
}

void VXManager::SetLevelMaterials(std::string_view name) {
    for (const VXLevelMaterial& level : LevelMaterials) {
        // LevelName has to contain the given name, not equal it: "levels/city.json" matches
        // "city.json". The first match is applied and ends the search, so the order of
        // LevelMaterials matters.
        if (level.LevelName.find(name) == std::string::npos) continue;
        // The shared materials change, so every object that uses a base shows its override.
        for (const VXMaterialSwap& swap : level.Swap)
            if (swap.Base && swap.Override) QVTools::CopyMaterial(*swap.Base, *swap.Override);
        // The overrides are now the day and no-snow looks of the climate's material sets.
        if (VXClimate* climate = VXClimate::Instance()) climate->UpdateMaterials(level.Swap);
        return;
    }
}

// Ready once the minimap has built its tiles; the world has no minimap yet, so at once.
// The map is drawn for the minimap before anything may use the world.
bool VXManager::IsReady() const {
    // A null minimap counts as ready, so LoadWorld places the spawn itself in that case.
    const VXMinimap* minimap = VXMinimap::Instance();
    return !minimap || minimap->IsReady();
}
