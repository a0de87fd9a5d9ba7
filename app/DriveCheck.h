#pragma once

struct Options;

// hydrant --drive N [--truck ID]: the player's truck (the catalogue's truck ID, else the first)
// as a spawn assembles it from its template and record, on the right-hand lane of a city
// crossroads, driven for N frames by a built-in script: away with the throttle, up through the
// gears, then braking to a stop before the cell ends
// and holding there on the handbrake. Once a second it prints the shown speed,
// the gear, the fuel in the tank and the distance the truck counted; with --screenshot the
// view at the end. --camera picks the truck's chase, driver's or top view, --headlamps and
// --beacon-mode its lamps, --time-of-day the climate's hour (at night the headlamps are on).
class DriveCheck {
public:
    // The process's exit status: 0; 1 when the truck is missing or the screenshot cannot be
    // written; 128 + the signal when SIGINT or SIGTERM stopped it (after its summary).
    static int Run(const Options& options);
};
