/*
 * Loads the city map, steps the engine until the minimap reports itself ready, and writes the
 * result as one picture. Run sets the folders, loads the world and creates the minimap before
 * handing it to Build, which only waits and reports progress. The exits of Run after the manager
 * is made reset the engine.
 */
#include "app/MinimapPicture.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "app/Options.h"
#include "app/StopSignal.h"
#include "app/WorldTour.h"
#include "content/maps/CityMinimap.h"
#include "content/maps/CityWorld.h"
#include "core/GameDataProperties.h"
#include "platform/engine/Engine.h"
#include "platform/render/Png.h"
#include "platform/storage/AppStorage.h"
#include "world/VXManager.h"
#include "world/VXMinimap.h"

bool MinimapPicture::Build(VXMinimap& minimap, float dt, const char* who) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    int frames = 0;
    int shown = -1;
    // A minimap that is ready at once runs no frame and goes straight to the summary line.
    while (!minimap.IsReady()) {
        if (StopSignal::Received()) return false;
        Engine::Frame(dt);
        ++frames;
        const int p = minimap.Progress();
        // Prints once per quarter. Integer division makes -1 / 25 equal 0, so nothing shows below
        // 25; 26 prints, then silence until 50 or more. A jump from 20 to 55 prints one line.
        if (p / 25 != shown / 25 && !minimap.IsReady()) {
            shown = p;
            std::printf("%s: minimap %d%%\n", who, p);
        }
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%s: minimap ready after %d frames in %.3f s wall time: %zu tiles of %d x %d cells in %s\n", who,
                frames, wall, minimap.MinimapCells().size(), minimap.MapTexSize / minimap.Size,
                minimap.MapTexSize / minimap.Size, AppStorage::Folder().string().c_str());
    return true;
}

int MinimapPicture::Run(const Options& options) {
    GameDataProperties::SetContentFolder(options.contentFolder);
    VXManager::SetMapFolder(options.contentFolder / "maps");
    const float dt = options.fixedDt > 0 ? options.fixedDt : 1.0f / 60.0f;
    VXManager* m = CityWorld::CreateManager(static_cast<int>(options.seed));
    if (!m->LoadWorld(WorldTour::kMap)) {
        std::fprintf(stderr, "minimap-picture: cannot load the map %s from %s\n", std::string(WorldTour::kMap).c_str(),
                     VXManager::MapFolder().string().c_str());
        Engine::Reset();
        return 1;
    }
    VXMinimap* minimap = CityMinimap::Create({0, 0}, 200, CityMinimap::CreateSun());
    if (!Build(*minimap, dt, "minimap-picture")) {
        // Build returns false only after a signal, so there is one to name here.
        const int signal = StopSignal::Received();
        std::printf("minimap-picture: stopped by %s before the map was finished; no picture written\n",
                    StopSignal::Name(signal));
        Engine::Reset();
        return StopSignal::ExitStatus(signal);
    }
    // Taken while the minimap still exists, before the reset below.
    const Image picture = minimap->Picture();
    int status = 0;
    // Tested before writing, so a map without tiles leaves no file behind.
    if (picture.empty()) {
        std::fprintf(stderr, "minimap-picture: the map has no tiles; no picture written\n");
        status = 1;
    } else if (!Png::WriteFile(options.minimapPicture, picture, false)) {
        std::fprintf(stderr, "minimap-picture: cannot write %s\n", options.minimapPicture.string().c_str());
        status = 1;
    } else {
        std::printf("minimap-picture: %s: %d x %d pixels, grid x %d..%d (growing to the left), y %d..%d (growing upwards)\n",
                    options.minimapPicture.string().c_str(), picture.width(), picture.height(), minimap->MinX(),
                    minimap->MaxX(), minimap->MinY(), minimap->MaxY());
    }
    Engine::Reset();
    return status;
}
