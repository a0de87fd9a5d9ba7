/*
 * Assembles a whole truck under a given root object from one vehicle record: visible parts made of
 * boxes and cylinders, lamps, view points, sounds, accessories, colliders and the driving physics.
 * The record's sizes are first turned into a small plan of heights and lengths, and later steps
 * place their parts from that plan, so parts stay aligned when a size changes. The steps also hand
 * their results to the truck component and the chassis component on the root, which therefore have
 * to exist before the steps that use them. Positions are in the truck's own frame, with x to the
 * right, y up from the ground, z forward and the origin halfway along the length. Errors go to the
 * caller's callback, and building mostly carries on with fallback values.
 */
#include "content/gamedata/TruckBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/AccessoryProperties.h"
#include "core/QVTools.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/json/JsonList.h"
#include "platform/json/JsonValue.h"
#include "platform/math/Quaternion.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/audio/AudioClip.h"
#include "vehicle/AlarmBeacons.h"
#include "vehicle/CameraSettings.h"
#include "vehicle/CarPhysics.h"
#include "vehicle/ReverseLights.h"
#include "vehicle/SoundController.h"
#include "vehicle/TurnSignals.h"
#include "vehicle/VehicleDashboard.h"
#include "world/Rain.h"
#include "vehicle/TruckChassis.h"
#include "vehicle/VehicleInputManager.h"
#include "vehicle/VehicleMirror.h"
#include "world/VXLayers.h"

namespace {

using MaterialPtr = std::shared_ptr<Material>;

// The position in this list is the slot number that Accessory casts to AccessoryType, so the order
// has to match that enumeration. The lookup loop there also counts to five, so a new name needs a
// change in both places.
constexpr std::string_view kAccessoryTypes[] = {"eExhaust", "eBullbar", "eMisc", "eBeacons", "eSunshade"};
constexpr float kDark = 0.01f;  // a lamp's dark "_Intensity"

// Makes a new material at every call. Parts meant to change together, such as the two lamps of one
// turn signal side, must therefore be given the same pointer and not two calls with equal
// arguments.
MaterialPtr Mat(const std::string& name, Color color, const char* shader = "Standard") {
    auto m = Material::Create(shader);
    m->name = name;
    m->SetColor(color);
    return m;
}

// A lamp's glass: unlit, with the "_Intensity" that the lamp components write.
MaterialPtr LampMat(const std::string& name, Color color, float intensity) {
    MaterialPtr m = Mat(name, color, "Unlit/Color");
    m->SetFloat("_Intensity", intensity);
    return m;
}

// The shape, sound and camera helpers create their objects here, which is how the parts come to be
// on the player vehicle layer; Run sets that layer on the root itself. The position is relative to
// the parent.
SceneObject* Node(const std::string& name, Transform& parent, Vector3 position = Vector3::zero) {
    SceneObject* o = SceneObject::Create(name, &parent);
    o->layer = VXLayers::PlayerVehicle;
    o->transform().SetLocalPosition(position);
    return o;
}

// The materials go by submesh: a box needs one, while the wheel mesh needs two, tyre first and rim
// second. The mesh is held by shared pointer, so one mesh can serve many objects, as the wheels
// and lamps do.
MeshRenderer* Shape(const std::string& name, Transform& parent, std::shared_ptr<Mesh> mesh, Vector3 position,
                    std::vector<MaterialPtr> materials) {
    SceneObject* o = Node(name, parent, position);
    o->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetSharedMaterials(std::move(materials));
    return r;
}

// The size is the full extent and the center is the middle of the box in the parent's space, so a
// part standing on height y with height h is placed at y + h / 2.
MeshRenderer* Box(const std::string& name, Transform& parent, Vector3 size, Vector3 center, const MaterialPtr& m) {
    return Shape(name, parent, Mesh::CreateBox(size), center, {m});
}

// Turns a mesh built round y to lie round x (a wheel) or z (a tank, a pipe).
std::shared_ptr<Mesh> Lay(std::shared_ptr<Mesh> mesh, bool alongZ) {
    // Both turns carry the y axis onto the wanted one: 90 degrees about x gives z, -90 degrees
    // about z gives x. The vertices are turned and not the object, so children of a laid part
    // still use the truck's axes. The mesh is changed in place, so pass one that nothing else
    // uses.
    const Quaternion q = alongZ ? Quaternion::Euler(90, 0, 0) : Quaternion::Euler(0, 0, -90);
    std::vector<Vector3> v = mesh->vertices(), n = mesh->normals();
    for (Vector3& p : v) p = q * p;
    for (Vector3& p : n) p = q * p;
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(n));
    return mesh;
}

// The length runs along z when alongZ is true and along x otherwise, centred on the object's
// position.
std::shared_ptr<Mesh> Tube(float radius, float length, bool alongZ) {
    return Lay(Mesh::CreateCylinder(radius, length, 14), alongZ);
}

// The fallback stands in for an absent key only; a key that is present is always read, whatever it
// holds.
float Num(const JsonDict& d, std::string_view key, float fallback) {
    return d.Has(key) ? QVTools::GetDictFloat(key, d) : fallback;
}

// The sizes of one truck, from its record.
struct Plan {
    std::string kind, tank, ladder;
    bool basket = false;
    // In metres. These defaults are also the fallbacks for sizes the record leaves out.
    float length = 8, width = 2.4f, height = 3, cabLength = 2.8f, cabHeight = 2.8f, wheelRadius = 0.5f;
    // Worked out by ReadPlan: floor is the height of the rear body's underside, front, rear and
    // bodyFront are z positions, and bodyTop is the height of the rear body's roof. bodyFront is
    // where the rear body begins behind the cab.
    float floor = 0, front = 0, rear = 0, bodyFront = 0, bodyTop = 0;
};

// Builds one truck and is then done with. The members below are filled in step by step, so a step
// may use only what earlier steps in Run have set.
class Build {
public:
    Build(SceneObject& root, const JsonDict& vehicle, const TruckBuilder::Fail& fail)
        : root(root), t(root.transform()), v(vehicle), fail(fail) {}

