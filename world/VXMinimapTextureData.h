#pragma once
#include <memory>
#include <string>
#include <utility>

class Texture2D;

// One minimap tile: its image while it is loaded, and the cache file it is loaded from.
class VXMinimapTextureData {
public:
    VXMinimapTextureData(std::shared_ptr<Texture2D> tex, bool cache, std::string path)
        : tex(std::move(tex)), cache(cache), path(std::move(path)) {}

    std::shared_ptr<Texture2D> tex;  // none while the tile is out of view
    bool cache = true;               // the image lives in its cache file
    std::string path;                // the cache file's name in the storage folder
};
