/*
 * Generates the city map files from a layout and a fire-site table. Run does the file work: it
 * loads the layout, then the table the layout names, passes both to Build and writes what comes
 * back. Build works in memory only, from the checked layout and the sites to the grid, then to one
 * dressed record per cell, and finally to the text of each file. Each stage needs the one before
 * it, and the first that fails ends the run, so nothing is written unless the whole build
 * succeeded.
 */
#include "content/maps/CityMapBuilder.h"

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>

#include "content/maps/CityLayout.h"
#include "content/maps/CityProps.h"
#include "core/FireObjectData.h"
#include "platform/engine/Log.h"
#include "platform/json/JsonList.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonValue.h"
#include "platform/json/JsonWriter.h"
#include "world/VXCellKey.h"

namespace {

// None only when the file can't be opened; an empty file gives an empty text and is left to the
// JSON parser. Binary mode keeps the bytes as they are on disk.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// {"Cells": {...}} with one record per line, so a change shows as the lines of its cells.
std::string CellsText(const std::vector<std::pair<std::string, JsonDict>>& cells, const std::string& tail) {
    // The tail goes between the brace that closes "Cells" and the one that closes the file, so it
    // must be empty or start with a comma. Keys are written without escaping, which suits the cell
    // keys passed in here.
    std::string out = "{\"Cells\": {\n";
    for (std::size_t i = 0; i < cells.size(); ++i) {
        out += "\"" + cells[i].first + "\": " + JsonWriter::Write(cells[i].second);
        // JSON allows no comma after the last member: of two cells, the first has 1 < 2 and gets
        // one, the second has 2 < 2 and doesn't.
        out += i + 1 < cells.size() ? ",\n" : "\n";
    }
    return out + "}" + tail + "}\n";
}

}  // namespace

std::optional<std::vector<CityGrid::Site>> CityMapBuilder::ReadSites(const JsonDict& fireTable) {
    std::vector<CityGrid::Site> sites;
    for (const auto& entry : fireTable) {
        const std::string& key = entry.Key();
        int nr = 0;
        const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), nr);
        // The whole key has to be a number that fits an int: "12" is a site, while "12a", an empty
        // key or a number too large is passed over.
        if (ec != std::errc() || end != key.data() + key.size()) continue;  // a note
        if (!entry.Value().IsList()) {
            Log::Error("CityMapBuilder: fire site " + Log::Quote(key) + " is not a list");
            return std::nullopt;
        }
        const FireObjectData fod(nr, entry.Value().AsList());
        // Checked before X() and Y() are used below, so a site without a valid cell key doesn't
        // reach the grid.
        if (!VXCellKey::Parse(fod.Key)) {
            Log::Error("CityMapBuilder: fire site " + Log::Quote(key) + " has no cell key");
            return std::nullopt;
        }
        sites.push_back({fod.Number, fod.X(), fod.Y(), fod.AccessFrom});
    }
    return sites;
}