    // The order matters. The plan comes first because the later steps measure from it. The truck
    // component comes before Materials and Body, which register things on it, and the materials
    // come before the parts that wear them. Physics reads the chassis component, so it must follow
    // Chassis.
    void Run() {
        ReadPlan();
        root.layer = VXLayers::PlayerVehicle;
        truck = root.AddComponent<VehicleInputManager>();
        Materials();
        Body();
        Chassis();
        Lamps();
        Cameras();
        Mirrors();
        Cab();
        Sounds();
        Rain();
        Accessories();
        Colliders();
        Physics();
    }

private:
    // Fills the plan from "body" and "wheelRadius". Unknown words for kind, tank or ladder are not
    // reported; they simply match none of the special cases later on, so an unknown kind is built
    // like a pumper.
    void ReadPlan() {
        const JsonDict b = v.Get("body").AsDict();
        if (b.IsNull()) fail("has no \"body\"");
        p.kind = QVTools::GetDictString("kind", b).value_or("pumper");
        p.tank = QVTools::GetDictString("tank", b).value_or("box");
        p.ladder = QVTools::GetDictString("ladder", b).value_or("none");
        p.basket = QVTools::GetDictBool("basket", b);
        p.length = Num(b, "length", p.length);
        p.width = Num(b, "width", p.width);
        p.height = Num(b, "height", p.height);
        p.cabLength = Num(b, "cabLength", p.cabLength);
        p.cabHeight = Num(b, "cabHeight", p.cabHeight);
        // Zero lies outside the accepted range, so a missing radius is reported in the same way as
        // a bad one.
        p.wheelRadius = Num(v, "wheelRadius", 0.0f);
        // Written as a negated range test so that a NaN, for which every comparison is false, is
        // refused as well. The limits 0.1 and 1.5 themselves are refused too.
        if (!(p.wheelRadius > 0.1f && p.wheelRadius < 1.5f)) {
            fail("\"wheelRadius\" must lie between 0.1 and 1.5 m");
            p.wheelRadius = 0.5f;
        }
        // The length has to leave more than a metre behind the cab: with a cab of 2.8 m, 8 m
        // passes and 3.5 m does not. The sizes depend on each other, so one failing test puts all
        // five back to the defaults and not just the bad one.
        if (!(p.length > p.cabLength + 1 && p.width > 1 && p.height > 1.5f && p.cabLength > 1)) {
            fail("\"body\" sizes do not make a truck");
            p.length = 8, p.width = 2.4f, p.height = 3, p.cabLength = 2.8f, p.cabHeight = 2.8f;
        }
        // With the default sizes and a 0.5 m wheel, floor is 0.5 * 1.15 + 0.1 = 0.675, front is 4,
        // rear is -4 and bodyFront is 4 - 2.8 - 0.1 = 1.1. The 0.1 is the gap between the cab and
        // the rear body. The worked numbers in the steps below start from these values.
        p.floor = p.wheelRadius * 1.15f + 0.1f;
        p.front = p.length / 2;
        p.rear = -p.length / 2;
        p.bodyFront = p.front - p.cabLength - 0.1f;
        // For a height of 3 m, a rescue body ends at 2.76 m. An aerial body is a low deck at floor
        // + 1.2 = 1.875 m, on which the turntable and boom stand. Other kinds use the full height.
        p.bodyTop = p.kind == "rescue" ? p.height * 0.92f : p.kind == "aerial" ? p.floor + 1.2f : p.height;
    }

    // One material per surface, shared by the parts that wear it, so a change to one of them shows
    // on all those parts at once. The truck component is given the aluminium and chrome here, so
    // it must already exist.
    void Materials() {
        paint = Mat("TruckPaint", Color(0.78f, 0.06f, 0.1f, 1));
        aluminium = Mat("TruckAluminium", Color(0.75f, 0.76f, 0.78f, 1));
        aluminium->SetFloat("_DirtAmount", 1.0f);
        chrome = Mat("TruckChrome", Color(0.85f, 0.86f, 0.88f, 1));
        chrome->SetColor("_ReflectColor", QVTools::reflectiongrey);
        glass = Mat("TruckGlass", Color(0.12f, 0.16f, 0.2f, 1));
        trim = Mat("TruckTrim", Color(0.1f, 0.1f, 0.11f, 1));
        tyre = Mat("TruckTyre", Color(0.05f, 0.05f, 0.05f, 1));
        rim = Mat("TruckRim", Color(0.7f, 0.7f, 0.7f, 1));
        white = Mat("TruckStripe", Color(0.95f, 0.95f, 0.92f, 1));
        truck->Aluminium = aluminium;
        truck->Chrome = chrome;
    }

    // Lists a part as painted on the truck component. The cab goes in, and with it either the
    // tender's deck or the rear body of the other kinds.
    void Paint(MeshRenderer* r) { truck->PaintTargets.emplace_back(r); }

    void Body() {
        // This node sits at the root's origin without a turn, so the coordinates of the parts
        // below it are the truck's own.
        body = Node("Body", t);
        const float cabBottom = p.floor - 0.15f;
        // The cab hangs 0.15 m lower than the rear body. With the default sizes it runs from 0.525
        // to 2.8 m, which makes cabH 2.275.
        const float cabH = p.cabHeight - cabBottom;
        const float cabZ = p.front - p.cabLength / 2;
        cab = Box("Cab", body->transform(), {p.width, cabH, p.cabLength}, {0, cabBottom + cabH / 2, cabZ}, paint);
        Paint(cab);
        // The roof's shadow inside the cab: off in the cab views, where the roof then stops taking shadows.
        MeshRenderer* roofShadow =
            Box("CabRoofShadow", cab->transform(), {p.width * 0.96f, 0.05f, p.cabLength * 0.9f}, {0, cabH / 2 - 0.08f, 0}, trim);
        truck->ShadowCasters.emplace_back(roofShadow);
        // Windows: windscreen, side windows of the crew cab.
        SceneObject* windows = Node("CabWindows", body->transform());
        // The glass takes 36% of the cab's height and ends 0.15 m below the roof: winH is 0.819
        // and the lower edge lies at 1.831 m. Rain works out the same height and edge again for
        // the wipers and the drops, so change both together.
        const float winH = cabH * 0.36f, winY = p.cabHeight - winH / 2 - 0.15f;
        Box("Windscreen", windows->transform(), {p.width * 0.88f, winH, 0.06f}, {0, winY, p.front + 0.02f}, glass);
        for (float side : {-1.0f, 1.0f})
            Box(side < 0 ? "SideWindowsLeft" : "SideWindowsRight", windows->transform(), {0.06f, winH, p.cabLength * 0.8f},
                {side * (p.width / 2 + 0.02f), winY, cabZ}, glass);
        truck->ExteriorObjects.emplace_back(windows);
        Box("Grille", body->transform(), {p.width * 0.6f, cabH * 0.25f, 0.06f}, {0, cabBottom + cabH * 0.22f, p.front + 0.03f}, chrome);
        Box("Bumper", body->transform(), {p.width + 0.1f, 0.28f, 0.25f}, {0, cabBottom + 0.1f, p.front + 0.12f}, chrome);
        Box("Stripe", body->transform(), {p.width + 0.02f, 0.14f, p.length - 0.3f}, {0, p.floor + 0.35f, 0}, white);

        // With the default sizes the rear body runs from z = -4 to 1.1, so bodyLen is 5.1 and its
        // middle, bodyZ, is -1.45.
        const float bodyLen = p.bodyFront - p.rear;
        const float bodyZ = (p.bodyFront + p.rear) / 2;
        if (p.kind == "tender") {
            // A deck with lockers, the round water tank on it.
            const float deckTop = p.floor + 0.7f;
            Paint(Box("Deck", body->transform(), {p.width, deckTop - p.floor, bodyLen}, {0, (p.floor + deckTop) / 2, bodyZ}, paint));
            // The radius is limited by both the width and the room above the deck. With the
            // default sizes that is the smaller of 2.4 * 0.47 = 1.128 and (3 - 1.375) / 2 =
            // 0.8125, so the tank's top ends exactly at the truck's height of 3 m.
            const float r = std::min(p.width * 0.47f, (p.height - deckTop) / 2);
            tank = Shape("WaterTank", body->transform(), Tube(r, bodyLen * 0.92f, true), {0, deckTop + r, bodyZ}, {aluminium});
            // The bands are children of the tank, whose object is not turned, only its mesh. So y
            // = r is the top of the tank and z runs along it, with one band 30% of the body length
            // either side of the middle.
            for (float end : {-1.0f, 1.0f})
                Box("TankBand", tank->transform(), {r * 2.05f, 0.08f, 0.12f}, {0, r, end * bodyLen * 0.3f}, trim);
        } else {
            Paint(Box("RearBody", body->transform(), {p.width, p.bodyTop - p.floor, bodyLen}, {0, (p.floor + p.bodyTop) / 2, bodyZ},
                      paint));
            // The water tank's hatch on the roof of the body.
            tank = Box("WaterTank", body->transform(), {p.width * 0.6f, 0.18f, bodyLen * 0.45f},
                       {0, p.bodyTop + 0.09f, bodyZ - bodyLen * 0.15f}, aluminium);
        }
        // Roller-door lockers along both sides.
        const float lockerTop = p.kind == "tender" ? p.floor + 0.65f : p.bodyTop - 0.2f;
        // The panels are 0.05 m thick and centred 0.02 m outside the body's side, so they stand
        // 0.045 m proud of it and the faces do not coincide. The 0.1 taken off the height leaves
        // 0.05 m free above and below.
        for (float side : {-1.0f, 1.0f})
            Box(side < 0 ? "LockersLeft" : "LockersRight", body->transform(), {0.05f, lockerTop - p.floor - 0.1f, bodyLen * 0.82f},
                {side * (p.width / 2 + 0.02f), (lockerTop + p.floor) / 2, bodyZ}, aluminium);
        Box("RearStep", body->transform(), {p.width * 0.8f, 0.08f, 0.35f}, {0, p.floor - 0.1f, p.rear - 0.15f}, aluminium);

        // Any other word for the ladder, "none" included, adds no ladder and reports nothing.
        if (p.ladder == "roof") RoofLadder(body->transform(), bodyLen, bodyZ);
        if (p.ladder == "aerial") AerialLadder(body->transform());
        Box("Frame", body->transform(), {p.width * 0.55f, 0.3f, p.length * 0.96f}, {0, p.floor - 0.2f, 0}, trim);
    }

