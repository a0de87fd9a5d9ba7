// Physics step cost of wheeled cars on a mesh road: our WheelVehicle through the engine's
// fixed step, beside Bullet's own btRaycastVehicle on the same road in a bare Bullet world.
// Both cars weigh 1200 kg, have a box body, a centre of mass 0.3 m up, four 0.35 m wheels on
// 0.3 m springs and hold about 6 m/s while circling, so they stay on the road.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/BulletRoadWorld.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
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

double Worst(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

}  // namespace

// Median and worst of the repetitions.
BENCHMARK(BM_WheelVehicle)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ComputeStatistics("worst", Worst);
BENCHMARK(BM_BulletRaycastVehicle)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ComputeStatistics("worst", Worst);
