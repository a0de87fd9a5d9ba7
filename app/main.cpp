// The game's entry point: reads the command line, sets up storage and the engine, loads the
// start-up scene and runs the frame loop.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/Options.h"
#include "app/WorldTour.h"
#include "core/GameConfig.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Time.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/AppStorage.h"

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "hydrant: %s\n%s", error.c_str(), OptionsHelp().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(OptionsHelp().c_str(), stdout);
        return 0;
    }
    Log::SetLevel(options.logLevel);
    AppStorage::SetFolder(options.dataFolder);
    Random::InitState(options.seed);
    GameConfig::Load(options.contentFolder);
    if (options.worldTour > 0) return WorldTour::Run(options);

    // Until the start-up scene exists the game runs an empty scene.
    SceneLoader::Register("Empty", [](Scene&) {});
    SceneLoader::Load("Empty");

    // Render the screen every frame, so the last frame is there to write.
    if (!options.screenshot.empty()) RenderSystem::captureScreen = true;

    const auto wallStart = std::chrono::steady_clock::now();
    const bool headless = true;
    const float frameTime = options.fixedDt > 0 ? options.fixedDt : (headless ? 1.0f / 60.0f : 0.0f);
    Engine::Run(
        [&] {
            if (options.frames >= 0 && Time::frameCount >= options.frames) return false;
            if (options.seconds >= 0 && Time::unscaledTime >= options.seconds) return false;
            return true;
        },
        frameTime);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf("hydrant: %d frames, %.3f s game time, %.3f s wall time\n", Time::frameCount,
                static_cast<double>(Time::time), wall);
    int status = 0;
    if (!options.screenshot.empty()) {
        if (RenderSystem::WriteScreenshot(options.screenshot)) {
            std::printf("hydrant: screenshot written to %s\n", options.screenshot.string().c_str());
        } else {
            std::fprintf(stderr, "hydrant: --screenshot: no screenshot written to %s (is there a main camera?)\n",
                         options.screenshot.string().c_str());
            status = 1;
        }
    }
    Engine::Reset();
    return status;
}
