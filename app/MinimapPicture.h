#pragma once

struct Options;
class VXMinimap;

// hydrant --minimap-picture FILE.png: loads the city, builds its minimap as the world scene does
// (tiles drawn one cell a frame, or taken from the tile cache in the storage folder when the
// map's version matches) and writes the whole map as one PNG picture.
class MinimapPicture {
public:
    // The process's exit status: 0 when the picture was written, 1 when the map cannot be
    // loaded or the picture cannot be made or written, 128 + the signal when stopped.
    static int Run(const Options& options);

    // Runs frames of dt until the minimap is ready, printing its progress as "<who>: minimap
    // N%" lines; false when a signal stopped it first.
    static bool Build(VXMinimap& minimap, float dt, const char* who);
};
