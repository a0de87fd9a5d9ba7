#pragma once

struct Options;

// hydrant --test-road SECONDS [--truck ID]: one truck of the catalogue (content/gamedata), from
// its template and assembled from its record as the game spawns it, on a flat straight road at
// full throttle (automatic gearbox) for SECONDS of game time. Prints a table of speed, gear,
// engine speed and fuel every second, then the times from 0 to 50 and 0 to 80 km/h.
class TestRoad {
public:
    // Exit status: 0, 1 when the catalogue or the truck cannot be read, 128 + the signal when
    // SIGINT or SIGTERM stopped it (after its summary).
    static int Run(const Options& options);
};
