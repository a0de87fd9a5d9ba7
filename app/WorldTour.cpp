/*
 * Drives a point along the city's road graph for a set number of frames and reports what
 * streaming, traffic and pedestrians did meanwhile. The set-up order matters: map, minimap
 * drawing, climate, spawn, car and player, traffic scene, camera, and the climate's attachment to
 * the car. The frame callback compares the visible cells with those of the previous call, moves
 * the world origin when the car has gone too far from it, and places the camera last. The report
 * then reads the manager's pools and the figures kept by the traffic system and the pedestrians.
 */
#include "app/WorldTour.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/CheckRun.h"
#include "app/MinimapPicture.h"
#include "app/Options.h"
#include "app/StopSignal.h"
#include "app/TourClimate.h"
#include "app/TourDriver.h"
#include "app/TourGameManager.h"
#include "content/maps/CityMinimap.h"
#include "content/maps/CityWorld.h"
#include "content/traffic/TrafficScene.h"
#include "content/maps/CityLayout.h"
#include "content/maps/CityMapBuilder.h"
#include "core/GameDataProperties.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "world/TrafficLogic.h"
#include "world/TrafficSystem.h"
#include "world/VXAsset.h"
#include "world/VXCell.h"
#include "platform/json/JsonReader.h"
#include "world/VXCellData.h"
#include "world/VXCellKey.h"
#include "world/VXManager.h"
#include "world/VXNPCMovement.h"
#include "world/VXMinimap.h"
#include "world/VXPlayer.h"
#include "world/VXTextManager.h"
#include "platform/window/Window.h"

namespace {

std::string Vec(const Vector3& v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%g, %g, %g)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return text;
}

// Where the city's layout starts the player; none when the layout cannot be read.
std::optional<std::string> LayoutSpawn(const std::filesystem::path& content) {
    // An unreadable file, bad JSON and a layout that cannot be read all end in nullopt, which Run
    // answers with the map's default spawn.
    std::ifstream in(content / "maps" / std::string(CityMapBuilder::kLayoutFile), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) return std::nullopt;
    std::optional<JsonDict> d = JsonReader::ParseDict(text.str());
    std::optional<CityLayout> layout = d ? CityLayout::Read(*d) : std::nullopt;
    if (!layout) return std::nullopt;
    return VXCellKey::Make(layout->spawnX, layout->spawnY);
}

// A set of keys, not of cells, so that two snapshots can be compared after cells have been
// released. Empty references in the list are skipped.
std::set<std::string> LiveKeys(const VXManager& m) {
    std::set<std::string> keys;
    for (const Ref<VXCell>& c : m.VisibleCells())
        if (c) keys.insert(c->GetKey());
    return keys;
}

// The grid place under a world position with the origin at (ox, oy).
void GridAt(const Vector3& p, int ox, int oy, int& x, int& y) {
    // The axes cross over: grid y follows world x and grid x follows world z. With the origin at
    // (10, 20), a point 2.2 cells along x and -0.6 along z is at grid (9, 22). Rounding to the
    // nearest whole treats cells as centred on multiples of kSize.
    y = oy + static_cast<int>(std::lround(p.x / VXCell::kSize));
    x = ox + static_cast<int>(std::lround(p.z / VXCell::kSize));
}

// The pedestrian pool's figures, and what the pedestrians out in the cells are doing now.
void PrintPedestrians(const VXManager& m) {
    const VXManager::NPCFigures& f = m.NPCStats();
    int out = 0, walking = 0, unseen = 0, suspended = 0, down = 0;
    for (const VXNPCMovement* p : SceneObject::FindObjectsOfType<VXNPCMovement>(true)) {
        // Figures that are not active in the scene are left out, so only those out in the cells
        // count.
        if (!p->sceneObject().activeInHierarchy()) continue;
        ++out;
        // Each pedestrian falls into the first class that fits, so a suspended one is never also
        // counted as unseen. One who is visible but has no target counts in out alone, so the four
        // classes can add up to less than out.
        if (p->IsDead()) ++down;
        else if (p->IsSuspended()) ++suspended;
        else if (!p->IsVisible()) ++unseen;
        else if (p->CurrentTarget()) ++walking;
    }
    std::printf("world-tour: pedestrians: %d made (%d more allowed), %d slots placed, taken %d, released %d\n", f.made,
                m.NPCCap, f.slots, f.taken, f.released);
    std::printf("world-tour: pedestrians: %d out at the end: %d walking, %d unseen, %d suspended, %d knocked down\n", out,
                walking, unseen, suspended, down);
}

}  // namespace

