/*
 * Assembles a small square in code and puts pedestrians on it. The order matters: the scenery with
 * its colliders goes below one root, the navigation mesh is built from that root, and only then
 * are pedestrians instantiated, so they are no part of the mesh. They all share one group of
 * target points as their destinations. The result hands back the root, the surface and the agents
 * that were made.
 */
#include "content/anim/PedestrianPark.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/anim/Pedestrians.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "world/NPCAgent.h"
#include "world/NPCAgentTarget.h"

namespace {
// A new material for each call, so recolouring one shape leaves the others alone.
std::shared_ptr<Material> Paint(Color c) {
    auto m = Material::Create("Standard");
    m->SetColor(c);
    return m;
}

// Drawn only: no collider is added here, so whatever must be solid adds its own, as Block and the
// paving do.
SceneObject* Shape(const char* name, Transform& parent, Vector3 at, std::shared_ptr<Mesh> mesh, Color colour) {
    SceneObject* o = SceneObject::Create(name, &parent);
    o->transform().SetLocalPosition(at);
    o->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(Paint(colour));
    return o;
}

// A solid block: drawn, and kept off the navigation mesh by its collider.
SceneObject* Block(const char* name, Transform& parent, Vector3 at, Vector3 size, Color colour) {
    // Mesh and collider are both raised by half the height, so `at` is the middle of the base: the
    // fountain, 0.7 high at y = 0, spans 0 to 0.7. Keep the two offsets equal, or the solid volume
    // leaves the drawn one.
    SceneObject* o = Shape(name, parent, at, Mesh::CreateBox(size, {0, size.y / 2, 0}), colour);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetCenter({0, size.y / 2, 0});
    return o;
}

// `facing` is a position in the same space as `at`, not a direction. With atan2(x, z) a yaw of 0
// looks along +Z; a point at (7.65, 0, 0) facing a bench at (9, 0, 0) gives 90 degrees. The factor
// turns radians into degrees.
void Point(Transform& group, Vector3 at, Vector3 facing, int limit) {
    SceneObject* o = SceneObject::Create("Point", &group);
    o->transform().SetLocalPosition(at);
    const Vector3 look = facing - at;
    o->transform().SetLocalRotation(Quaternion::Euler(0, std::atan2(look.x, look.z) * 57.29578f, 0));
    o->AddComponent<NPCAgentTarget>()->AgentLimit = limit;
}
}  // namespace

PedestrianPark PedestrianPark::Build(int agents) {
    PedestrianPark park;
    park.root = SceneObject::Create("PedestrianPark");
    Transform& root = park.root->transform();
    const float half = kSide / 2;

    // The paving (walkable), a lawn round it (only drawn), and what stands on the paving.
    SceneObject* paving = Shape("Paving", root, {0, 0, 0}, Mesh::CreateBox({kSide, 0.2f, kSide}, {0, -0.1f, 0}),
                                Color(0.62f, 0.6f, 0.55f, 1));
    // The collider is 0.2 thick and centred at -0.1, which puts the walking surface at y = 0,
    // where the blocks and points stand.
    auto* ground = paving->AddComponent<BoxCollider>();
    ground->SetSize({kSide, 0.2f, kSide});
    ground->SetCenter({0, -0.1f, 0});
    // Set 0.02 lower than the paving's top, so the two surfaces do not coincide where they
    // overlap.
    Shape("Lawn", root, {0, -0.02f, 0}, Mesh::CreatePlane(kSide + 30, kSide + 30), Color(0.3f, 0.5f, 0.25f, 1));
    Block("Fountain", root, {0, 0, 0}, {5, 0.7f, 5}, Color(0.55f, 0.55f, 0.6f, 1));
    Shape("Water", root, {0, 0.72f, 0}, Mesh::CreateBox({4.4f, 0.04f, 4.4f}), Color(0.25f, 0.45f, 0.75f, 1));
    const Vector3 benches[] = {{0, 0, 9}, {0, 0, -9}, {9, 0, 0}, {-9, 0, 0}};
    for (const Vector3& b : benches) {
        // A bench on the Z axis is long in X and the others long in Z, so each has its long side
        // towards the fountain. The exact comparison holds because the values are literal zeros.
        const bool alongX = b.x == 0;
        Block("Bench", root, b, alongX ? Vector3(2.4f, 0.5f, 0.6f) : Vector3(0.6f, 0.5f, 2.4f), Color(0.45f, 0.3f, 0.18f, 1));
    }
    for (int i = 0; i < 4; ++i) {
        // The two low bits of i pick the signs: with half = 18, i = 1 gives (14, -14) and i = 2
        // gives (-14, 14).
        const float x = (i & 1 ? 1 : -1) * (half - 4), z = (i & 2 ? 1 : -1) * (half - 4);
        Block("Tree", root, {x, 0, z}, {0.5f, 2.2f, 0.5f}, Color(0.4f, 0.28f, 0.15f, 1));
        // The crown has no collider, so only the 0.5 wide trunk is an obstacle.
        Shape("Crown", root, {x, 3, z}, Mesh::CreateBox({2.6f, 2, 2.6f}), Color(0.2f, 0.45f, 0.2f, 1));
    }

    // Where the wanderers go: in front of each bench (room for two), by the fountain, by the
    // trees and at the corners of the paving.
    SceneObject* points = SceneObject::Create("Points", &root);
    // Scaling by 0.85 moves the point towards the fountain: a bench at z = 9 gets its point at
    // 7.65, turned to face the bench.
    for (const Vector3& b : benches) Point(points->transform(), b * 0.85f, b, 2);
    for (const Vector3& p : {Vector3(3.6f, 0, 3.6f), Vector3(-3.6f, 0, -3.6f)}) Point(points->transform(), p, {0, 0, 0}, 1);
    for (int i = 0; i < 4; ++i) {
        const Vector3 corner((i & 1 ? 1 : -1) * (half - 2), 0, (i & 2 ? 1 : -1) * (half - 8));
        Point(points->transform(), corner, {0, 0, 0}, 1);
    }

    // Needs the colliders above to be in place already; scenery added below the root later is not
    // in this mesh.
    park.surface = park.root->AddComponent<NavMeshSurface>();
    park.surface->navMeshData = NavMeshBuilder::Build(*park.root, NavMeshBuildSettings{});

    // The looks are dealt out in turn, so with three of them the fourth pedestrian has the first
    // look again.
    const auto& looks = pedestrians::AgentTemplates();
    for (int i = 0; i < agents; ++i) {
        // Scattered over the paving, clear of the fountain.
        const float angle = Random::Range(0.0f, 360.0f) * 0.0174533f, r = Random::Range(4.5f, half - 3);
        // The smallest radius, 4.5, lies outside the fountain's corners, which are about 3.54 from
        // the centre (2.5 times the root of 2); the largest, 15, stays 3 short of the paving's
        // edge.
        const Vector3 at(std::cos(angle) * r, 0, std::sin(angle) * r);
        SceneObject* o = Instantiate(*looks[static_cast<std::size_t>(i) % looks.size()], at,
                                     Quaternion::Euler(0, Random::Range(0.0f, 360.0f), 0));
        // A failed instantiation or a figure without the component is passed over, so `agents` can
        // hold fewer entries than were asked for.
        auto* agent = o ? o->GetComponent<NPCAgent>() : nullptr;
        if (!agent) continue;
        // The agent gets the group's transform, with the points as its children, rather than a
        // list of single points.
        agent->Destinations = {&points->transform()};
        park.agents.push_back(agent);
    }
    return park;
}
