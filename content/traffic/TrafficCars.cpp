/*
 * Builds the traffic cars in code from one table of looks, which gives the sizes and mass that the
 * rest of a car is worked out from. Each template wraps a look in a function that calls BuildCar.
 * That sets up the collider, rigid body and wheels first and the visible parts after them, because
 * the wheel renderers read the wheel positions. Lengths are in metres, +z is the front and -x the
 * left. Paint, trim, primer and tyre materials are made once and shared, while body meshes and
 * lamp materials are new for each car built.
 */
#include "content/traffic/TrafficCars.h"

#include <cstddef>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/math/Color.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "world/TrafficLogic.h"
#include "world/VXLayers.h"

namespace {

constexpr float kWheelRadius = 0.33f;
constexpr float kWheelTop = 0.55f;     // top of the suspension travel above the car's origin
constexpr float kRestLength = 0.3f;
constexpr float kSag = 0.1f;           // spring compression under the car's weight
constexpr float kFloor = 0.3f;         // underside of the body above the origin
constexpr float kGroundOffset = 0.1f;  // where the traffic system sets the origin above the ground

std::shared_ptr<Material> Make(const char* name, Color color) {
    auto m = Material::Create("Standard");
    m->name = name;
    m->SetColor(color);
    return m;
}

std::shared_ptr<Material> Trim() {
    static auto m = Make("CarTrim", Color(0.12f, 0.14f, 0.17f, 1));
    return m;
}
std::shared_ptr<Material> Primer() {
    static auto m = Make("CarPrimer", Color(0.6f, 0.6f, 0.6f, 1));
    return m;
}
std::shared_ptr<Material> Tyre() {
    static auto m = Make("CarTyre", Color(0.05f, 0.05f, 0.05f, 1));
    return m;
}
// Makes a new material on each call, unlike the cached ones above, so lamps built by separate
// calls can be lit independently.
std::shared_ptr<Material> Lamp(const char* name, Color color) {
    auto m = Material::Create("Unlit/Color");
    m->name = name;
    m->SetColor(color);
    return m;
}

// The body: the lower box and the cabin in the paint (sub-mesh 1), glass bands round the
// cabin in the trim (sub-mesh 0).
std::shared_ptr<Mesh> BodyMesh(const TrafficCars::Look& look) {
    // The lower box takes 45% of the height above the floor and the cabin the rest. The Sedan has
    // 1.45 - 0.3 = 1.15 m to share: 0.5175 below, 0.6325 for the cabin.
    const float lower = 0.45f * (look.height - kFloor);
    const float cabinLength = (look.cabinTo - look.cabinFrom) * look.length;
    // The fractions count from the rear end; subtracting 0.5 makes them an offset from the car's
    // middle. The Pickup's 0.45 to 0.75 centres on 0.6, so its cabin sits 0.1 * 5.2 = 0.52 m ahead
    // of the middle.
    const float cabinZ = ((look.cabinFrom + look.cabinTo) / 2 - 0.5f) * look.length;
    const float cabinHeight = look.height - kFloor - lower;
    struct Part {
        Vector3 size, center;
        int subMesh;
    };
    // After the lower box come the roof, the top fifth of the cabin, and the glass that fills the
    // four fifths beneath it.
    const Part parts[] = {
        {{look.width, lower, look.length}, {0, kFloor + lower / 2, 0}, 1},
        {{look.width * 0.9f, cabinHeight * 0.2f, cabinLength}, {0, look.height - cabinHeight * 0.1f, cabinZ}, 1},
        {{look.width * 0.92f, cabinHeight * 0.8f, cabinLength * 0.96f},
         {0, kFloor + lower + cabinHeight * 0.4f, cabinZ},
         0},
    };
    std::vector<Vector3> vertices, normals;
    std::vector<int> triangles[2];
    for (const Part& p : parts) {
        auto box = Mesh::CreateBox(p.size, p.center);
        // Box indices start at 0, so they are shifted by the vertices already gathered. This must
        // be read before the insert, or the triangles would point at the wrong vertices.
        const int base = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), box->vertices().begin(), box->vertices().end());
        normals.insert(normals.end(), box->normals().begin(), box->normals().end());
        for (int i : box->triangles()) triangles[p.subMesh].push_back(base + i);
    }
    auto mesh = Mesh::Create();
    mesh->name = look.name + "Body";
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles(std::move(triangles[0]), 0);
    mesh->SetTriangles(std::move(triangles[1]), 1);
    return mesh;
}

MeshRenderer* Part(const std::string& name, Transform& parent, std::shared_ptr<Mesh> mesh,
                   std::vector<std::shared_ptr<Material>> materials) {
    SceneObject* o = SceneObject::Create(name, &parent);
    o->layer = VXLayers::Traffic;
    o->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetSharedMaterials(std::move(materials));
    return r;
}

