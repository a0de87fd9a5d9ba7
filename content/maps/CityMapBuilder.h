#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/maps/CityGrid.h"
#include "platform/json/JsonDict.h"

// Generates the city map from a layout description and the fire-site table: the map resource
// (its "Cells", "version" and "SubLevels") and one file per sub-level, one cell record per line.
// The same layout and table always give the same bytes.
class CityMapBuilder {
public:
    static constexpr std::string_view kLayoutFile = "VXCityLayout.json";

    // File name and text, the map first, then its sub-levels.
    using Files = std::vector<std::pair<std::string, std::string>>;

    // None after logging the problem.
    static std::optional<Files> Build(const JsonDict& layout, const JsonDict& fireTable);

    // Reads <content>/maps/<layoutFile> and the fire table it names (relative to <content>),
    // builds and writes the files into outFolder. False after logging the problem.
    static bool Run(const std::filesystem::path& content, std::string_view layoutFile,
                    const std::filesystem::path& outFolder);

    // The sites of a "ZORData" table in table order; keys that are not site numbers are notes.
    // None when a site's cell key is not "x_y".
    static std::optional<std::vector<CityGrid::Site>> ReadSites(const JsonDict& fireTable);
};