    // Two rails and their rungs, lying along z from z0 to z1 at height y.
    void Ladder(Transform& parent, const std::string& name, float z0, float z1, float y, float width) {
        SceneObject* l = Node(name, parent);
        const float len = z1 - z0;
        for (float side : {-1.0f, 1.0f})
            Box("Rail", l->transform(), {0.07f, 0.1f, len}, {side * width / 2, y, (z0 + z1) / 2}, aluminium);
        // The first rung is 0.2 m in from the start and the last stays at least 0.1 m short of the
        // end. A ladder of 3.6 m gets ten rungs, at 0.2, 0.55 and so on up to 3.35; one of 0.3 m
        // or less gets none.
        for (float z = z0 + 0.2f; z < z1 - 0.1f; z += 0.35f) Box("Rung", l->transform(), {width, 0.04f, 0.04f}, {0, y, z}, aluminium);
    }

    // Covers 96% of the rear body's length and then reaches 60% of the cab's length further
    // forward. With the default sizes that is from z = -3.898 to 2.678, lying 0.3 m above the
    // truck's height.
    void RoofLadder(Transform& parent, float bodyLen, float bodyZ) {
        Ladder(parent, "RoofLadder", bodyZ - bodyLen * 0.48f, bodyZ + bodyLen * 0.48f + p.cabLength * 0.6f, p.height + 0.3f, 0.5f);
    }

    // The boom's origin is over the turntable, 1.4 m ahead of the truck's rear. The ladder parts
    // and the basket are placed in the boom's space, so turning or raising the boom moves them all
    // together.
    void AerialLadder(Transform& parent) {
        const float turnZ = p.rear + 1.4f;
        Shape("Turntable", parent, Mesh::CreateCylinder(0.95f, 0.35f, 20), {0, p.bodyTop + 0.18f, turnZ}, {aluminium});
        SceneObject* boom = Node("AerialLadder", parent, {0, p.bodyTop + 0.6f, turnZ});
        boom->transform().SetLocalEulerAngles({-4, 0, 0});  // rising slightly towards the front
        // An 8 m truck gets a reach of 6 m. Lying level from z = -2.6, that would end at 3.4,
        // which is 0.6 m short of the truck's front; the slight rise changes this very little.
        const float reach = p.length - 2.0f;
        // The two sections overlap: with a reach of 6 m the base runs from 0 to 3.6 and the fly
        // from 2.1 to 6. The fly is narrower and 0.14 m higher, so it lies over the base without
        // sharing its faces.
        Ladder(boom->transform(), "LadderBase", 0, reach * 0.6f, 0.0f, 0.9f);
        Ladder(boom->transform(), "LadderFly", reach * 0.35f, reach, 0.14f, 0.72f);
        if (p.basket) {
            SceneObject* basket = Node("Basket", boom->transform(), {0, 0.2f, reach + 0.55f});
            Box("Floor", basket->transform(), {1.3f, 0.08f, 0.9f}, {0, 0, 0}, aluminium);
            for (float side : {-1.0f, 1.0f}) Box("Rail", basket->transform(), {0.06f, 0.9f, 0.9f}, {side * 0.62f, 0.45f, 0}, aluminium);
            Box("Rail", basket->transform(), {1.3f, 0.9f, 0.06f}, {0, 0.45f, 0.42f}, aluminium);
            Box("Nozzle", basket->transform(), {0.12f, 0.12f, 0.4f}, {0.3f, 0.95f, 0.4f}, chrome);
        }
    }

