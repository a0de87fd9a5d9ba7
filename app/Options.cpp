#include "app/Options.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "platform/storage/AppStorage.h"

#ifndef HYDRANT_SOURCE_CONTENT
#define HYDRANT_SOURCE_CONTENT ""
#endif

namespace {
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}
}  // namespace

std::string OptionsHelp() {
    return "usage: hydrant [options]\n"
           "  --data DIR        the game's storage folder (default $XDG_DATA_HOME/hydrant or ~/.local/share/hydrant)\n"
           "  --content DIR     authored content (default next to the binary, then the source tree)\n"
           "  --seed N          seed of the random numbers (default 1)\n"
           "  --frames N        stop after N frames\n"
           "  --seconds S       stop after S seconds of frame time\n"
           "  --fixed-dt S      fixed frame time in seconds (default 1/60 when headless)\n"
           "  --log-level L     debug, info, warning, error or off (default info)\n"
           "  --screenshot PATH after the run, write the main camera's last frame to PATH as PNG\n"
           "  --world-tour N    load the city, drive a tracked point through it for N frames and report\n"
           "                    what streamed (with --screenshot: a top-down view at the end)\n"
           "  --help            this text\n";
}

std::filesystem::path DefaultContentFolder(const char* argv0) {
    std::error_code ec;
    if (argv0) {
        auto beside = std::filesystem::weakly_canonical(std::filesystem::path(argv0), ec).parent_path() / "content";
        if (!ec && std::filesystem::is_directory(beside, ec)) return beside;
    }
    return std::filesystem::path(HYDRANT_SOURCE_CONTENT);
}

bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
    options.dataFolder = AppStorage::DefaultFolder();
    options.contentFolder = DefaultContentFolder(argc > 0 ? argv[0] : nullptr);
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--data") {
            if (!value(v)) return false;
            options.dataFolder = std::string(v);
        } else if (arg == "--content") {
            if (!value(v)) return false;
            options.contentFolder = std::string(v);
        } else if (arg == "--seed") {
            if (!value(v) || !ParseNumber(v, options.seed)) return error = error.empty() ? "bad --seed" : error, false;
        } else if (arg == "--frames") {
            if (!value(v) || !ParseNumber(v, options.frames) || options.frames < 0)
                return error = error.empty() ? "bad --frames" : error, false;
        } else if (arg == "--seconds") {
            if (!value(v) || !ParseNumber(v, options.seconds) || options.seconds < 0)
                return error = error.empty() ? "bad --seconds" : error, false;
        } else if (arg == "--fixed-dt") {
            if (!value(v) || !ParseNumber(v, options.fixedDt) || options.fixedDt <= 0)
                return error = error.empty() ? "bad --fixed-dt" : error, false;
        } else if (arg == "--screenshot") {
            if (!value(v) || v.empty()) return error = error.empty() ? "bad --screenshot" : error, false;
            options.screenshot = std::string(v);
        } else if (arg == "--world-tour") {
            if (!value(v) || !ParseNumber(v, options.worldTour) || options.worldTour <= 0)
                return error = error.empty() ? "bad --world-tour" : error, false;
        } else if (arg == "--log-level") {
            if (!value(v) || !Log::ParseLevel(v, options.logLevel))
                return error = error.empty() ? "bad --log-level" : error, false;
        } else {
            error = "unknown option " + std::string(arg);
            return false;
        }
    }
    return true;
}
