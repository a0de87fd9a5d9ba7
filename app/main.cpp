// The game's entry point: reads the command line, sets up storage and the engine, loads the
// start-up scene and runs the frame loop.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/Options.h"
#include "app/StopSignal.h"
#include "app/EffectsYard.h"
#include "app/WorldTour.h"
#include "core/GameConfig.h"
#include "core/Globals.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Time.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/AppStorage.h"

namespace {

constexpr int kFatal = 1;
constexpr int kUsage = 2;

// A start-up problem the game cannot run with: one line, then a non-zero exit.
int Fatal(const std::string& line) {
    std::fprintf(stderr, "hydrant: %s\n", line.c_str());
    return kFatal;
}

// The content the game cannot start without: the folder and its settings file.
bool CheckContent(const std::filesystem::path& folder, std::string& why) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        why = "the content folder " + folder.string() + " is missing (give one with --content DIR)";
        return false;
    }
    const std::filesystem::path settings = folder / GameConfig::fileName;
    const auto status = std::filesystem::status(settings, ec);
    if (!std::filesystem::exists(status)) {
        why = "the content folder " + folder.string() + " has no settings file " + std::string(GameConfig::fileName);
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        why = "the settings file " + settings.string() + " is not a regular file";
        return false;
    }
    return true;
}

// What a plain run is about to do, so a run that goes on for ever says so.
std::string Describe(const Options& options) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g s of frame time", static_cast<double>(options.seconds));
    const std::string frames = std::to_string(options.frames) + " frames";
    if (options.frames >= 0 && options.seconds >= 0) return frames + " or " + seconds + ", whichever ends first";
    if (options.frames >= 0) return "for " + frames;
    if (options.seconds >= 0) return std::string("for ") + seconds;
    return "until Ctrl-C (stop on its own with --frames N or --seconds S)";
}

}  // namespace

int main(int argc, char** argv) {
    // Progress shows line by line through a pipe too.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "hydrant: %s; try --help\n", error.c_str());
        return kUsage;
    }
    if (options.help) {
        std::fputs(OptionsHelp().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("hydrant %s\n", Globals::VERSION().c_str());
        return 0;
    }
    if (!options.screenshot.empty() && options.worldTour == 0 && options.effectsYard == 0) {
        std::fprintf(stderr,
                     "hydrant: --screenshot: only a run with a scene to see can take one, and for now that is "
                     "--world-tour N or --effects-yard N; try --help\n");
        return kUsage;
    }
    Log::SetLevel(options.logLevel);

    if (!CheckContent(options.contentFolder, error)) return Fatal(error);
    if (!AppStorage::SetFolder(options.dataFolder))
        return Fatal("cannot make the storage folder " + options.dataFolder.string() + " (give one with --data DIR)");
    if (!AppStorage::CheckWritable(error))
        return Fatal("cannot write in the storage folder " + AppStorage::Folder().string() + ": " + error);
    if (!GameConfig::Load(options.contentFolder))
        return Fatal("cannot start without the settings in " + (options.contentFolder / GameConfig::fileName).string());
    Random::InitState(options.seed);
    StopSignal::Install();
    if (options.worldTour > 0) return WorldTour::Run(options);
    if (options.effectsYard > 0) return EffectsYard::Run(options);

    // Until the start-up scene exists the game runs an empty scene.
    SceneLoader::Register("Empty", [](Scene&) {});
    SceneLoader::Load("Empty");

    const auto wallStart = std::chrono::steady_clock::now();
    const bool headless = true;
    const float frameTime = options.fixedDt > 0 ? options.fixedDt : (headless ? 1.0f / 60.0f : 0.0f);
    std::printf("hydrant: running the empty start-up scene %s\n", Describe(options).c_str());
    Engine::Run(
        [&] {
            if (StopSignal::Received()) return false;
            if (options.frames >= 0 && Time::frameCount >= options.frames) return false;
            if (options.seconds >= 0 && Time::unscaledTime >= options.seconds) return false;
            return true;
        },
        frameTime);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const int signal = StopSignal::Received();
    std::printf("hydrant: %d frames, %.3f s game time, %.6f s wall time%s%s\n", Time::frameCount,
                static_cast<double>(Time::time), wall, signal ? "; stopped by " : "",
                signal ? StopSignal::Name(signal) : "");
    Engine::Reset();
    return signal ? StopSignal::ExitStatus(signal) : 0;
}
