#pragma once
#include <filesystem>
#include <string>

#include "platform/engine/Log.h"

// The command line of the game.
struct Options {
    std::filesystem::path dataFolder;     // the app's storage folder
    std::filesystem::path contentFolder;  // authored content
    unsigned seed = 1;
    int frames = -1;     // stop after this many frames (-1: no limit)
    float seconds = -1;  // stop after this much time (-1: no limit)
    float fixedDt = 0;   // fixed frame time; 0 picks the default
    LogLevel logLevel = LogLevel::Info;
    std::filesystem::path screenshot;  // PNG of the main camera's last frame (empty: none)
    int worldTour = 0;                 // frames of the headless city tour (0: no tour)
    int effectsYard = 0;               // frames of the particles and walker yard (0: none)
    int nightLamps = 0;                // frames of the truck's lamps at night (0: none)
    bool traffic = false;              // the tour puts traffic on the streets
    bool beacons = false;              // the tour's point runs with its beacons on: traffic pulls over
    float timeOfDay = -1;              // the tour's or drive's day clock starts at this hour, 0 to 24 (-1: no climate)
    bool rain = false;                 // the tour starts in rain
    bool snow = false;                 // the tour starts in a snow area, snowing
    bool window = false;               // show the game in a desktop window
    int windowWidth = 1280;            // its size in pixels (--size WxH)
    int windowHeight = 720;
    bool fullscreen = false;
    bool windowSized = false;  // --size was given
    int walk = 0;                      // frames of the walking pedestrian check (0: none)
    int park = 0;                      // frames of the square with wanderers (0: none)
    float testRoad = 0;                // seconds of a catalogue truck at full throttle (0: none)
    int truck = -1;                    // which catalogue truck the test road or the drive takes (-1: the first)
    int drive = 0;                     // frames of the player's truck driven by a script (0: none)
    std::string camera;                // the drive's view: chase, first or top (empty: chase)
    bool headlamps = false;            // the drive's truck runs with its headlamps on
    int beaconMode = 0;                // the drive's light bar: 0 off, 1 with the siren, 2 silent
    std::string panelDrive;            // driver panel the panel drive uses (empty: no panel drive)
    bool minimap = false;                  // the tour shows the city's minimap (built first)
    std::filesystem::path minimapPicture;  // PNG of the whole minimap (empty: none)
    bool help = false;
    bool version = false;
};

// Fills `options` from the command line. Options take their value as the next argument or after
// '=' ("--seed 7", "--seed=7"). On a bad command line returns false with `error` set to one line
// that names the option, the value given and what is accepted (without a "try --help").
bool ParseOptions(int argc, char** argv, Options& options, std::string& error);
std::string OptionsHelp();
// The content folder: next to the binary, else the source tree's.
std::filesystem::path DefaultContentFolder(const char* argv0);