void BuildCar(SceneObject& root, const TrafficCars::Look& look) {
    root.name = look.name;
    root.layer = VXLayers::Traffic;
    Transform& t = root.transform();

    auto* box = root.AddComponent<BoxCollider>();
    box->SetSize({look.width, look.height - kFloor, look.length});
    box->SetCenter({0, kFloor + (look.height - kFloor) / 2, 0});
    auto* body = root.AddComponent<Rigidbody>();
    body->SetMass(look.mass);
    // 0.5 m up, below the collider's centre (0.875 m on the Sedan), which makes the car harder to
    // tip over.
    body->SetCenterOfMass({0, kFloor + 0.2f, 0});

    auto* car = root.AddComponent<TrafficLogic>();
    car->GroundOffset = kGroundOffset;
    car->Traffic = VXLayers::RoadSurfaceMask | VXLayers::VehicleMask;
    car->wheelLayers = VXLayers::RoadSurfaceMask;
    car->motorTorque = look.mass * 1.3f;
    car->brakeTorque = look.mass * 2.0f;
    const float x = look.width / 2 - 0.2f, z = look.length / 2 - 0.85f;
    // Adds left front, left rear, right front, right rear; only the rear pair gets the handbrake.
    for (float side : {-1.0f, 1.0f}) {
        car->AddWheel({side * x, kWheelTop, z}, kWheelRadius, true, true);
        car->AddWheel({side * x, kWheelTop, -z}, kWheelRadius, false, false).handbrake = true;
    }
    for (RayWheel& w : car->wheels) {
        w.suspensionRestLength = kRestLength;
        // Stiffness that holds a quarter of the weight at kSag: 1300 * 9.81 / 4 / 0.1 = 31882.5
        // N/m for the Sedan. Because it scales with mass, light and heavy looks sag alike.
        w.spring = look.mass * 9.81f / 4 / kSag;
        w.damper = look.mass * 3.3f;
    }

    SceneObject* origin = SceneObject::Create("RaycastOrigin", &t);
    // 0.2 m ahead of the car's own collider, so a ray cast forward from here starts outside it.
    origin->transform().SetLocalPosition({0, kFloor + 0.4f, look.length / 2 + 0.2f});
    car->RaycastOrigin = &origin->transform();

    // Slot 0 pairs with the glass sub-mesh and slot 1 with the painted one. BodyColorSlot must
    // name the paint's slot, or repainting would colour the glass.
    car->Body = Part("Body", t, BodyMesh(look), {Trim(), Primer()});
    car->BodyColorSlot = 1;
    static auto tyre = Mesh::CreateBox({0.25f, 2 * kWheelRadius, 2 * kWheelRadius});
    for (const RayWheel& w : car->wheels) {
        MeshRenderer* r = Part("Wheel", t, tyre, {Tyre()});
        // Draws the wheel where the sagged spring holds it: 0.55 - (0.3 - 0.1) = 0.35 m above the
        // origin.
        r->transform().SetLocalPosition(w.localPosition - Vector3(0, kRestLength - kSag, 0));
    }
    // Lamps: their own materials, whose intensity the driver sets.
    const float rear = -look.length / 2 - 0.01f, lampY = kFloor + 0.3f;
    static auto lamp = Mesh::CreateBox({0.3f, 0.15f, 0.05f});
    car->BrakeLight = Part("BrakeLight", t, lamp, {Lamp("BrakeLamp", Color(0.9f, 0.05f, 0.05f, 1))});
    car->BrakeLight->transform().SetLocalPosition({0, lampY + 0.2f, rear});
    car->TurnLeftLight = Part("TurnLeft", t, lamp, {Lamp("TurnLamp", Color(1, 0.55f, 0, 1))});
    car->TurnLeftLight->transform().SetLocalPosition({-x, lampY, rear});
    car->TurnRightLight = Part("TurnRight", t, lamp, {Lamp("TurnLamp", Color(1, 0.55f, 0, 1))});
    car->TurnRightLight->transform().SetLocalPosition({x, lampY, rear});
    car->Suspendables = {&car->BrakeLight->sceneObject(), &car->TurnLeftLight->sceneObject(),
                         &car->TurnRightLight->sceneObject()};
}

}  // namespace

const std::vector<TrafficCars::Look>& TrafficCars::Looks() {
    // The traffic scene deals its 12 pooled cars over these rows in turn, so four looks give three
    // cars each; a fifth would give 3, 3, 2, 2, 2.
    static const std::vector<Look> looks = {
        {"Sedan", 1.8f, 1.45f, 4.5f, 0.3f, 0.7f, 1300},
        {"Hatchback", 1.7f, 1.5f, 3.9f, 0.2f, 0.75f, 1100},
        {"Van", 2.0f, 2.2f, 5.0f, 0.05f, 0.85f, 2200},
        {"Pickup", 1.9f, 1.8f, 5.2f, 0.45f, 0.75f, 1900},
    };
    return looks;
}

const std::vector<Template>& TrafficCars::Templates() {
    static const std::vector<Template> templates = [] {
        std::vector<Template> out;
        // Reserving up front keeps emplace_back from moving templates already made.
        out.reserve(Looks().size());
        for (const Look& look : Looks())
            out.emplace_back("Car" + look.name, [look](SceneObject& root) { BuildCar(root, look); });
        return out;
    }();
    return templates;
}

std::vector<std::shared_ptr<Material>> TrafficCars::BodyColors() {
    // Callers get a copy of the list, but its pointers lead to the same materials each time, so
    // changing one recolours whatever wears it.
    static const std::vector<std::shared_ptr<Material>> paints = {
        Make("PaintWhite", Color(0.92f, 0.92f, 0.9f, 1)),  Make("PaintSilver", Color(0.7f, 0.72f, 0.75f, 1)),
        Make("PaintBlack", Color(0.08f, 0.08f, 0.09f, 1)), Make("PaintRed", Color(0.75f, 0.08f, 0.06f, 1)),
        Make("PaintBlue", Color(0.1f, 0.25f, 0.65f, 1)),   Make("PaintGreen", Color(0.12f, 0.45f, 0.2f, 1)),
        Make("PaintYellow", Color(0.95f, 0.78f, 0.1f, 1)),
    };
    return paints;
}
