// Physics step cost of wheeled cars on a mesh road: our WheelVehicle through the engine's
// fixed step, beside Bullet's own btRaycastVehicle on the same road in a bare Bullet world.
// Both cars weigh 1200 kg, have a box body, a centre of mass 0.3 m up, four 0.35 m wheels on
// 0.3 m springs and hold about 6 m/s while circling, so they stay on the road.
// Then the step that takes a streamed cell's colliders: a hundred new static box triggers, and a
// hundred parked ones taken back at a new place, in a world that already holds the live cells'
// four hundred, beside a bare Bullet world doing the same with its own objects.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/BulletRoadWorld.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelVehicle.h"

namespace {

constexpr float kRoadSize = 600.0f;
constexpr int kRoadCells = 60;     // 60 x 60 quads, 7,200 triangles
constexpr float kSpacing = 60.0f;  // between car circles
constexpr float kMass = 1200.0f;
constexpr float kSpring = 35000.0f;
constexpr float kDamper = 4000.0f;
constexpr float kRest = 0.3f;
constexpr float kRadius = 0.35f;
constexpr float kMotorTorque = 1600.0f;
constexpr float kCruise = 6.0f;
constexpr float kSteer = 0.4f;  // of a 30 degree lock

struct RoadMesh {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
};

RoadMesh MakeRoad() {
    RoadMesh m;
    for (int i = 0; i <= kRoadCells; ++i)
        for (int j = 0; j <= kRoadCells; ++j)
            m.vertices.push_back(
                Vector3(-kRoadSize / 2 + kRoadSize * j / kRoadCells, 0, -kRoadSize / 2 + kRoadSize * i / kRoadCells));
    for (int i = 0; i < kRoadCells; ++i)
        for (int j = 0; j < kRoadCells; ++j) {
            const int a = i * (kRoadCells + 1) + j, b = a + 1, c = a + kRoadCells + 1, d = c + 1;
            m.triangles.insert(m.triangles.end(), {a, c, b, b, c, d});
        }
    return m;
}

// Car positions on a grid, each circling in its own square.
Vector3 Slot(int i) {
    const int perRow = 8;
    return Vector3((i % perRow - perRow / 2 + 0.5f) * kSpacing, 0.1f, (i / perRow - 3 + 0.5f) * kSpacing);
}

// ---------------------------------------------------------------------------------------------
// Ours

class CruisingCar : public WheelVehicle {
public:
    void FixedUpdate() override {
        steer = kSteer;
        throttle = speed() < kCruise ? 0.5f : 0.0f;
        WheelVehicle::FixedUpdate();
    }
};

void BuildOurs(int cars) {
    Engine::Reset();
    RoadMesh road = MakeRoad();
    SceneObject::Create("Road")->AddComponent<MeshCollider>()->SetMesh(std::move(road.vertices),
                                                                       std::move(road.triangles));
    for (int i = 0; i < cars; ++i) {
        SceneObject* car = SceneObject::Create("Car");
        car->transform().SetPosition(Slot(i));
        auto* box = car->AddComponent<BoxCollider>();
        box->SetCenter(Vector3(0, 0.55f, 0));
        box->SetSize(Vector3(1.8f, 0.7f, 4.2f));
        auto* rb = car->AddComponent<Rigidbody>();
        rb->SetMass(kMass);
        rb->SetCenterOfMass(Vector3(0, 0.3f, 0));
        auto* vehicle = car->AddComponent<CruisingCar>();
        vehicle->motorTorque = kMotorTorque;
        for (float x : {-0.8f, 0.8f})
            for (bool front : {true, false}) {
                RayWheel& w = vehicle->AddWheel(Vector3(x, 0.5f, front ? 1.4f : -1.4f), kRadius, front, front);
                w.spring = kSpring;
                w.damper = kDamper;
                w.suspensionRestLength = kRest;
            }
    }
    for (int i = 0; i < 100; ++i) Engine::Frame(Time::fixedDeltaTime);  // settle and get going
}

void BM_WheelVehicle(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    BuildOurs(cars);
    for (auto _ : state) Engine::Frame(Time::fixedDeltaTime);  // one fixed step
    state.counters["per_car"] =
        benchmark::Counter(cars, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Engine::Reset();
}

// ---------------------------------------------------------------------------------------------
// The peer: btRaycastVehicle

struct BulletScene : BulletRoadWorld {
    btBoxShape box{btVector3(0.9f, 0.35f, 2.1f)};

    explicit BulletScene(int cars) : BulletScene(cars, MakeRoad()) {}
    BulletScene(int cars, const RoadMesh& m) : BulletRoadWorld(m.vertices, m.triangles, -9.81f) {

        btRaycastVehicle::btVehicleTuning tuning;
        // Bullet's suspension settings are per kilogram of chassis.
        tuning.m_suspensionStiffness = kSpring / kMass;
        tuning.m_suspensionDamping = kDamper / kMass;
        tuning.m_suspensionCompression = kDamper / kMass;
        tuning.m_frictionSlip = 1.0f;
        tuning.m_maxSuspensionForce = 20000.0f;
        tuning.m_maxSuspensionTravelCm = 30.0f;
        for (int i = 0; i < cars; ++i) {
            // The compound's origin is the centre of mass, 0.3 m above the car's origin.
            auto shape = std::make_unique<btCompoundShape>();
            shape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.25f, 0)), &box);
            btVector3 inertia;
            box.calculateLocalInertia(kMass, inertia);
            const Vector3 slot = Slot(i);
            btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, shape.get(), inertia);
            info.m_startWorldTransform.setOrigin(btVector3(slot.x, slot.y + 0.3f, slot.z));
            btRaycastVehicle* vehicle = &AddVehicle(std::move(shape), info, tuning);
            for (float x : {-0.8f, 0.8f})
                for (bool front : {true, false})
                    vehicle->addWheel(btVector3(x, 0.2f, front ? 1.4f : -1.4f), btVector3(0, -1, 0),
                                      btVector3(-1, 0, 0), kRest, kRadius, tuning, front);
            for (int w = 0; w < vehicle->getNumWheels(); ++w) vehicle->getWheelInfo(w).m_rollInfluence = 0.3f;
        }
    }

    void Step() {
        const float force = kMotorTorque / kRadius / 2;
        for (auto& v : vehicles) {
            const float throttle = v->getCurrentSpeedKmHour() / 3.6f < kCruise ? 0.5f : 0.0f;
            for (int w = 0; w < v->getNumWheels(); ++w) {
                const bool front = v->getWheelInfo(w).m_bIsFrontWheel;
                v->applyEngineForce(front ? throttle * force : 0.0f, w);
                v->setSteeringValue(front ? kSteer * 30.0f * SIMD_RADS_PER_DEG : 0.0f, w);
            }
        }
        world.stepSimulation(0.02f, 0, 0.02f);
    }
};

