#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/json/JsonDict.h"

class Mesh;
class SceneObject;

// The truck templates' bodies, built from simple shapes a player knows from a fire truck: the
// cab with its windows, the body with its lockers and water tank (or the water tender's round
// tank), the roof ladder or the aerial ladder with its basket, the chassis and the wheels on their
// axles. Around them every part the truck's components read: the camera points, the driver's eye
// point with its lean-out points, the lamps with their "_Intensity" materials, the mirrors with
// their cameras, the exhausts, the fuel tank, the sound sources, the windscreen rain with its
// wipers, the box colliders, the accessories of every slot and the chassis data of the
// vehicle-physics layer.
//
// The sizes come from the vehicle's record in the catalogue data: "wheelRadius", "body" and
// "chassis" (see gamedata/Catalogue.json); the accessories from its "accessories" list.
class TruckBuilder {
public:
    using Fail = std::function<void(const std::string&)>;

    // Builds the truck under root (the template's root object); every problem goes to fail.
    static void Build(SceneObject& root, const JsonDict& vehicle, const Fail& fail);

    // A wheel: the tyre (sub-mesh 0) and the rim (sub-mesh 1) round the x axis, width wide.
    static std::shared_ptr<Mesh> WheelMesh(float radius, float width);
    static constexpr float kWheelWidth = 0.38f;
};
