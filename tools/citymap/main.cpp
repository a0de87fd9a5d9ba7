// citymap: generates the city map from its layout description and the fire-site table.
//
//   citymap [CONTENT [OUT [LAYOUT]]]
//
// CONTENT is the content folder (default: $HYDRANT_CONTENT, else ./content), OUT the folder the
// map files go to (default: CONTENT/maps), LAYOUT the layout file in CONTENT/maps (default:
// VXCityLayout.json). Commit the layout together with the files it writes.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/maps/CityMapBuilder.h"

int main(int argc, char** argv) {
    const char* env = std::getenv("HYDRANT_CONTENT");
    const std::filesystem::path content = argc > 1 ? argv[1] : env && *env ? env : "content";
    const std::filesystem::path out = argc > 2 ? std::filesystem::path(argv[2]) : content / "maps";
    const std::string layout = argc > 3 ? argv[3] : std::string(CityMapBuilder::kLayoutFile);
    return CityMapBuilder::Run(content, layout, out) ? EXIT_SUCCESS : EXIT_FAILURE;
}
