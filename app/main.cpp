// The game's entry point: reads the command line, sets up storage and the engine, loads the
// start-up scene and runs the frame loop.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/GameRun.h"
#include "app/MinimapPicture.h"
#include "app/Options.h"
#include "app/StopSignal.h"
#include "app/DriveCheck.h"
#include "app/EffectsYard.h"
#include "app/NightLamps.h"
#include "app/PanelDrive.h"
#include "app/TestRoad.h"
#include "app/ParkCheck.h"
#include "app/WalkCheck.h"
#include "app/WorldTour.h"
#include "core/GameConfig.h"
#include "core/Globals.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Time.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/AppStorage.h"
#include "platform/window/Window.h"

namespace {

// Takes one pass from the command line to an exit status. Arguments are parsed and refused
// combinations end with kUsage; then content, storage, settings and the window are brought up in
// turn, and the first failure ends with kFatal. After that control goes either to one check or to
// the frame loop on an empty scene, and the status that run returns becomes the process's own. The
// same error string carries the reason out of each step that can give one.
constexpr int kFatal = 1;
constexpr int kUsage = 2;

// A start-up problem the game cannot run with: one line, then a non-zero exit.
int Fatal(const std::string& line) {
    std::fprintf(stderr, "hydrant: %s\n", line.c_str());
    // Nothing exits here: main has to return this value for the process to end.
    return kFatal;
}

// The content the game cannot start without: the folder and its settings file.
bool CheckContent(const std::filesystem::path& folder, std::string& why) {
    // With an error code passed in, a failed query comes back as a plain false or an unknown
    // status instead of an exception.
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        why = "the content folder " + folder.string() + " is missing (give one with --content DIR)";
        return false;
    }
    const std::filesystem::path settings = folder / GameConfig::fileName;
    // One query answers both tests below. It follows symbolic links, so a link to a regular file
    // passes, while a directory of that name gets the second message.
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

// The check option the command line names, first in this order, or none for a plain run.
using Check = int (*)(const Options&);
// Only one check runs per process: with both worldTour and walk at 300, the tour is returned and
// the walk is ignored. A count of 0 means not asked for.
Check ChosenCheck(const Options& options) {
    if (!options.minimapPicture.empty()) return MinimapPicture::Run;
    if (!options.panelDrive.empty()) return PanelDrive::Run;
    if (options.testRoad > 0) return TestRoad::Run;
    if (options.drive > 0) return DriveCheck::Run;
    if (options.worldTour > 0) return WorldTour::Run;
    if (options.effectsYard > 0) return EffectsYard::Run;
    if (options.nightLamps > 0) return NightLamps::Run;
    if (options.park > 0) return ParkCheck::Run;
    if (options.walk > 0) return WalkCheck::Run;
    return nullptr;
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
    // Help and version return before the combination rules and before any folder is touched, so
    // they work without content or storage.
    if (options.help) {
        std::fputs(OptionsHelp().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("hydrant %s\n", Globals::VERSION().c_str());
        return 0;
    }
    if (!options.screenshot.empty() && options.worldTour == 0 && options.effectsYard == 0 && options.walk == 0 &&
        options.nightLamps == 0 && options.park == 0 && options.drive == 0) {
        std::fprintf(stderr,
                     "hydrant: --screenshot: only a run with a scene to see can take one, and for now that is "
                     "--world-tour N, --effects-yard N, --night-lamps N, --drive N, --walk N or --park N; try --help\n");
        return kUsage;
    }
    // Truck 0 is a real choice, so only a negative value means that none was given.
    if (options.truck >= 0 && options.testRoad <= 0 && options.drive == 0) {
        std::fprintf(stderr,
                     "hydrant: --truck: only the test road and the drive take a chosen truck (--test-road S, --drive N); "
                     "try --help\n");
        return kUsage;
    }
    // Beacon mode 0 counts as not given and passes without a drive.
    if ((!options.camera.empty() || options.headlamps || options.beaconMode > 0) && options.drive == 0) {
        std::fprintf(stderr, "hydrant: --camera, --headlamps and --beacon-mode: only the drive takes them (--drive N); try --help\n");
        return kUsage;
    }
    if (options.minimap && options.worldTour == 0) {
        std::fprintf(stderr, "hydrant: --minimap: only the world tour shows the minimap (--world-tour N); try --help\n");
        return kUsage;
    }
    Log::SetLevel(options.logLevel);

    // Content comes before storage, so a mistyped content folder stops the start before the
    // storage folder is set up.
    if (!CheckContent(options.contentFolder, error)) return Fatal(error);
    if (!AppStorage::SetFolder(options.dataFolder))
        return Fatal("cannot make the storage folder " + options.dataFolder.string() + " (give one with --data DIR)");
    if (!AppStorage::CheckWritable(error))
        return Fatal("cannot write in the storage folder " + AppStorage::Folder().string() + ": " + error);
    // CheckContent only showed that the settings file is there; loading it can still fail.
    if (!GameConfig::Load(options.contentFolder))
        return Fatal("cannot start without the settings in " + (options.contentFolder / GameConfig::fileName).string());
    // Seeded before the window, the checks and the scene, so whatever they draw follows from the
    // seed.
    Random::InitState(options.seed);
    // The sound clips: played through the window's sound device, or kept as state headless.
    AudioClip::LoadFolder(options.contentFolder / "audio");
    StopSignal::Install();
    if (!GameRun::OpenWindow(options, error)) return Fatal("cannot open the window: " + error);
    if (const Check check = ChosenCheck(options)) {
        // The status is kept so the window can be closed first. It passes through unchanged: a
        // world tour stopped by SIGINT, signal 2, ends the process with 130.
        const int status = check(options);
        Window::Close();
        return status;
    }

    // Until the start-up scene exists the game runs an empty scene.
    SceneLoader::Register("Empty", [](Scene&) {});
    // Loading goes by name, so the scene has to be registered first.
    SceneLoader::Load("Empty");

    std::printf("hydrant: running the empty start-up scene %s\n", GameRun::Describe(options).c_str());
    const int status = GameRun::Run(options);
    // The engine is reset while the window is still open; keep this order.
    Engine::Reset();
    Window::Close();
    return status;
}