    // Fills the chassis component and builds the wheel objects from the same data, then passes the
    // values on to the physics. Problems in the record are reported, but the axles that are
    // present are still built.
    void Chassis() {
        chassis = root.AddComponent<TruckChassis>();
        const JsonDict c = v.Get("chassis").AsDict();
        if (c.IsNull()) fail("has no \"chassis\"");
        const float track = Num(c, "track", p.width - 0.4f);
        const JsonList axles = c.Get("axles").AsList();
        if (axles.size() < 2) fail("needs a front and a rear axle");
        // One mesh serves all the wheels, because the radius is a property of the vehicle and not
        // of an axle.
        auto wheelMesh = TruckBuilder::WheelMesh(p.wheelRadius, TruckBuilder::kWheelWidth);
        SceneObject* wheels = Node("Wheels", t);
        // The order of the record is kept and it matters: index 0 is taken as the front axle and
        // index 1 as the first rear axle, and Wheels treats the axles after those two separately.
        for (std::size_t i = 0; i < axles.size(); ++i) {
            const JsonDict a = axles[i].AsDict();
            ChassisAxle axle;
            axle.z = QVTools::GetDictFloat("z", a);
            if (std::fabs(axle.z) > p.length / 2) fail("axle " + std::to_string(i) + " lies outside the truck");
            axle.halfTrack = track / 2;
            axle.wheelRadius = p.wheelRadius;
            axle.suspensionTravel = Num(c, "suspensionTravel", 0.25f);
            axle.damper = Num(c, "damper", 0.0f);
            axle.maxSteerAngle = Num(a, "steer", 0.0f);
            axle.powered = QVTools::GetDictBool("powered", a);
            axle.handbrake = QVTools::GetDictBool("handbrake", a);
            for (float side : {-1.0f, 1.0f}) {
                // The wheel object's origin is the wheel's centre, one radius above the ground.
                // The left wheel is added first, so it stands at index 0 of the axle's list and
                // the right one at index 1.
                SceneObject* w = Node("Wheel" + std::to_string(i) + (side < 0 ? "L" : "R"), wheels->transform(),
                                      {side * axle.halfTrack, p.wheelRadius, axle.z});
                Shape("Model", w->transform(), wheelMesh, Vector3::zero, {tyre, rim});
                axle.wheels.emplace_back(&w->transform());
            }
            chassis->axles.push_back(std::move(axle));
        }
        // The travel comes from the chassis record and is the same for all axles, so testing one
        // of them is enough. The size test has to come first because index 1 may not exist.
        if (chassis->axles.size() >= 2 && !(chassis->axles[1].suspensionTravel > 0)) fail("needs a suspension travel above 0");
        const JsonList com = c.Get("centerOfMass").AsList();
        // Used only when the list holds exactly three numbers; otherwise the component keeps its
        // own value. Physics later hands the result to the rigid body.
        if (com.size() == 3) chassis->centerOfMass = {QVTools::ToFloat(com[0]), QVTools::ToFloat(com[1]), QVTools::ToFloat(com[2])};
        chassis->drag = Num(c, "drag", 0.0f);
        chassis->angularDrag = Num(c, "angularDrag", 0.05f);
        chassis->brakeTorque = Num(c, "brakeTorque", 0.0f);
        chassis->handbrakeTorque = Num(c, "handbrakeTorque", 0.0f);
        chassis->tyreGrip = Num(c, "tyreGrip", 1.0f);

        // Both calls belong after the values above. Wheels copies the brake torques and the grip
        // out of the chassis component, and Engine looks up the CarPhysics component that Wheels
        // adds.
        Wheels();
        Engine();

        // The fuel tank on the left rail, behind the cab.
        SceneObject* fuel = Node("FuelTank", t, {-(p.width / 2 - 0.35f), p.floor - 0.25f, p.bodyFront - 0.6f});
        Shape("Tank", fuel->transform(), Tube(0.25f, 0.9f, true), Vector3::zero, {aluminium});
        chassis->fuelTanks.emplace_back(&fuel->transform());
    }

    // The vehicle-physics layer's axles from the chassis data. Each wheel's travel tops out a
    // fifth of the travel above its resting centre: the springs the truck sets from its mass
    // (SetSuspensionProperties) hold it there, four fifths compressed.
    void Wheels() {
        auto* physics = root.AddComponent<CarPhysics>();
        // Becomes the test for driving more than one rear axle. It starts true for three or more
        // axles and stays true while each axle from the third on is powered. A two-axle truck
        // therefore always gets the plain rear drive.
        bool tandem = chassis->axles.size() > 2;
        for (const ChassisAxle& a : chassis->axles) {
            // With a radius of 0.5 and a travel of 0.25, the top is at 0.55 m. The wheel centre
            // rests at 0.5 m, one radius above the ground, and can drop to 0.3 m when the wheel
            // hangs free.
            const float top = a.wheelRadius + 0.2f * a.suspensionTravel;
            // The mass grows with the square of the radius: 80 kg at 0.5 m and 80 * 1.44 = 115.2
            // kg at 0.6 m.
            const float wheelMass = 80.0f * (a.wheelRadius / 0.5f) * (a.wheelRadius / 0.5f);
            Axle& axle = physics->axles.AddAxle(a.z, a.halfTrack, top, a.wheelRadius, wheelMass);
            axle.suspensionTravel = a.suspensionTravel;
            // A damper left out reads as 0 and keeps the rates the physics layer gives a new axle.
            if (a.damper > 0.0f) axle.bumpRate = axle.reboundRate = a.damper;
            axle.maxSteeringAngle = a.maxSteerAngle;
            axle.brakeFrictionTorque = chassis->brakeTorque;
            axle.handbrakeFrictionTorque = a.handbrake ? chassis->handbrakeTorque : 0.0f;
            // The addresses tell the axles apart, which works because the loop goes by reference
            // over the same list. The first two are passed over here; the later ones decide the
            // drive layout.
            if (&a != &chassis->axles[0] && &a != &chassis->axles[1]) tandem = tandem && a.powered;
        }
        // Runs after the loop because the list of wheels is complete only once all axles have been
        // added.
        for (Wheel& w : physics->axles.wheels) w.gripMaterial = chassis->tyreGrip;
        physics->driveLayout = tandem ? DriveLayout::RearAxles : DriveLayout::Rear;
    }

    // The engine's flywheel, its governor and the automatic clutch's and gearbox's engine
    // speeds; the record's engine and gearbox come in when the truck is assembled. An engine
    // speed left out keeps the drivetrain's own.
    void Engine() {
        // Needs the CarPhysics component, so Wheels must have run before.
        Drivetrain& d = root.GetComponent<CarPhysics>()->drivetrain;
        const JsonDict e = v.Get("drivetrain").AsDict();
        if (e.IsNull()) {
            fail("has no \"drivetrain\"");
            return;
        }
        d.engineInertia = Num(e, "engineInertia", d.engineInertia);
        if (e.Has("revLimiter")) d.revLimiter = QVTools::GetDictBool("revLimiter", e);
        d.engageRPM = Num(e, "engageRPM", d.engageRPM);
        d.disengageRPM = Num(e, "disengageRPM", d.disengageRPM);
        d.shiftDownRPM = Num(e, "shiftDownRPM", d.shiftDownRPM);
        // The checks look at the values now in the drivetrain, whether they came from the record
        // or were its own. They report a bad value but leave it in place.
        if (!(d.engineInertia > 0.0f)) fail("\"drivetrain\": \"engineInertia\" must be above 0");
        // The clutch needs a gap between the two speeds: 700 to disengage and 1000 to engage would
        // pass, while two equal values are reported.
        if (!(d.disengageRPM > 0.0f && d.disengageRPM < d.engageRPM))
            fail("\"drivetrain\": \"disengageRPM\" must lie between 0 and \"engageRPM\"");
    }

