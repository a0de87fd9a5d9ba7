/*
 * Turns the command line into an Options and writes the help text, both from one table of rows.
 * ParseOptions fills in the default folders, then walks the arguments from left to right: Find
 * looks up the row by name, the row's apply checks the value and stores it, and a refusal becomes
 * a one-line error built from the row's accepted text. OptionsHelp prints the same rows in table
 * order, so a new row brings its parsing, its error and its help together. A repeated option
 * overwrites the earlier value.
 */
#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/engine/Time.h"
#include "platform/storage/AppStorage.h"

#ifndef HYDRANT_SOURCE_CONTENT
#define HYDRANT_SOURCE_CONTENT ""
#endif

namespace {

// The whole text must be the number: "12" passes, while "12x", " 12" and "+12" are refused, and so
// is "-1" for an unsigned T. A number too large for T fails and leaves `out` alone, but "12x" has
// already stored 12 when the leftover "x" makes it fail, so callers can't count on `out` being
// unchanged after false.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// A number of seconds: finite (from_chars also reads "nan" and "inf").
bool ParseSeconds(std::string_view text, float& out) {
    // Read into a local so that a refused value, such as "nan" or "5s", never reaches `out`.
    float v = 0;
    if (!ParseNumber(text, v) || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Ignores case and wants a name before the extension: "shots/A.PNG" passes, "shots/.png" does not,
// because the character before the dot is a slash.
bool EndsWithPng(std::string_view path) {
    // Also keeps both subtractions below from wrapping: at least five characters are needed, one
    // of them for the name.
    if (path.size() <= 4) return false;
    std::string tail(path.substr(path.size() - 4));
    // The lambda takes unsigned char because tolower is undefined for the negative values a plain
    // char can hold.
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == ".png" && path[path.size() - 5] != '/';
}

// The value as typed, quoted, with control characters escaped so the error stays one line.
std::string Quote(std::string_view value) {
    std::string out = "\"";
    // Read as unsigned so that the bytes of UTF-8 text, 0x80 and up, don't compare as negative and
    // get escaped; they pass through unchanged. A tab comes out as \x09.
    for (unsigned char c : value) {
        if (c < 0x20 || c == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out + "\"";
}

// The cap is read from the engine at the moment of the call, so the error text of --fixed-dt names
// the same limit that its check uses. %g leaves out trailing zeros.
std::string FrameCapText() {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(Time::maximumDeltaTime));
    return text;
}

// One option of the command line. `value` is empty for a flag. `apply` reads the value into the
// options and returns false when it is not accepted; `accepted` then says what would be.
struct Option {
    // Written with its dashes and compared whole by Find. The views in a row point at string
    // literals, so they stay valid for the life of the program.
    std::string_view name;
    // Also the placeholder printed after the name in the help. Whether it is empty decides if
    // ParseOptions looks for a value at all.
    std::string_view value;
    // May hold '\n'; OptionsHelp starts a new indented line at each one.
    std::string_view help;
    // A plain function pointer, so the lambdas in the table can't capture. A row may write its
    // field before refusing: "--frames -5" stores -5 and then returns false.
    bool (*apply)(std::string_view value, Options& o);
    // Null for flags. That works because a flag's apply returns true whatever it is given and a
    // flag can't lack a value, so neither error that calls this is reached. A flag whose apply
    // could fail would need a function here.
    std::string (*accepted)();
};

// Gives the `accepted` lambdas the return type std::string; one returning a bare literal would not
// convert to the pointer type in Option.
std::string Text(std::string_view s) { return std::string(s); }

// "WxH" with both at least 1.
bool ParseSize(std::string_view text, int& width, int& height) {
    // Splits at the first lower-case x: "1280x720" gives 1280 and 720. "1280X720" has no x to
    // split at, "1280x" leaves an empty height, and "1x2x3" leaves "2x3", which ParseNumber
    // refuses.
    const std::size_t x = text.find('x');
    // Width and height are stored together after all checks pass, so a bad height doesn't leave a
    // new width behind.
    int w = 0, h = 0;
    if (x == std::string_view::npos || !ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h) ||
        w < 1 || h < 1 || w > 16384 || h > 16384)
        return false;
    width = w;
    height = h;
    return true;
}

// Built on the first call and kept until exit, so the pointers that Find returns stay valid. The
// text rows check first and then store, with `(field = value, true)` turning the assignment into a
// success. The number rows parse straight into their field and check the range afterwards.
const std::vector<Option>& Table() {
    static const std::vector<Option> table = {
        {"--data", "DIR", "the game's storage folder (default $XDG_DATA_HOME/hydrant or ~/.local/share/hydrant)",
         [](std::string_view v, Options& o) { return !v.empty() && (o.dataFolder = std::string(v), true); },
         [] { return Text("a folder"); }},
        {"--content", "DIR", "authored content (default next to the binary, then the source tree)",
         [](std::string_view v, Options& o) { return !v.empty() && (o.contentFolder = std::string(v), true); },
         [] { return Text("a folder"); }},
        {"--seed", "N", "seed of the random numbers (default 1)",
         [](std::string_view v, Options& o) { return ParseNumber(v, o.seed); },
         [] { return Text("a whole number from 0 to 4294967295"); }},
        {"--frames", "N", "stop after N frames",
         [](std::string_view v, Options& o) { return ParseNumber(v, o.frames) && o.frames >= 0; },
         [] { return Text("a whole number of frames, 0 or more"); }},
        {"--seconds", "S", "stop after S seconds of frame time",
         [](std::string_view v, Options& o) { return ParseSeconds(v, o.seconds) && o.seconds >= 0; },
         [] { return Text("a number of seconds, 0 or more"); }},
        {"--fixed-dt", "S", "fixed frame time in seconds (default 1/60; at most the frame-time cap)",
         [](std::string_view v, Options& o) {
             // The engine cuts a longer frame to the cap: refuse it rather than run another step.
             return ParseSeconds(v, o.fixedDt) && o.fixedDt > 0 && o.fixedDt <= Time::maximumDeltaTime;
         },
         [] { return "a number of seconds above 0 and at most " + FrameCapText() + " (the frame-time cap)"; }},
        {"--log-level", "L", "debug, info, warning, error or off (default info)",
         [](std::string_view v, Options& o) { return Log::ParseLevel(v, o.logLevel); },
         [] { return Text("debug, info, warning, error or off"); }},
        {"--screenshot", "PATH", "after the run, write the main camera's last frame to PATH (a .png)",
         [](std::string_view v, Options& o) { return EndsWithPng(v) && (o.screenshot = std::string(v), true); },
         [] { return Text("a file name ending in .png"); }},
        {"--world-tour", "N",
         "load the city, drive a tracked point through it for N frames and report what streamed\n"
         "(with --screenshot: a top-down view at the end; --frames and --seconds do not apply)",
         [](std::string_view v, Options& o) { return ParseNumber(v, o.worldTour) && o.worldTour > 0; },
         [] { return Text("a whole number of frames, 1 or more"); }},
        {"--effects-yard", "N",
         "a city cell where a hose jet sprays a wall, a chimney smokes, rain falls and a walker crosses\n"
         "on the navigation mesh, for N frames (with --screenshot: the view at the end)",
         [](std::string_view v, Options& o) { return ParseNumber(v, o.effectsYard) && o.effectsYard > 0; },
         [] { return Text("a whole number of frames, 1 or more"); }},
        {"--night-lamps", "N",
         "a fire truck driving through a city cell at night with its headlamps, beacons and a turn\n"
         "signal lit, seen by the chase camera, for N frames (with --screenshot: the view at the end)",
         [](std::string_view v, Options& o) { return ParseNumber(v, o.nightLamps) && o.nightLamps > 0; },
         [] { return Text("a whole number of frames, 1 or more"); }},
        {"--traffic", "", "with --world-tour: traffic on the streets, reported at the end (and in the screenshot)",
         [](std::string_view, Options& o) { return o.traffic = true; }, nullptr},
        {"--beacons", "", "with --traffic: the tour's truck runs with its beacons on, so the cars near it pull over",
         [](std::string_view, Options& o) { return o.beacons = true; }, nullptr},
        {"--minimap", "", "with --world-tour: build the city's minimap first and show it heading-up in the view's corner",
         [](std::string_view, Options& o) { return o.minimap = true; }, nullptr},
        {"--minimap-picture", "PATH",
         "load the city, build its minimap (or take its tiles from the cache in the storage folder)\n"
         "and write the whole map as one picture to PATH (a .png)",
         [](std::string_view v, Options& o) { return EndsWithPng(v) && (o.minimapPicture = std::string(v), true); },
         [] { return Text("a file name ending in .png"); }},
        {"--time-of-day", "HH",
         "with --world-tour or --drive: the city's day clock and lighting, starting at hour HH (0 to 24,\n"
         "such as 12 noon, 18 dusk, 22 night); the tour's screenshot is then a view from behind the truck",
         [](std::string_view v, Options& o) {
             // Both ends are accepted, 0 as well as 24. The lower bound also keeps -1, which
             // stands for no climate in Options, from being passed by hand.
             return ParseSeconds(v, o.timeOfDay) && o.timeOfDay >= 0 && o.timeOfDay <= 24;
         },
         [] { return Text("an hour from 0 to 24, such as 6.5"); }},
        {"--rain", "", "with --world-tour: rain sets in at the start (the day clock at noon unless --time-of-day)",
         [](std::string_view, Options& o) { return o.rain = true; }, nullptr},
        {"--snow", "", "with --world-tour: snow sets in at the start, as in the hills of the north",
         [](std::string_view, Options& o) { return o.snow = true; }, nullptr},
        {"--window", "", "show the game in a desktop window, on the real clock (keys: see the README; F10 quits)",
         [](std::string_view, Options& o) { return o.window = true; }, nullptr},
        {"--size", "WxH", "the window's size in pixels (default 1280x720; with --window)",
         [](std::string_view v, Options& o) {
             // The single `=` is intended: it records that a size was given and yields true, and
             // ParseOptions uses the record to demand --window.
             return ParseSize(v, o.windowWidth, o.windowHeight) && (o.windowSized = true);
         },
         [] { return Text("a width and a height in pixels from 1 to 16384, such as 1280x720"); }},
        {"--fullscreen", "", "the window full screen at the desktop's size (with --window)",
         [](std::string_view, Options& o) { return o.fullscreen = true; }, nullptr},
        {"--walk", "N",
         "stand a pedestrian on a floor and walk it for N frames by its animation; report its stride\n"
         "(with --screenshot: a side view of the figure posed mid-stride at the end)",
         [](std::string_view v, Options& o) { return ParseNumber(v, o.walk) && o.walk > 0; },
         [] { return Text("a whole number of frames, 1 or more"); }},
        {"--park", "N",
         "a paved square where pedestrians wander its navigation mesh from point to point by their\n"
         "animation, for N frames; report what they did (with --screenshot: a view across the square)",
         [](std::string_view v, Options& o) { return ParseNumber(v, o.park) && o.park > 0; },
         [] { return Text("a whole number of frames, 1 or more"); }},
        {"--test-road", "S",
         "put a catalogue truck on a flat test road at full throttle for S seconds of game time; print its\n"
         "speed, gear, engine speed and fuel every second and its times from 0 to 50 and 0 to 80 km/h",
         [](std::string_view v, Options& o) { return ParseSeconds(v, o.testRoad) && o.testRoad > 0 && o.testRoad <= 3600; },
         [] { return Text("a number of seconds above 0, at most 3600"); }},
        {"--drive", "N",
         "the player's truck, assembled from its template and record, on a city crossroads, driven by a\n"
         "built-in script for N frames; prints speed, gear, fuel and distance (with --screenshot: the\n"
         "view at the end; with --truck: that catalogue truck; see also --camera, --headlamps, --beacon-mode)",
         [](std::string_view v, Options& o) { return ParseNumber(v, o.drive) && o.drive > 0; },
         [] { return Text("a whole number of frames, 1 or more"); }},
        {"--camera", "VIEW", "with --drive: the view the truck is driven in: chase (the default), first (the driver's eye) or top",
         [](std::string_view v, Options& o) {
             // Matched exactly, so "Top" is refused.
             return (v == "chase" || v == "first" || v == "top") && (o.camera = std::string(v), true);
         },
         [] { return Text("chase, first or top"); }},
        {"--headlamps", "", "with --drive: the truck's headlamps on (with --time-of-day from 19:12 to 4:48 they are on anyway)",
         [](std::string_view, Options& o) { return o.headlamps = true; }, nullptr},
        {"--beacon-mode", "M", "with --drive: the truck's light bar: 0 off (the default), 1 flashing with the siren, 2 flashing silent",
         [](std::string_view v, Options& o) { return ParseNumber(v, o.beaconMode) && o.beaconMode >= 0 && o.beaconMode <= 2; },
         [] { return Text("0, 1 or 2"); }},
        {"--panel-drive", "MODE",
         "drive the test truck for 16 s through one driver panel (axis, buttons, tilt, wheel or gamepad) by\n"
         "scripted touches, tilt or gamepad axes; print what the panel gives and what the truck does",
         [](std::string_view v, Options& o) {
             // PanelDrive::Run compares these same words and takes any word it doesn't list for
             // the wheel panel, so a mode added here needs its own case there.
             return (v == "axis" || v == "buttons" || v == "tilt" || v == "wheel" || v == "gamepad") &&
                    (o.panelDrive = std::string(v), true);
         },
         [] { return Text("axis, buttons, tilt, wheel or gamepad"); }},
        {"--truck", "ID", "with --test-road or --drive: the catalogue's truck to drive (default 0, the first)",
         [](std::string_view v, Options& o) { return ParseNumber(v, o.truck) && o.truck >= 0; },
         [] { return Text("a truck id of the catalogue, 0 or more"); }},
        {"--version", "", "print the version and exit", [](std::string_view, Options& o) { return o.version = true; },
         nullptr},
        {"--help", "", "this text", [](std::string_view, Options& o) { return o.help = true; }, nullptr},
    };
    return table;
}

// Exact match, no abbreviations: "--frame" does not find "--frames". Returns null for an unknown
// name.
const Option* Find(std::string_view name) {
    // From here on -h is --help, also in messages: "-h=1" is answered with "--help takes no
    // value".
    if (name == "-h") name = "--help";
    for (const Option& option : Table())
        if (option.name == name) return &option;
    return nullptr;
}

}  // namespace

// Lays the text out in two columns, with the help starting at column 20 and its further lines
// indented to match.
std::string OptionsHelp() {
    std::string out = "usage: hydrant [options]   (an option's value may also follow '=': --seed=7)\n";
    for (const Option& option : Table()) {
        std::string head = "  " + std::string(option.name);
        if (!option.value.empty()) head += " " + std::string(option.value);
        // Pads to 20 characters but keeps at least one space: "  --seed N" grows from 10 to 20,
        // while "  --minimap-picture PATH" is 24 long already and becomes 25, pushing its first
        // help line to the right.
        head.resize(std::max<std::size_t>(head.size() + 1, 20), ' ');
        std::string_view help = option.help;
        for (bool first = true; !help.empty(); first = false) {
            const std::size_t cut = help.find('\n');
            out += (first ? head : std::string(20, ' ')) + std::string(help.substr(0, cut)) + "\n";
            // Without the npos test the last line would never end the loop: npos + 1 wraps to 0
            // and substr(0) would hand back the same text again.
            help = cut == std::string_view::npos ? std::string_view() : help.substr(cut + 1);
        }
    }
    out += "A run without --frames or --seconds goes on until Ctrl-C.\n";
    return out;
}

std::filesystem::path DefaultContentFolder(const char* argv0) {
    std::error_code ec;
    // ParseOptions passes null when argc is 0, and then the build's folder is used.
    if (argv0) {
        // Made canonical before the parent is taken, so a symbolic link to the binary leads to the
        // folder where the real file lies.
        auto beside = std::filesystem::weakly_canonical(std::filesystem::path(argv0), ec).parent_path() / "content";
        // The error_code overloads turn an unreadable or broken path into "not there" instead of
        // an exception.
        if (!ec && std::filesystem::is_directory(beside, ec)) return beside;
    }
    return std::filesystem::path(HYDRANT_SOURCE_CONTENT);
}

// Stops at the first bad argument. `options` then keeps whatever was stored before it, so on false
// a caller should use `error` alone.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
    // Both defaults go in before the loop so that --data and --content can replace them.
    options.dataFolder = AppStorage::DefaultFolder();
    options.contentFolder = DefaultContentFolder(argc > 0 ? argv[0] : nullptr);
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A lone "--" is refused here and does not end the options. Something like "-x" gets past
        // this test and fails as an unknown option below.
        if (!arg.starts_with("-") || arg == "-" || arg == "--") {
            error = "unexpected argument " + Quote(arg) + " (options start with --)";
            return false;
        }
        // The first '=' splits, so "--data=a=b" has the value "a=b". Without one, substr(0, npos)
        // takes the whole argument as the name.
        const std::size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        const Option* option = Find(name);
        if (!option) {
            error = "unknown option " + Quote(name);
            return false;
        }
        std::string_view value;
        if (option->value.empty()) {
            // Even "--rain=" is refused, since the '=' alone counts as giving a value.
            if (equals != std::string_view::npos) {
                error = std::string(option->name) + " takes no value";
                return false;
            }
        } else if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--")) {
            // The extra step keeps the loop from reading the value as an option. A single dash is
            // let through, so "--frames -5" gets the range error, while "--frames --rain" is
            // reported as a missing value. A value that itself begins with "--" has to be given
            // after '='.
            value = argv[++i];
        } else {
            error = std::string(option->name) + " needs a value: " + option->accepted();
            return false;
        }
        if (!option->apply(value, options)) {
            error = std::string(option->name) + " " + Quote(value) + ": expected " + option->accepted();
            return false;
        }
    }
    // Checked after the loop so that --size may come before or after --window. With both --size
    // and --fullscreen given, the message names --fullscreen.
    if ((options.windowSized || options.fullscreen) && !options.window) {
        error = std::string(options.fullscreen ? "--fullscreen" : "--size") + " needs --window";
        return false;
    }
    return true;
}