std::optional<CityMapBuilder::Files> CityMapBuilder::Build(const JsonDict& layoutDict, const JsonDict& fireTable) {
    const std::optional<CityLayout> layout = CityLayout::Read(layoutDict);
    if (!layout) return std::nullopt;
    const std::optional<std::vector<CityGrid::Site>> sites = ReadSites(fireTable);
    if (!sites) return std::nullopt;
    CityGrid grid;
    if (!grid.Build(*layout, *sites)) return std::nullopt;

    // Records by file: the map's own cells (areas without a sub-level and the links), then
    // each sub-level's, keyed from its own first corner.
    std::vector<std::pair<std::string, JsonDict>> mapCells;
    // Ordered by area index, so the sub-levels come out in the layout's order on every run.
    std::map<int, std::vector<std::pair<std::string, JsonDict>>> subCells;
    for (std::size_t i = 0; i < grid.Cells().size(); ++i) {
        const CityGrid::Cell& c = grid.Cells()[i];
        const JsonDict record = CityProps::Dress(grid, static_cast<int>(i), *layout, *sites).Data();
        // A negative index marks a cell outside every area. For an area with a sub-level the key
        // is shifted to the area's corner: with x.min 20 and y.min 5, cell 23_9 is stored as 3_4.
        const CityLayout::Area* area = c.area >= 0 ? &layout->areas[static_cast<std::size_t>(c.area)] : nullptr;
        if (area && !area->subLevel.empty())
            subCells[c.area].emplace_back(VXCellKey::Make(c.x - area->x.min, c.y - area->y.min), record);
        else
            mapCells.emplace_back(VXCellKey::Make(c.x, c.y), record);
    }

    Files files;
    JsonList subLevels;
    for (const auto& [a, cells] : subCells) {
        const CityLayout::Area& area = layout->areas[static_cast<std::size_t>(a)];
        const std::string name = area.subLevel + ".json";
        // "attach" holds the corner that was subtracted from the keys above: 3_4 with attach 20, 5
        // stands for cell 23_9. The name must match that of the file added below.
        subLevels.Add(JsonDict{{"name", name},
                               {"attach", JsonList{area.x.min, area.y.min}},
                               {"anchor", JsonList{0, 0}},
                               {"loadcells", true},
                               {"loadassets", true}});
        files.emplace_back(name, CellsText(cells, ""));
    }
    // The map's default spawn: where a spawn key without a record falls back to.
    std::string tail = ",\n\"version\": " + std::to_string(layout->version) + ",\n\"spawn\": \"" +
                       VXCellKey::Make(layout->spawnX, layout->spawnY) + "\"";
    if (!subLevels.empty()) tail += ",\n\"SubLevels\": " + JsonWriter::Write(subLevels) + "\n";
    // The map's text is made last because its tail lists the sub-levels gathered in the loop, yet
    // it goes to the front, where callers expect the map.
    files.insert(files.begin(), {layout->map + ".json", CellsText(mapCells, tail)});
    return files;
}

bool CityMapBuilder::Run(const std::filesystem::path& content, std::string_view layoutFile,
                         const std::filesystem::path& outFolder) {
    auto load = [](const std::filesystem::path& path) -> std::optional<JsonDict> {
        const std::optional<std::string> text = ReadFile(path);
        if (!text) {
            Log::Error("CityMapBuilder: cannot read " + Log::Quote(path.string()));
            return std::nullopt;
        }
        std::string error;
        std::optional<JsonDict> d = JsonReader::ParseDict(*text, &error);
        if (!d) Log::Error("CityMapBuilder: " + Log::Quote(path.string()) + ": " + error);
        return d;
    };
    const std::optional<JsonDict> layout = load(content / "maps" / std::string(layoutFile));
    if (!layout) return false;
    const JsonValue* table = layout->Find("fireTable");
    // Tested here because the table must be loaded before Build can start. This is stricter than
    // CityLayout::Read, which lets an empty text through.
    if (!table || !table->IsString() || table->AsString().empty()) {
        Log::Error("CityMapBuilder: the layout names no \"fireTable\"");
        return false;
    }
    const std::optional<JsonDict> fires = load(content / table->AsString());
    if (!fires) return false;
    const std::optional<Files> files = Build(*layout, *fires);
    if (!files) return false;

    std::error_code ec;
    // The error code keeps this call from throwing. It isn't looked at: if the folder can't be
    // made, opening the first file fails and is reported below.
    std::filesystem::create_directories(outFolder, ec);
    for (const auto& [name, text] : *files) {
        const std::filesystem::path path = outFolder / name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing pushes the buffered text out, so a write error shows here and not unseen in the
        // destructor. The test also catches a file that didn't open. Files written before the
        // failing one stay in place.
        if (!out.flush()) {
            Log::Error("CityMapBuilder: cannot write " + Log::Quote(path.string()));
            return false;
        }
        Log::Info("CityMapBuilder: wrote " + Log::Quote(path.string()));
    }
    return true;
}