    // Lamps that light up together share one material, so a single write to its "_Intensity"
    // changes both sides. The reverse and turn signal materials are kept in members until the end
    // of this step, where their components receive them.
    void Lamps() {
        SceneObject* lamps = Node("Lamps", t);
        const float lampY = p.floor + 0.15f, x = p.width / 2 - 0.3f, z = p.front + 0.05f;
        const auto lampBox = Mesh::CreateBox({0.34f, 0.2f, 0.06f});
        // Housings, always there; one lamp object per beam, switched on by the headlight controls.
        for (float side : {-1.0f, 1.0f})
            Shape("HeadlampHousing", lamps->transform(), lampBox, {side * x, lampY, z}, {LampMat("Headlamp", Color(0.9f, 0.9f, 0.85f, 1), kDark)});
        struct Beam {
            const char* name;
            float range, angle, intensity;
        };
        // The order here is the order in truck->Headlamps: low beam at index 0, high beam at index
        // 1.
        for (const Beam& b : {Beam{"HeadlampsLow", 35, 70, 1.1f}, Beam{"HeadlampsHigh", 80, 40, 1.6f}}) {
            SceneObject* beam = Node(b.name, lamps->transform());
            const MaterialPtr glow = LampMat(std::string(b.name) + "Glass", Color(1, 0.97f, 0.85f, 1), 1.0f);
            for (float side : {-1.0f, 1.0f}) {
                // Placed 0.01 m ahead of the housing, so the lit glass covers the dark one when
                // the beam is on.
                MeshRenderer* lamp = Shape("Lamp", beam->transform(), lampBox, {side * x, lampY, z + 0.01f}, {glow});
                auto* light = lamp->sceneObject().AddComponent<Light>();
                light->type = LightType::Spot;
                light->color = Color(1, 0.96f, 0.85f, 1);
                light->range = b.range;
                light->spotAngle = b.angle;
                light->intensity = b.intensity;
                // Tilts the beam 4 degrees down, towards the road.
                lamp->transform().SetLocalEulerAngles({4, 0, 0});
            }
            // The glass and the lights of a beam are already set to full, so switching this one
            // object on or off is all a beam needs.
            beam->SetActive(false);
            truck->Headlamps.emplace_back(beam);
        }
        const float backZ = p.rear - 0.03f, backY = p.floor + 0.25f, bx = p.width / 2 - 0.2f;
        const auto small = Mesh::CreateBox({0.22f, 0.16f, 0.05f});
        struct Rear {
            const char* name;
            Color color;
            float intensity, y, x;
        };
        // The tail lamps glow from the start, while brake and reverse lamps begin dark. The
        // offsets leave 0.04 m between neighbours: brake lamps are 0.16 m high and sit 0.2 m above
        // the tail lamps, and reverse lamps are 0.22 m wide and sit 0.26 m further in.
        for (const Rear& r : {Rear{"TailLamps", Color(0.7f, 0.02f, 0.02f, 1), 0.3f, backY, bx},
                              Rear{"BrakeLamps", Color(1, 0.05f, 0.05f, 1), kDark, backY + 0.2f, bx},
                              Rear{"ReverseLamps", Color(1, 1, 0.95f, 1), kDark, backY, bx - 0.26f}}) {
            SceneObject* group = Node(r.name, lamps->transform());
            // The material takes the group's name without its last letter, so "TailLamps" gives
            // "TailLamp".
            const MaterialPtr m = LampMat(std::string(r.name).substr(0, std::string(r.name).size() - 1), r.color, r.intensity);
            for (float side : {-1.0f, 1.0f}) Shape("Lamp", group->transform(), small, {side * r.x, r.y, backZ}, {m});
            if (std::string_view(r.name) == "ReverseLamps") reverseMat = m;
        }
        // Turn signals, front and rear of each side, one material per side.
        for (float side : {-1.0f, 1.0f}) {
            const std::string name = side < 0 ? "TurnSignalsLeft" : "TurnSignalsRight";
            SceneObject* group = Node(name, lamps->transform());
            const MaterialPtr m = LampMat(side < 0 ? "TurnLeftLamp" : "TurnRightLamp", Color(1, 0.55f, 0, 1), kDark);
            Shape("Front", group->transform(), small, {side * (p.width / 2 - 0.12f), lampY + 0.25f, p.front + 0.04f}, {m});
            Shape("Rear", group->transform(), small, {side * bx, backY + 0.4f, backZ}, {m});
            (side < 0 ? turnLeft : turnRight) = m;
        }
        // Comes after the loop above, which makes the two materials handed over here.
        auto* signals = root.AddComponent<TurnSignals>();
        signals->DirLeftMat = turnLeft;
        signals->DirRightMat = turnRight;
        signals->BlinkAudio = AudioClip::Find("Indicator");
        root.AddComponent<ReverseLights>()->ReverseMat = reverseMat;
    }

    void Cameras() {
        SceneObject* points = Node("CameraPoints", t);
        // Adds a view point, not a camera: a tagged position and direction that is appended to the
        // truck's list. The list order is therefore the order of the calls below, from DriverEye
        // to Bumper.
        auto point = [&](const std::string& name, const char* tag, Vector3 position, Vector3 angles) {
            SceneObject* o = Node(name, points->transform(), position);
            o->tag = tag;
            o->transform().SetLocalEulerAngles(angles);
            truck->DrivingCameras.emplace_back(&o->transform());
            return o;
        };
        // The driver sits on the left; leaning out goes through the open side window.
        const float eyeX = -(p.width / 2 - 0.55f), eyeY = p.cabHeight - 0.75f, eyeZ = p.front - 1.05f;
        // On a cab 2.4 m wide the eye is at x = -0.65. Cab uses the same 0.55 m inset for the
        // steering wheel, the gauges and the seats, so the driver's place has to be moved in both
        // steps.
        SceneObject* eye = point("DriverEye", "FirstPersonCamera", {eyeX, eyeY, eyeZ}, {6, 0, 0});
        // The two lean points are children of the eye and are made with Node, so they do not enter
        // the list of driving cameras.
        Node("LeanStart", eye->transform(), {-0.15f, 0, 0.05f})->transform().SetLocalEulerAngles({5, -70, 0});
        // 0.8 m to the left of the eye is x = -1.45 on a 2.4 m wide cab, 0.25 m outside its wall,
        // and the view is turned 165 degrees to look back along the truck.
        Node("LeanOut", eye->transform(), {-0.8f, 0.05f, -0.1f})->transform().SetLocalEulerAngles({8, -165, 0});
        point("Chase", "FollowCamera", {0, p.height + 1.6f, p.rear - 6.5f}, {10, 0, 0})->AddComponent<CameraSettings>()->HeightRatio = 0.45f;
        point("ChaseFar", "FollowCamera", {0, p.height + 3.2f, p.rear - 11.0f}, {14, 0, 0})->AddComponent<CameraSettings>()->HeightRatio = 0.3f;
        point("Top", "TopCamera", {0, 28, -6}, {72, 0, 0});
        point("Bumper", "FixedCamera", {0, p.floor + 0.4f, p.front + 0.35f}, {3, 0, 0});
    }