int WorldTour::Run(const Options& options) {
    using Clock = std::chrono::steady_clock;
    // Both folders are set before the manager is made and the world loaded.
    GameDataProperties::SetContentFolder(options.contentFolder);
    VXManager::SetMapFolder(options.contentFolder / "maps");
    CheckRun run(options, "world-tour", options.worldTour);
    const float dt = run.dt();
    if (options.frames >= 0 || options.seconds >= 0)
        std::printf("world-tour: --frames and --seconds do not apply; the tour runs its %d frames\n",
                    options.worldTour);

    VXManager* m = CityWorld::CreateManager(static_cast<int>(options.seed));
    VXTextManager::Create();  // the signs' faces

    const auto loadStart = Clock::now();
    if (!m->LoadWorld(kMap)) {
        std::fprintf(stderr, "world-tour: cannot load the map %s from %s\n", std::string(kMap).c_str(),
                     VXManager::MapFolder().string().c_str());
        Engine::Reset();
        return 1;
    }
    const double loadMs = std::chrono::duration<double, std::milli>(Clock::now() - loadStart).count();
    std::size_t fromSubLevels = 0;
    for (const auto& entry : m->Cells())
        if (entry.second->sublevel) ++fromSubLevels;
    std::printf("world-tour: loaded %s: %zu cells (%zu from %zu sub-levels), version %d, in %.1f ms\n",
                m->MapName().c_str(), m->Cells().size(), fromSubLevels, m->SubLevels.size(), m->LevelVersion(), loadMs);

    // The minimap is drawn before anything is placed, as the world scene does: the drawing
    // makes and releases every cell in turn.
    VXMinimap* minimap = nullptr;
    Light* sun = nullptr;
    if (options.minimap) {
        sun = CityMinimap::CreateSun();
        minimap = CityMinimap::Create({Screen::width - 110.0f, Screen::height - 110.0f}, 200, sun);
        // A failed build is taken as a stop by signal, and the exit status is made from that
        // signal: SIGINT, number 2, gives 130.
        if (!MinimapPicture::Build(*minimap, dt, "world-tour")) {
            Engine::Reset();
            return StopSignal::ExitStatus(StopSignal::Received());
        }
    }

    // The layout's start, else the map's own default.
    const std::string spawnKey = LayoutSpawn(options.contentFolder).value_or(m->DefaultSpawn());
    // The day clock exists before the first cells are placed: street lights read it as they come.
    const bool withClimate = TourClimate::Wanted(options);
    // Optional, because the climate is built only on request, and filled in place with emplace:
    // Attach later stores the object's address in a callback, so it must not move.
    std::optional<TourClimate> climate;
    if (withClimate) {
        if (!sun) sun = CityMinimap::CreateSun();
        climate.emplace(options, sun);
    }
    const Vector3 spawnShift = m->InitializeSpawn(spawnKey, VXNone);
    // Checked before the lines below use the spawn point's position and hand the waypoint to the
    // driver.
    if (!m->SpawnWaypoint()) {
        std::fprintf(stderr, "world-tour: no spawn point in %s\n", spawnKey.c_str());
        Engine::Reset();
        return 1;
    }
    std::printf("world-tour: spawn in %s at %s, origin (%d, %d), shift %s\n", m->SpawnCell.c_str(),
                Vec(m->SpawnPoint()->position()).c_str(), m->WorldX(), m->WorldY(), Vec(spawnShift).c_str());

    if (minimap) {
        // As the in-game controller does: every origin shift, the first one included, goes to
        // the minimap, which is shown once the world is ready.
        minimap->SetMapShift(spawnShift);
        minimap->Show(true);
    }

    auto* gm = SceneObject::Create("GameManager")->AddComponent<TourGameManager>();
    SceneObject* car = SceneObject::Create("TourCar");
    auto* driver = car->AddComponent<TourDriver>();
    driver->speed = kSpeed;
    driver->Begin(m->SpawnWaypoint());
    // Until this is set the game manager answers null for both the vehicle and its waypoint, so it
    // comes before the player is initialized and before the first frame.
    gm->driver = driver;
    gm->beacons = options.beacons;
    auto* player = car->AddComponent<VXPlayer>();
    m->InitializePlayer(player);
    if (options.traffic) {
        // As the in-game controller does with traffic on: the traffic scene joins the world.
        TrafficScene::Register();
        // Set before the scene is loaded: the game manager ignores every loaded scene while this
        // name is empty, and would then neither install the clear-road test nor start the traffic.
        gm->TrafficLevel = std::string(TrafficScene::kName);
        if (!SceneLoader::LoadAdditive(gm->TrafficLevel)) {
            std::fprintf(stderr, "world-tour: cannot load the traffic scene %s\n", gm->TrafficLevel.c_str());
            Engine::Reset();
            return 1;
        }
    }

    // In the window, or for the screenshot: the view from above, or with the climate the view
    // from behind the truck, where the sky, the fog and the rain show.
    const bool windowed = Window::IsOpen();
    // Stays null when there is neither a window nor a screenshot, even with the climate on;
    // placeCamera checks for that.
    Camera* camera = nullptr;
    if (!options.screenshot.empty() || windowed || withClimate) {
        // One sun serves the minimap, the climate and the view, so it is created here only if
        // neither of the first two has done so.
        if (!sun) sun = CityMinimap::CreateSun();
    }
    if ((!options.screenshot.empty() || windowed) && withClimate) {
        camera = CheckRun::MainCamera("ChaseCamera");
        camera->fieldOfView = 55;
        SceneObject* marker = SceneObject::Create("Marker", &car->transform());
        marker->AddComponent<MeshFilter>()->sharedMesh = Mesh::CreateBox({2.5f, 3, 8}, {0, 1.5f, 0});
        auto paint = Material::Create("Standard");
        paint->SetColor(Color(0.8f, 0.08f, 0.06f));
        marker->AddComponent<MeshRenderer>()->SetSharedMaterial(paint);
    } else if (!options.screenshot.empty() || windowed) {
        camera = CheckRun::MainCamera("TopDownCamera", Color(0.12f, 0.14f, 0.12f, 1));
        camera->orthographic = true;
        // Close enough to tell the cars apart when there is traffic.
        camera->orthographicSize = (options.traffic ? 0.45f : 1.5f) * VXCell::kSize;
        camera->nearClipPlane = 1;
        // The camera hangs 400 above the car, so a range of 1 to 1000 takes in the streets and
        // everything standing on them.
        camera->farClipPlane = 1000;
        camera->transform().SetEulerAngles({90, 90, 0});  // straight down, North (+x) at the top
        // The tracked point, large enough to see from above.
        SceneObject* marker = SceneObject::Create("Marker", &car->transform());
        marker->AddComponent<MeshFilter>()->sharedMesh = Mesh::CreateBox({5, 3, 9}, {0, 1.5f, 0});
        auto paint = Material::Create("Unlit/Color");
        paint->SetColor(Color(1, 0.1f, 0.1f));
        marker->AddComponent<MeshRenderer>()->SetSharedMaterial(paint);
    }
    if (windowed) {
        // Something to hear: the tracked point drives with a truck's engine, heard from above.
        camera->sceneObject().AddComponent<AudioListener>();
        auto* engine = car->AddComponent<AudioSource>();
        engine->SetClip("EngineThrottle");
        engine->loop = true;
        engine->volume = 0.5f;
        engine->Play();
    }
    if (climate) climate->Attach(options, *car, camera, *gm);
    auto placeCamera = [&] {
        if (!camera) return;
        if (withClimate)
            TourClimate::PlaceChaseCamera(*camera, *car);
        else
            camera->transform().SetPosition(car->transform().position() + Vector3(0, 400, 0));
    };
    // Placed once before the run, so that the first frame is already seen from the right spot.
    placeCamera();

    std::set<std::string> live = LiveKeys(*m);
    std::set<std::string> visited = live;
    // The cells standing at the start count as made live, which keeps made live minus released
    // equal to the number live. From 9 cells, a move that brings 3 and drops 3 gives 12 made, 3
    // released and 9 live.
    int madeLive = static_cast<int>(live.size());
    int released = 0;
    int shifts = 0;
    std::vector<std::string> shiftLines;
    const int planned = options.worldTour;
    // At least 1, since the callback divides by it: 5 planned frames would otherwise give 0. With
    // 100 frames the spacing is 12, so lines come at 12, 24 and so on to 96, and again at 100.
    const int progressEvery = std::max(1, planned / 8);

    run.Run([&](int frame) {
        // Only the difference between two calls is seen; a cell released and made again in between
        // changes no count.
        const std::set<std::string> now = LiveKeys(*m);
        for (const std::string& k : now)
            if (!live.count(k)) {
                ++madeLive;
                visited.insert(k);
            }
        for (const std::string& k : live)
            if (!now.count(k)) ++released;
        live = now;

        // Keep coordinates small: the origin moves in whole cells once the point is far from it.
        const Vector3 p = car->transform().position();
        const float limit = kOriginCells * VXCell::kSize;
        // Either axis alone is enough to move the origin.
        if (std::fabs(p.x) > limit || std::fabs(p.z) > limit) {
            int gx = 0, gy = 0;
            // Works from the origin still in force, so it must run before SetWorldOrigin changes
            // it.
            GridAt(p, m->WorldX(), m->WorldY(), gx, gy);
            const Vector3 shift = m->SetWorldOrigin(gx, gy);
            // The car, the traffic and the minimap hold positions of their own, so they need the
            // same shift the cells got. Without it the car would stand in the old coordinates,
            // still beyond the limit, and set off another shift on the next call.
            gm->OriginShifted(shift);
            if (minimap) minimap->SetMapShift(shift);
            ++shifts;
            // Only the first 12 shifts are kept for the report; the counter goes on.
            if (shiftLines.size() < 12)
                shiftLines.push_back("frame " + std::to_string(frame) + ": to " + std::to_string(gx) + "_" +
                                     std::to_string(gy) + " by " + Vec(shift));
        }
        // After the origin shift, since that moves the car; placed earlier, the camera would show
        // the old position for a frame.
        placeCamera();

        if (frame % progressEvery == 0 || frame == planned) {
            const VXCell* cell = player->Cell();
            std::string traffic;
            if (const TrafficSystem* t = TrafficSystem::Instance())
                traffic = ", " + std::to_string(t->Running().size()) + " cars running";
            std::printf("world-tour: frame %d: in %s, %zu live, %d made live, %d released, %d origin shifts%s\n",
                        frame, cell ? cell->GetKey().c_str() : "(no cell)", live.size(), madeLive, released, shifts,
                        traffic.c_str());
        }
    });
    const int frames = run.frames();
    const double wall = run.wallSeconds();

    // Zero when the run reached its end. The whole report is printed either way, with the signal's
    // name added if there was one.
    const int signal = StopSignal::Received();
    std::printf("world-tour: %d frames, %.1f s game time, %.6f s wall time, %.0f fps%s%s\n", frames,
                static_cast<double>(Time::time), wall, wall > 0 ? frames / wall : 0.0, signal ? "; stopped by " : "",
                signal ? StopSignal::Name(signal) : "");
    std::printf(
        "world-tour: cells made live %d, released %d, live now %zu, places visited %zu; driven %.0f m, "
        "%d frames waiting at lane ends\n",
        madeLive, released, live.size(), visited.size(), static_cast<double>(driver->Distance()),
        driver->StalledFrames());
    std::printf("world-tour: origin shifts %d, origin now (%d, %d)\n", shifts, m->WorldX(), m->WorldY());
    for (const std::string& line : shiftLines) std::printf("world-tour:   %s\n", line.c_str());

    std::map<std::string, std::size_t> cellPools;
    std::size_t idleCells = 0;
    for (const auto& [id, pool] : m->CellPools()) {
        // A pool can hold references that are empty by now, so the filled ones are counted and the
        // pool's size is not used.
        const std::size_t n = static_cast<std::size_t>(
            std::count_if(pool.begin(), pool.end(), [](const Ref<VXCell>& c) { return static_cast<bool>(c); }));
        // Pools with nothing left in them are dropped, so the number of pools printed is of those
        // with an idle cell.
        if (n == 0) continue;
        auto t = m->Prefabs().find(id);
        // Listed under the prefab's name, or under the bare id when no prefab has it. The map also
        // puts the pools in order of name for the report.
        cellPools[t != m->Prefabs().end() ? t->second->name() : std::to_string(id)] = n;
        idleCells += n;
    }
    std::string poolText;
    for (const auto& [name, n] : cellPools) poolText += " " + name + " " + std::to_string(n);
    std::printf("world-tour: idle cells %zu in %zu pools:%s\n", idleCells, cellPools.size(), poolText.c_str());

    std::size_t idleProps = 0, propPools = 0;
    for (const auto& [id, pool] : m->AssetPools()) {
        const std::size_t n = static_cast<std::size_t>(
            std::count_if(pool.begin(), pool.end(), [](const Ref<VXAsset>& a) { return static_cast<bool>(a); }));
        idleProps += n;
        if (n) ++propPools;
    }
    std::printf("world-tour: idle props %zu in %zu pools\n", idleProps, propPools);
    if (const VXTextManager* signs = VXTextManager::Instance())
        std::printf("world-tour: sign faces rendered %d\n", signs->Rendered());
    if (const TrafficSystem* t = TrafficSystem::Instance()) {
        const TrafficSystem::Figures& f = t->Stats();
        std::printf(
            "world-tour: traffic: %zu cars in the pool, up to %d on the road; placed %d, removed %d, running at the "
            "end %zu\n",
            t->Vehicles.size(), t->VehicleLimit, f.placed, f.removed, t->Running().size());
        std::printf(
            "world-tour: traffic: %d spawn ticks, %d searched the road ahead, %d found no spawn point, %d cars "
            "found no ground\n",
            f.ticks, f.searches, f.noSpawn, f.groundMisses);
        TrafficLogic::Figures d;
        // Goes through all vehicles, not just the running ones, so cars back in the pool at the
        // end still add what they did on the road. Empty references and objects without traffic
        // logic are passed over.
        for (const Ref<SceneObject>& r : t->Vehicles)
            if (const SceneObject* o = r.get())
                if (const TrafficLogic* car = o->GetComponent<TrafficLogic>()) {
                    const TrafficLogic::Figures& c = car->Stats();
                    d.stoppedAtLights += c.stoppedAtLights;
                    d.gaveWay += c.gaveWay;
                    d.brokeDown += c.brokeDown;
                    d.pulledOver += c.pulledOver;
                }
        std::printf("world-tour: traffic: stopped at lights %d, gave way %d, broke down %d, pulled over %d%s\n",
                    d.stoppedAtLights, d.gaveWay, d.brokeDown, d.pulledOver, options.beacons ? " (beacons on)" : "");
    } else if (options.traffic) {
        // This only prints a message; the value passed to Finish below depends on the screenshot
        // alone.
        std::fprintf(stderr, "world-tour: the traffic scene did not come up\n");
    }

    PrintPedestrians(*m);
    if (climate) std::printf("%s", climate->Report().c_str());

    // The wording follows the choice of camera above: behind the car with the climate, from
    // overhead without it.
    const bool written = run.WriteScreenshot(withClimate ? "street view written to" : "top-down view written to");
    return CheckRun::Finish(written ? 0 : 1);
}
