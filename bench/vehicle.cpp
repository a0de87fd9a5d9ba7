// Physics step cost of the player's six-wheel truck with its drivetrain (engine, clutch,
// automatic gearbox, fuel) on the city's road mesh, through the engine's fixed step, beside
// Bullet's own btRaycastVehicle with six wheels on the same mesh in a bare Bullet world.
// The road mesh is every drivable surface of a crossroads cell (the ground, the carriageways
// and the pavements) joined into one triangle mesh, repeated 5 x 5 times. Both trucks weigh 12.5 t, have the same
// box body, centre of mass, 0.5 m wheels on 0.3 m springs of the same rate and damping, and
// circle at about 6 m/s on the cell. Each case is repeated; the median and the worst
// repetition are reported.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/BulletRoadWorld.h"

#include "content/cells/CityCells.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "vehicle/CarPhysics.h"
#include "vehicle/TruckAssembly.h"
#include "world/VXLayers.h"

namespace {

constexpr float kCruise = 6.0f;   // m/s
constexpr float kSteer = 0.35f;   // of the front axle's lock: circles of about 38 m

struct RoadMesh {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
};

constexpr int kTiles = 5;         // the cell repeated 5 x 5 times, 540 m across
constexpr float kCell = 108.0f;   // a cell's width

// The crossroads cell's drivable surfaces in world space, as one mesh, repeated on a grid so
// that the circling trucks never run out of road.
RoadMesh CityRoad() {
    Engine::Reset();
    RoadMesh cellMesh;
    SceneObject* cell = Instantiate(*CityCells::Find(CityCells::Crossroads));
    for (MeshFilter* f : cell->GetComponentsInChildren<MeshFilter>()) {
        if (f->sceneObject().layer != VXLayers::RoadSurface || !f->sharedMesh) continue;
        const int base = static_cast<int>(cellMesh.vertices.size());
        for (const Vector3& v : f->sharedMesh->vertices()) cellMesh.vertices.push_back(f->transform().TransformPoint(v));
        for (int i : f->sharedMesh->triangles()) cellMesh.triangles.push_back(base + i);
    }
    Engine::Reset();
    RoadMesh m;
    for (int tx = 0; tx < kTiles; ++tx)
        for (int tz = 0; tz < kTiles; ++tz) {
            const Vector3 offset(kCell * static_cast<float>(tx - kTiles / 2), 0.0f, kCell * static_cast<float>(tz - kTiles / 2));
            const int base = static_cast<int>(m.vertices.size());
            for (const Vector3& v : cellMesh.vertices) m.vertices.push_back(v + offset);
            for (int i : cellMesh.triangles) m.triangles.push_back(base + i);
        }
    return m;
}

const RoadMesh& Road() {
    static const RoadMesh road = CityRoad();
    return road;
}

// Where truck i starts its circle: a row across the cell's south half.
// Up to four trucks, each circling from the middle of its own cell.
Vector3 Slot(int i) {
    return Vector3(kCell * static_cast<float>(i % 2), 0.3f, kCell * static_cast<float>(i / 2 % 2));
}

const TruckFigures& Figures() {
    static const TruckFigures f = [] {
        TruckFigures t;
        t.torqueCurve = {{600, 500}, {1000, 800}, {1400, 900}, {1800, 880}, {2200, 780}, {2600, 620}};
        return t;
    }();
    return f;
}

// ---------------------------------------------------------------------------------------------
// Ours

class CirclingPedals : public TruckPedals {
public:
    void PhysicsStep(float dt) override {
        CarPhysics* truck = GetComponent<CarPhysics>();
        throttle = truck->ForwardSpeed() < kCruise ? 0.6f : 0.0f;
        for (Wheel& w : truck->axles.wheels) w.steering = kSteer;
        TruckPedals::PhysicsStep(dt);
    }
};

void BuildOurs(int trucks) {
    Engine::Reset();
    Log::SetLevel(LogLevel::Warning);
    RoadMesh road = Road();
    SceneObject::Create("Road")->AddComponent<MeshCollider>()->SetMesh(std::move(road.vertices), std::move(road.triangles));
    for (int i = 0; i < trucks; ++i) {
        CarPhysics* truck = AssembleTruck("Truck", Figures(), Slot(i));
        truck->controller = truck->sceneObject().AddComponent<CirclingPedals>();
    }
    for (int i = 0; i < 150; ++i) Engine::Frame(Time::fixedDeltaTime);  // settle and get going
}

void BM_TruckPhysics(benchmark::State& state) {
    const int trucks = static_cast<int>(state.range(0));
    BuildOurs(trucks);
    for (auto _ : state) Engine::Frame(Time::fixedDeltaTime);  // one fixed step
    // What the trucks did, to see that both sides drive alike: mean speed and height.
    float speed = 0.0f, height = 0.0f;
    for (CarPhysics* t : SceneObject::FindObjectsOfType<CarPhysics>()) {
        speed += t->cardynamics.velo / static_cast<float>(trucks);
        height += t->transform().position().y / static_cast<float>(trucks);
    }
    state.counters["speed"] = speed;
    state.counters["height"] = height;
    state.counters["per_truck"] =
        benchmark::Counter(trucks, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Engine::Reset();
}

// ---------------------------------------------------------------------------------------------
// The reference: btRaycastVehicle with six wheels

struct BulletScene : BulletRoadWorld {
    std::unique_ptr<btBoxShape> box;
    float engineForce = 0.0f;

    explicit BulletScene(int trucks) : BulletRoadWorld(Road().vertices, Road().triangles, Physics::gravity.y) {
        // The same truck as ours: take its figures from an assembled one.
        Engine::Reset();
        CarPhysics* ours = AssembleTruck("Truck", Figures(), Vector3::zero);
        const Rigidbody* rb = ours->body();
        const float mass = rb->mass();
        const Vector3 com = rb->centerOfMass();
        const Axle axle = ours->axles.frontAxle();  // a copy: the truck goes below
        const float radius = ours->axles.wheels.front().radius;
        std::vector<Vector3> wheelTops;
        for (const Wheel& w : ours->axles.wheels) wheelTops.push_back(w.localPosition);
        const Vector3 boxSize(2.3f, 2.0f, Figures().wheelbase + 3.4f);
        const Vector3 boxCenter(0.0f, wheelTops.front().y + 1.1f, Figures().wheelbase * 0.5f - 2.1f);
        // Full throttle in first gear at the torque peak, shared by the four rear wheels.
        engineForce = 900.0f * std::fabs(Figures().gears[2] * Figures().finalDrive) / radius / 4.0f;
        const float wheels = static_cast<float>(wheelTops.size());
        const float travel = axle.suspensionTravel;
        Engine::Reset();

        box = std::make_unique<btBoxShape>(btVector3(boxSize.x / 2, boxSize.y / 2, boxSize.z / 2));

        btRaycastVehicle::btVehicleTuning tuning;
        // Bullet's suspension settings are per kilogram of chassis.
        tuning.m_suspensionStiffness = axle.suspensionRate / mass;
        tuning.m_suspensionDamping = axle.reboundRate / mass;
        tuning.m_suspensionCompression = axle.bumpRate / mass;
        tuning.m_frictionSlip = 1.0f;
        tuning.m_maxSuspensionForce = 10.0f * mass * 9.81f / wheels;
        tuning.m_maxSuspensionTravelCm = travel * 100.0f;
        for (int i = 0; i < trucks; ++i) {
            // The compound's origin is the centre of mass.
            auto shape = std::make_unique<btCompoundShape>();
            shape->addChildShape(
                btTransform(btQuaternion::getIdentity(), btVector3(boxCenter.x - com.x, boxCenter.y - com.y, boxCenter.z - com.z)),
                box.get());
            btVector3 inertia;
            box->calculateLocalInertia(mass, inertia);
            const Vector3 slot = Slot(i);
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
            info.m_startWorldTransform.setOrigin(btVector3(slot.x + com.x, slot.y + com.y, slot.z + com.z));
            btRaycastVehicle* vehicle = &AddVehicle(std::move(shape), info, tuning);
            for (std::size_t w = 0; w < wheelTops.size(); ++w) {
                const Vector3 top = wheelTops[w] - com;
                vehicle->addWheel(btVector3(top.x, top.y, top.z), btVector3(0, -1, 0), btVector3(-1, 0, 0), travel, radius,
                                  tuning, w < 2);
            }
            for (int w = 0; w < vehicle->getNumWheels(); ++w) vehicle->getWheelInfo(w).m_rollInfluence = 0.5f;
        }
    }

    void Step() {
        for (auto& v : vehicles) {
            const float throttle = v->getCurrentSpeedKmHour() / 3.6f < kCruise ? 0.6f : 0.0f;
            for (int w = 0; w < v->getNumWheels(); ++w) {
                const bool front = v->getWheelInfo(w).m_bIsFrontWheel;
                v->applyEngineForce(front ? 0.0f : throttle * engineForce, w);
                v->setSteeringValue(front ? kSteer * 35.0f * SIMD_RADS_PER_DEG : 0.0f, w);
            }
        }
        world.stepSimulation(Time::fixedDeltaTime, 0, Time::fixedDeltaTime);
    }
};

void BM_BulletRaycastVehicle(benchmark::State& state) {
    const int trucks = static_cast<int>(state.range(0));
    BulletScene scene(trucks);
    for (int i = 0; i < 150; ++i) scene.Step();
    for (auto _ : state) scene.Step();
    float speed = 0.0f, height = 0.0f;
    for (auto& v : scene.vehicles) {
        speed += std::fabs(v->getCurrentSpeedKmHour()) / 3.6f / static_cast<float>(trucks);
        height += v->getRigidBody()->getWorldTransform().getOrigin().y() / static_cast<float>(trucks);
    }
    state.counters["speed"] = speed;
    state.counters["height"] = height;
    state.counters["per_truck"] =
        benchmark::Counter(trucks, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_TruckPhysics)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ComputeStatistics("worst", Worst);
BENCHMARK(BM_BulletRaycastVehicle)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ComputeStatistics("worst", Worst);