void BM_BulletRaycastVehicle(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    BulletScene scene(cars);
    for (int i = 0; i < 100; ++i) scene.Step();
    for (auto _ : state) scene.Step();
    state.counters["per_car"] =
        benchmark::Counter(cars, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// ---------------------------------------------------------------------------------------------
// A streamed cell's colliders

constexpr int kStanding = 400;   // the live cells' colliders, over 3 x 3 cells
constexpr int kCellBoxes = 100;  // the cell taken in
constexpr float kCellSize = 60.0f;

// Where box i of a cell stands, relative to the cell's corner, and how big it is: road waypoints
// and their kin, a few sizes on a jittered grid.
Vector3 BoxPlace(int i) {
    return Vector3(static_cast<float>(i % 10) * 6.0f + static_cast<float>(i % 3), 0.5f,
                   static_cast<float>(i / 10 % 10) * 6.0f + static_cast<float>(i % 7) * 0.5f);
}
Vector3 BoxSize(int i) {
    static const Vector3 sizes[] = {{1, 1, 1}, {4, 2, 1}, {2, 2, 6}, {0.5f, 3, 0.5f}};
    return sizes[i % 4];
}
// The corner of standing cell c (of 9), and of the cell taken in (the grid's east side).
Vector3 CellCorner(int c) { return Vector3(static_cast<float>(c % 3 - 1) * kCellSize, 0, static_cast<float>(c / 3 - 1) * kCellSize); }
Vector3 TakenCorner(int i) { return Vector3(2 * kCellSize, 0, static_cast<float>(i % 3 - 1) * kCellSize); }

double ThreadMicros() { return ThreadSeconds() * 1e6; }

// Each iteration times one step; the counters give the median and the worst of them.
void Report(benchmark::State& state, std::vector<double> us) {
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us.empty() ? 0 : us[us.size() / 2];
    state.counters["worst_us"] = us.empty() ? 0 : us.back();
}

SceneObject* OurCell(const Vector3& corner) {
    SceneObject* cell = SceneObject::Create("Cell");
    cell->transform().SetPosition(corner);
    for (int i = 0; i < kCellBoxes; ++i) {
        SceneObject* o = SceneObject::Create("Waypoint", &cell->transform());
        o->transform().SetLocalPosition(BoxPlace(i));
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize(BoxSize(i));
        box->SetTrigger(true);
    }
    return cell;
}

void OurStanding() {
    Engine::Reset();
    for (int i = 0; i < kStanding; ++i) {
        SceneObject* o = SceneObject::Create("Standing");
        o->transform().SetPosition(CellCorner(i % 9) + BoxPlace(i / 9));
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize(BoxSize(i));
        box->SetTrigger(true);
    }
    for (int i = 0; i < 10; ++i) Engine::Frame(Time::fixedDeltaTime);
}

void BM_OurNewCellStep(benchmark::State& state) {
    OurStanding();
    std::vector<double> us;
    int n = 0;
    for (auto _ : state) {
        SceneObject* cell = OurCell(TakenCorner(n++));
        const double t0 = ThreadMicros();
        PhysicsWorld::Get().FixedStep(Time::fixedDeltaTime);
        const double t = ThreadMicros() - t0;
        state.SetIterationTime(t * 1e-6);
        us.push_back(t);
        SceneObject::Destroy(cell);
        Engine::Frame(Time::fixedDeltaTime);
    }
    Report(state, std::move(us));
    Engine::Reset();
}

void BM_OurParkedCellStep(benchmark::State& state) {
    OurStanding();
    SceneObject* cell = OurCell(TakenCorner(0));
    Engine::Frame(Time::fixedDeltaTime);
    std::vector<double> us;
    int n = 0;
    for (auto _ : state) {
        cell->SetActive(false);
        Engine::Frame(Time::fixedDeltaTime);
        cell->transform().SetPosition(TakenCorner(++n));
        cell->SetActive(true);
        const double t0 = ThreadMicros();
        PhysicsWorld::Get().FixedStep(Time::fixedDeltaTime);
        const double t = ThreadMicros() - t0;
        state.SetIterationTime(t * 1e-6);
        us.push_back(t);
    }
    Report(state, std::move(us));
    Engine::Reset();
}

// The peer: static trigger objects of Bullet's own, each with its own box shape.
struct BulletBoxes {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    BulletBoxes() {
        for (int i = 0; i < kStanding; ++i) Add(CellCorner(i % 9) + BoxPlace(i / 9), BoxSize(i));
        for (int i = 0; i < 10; ++i) Step();
    }
    ~BulletBoxes() {
        for (auto& o : objects)
            if (o->getBroadphaseHandle()) world.removeCollisionObject(o.get());
    }
    void Add(const Vector3& at, const Vector3& size) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
        objects.push_back(std::make_unique<btCollisionObject>());
        btCollisionObject& o = *objects.back();
        o.setCollisionShape(shapes.back().get());
        o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        Place(o, at);
        world.addCollisionObject(&o);
    }
    static void Place(btCollisionObject& o, const Vector3& at) {
        o.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
    }
    void Step() { world.stepSimulation(Time::fixedDeltaTime, 0, Time::fixedDeltaTime); }
};

void BM_BulletNewCellStep(benchmark::State& state) {
    BulletBoxes scene;
    std::vector<double> us;
    int n = 0;
    for (auto _ : state) {
        const Vector3 corner = TakenCorner(n++);
        const double t0 = ThreadMicros();
        for (int i = 0; i < kCellBoxes; ++i) scene.Add(corner + BoxPlace(i), BoxSize(i));
        scene.Step();
        const double t = ThreadMicros() - t0;
        state.SetIterationTime(t * 1e-6);
        us.push_back(t);
        for (int i = 0; i < kCellBoxes; ++i) {
            scene.world.removeCollisionObject(scene.objects.back().get());
            scene.objects.pop_back();
            scene.shapes.pop_back();
        }
        scene.Step();
    }
    Report(state, std::move(us));
}

void BM_BulletParkedCellStep(benchmark::State& state) {
    BulletBoxes scene;
    for (int i = 0; i < kCellBoxes; ++i) scene.Add(TakenCorner(0) + BoxPlace(i), BoxSize(i));
    scene.Step();
    std::vector<double> us;
    int n = 0;
    for (auto _ : state) {
        for (int i = kStanding; i < kStanding + kCellBoxes; ++i)
            scene.world.removeCollisionObject(scene.objects[static_cast<std::size_t>(i)].get());
        scene.Step();
        const Vector3 corner = TakenCorner(++n);
        const double t0 = ThreadMicros();
        for (int i = 0; i < kCellBoxes; ++i) {
            btCollisionObject& o = *scene.objects[static_cast<std::size_t>(kStanding + i)];
            BulletBoxes::Place(o, corner + BoxPlace(i));
            scene.world.addCollisionObject(&o);
        }
        scene.Step();
        const double t = ThreadMicros() - t0;
        state.SetIterationTime(t * 1e-6);
        us.push_back(t);
    }
    Report(state, std::move(us));
}

}  // namespace

// Median and worst of the repetitions.
BENCHMARK(BM_WheelVehicle)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ComputeStatistics("worst", Worst);
BENCHMARK(BM_BulletRaycastVehicle)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ComputeStatistics("worst", Worst);
BENCHMARK(BM_OurNewCellStep)->Iterations(3000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletNewCellStep)->Iterations(3000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OurParkedCellStep)->Iterations(3000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletParkedCellStep)->Iterations(3000)->UseManualTime()->Unit(benchmark::kMicrosecond);
