#include "content/traffic/TrafficScene.h"

#include <cstddef>
#include <string>

#include "content/traffic/TrafficCars.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "world/TrafficLogic.h"
#include "world/TrafficSystem.h"
#include "world/VXLayers.h"

namespace {

void Build(Scene&) {
    SceneObject* root = SceneObject::Create("TrafficSystem");
    auto* traffic = root->AddComponent<TrafficSystem>();
    const std::vector<Template>& looks = TrafficCars::Templates();
    for (int i = 0; i < TrafficScene::kPoolSize; ++i) {
        SceneObject* car = Instantiate(looks[static_cast<std::size_t>(i) % looks.size()]);
        car->name += " " + std::to_string(i);
        // Every sixth car is an old one that breaks down once it has been back in the pool.
        if (i % 6 == 5) car->GetComponent<TrafficLogic>()->XMalfunc = true;
        traffic->Vehicles.emplace_back(car);
    }
    // Traffic starts by itself in the world scene; the in-game controller resumes it after a
    // fire has been put out.
    traffic->AutoStart = true;
    traffic->VehicleLimit = TrafficScene::kVehicleLimit;
    traffic->TickInterval = 1;
    traffic->SpawnDistance = 40;
    // Cars appear out of the truck's sight, behind the buildings, as soon as they can.
    traffic->CheckSpawnRay = false;
    traffic->SpawnOcclusionMask = VXLayers::Mask(VXLayers::Props);
    traffic->Ground = VXLayers::RoadSurfaceMask;
    traffic->BodyColors = TrafficCars::BodyColors();
}

}  // namespace

void TrafficScene::Register() { SceneLoader::Register(std::string(kName), Build); }