    // Each side gets an arm, a back plate, a glass that shows a texture, and a camera looking
    // backwards that draws into that same texture.
    void Mirrors() {
        for (float side : {-1.0f, 1.0f}) {
            const std::string name = side < 0 ? "MirrorLeft" : "MirrorRight";
            const Vector3 at{side * (p.width / 2 + 0.32f), p.cabHeight - 0.7f, p.front - 0.35f};
            Box(name + "Arm", t, {0.32f, 0.04f, 0.04f}, {side * (p.width / 2 + 0.16f), at.y, at.z}, trim);
            Box(name + "Back", t, {0.24f, 0.42f, 0.05f}, at + Vector3(0, 0, 0.03f), trim);
            // The glass faces back: its up axis is the glass's normal.
            auto texture = RenderTexture::Create(96, 160, 16);
            MaterialPtr glassMat = Mat(name + "Glass", Color::white, "Unlit/Texture");
            glassMat->SetMainTexture(texture);
            MeshRenderer* mirror = Shape(name, t, Mesh::CreatePlane(0.22f, 0.4f), at, {glassMat});
            // The flat mesh has its normal along y, so turning up onto back makes the glass face
            // the rear of the truck.
            mirror->transform().SetRotation(Quaternion::FromToRotation(Vector3::up, Vector3::back));
            auto* m = mirror->sceneObject().AddComponent<VehicleMirror>();
            m->UpdateRate = 2;
            m->CameraStartSeed = side < 0 ? 2 : 3;
            SceneObject* camObject = Node(name + "Camera", mirror->transform());
            // This is a world rotation, so the turn of the glass it hangs under does not add to
            // it. 180 degrees would look straight back; 185 on the left and 175 on the right turn
            // each view 5 degrees outwards, away from the truck's side.
            camObject->transform().SetRotation(Quaternion::Euler(0, side < 0 ? 185 : 175, 0));
            auto* cam = camObject->AddComponent<Camera>();
            cam->fieldOfView = 35;
            cam->nearClipPlane = 0.2f;
            cam->farClipPlane = 150;
            cam->targetTexture = texture;
            // A disabled camera is not drawn by the engine on its own each frame, so the texture
            // changes only when something asks for a render.
            cam->SetEnabled(false);
        }
    }

    void Cab() {
        SceneObject* interior = Node("Interior", t);
        const float dashY = p.cabHeight - 1.3f, dashZ = p.front - 0.4f;
        Box("Dashboard", interior->transform(), {p.width - 0.2f, 0.3f, 0.35f}, {0, dashY, dashZ}, trim);
        Shape("SteeringWheel", interior->transform(), Tube(0.22f, 0.04f, true), {-(p.width / 2 - 0.55f), dashY + 0.2f, dashZ - 0.35f},
              {trim});
        SceneObject* gauges = Node("Gauges", interior->transform(), {-(p.width / 2 - 0.55f), dashY + 0.17f, dashZ - 0.18f});
        auto* dashboard = gauges->AddComponent<VehicleDashboard>();
        // Runs parallel to the names in the loop: entry i gets the needle called names[i], and the
        // dials stand at x = -0.14, 0 and 0.14. Keep both lists in the same order.
        Ref<Transform>* needles[] = {&dashboard->TachNeedle, &dashboard->SpeedoNeedle, &dashboard->FuelNeedle};
        for (int i = 0; i < 3; ++i) {
            static const char* names[] = {"RpmNeedle", "SpeedNeedle", "FuelNeedle"};
            // Each needle turns about its dial's centre; the pointer stands above it.
            SceneObject* pivot = Node(names[i], gauges->transform(), {(i - 1) * 0.14f, 0, 0});
            // The pointer is 0.07 m long and raised by half of that, so its foot is on the pivot
            // and turning the pivot swings the tip.
            Box("Pointer", pivot->transform(), {0.01f, 0.07f, 0.01f}, {0, 0.035f, 0}, LampMat("Needle", Color::white, 1));
            *needles[i] = &pivot->transform();
        }
        dashboard->TachMax = 3000.0f;
        dashboard->SpeedoMax = 140.0f;
        dashboard->TachMaxRot = dashboard->SpeedoMaxRot = -240.0f;
        dashboard->FuelMaxRot = -90.0f;
        truck->Dashboard = dashboard;
        for (float side : {-1.0f, 1.0f})
            Box("Seat", interior->transform(), {0.55f, 0.9f, 0.55f}, {side * (p.width / 2 - 0.55f), p.cabHeight - 1.7f, p.front - 1.45f}, trim);
        // The interior starts hidden and is handed to the truck in its list of interior objects,
        // apart from the outside parts.
        interior->SetActive(false);
        truck->InteriorObjects.emplace_back(interior);
    }

    // The source gets its own object so that it sounds from its place on the truck. It is fully
    // positional, at full volume within 4 m, and stays silent until something plays it.
    AudioSource* Source(const std::string& name, Transform& parent, Vector3 at, const char* clip, bool loop) {
        auto* s = Node(name, parent, at)->AddComponent<AudioSource>();
        s->SetClip(clip);
        s->loop = loop;
        s->playOnAwake = false;
        s->spatialBlend = 1;
        s->minDistance = 4;
        s->maxDistance = 120;
        return s;
    }

    // The sound controller with its clips and places, and the horn.
    void Sounds() {
        auto* sound = root.AddComponent<SoundController>();
        sound->engineThrottle = "EngineThrottle";
        sound->engineNoThrottle = "EngineIdle";
        sound->startEngine = "StartEngine";
        sound->siren = "Siren";
        // These three places are plain positions measured from the plan, in the truck's frame, and
        // have no scene objects of their own.
        sound->enginePosition = {0, p.floor + 0.4f, p.front - 0.8f};
        sound->reversePosition = {0, p.floor, p.rear};
        sound->pressurePosition = {0, p.floor - 0.3f, 0};
        SceneObject* sounds = Node("Sounds", t);
        // The horn clip loops, so once started it sounds until it is stopped.
        truck->HornAudio = Source("Horn", sounds->transform(), {0, p.floor + 0.3f, p.front}, "Horn", true);
    }

