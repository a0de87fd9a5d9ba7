/*
 * Builds a square with twelve wanderers, sets them walking and watches them from outside for the
 * length of the run. The frame callback compares each wanderer's destination and position with
 * those kept from the previous call, and from the differences it adds up points taken, points
 * reached and metres walked. The totals are printed after the run, followed by the optional
 * screenshot.
 */
#include "app/ParkCheck.h"

#include <cstdio>
#include <vector>

#include "app/CheckRun.h"
#include "app/Options.h"
#include "content/anim/PedestrianPark.h"
#include "core/GameDataProperties.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "world/NPCAgent.h"
#include "world/NPCAgentTarget.h"

int ParkCheck::Run(const Options& options) {
    GameDataProperties::SetContentFolder(options.contentFolder);
    RenderSettings::ambientLight = Color(0.45f, 0.45f, 0.5f, 1);
    CheckRun::Sun({50, -30, 0});
    Camera* camera = CheckRun::MainCamera("Camera", Color(0.6f, 0.75f, 0.9f, 1));
    camera->fieldOfView = 45;
    camera->transform().SetPosition({0, 11, -27});
    camera->transform().LookAt({0, 0, 1});

    constexpr int kAgents = 12;
    const PedestrianPark park = PedestrianPark::Build(kAgents);
    // Nothing in the world sets a wanderer going: the square does, once they stand on it.
    for (NPCAgent* a : park.agents) a->StartNavigation();

    // Null means no destination seen yet, so a point chosen by StartNavigation above counts as
    // taken on the first call. The vector last starts from the real positions, so the first
    // distance is not measured from the origin.
    std::vector<const Transform*> heading(park.agents.size(), nullptr);
    std::vector<Vector3> last;
    for (const NPCAgent* a : park.agents) last.push_back(a->transform().position());
    int taken = 0, arrived = 0;
    double metres = 0;
    CheckRun run(options, "park", options.park);
    run.Run([&](int) {
        for (std::size_t i = 0; i < park.agents.size(); ++i) {
            const NPCAgent* a = park.agents[i];
            const Transform* now = a->CurrentDestination();
            // The sequence none, A, A, none, B counts two taken and one reached. A direct change
            // from A to B counts as taken only, because an arrival shows as the destination going
            // null.
            if (now && now != heading[i]) ++taken;
            if (!now && heading[i]) ++arrived;
            heading[i] = now;
            // Adding the step of each frame gives the length of the path, so a wanderer who
            // returns to its start still counts its metres.
            metres += static_cast<double>(Vector3::Distance(a->transform().position(), last[i]));
            last[i] = a->transform().position();
        }
    });
    int walking = 0;
    for (const NPCAgent* a : park.agents)
        if (a->CurrentDestination()) ++walking;
    std::printf("park: %zu wanderers on a navigation mesh of %d polygons; %d frames, %.1f s\n", park.agents.size(),
                park.surface && park.surface->navMeshData ? park.surface->navMeshData->polygonCount() : 0, run.frames(),
                static_cast<double>(Time::time));
    std::printf("park: points taken %d, reached %d, walking at the end %d, %.1f m walked in all\n", taken, arrived,
                walking, metres);
    const bool written = run.WriteScreenshot("view across the square written to");
    return CheckRun::Finish(park.agents.empty() || !written ? 1 : 0);
}
