#include "app/ParkCheck.h"

#include <cstdio>
#include <vector>

#include "app/Options.h"
#include "app/StopSignal.h"
#include "content/anim/PedestrianPark.h"
#include "core/GameDataProperties.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "world/NPCAgent.h"
#include "world/NPCAgentTarget.h"

int ParkCheck::Run(const Options& options) {
    GameDataProperties::SetContentFolder(options.contentFolder);
    RenderSettings::ambientLight = Color(0.45f, 0.45f, 0.5f, 1);
    SceneObject* sun = SceneObject::Create("Sun");
    sun->transform().SetRotation(Quaternion::Euler(50, -30, 0));
    sun->AddComponent<Light>()->type = LightType::Directional;
    SceneObject* eye = SceneObject::Create("Camera");
    eye->tag = "MainCamera";
    auto* camera = eye->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.6f, 0.75f, 0.9f, 1);
    camera->fieldOfView = 45;
    eye->transform().SetPosition({0, 11, -27});
    eye->transform().LookAt({0, 0, 1});

    constexpr int kAgents = 12;
    const PedestrianPark park = PedestrianPark::Build(kAgents);
    // Nothing in the world sets a wanderer going: the square does, once they stand on it.
    for (NPCAgent* a : park.agents) a->StartNavigation();

    const float dt = options.fixedDt > 0 ? options.fixedDt : 1.0f / 60.0f;
    std::vector<const Transform*> heading(park.agents.size(), nullptr);
    std::vector<Vector3> last;
    for (const NPCAgent* a : park.agents) last.push_back(a->transform().position());
    int taken = 0, arrived = 0, frame = 0;
    double metres = 0;
    for (; frame < options.park && !StopSignal::Received(); ++frame) {
        if (frame + 1 == options.park && !options.screenshot.empty()) RenderSystem::captureScreen = true;
        Engine::Frame(dt);
        for (std::size_t i = 0; i < park.agents.size(); ++i) {
            const NPCAgent* a = park.agents[i];
            const Transform* now = a->CurrentDestination();
            if (now && now != heading[i]) ++taken;
            if (!now && heading[i]) ++arrived;
            heading[i] = now;
            metres += static_cast<double>(Vector3::Distance(a->transform().position(), last[i]));
            last[i] = a->transform().position();
        }
    }
    int walking = 0;
    for (const NPCAgent* a : park.agents)
        if (a->CurrentDestination()) ++walking;
    std::printf("park: %zu wanderers on a navigation mesh of %d polygons; %d frames, %.1f s\n", park.agents.size(),
                park.surface && park.surface->navMeshData ? park.surface->navMeshData->polygonCount() : 0, frame,
                static_cast<double>(Time::time));
    std::printf("park: points taken %d, reached %d, walking at the end %d, %.1f m walked in all\n", taken, arrived,
                walking, metres);
    int status = park.agents.empty() ? 1 : 0;
    if (!options.screenshot.empty()) {
        if (frame == options.park && RenderSystem::WriteScreenshot(options.screenshot)) {
            std::printf("park: view across the square written to %s\n", options.screenshot.string().c_str());
        } else {
            std::fprintf(stderr, "park: no screenshot written to %s\n", options.screenshot.string().c_str());
            status = 1;
        }
    }
    const int signal = StopSignal::Received();
    Engine::Reset();
    return signal ? StopSignal::ExitStatus(signal) : status;
}