    // The windscreen rain sits on this object; the wipers rest at the windscreen's foot.
    void Rain() {
        // Repeats the window height from Body, so that this object sits on the lower edge of the
        // windscreen and the drops have the same height as the glass.
        const float cabBottom = p.floor - 0.15f, winH = (p.cabHeight - cabBottom) * 0.36f;
        SceneObject* rain = Node("Rain", t, {0, p.cabHeight - winH - 0.15f, p.front + 0.05f});
        for (float side : {-1.0f, 1.0f}) {
            // Both pivots are shifted 0.3 m to the left because the resting blades point to the
            // right. On a 2.4 m wide truck the pivots are at x = -0.78 and 0.18, and with blades
            // of 0.737 m the tips rest near -0.09 and 0.87, within the glass.
            SceneObject* pivot = Node(side < 0 ? "WiperLeft" : "WiperRight", rain->transform(), {side * p.width * 0.2f - 0.3f, 0, 0});
            Box("Blade", pivot->transform(), {0.03f, winH * 0.9f, 0.03f}, {0, winH * 0.45f, 0.02f}, trim);
            // The blade is built upright from its pivot and then laid down by 70 degrees, so a
            // turn of 0 is the upright position.
            pivot->transform().SetLocalEulerAngles({0, 0, -70});
        }
        // The leading :: is needed because inside this class the plain name Rain means the member
        // function.
        auto* screen = rain->AddComponent<::Rain>();
        screen->RainInCar = Source("RainInside", rain->transform(), {0, 0.3f, -0.6f}, "Rain", true);
        screen->RainOutside = Source("RainOutside", rain->transform(), Vector3::zero, "Rain", true);
        // The drops' overlay, just inside the windscreen, shown while rain is on it.
        screen->Mat = Mat("RainDrops", Color(0.8f, 0.85f, 0.9f, 0.35f), "Unlit/Transparent");
        MeshRenderer* overlay =
            Shape("Windscreen", rain->transform(), Mesh::CreateQuad(p.width * 0.86f, winH), {0, winH / 2, -0.04f}, {screen->Mat});
        overlay->transform().SetLocalEulerAngles({0, 180, 0});  // seen from the cab
        overlay->sceneObject().SetActive(false);
        screen->Windscreen = &overlay->sceneObject();
    }

    // Makes a thin plume that leaves along the given direction. At 8 particles a second living 1.6
    // seconds, about 13 exist at a time, well under the limit of 120.
    ParticleSystem* Smoke(Transform& parent, Vector3 at, Vector3 direction) {
        SceneObject* o = Node("Smoke", parent, at);
        o->transform().SetRotation(Quaternion::LookRotation(direction));
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->startLifetime = 1.6f;
        ps->startSpeed = 0.5f;
        ps->startSize = 0.35f;
        ps->rateOverTime = 8;
        // The negative gravity lets the smoke rise slowly. Simulating in world space leaves the
        // puffs behind when the truck drives off.
        ps->gravityModifier = -0.02f;
        ps->simulationSpace = ParticleSimulationSpace::World;
        ps->maxParticles = 120;
        return ps;
    }

    // Builds one accessory from its record. The type picks the slot it competes for and the shape
    // picks the geometry; the two are read separately, so a shape may be used with any type.
    void Accessory(Transform& parent, const JsonDict& d) {
        const std::string type = QVTools::GetDictString("type", d).value_or("");
        const std::string name = QVTools::GetDictString("name", d).value_or("");
        const std::string shape = QVTools::GetDictString("shape", d).value_or("");
        int slot = -1;
        for (int i = 0; i < 5; ++i)
            if (kAccessoryTypes[i] == type) slot = i;
        // Leaves before anything is created, so an accessory of unknown type adds no object at
        // all. One with an unknown shape is reported further down but keeps its object and its
        // properties.
        if (slot < 0) {
            fail("accessory " + Log::Quote(name) + " has unknown type " + Log::Quote(type));
            return;
        }
        SceneObject* o = Node(name, parent);
        auto* a = o->AddComponent<AccessoryProperties>();
        a->ID = QVTools::GetDictInt("id", d);
        a->Price = QVTools::GetDictInt("price", d);
        a->Name = name;
        a->Type = static_cast<AccessoryType>(slot);
        Transform& at = o->transform();
        const float roof = p.cabHeight, cabMid = p.front - p.cabLength / 2;
        if (shape == "exhaust") {
            // This is the outlet of the pipe. The tube is 1.2 m long and centred 0.6 m to its
            // left, so it ends exactly here, where the smoke begins.
            const Vector3 end{p.width / 2 - 0.4f, p.floor - 0.35f, p.bodyFront - 0.3f};
            Shape("Pipe", at, Tube(0.07f, 1.2f, false), end + Vector3(-0.6f, 0, 0), {trim});
            truck->Exhausts.emplace_back(Smoke(at, end, Vector3(1, -0.2f, 0)));
        } else if (shape == "stack") {
            // The foot of the stack, at floor height in the gap behind the cab. The cylinder is
            // centred on its position and so is lifted by half its height; it ends 0.4 m above the
            // cab roof, with the smoke starting 0.05 m higher.
            const Vector3 base{p.width / 2 - 0.25f, p.floor, p.bodyFront + 0.02f};
            Shape("Stack", at, Mesh::CreateCylinder(0.08f, roof + 0.4f - p.floor, 12), base + Vector3(0, (roof + 0.4f - p.floor) / 2, 0),
                  {chrome});
            Smoke(at, base + Vector3(0, roof + 0.45f - p.floor, 0), Vector3::up);
        } else if (shape == "bullbar") {
            for (float y : {0.0f, 0.35f}) Box("Bar", at, {p.width * 0.9f, 0.08f, 0.08f}, {0, p.floor + y, p.front + 0.35f}, chrome);
            // The posts reach from 0.1 m below the lower bar to 0.05 m above the middle of the
            // upper one, so they join both.
            for (float side : {-1.0f, 1.0f}) Box("Post", at, {0.08f, 0.5f, 0.08f}, {side * p.width * 0.35f, p.floor + 0.15f, p.front + 0.35f}, chrome);
        } else if (shape == "spotlights") {
            for (float side : {-1.0f, 1.0f}) {
                MeshRenderer* lamp = Box("Spotlight", at, {0.3f, 0.22f, 0.18f}, {side * (p.width / 2 - 0.35f), roof + 0.14f, p.front - 0.25f},
                                         LampMat("SpotLamp", Color(1, 1, 0.9f, 1), kDark));
                auto* light = lamp->sceneObject().AddComponent<Light>();
                light->type = LightType::Spot;
                light->range = 30;
                light->spotAngle = 50;
                // The light starts off and the glass starts dark, so the two agree.
                light->SetEnabled(false);
            }
        } else if (shape == "ladderRack") {
            // The crossbars end 0.15 m above this height, and the ladder's rails, 0.1 m high and
            // centred at 0.2 m, begin there, so the ladder rests on the bars.
            const float top = p.kind == "tender" ? p.height : p.bodyTop;
            for (float z : {p.rear + 0.6f, p.bodyFront - 0.4f})
                Box("Crossbar", at, {p.width * 0.9f, 0.06f, 0.08f}, {0, top + 0.12f, z}, aluminium);
            Ladder(at, "SpareLadder", p.rear + 0.4f, p.bodyFront - 0.2f, top + 0.2f, 0.42f);
        } else if (shape == "beacons" || shape == "lightbar") {
            // The light bar: blue and red lamps with their lights, flashing in turn.
            const bool bar = shape == "lightbar";
            SceneObject* lightBar = Node("LightBar", at, {0, roof + 0.1f, cabMid + p.cabLength * 0.25f});
            Box("Base", lightBar->transform(), {bar ? p.width * 0.9f : p.width * 0.6f, 0.08f, 0.3f}, Vector3::zero, trim);
            const MaterialPtr blue = LampMat("BlueBeacon", Color(0.1f, 0.3f, 1, 1), kDark);
            const MaterialPtr red = LampMat("RedBeacon", Color(1, 0.05f, 0.05f, 1), kDark);
            // The component sits on the accessory's own object, so hiding the accessory switches
            // the flashing off with it.
            auto* beacons = o->AddComponent<AlarmBeacons>();
            beacons->BlueBeacon = blue;
            beacons->RedBeacon = red;
            for (float side : {-1.0f, 1.0f}) {
                const Vector3 pos{side * (bar ? p.width * 0.3f : p.width * 0.25f), 0.12f, 0};
                MeshRenderer* lamp = bar ? Box(side < 0 ? "BlueLamp" : "RedLamp", lightBar->transform(), {p.width * 0.38f, 0.12f, 0.22f}, pos,
                                               side < 0 ? blue : red)
                                         : Shape(side < 0 ? "BlueLamp" : "RedLamp", lightBar->transform(),
                                                 Mesh::CreateCylinder(0.12f, 0.2f, 12), pos, {side < 0 ? blue : red});
                // Each light hangs 0.3 m above its lamp and starts at intensity 0, matching the
                // dark glass.
                auto* light = Node(side < 0 ? "BlueLight" : "RedLight", lamp->transform(), {0, 0.3f, 0})->AddComponent<Light>();
                light->type = LightType::Point;
                light->color = side < 0 ? Color(0.2f, 0.35f, 1, 1) : Color(1, 0.1f, 0.1f, 1);
                light->range = 14;
                light->intensity = 0;
                (side < 0 ? beacons->BlueLight : beacons->RedLight) = light;
            }
        } else if (shape == "visor") {
            Box("Visor", at, {p.width * 0.95f, 0.05f, 0.45f}, {0, roof - 0.05f, p.front + 0.18f}, paint);
        } else {
            fail("accessory " + Log::Quote(name) + " has no known shape " + Log::Quote(shape));
        }
        // The truck shows the fitted accessory of each slot; the standard ones (id 0) to begin with.
        o->SetActive(a->ID == 0);
    }

    // The parent object is handed to the truck, so the accessories can be found as its children,
    // in the order of the record.
    void Accessories() {
        SceneObject* parts = Node("Accessories", t);
        truck->AccessoryRoot = parts;
        for (const JsonValue& element : v.Get("accessories").AsList()) Accessory(parts->transform(), element.AsDict());
    }

    // Two boxes on the root stand for the whole truck, one for the cab and one for the body behind
    // it. Ladders, mirrors and accessories get no collider here, so a change to them leaves the
    // collision shape as it is.
    void Colliders() {
        const float cabBottom = p.floor - 0.15f;
        auto box = [&](Vector3 size, Vector3 center) {
            auto* c = root.AddComponent<BoxCollider>();
            c->SetSize(size);
            c->SetCenter(center);
        };
        box({p.width, p.cabHeight - cabBottom, p.cabLength}, {0, (p.cabHeight + cabBottom) / 2, p.front - p.cabLength / 2});
        const float top = p.kind == "tender" ? p.height : p.bodyTop;
        // Reaches 0.2 m below the floor to take in part of the frame: with the default sizes it
        // runs from 0.475 to 3 m.
        box({p.width, top - p.floor + 0.2f, p.bodyFront - p.rear}, {0, (top + p.floor - 0.2f) / 2, (p.bodyFront + p.rear) / 2});
    }

    void Physics() {
        const float mass = QVTools::GetDictFloat("mass", v);
        if (mass <= 0.0f) fail("has no mass");
        auto* rb = root.AddComponent<Rigidbody>();
        // A mass of zero or less has been reported above; 1 stands in for it so that the body
        // still gets a positive mass.
        rb->SetMass(mass > 0.0f ? mass : 1.0f);
        rb->SetCenterOfMass(chassis->centerOfMass);
        rb->SetDrag(chassis->drag);
        rb->SetAngularDrag(chassis->angularDrag);
    }

    // References to the caller's objects, which must outlive this one.
    SceneObject& root;
    Transform& t;
    const JsonDict& v;
    const TruckBuilder::Fail& fail;
    Plan p;
    // The components and objects belong to the scene tree; these are plain pointers that stay null
    // until their step has run.
    VehicleInputManager* truck = nullptr;
    TruckChassis* chassis = nullptr;
    SceneObject* body = nullptr;
    MeshRenderer* cab = nullptr;
    MeshRenderer* tank = nullptr;
    MaterialPtr paint, aluminium, chrome, glass, trim, tyre, rim, white, turnLeft, turnRight, reverseMat;
};

}  // namespace

// The leading :: picks the helper class, since the plain name Build means this function here. The
// helper lives for this one statement, so its references to the arguments cannot go stale.
void TruckBuilder::Build(SceneObject& root, const JsonDict& vehicle, const Fail& fail) { ::Build(root, vehicle, fail).Run(); }

// Joins a tyre and a hub, both lying along x, into one mesh with two submeshes: 0 is the tyre and
// 1 the hub, matching the tyre and rim materials that Chassis passes. The hub is 0.02 m wider, so
// it stands out 0.01 m on either side and stays visible.
std::shared_ptr<Mesh> TruckBuilder::WheelMesh(float radius, float width) {
    auto tyreMesh = Lay(Mesh::CreateCylinder(radius, width, 18), false);
    auto hubMesh = Lay(Mesh::CreateCylinder(radius * 0.58f, width + 0.02f, 12), false);
    std::vector<Vector3> vertices = tyreMesh->vertices(), normals = tyreMesh->normals();
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), hubMesh->vertices().begin(), hubMesh->vertices().end());
    normals.insert(normals.end(), hubMesh->normals().begin(), hubMesh->normals().end());
    std::vector<int> hub = hubMesh->triangles();
    // The hub's indices count from its own first vertex, but its vertices now follow the tyre's.
    // If the tyre had 100 vertices, the hub's index 0 would have to become 100.
    for (int& i : hub) i += base;
    auto mesh = Mesh::Create();
    mesh->name = "Wheel";
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    // The number of submeshes has to be set before triangles are assigned to submesh 1.
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles(tyreMesh->triangles(), 0);
    mesh->SetTriangles(std::move(hub), 1);
    return mesh;
}
