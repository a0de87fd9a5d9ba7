#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "platform/engine/Random.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "world/GameManager.h"
#include "world/SimpleTraffic.h"
#include "world/TrafficLogic.h"
#include "world/TrafficSystem.h"
#include "world/VXLayers.h"

// The in-game controller as traffic sees it: a truck and the waypoint it last passed.
class TrafficTestGameManager : public GameManager {
public:
    Ref<SceneObject> truck;
    Ref<TrafficWaypoint> waypoint;
    bool IsCarGameManager() const override { return true; }
    SceneObject* LocalVehicle() const override { return truck.get(); }
    TrafficWaypoint* GetPlayerVehicleWaypoint() override { return waypoint.get(); }
};

// The traffic system with its inner steps in reach.
class ProbeTraffic : public TrafficSystem {
public:
    using TrafficSystem::Activate;
    using TrafficSystem::IsPlayerVisible;
    using TrafficSystem::IsSafeSpawn;
};

// Cars whose driving state a test sets by hand (the drivers do it when they drive).
class ProbeCar : public TrafficLogic {
public:
    void SetSpeed(float kmh) { _speed = kmh; }
    // Heading for next (registered there), with forward beyond it.
    void Take(TrafficWaypoint* next, TrafficWaypoint* forward) {
        _next = next;
        _forward = forward;
        if (next) next->AddPriorityVehicle(this);
    }
};
class ProbeSimple : public SimpleTraffic {
public:
    void Take(TrafficWaypoint* next, TrafficWaypoint* forward) {
        _next = next;
        _forward = forward;
        if (next) next->AddSimpleVehicle(this);
    }
};

class TrafficTest : public WorldTest {
protected:
    static constexpr float kLaneOffset = 3.5f;
    static constexpr float kHeight = 0.5f;  // waypoints above the ground

    void SetUp() override {
        WorldTest::SetUp();
        Random::InitState(1);
        SceneObject* ground = SceneObject::Create("Ground");
        ground->layer = VXLayers::RoadSurface;
        auto* box = ground->AddComponent<BoxCollider>();
        box->SetSize({300, 1, 300});
        box->SetCenter({0, -0.5f, 0});
        gm = SceneObject::Create("GameManager")->AddComponent<TrafficTestGameManager>();
    }

    TrafficWaypoint* Waypoint(const std::string& name, Vector3 at, Vector3 dir, Transform* parent = nullptr) {
        SceneObject* o = SceneObject::Create(name, parent);
        o->transform().SetPositionAndRotation(at, Quaternion::LookRotation(dir));
        return o->AddComponent<TrafficWaypoint>();
    }
    static void Link(TrafficWaypoint* a, TrafficWaypoint* b) {
        if (!a->Destinations) a->Destinations.emplace();
        a->Destinations->emplace_back(b);
    }

    // A two-way road of n waypoints from `start` in steps of `step`: lane[i] leads to lane[i+1],
    // back[i] (kLaneOffset to the left, running the other way) is lane[i]'s opposite.
    struct Road {
        std::vector<TrafficWaypoint*> lane, back;
    };
    Road MakeRoad(const std::string& name, int n, Vector3 start, Vector3 step) {
        Road r;
        const Vector3 dir = step.normalized();
        const Vector3 left = Vector3::Cross(dir, Vector3::up).normalized();
        for (int i = 0; i < n; ++i) {
            const Vector3 at = start + step * static_cast<float>(i) + Vector3(0, kHeight, 0);
            r.lane.push_back(Waypoint(name + std::to_string(i), at, dir));
            r.back.push_back(Waypoint(name + "'" + std::to_string(i), at + left * kLaneOffset, -dir));
            r.lane.back()->Opposite = r.back.back();
            r.back.back()->Opposite = r.lane.back();
            if (i > 0) {
                Link(r.lane[static_cast<std::size_t>(i - 1)], r.lane.back());
                Link(r.back.back(), r.back[static_cast<std::size_t>(i - 1)]);
            }
        }
        return r;
    }

    // The truck at `at` facing +z, last past `wp`, with the player tracker on it.
    SceneObject* MakeTruck(Vector3 at, TrafficWaypoint* wp) {
        SceneObject* t = SceneObject::Create("Truck");
        t->transform().SetPosition(at);
        t->AddComponent<VXPlayer>();
        gm->truck = t;
        gm->waypoint = wp;
        return t;
    }

    // A pooled car: a box body with a painted body renderer (trim, paint).
    template <class Driver = ProbeCar>
    SceneObject* MakeCar(const std::string& name) {
        SceneObject* car = SceneObject::Create(name);
        car->layer = VXLayers::Traffic;
        auto* box = car->AddComponent<BoxCollider>();
        box->SetSize({1.8f, 1.4f, 4.2f});
        box->SetCenter({0, 0.7f, 0});
        car->AddComponent<Rigidbody>()->SetMass(1200);
        auto* driver = car->AddComponent<Driver>();
        SceneObject* body = SceneObject::Create("Body", &car->transform());
        body->AddComponent<MeshFilter>()->sharedMesh = Mesh::CreateBox({1.8f, 1.4f, 4.2f}, {0, 0.7f, 0});
        auto* r = body->AddComponent<MeshRenderer>();
        r->SetSharedMaterials({Material::Create("Trim"), Material::Create("Paint")});
        driver->Body = r;
        if constexpr (std::is_base_of_v<TrafficLogic, Driver>) driver->GroundOffset = 0.25f;
        return car;
    }

    // A traffic system over `cars`, set up by `configure` before it wakes.
    ProbeTraffic* MakeSystem(const std::vector<SceneObject*>& cars,
                             const std::function<void(ProbeTraffic&)>& configure = {}) {
        SceneObject* o = SceneObject::Create("Traffic");
        o->SetActive(false);
        auto* ts = o->AddComponent<ProbeTraffic>();
        for (SceneObject* c : cars) ts->Vehicles.emplace_back(c);
        ts->Ground = VXLayers::RoadSurfaceMask;
        if (configure) configure(*ts);
        o->SetActive(true);
        return ts;
    }

    template <class List>
    static std::vector<std::string> Names(const List& list) {
        std::vector<std::string> out;
        for (const auto& w : list) out.push_back(w ? w->sceneObject().name : "none");
        return out;
    }
    static bool Holds(const std::vector<Ref<SceneObject>>& list, const SceneObject* car) {
        return std::any_of(list.begin(), list.end(), [car](const Ref<SceneObject>& r) { return r.get() == car; });
    }

    // Every pooled car in exactly one list, available ones inactive, running ones active, and
    // no more running than the limit.
    static void ExpectPoolInvariants(const TrafficSystem& ts) {
        for (const Ref<SceneObject>& r : ts.Vehicles) {
            const SceneObject* car = r.get();
            ASSERT_NE(car, nullptr);
            const bool available = Holds(ts.Available(), car), running = Holds(ts.Running(), car);
            EXPECT_NE(available, running) << car->name << " must be in exactly one list";
            EXPECT_EQ(car->activeSelf(), running) << car->name << ": active exactly while running";
        }
        EXPECT_EQ(ts.Available().size() + ts.Running().size(), ts.Vehicles.size());
        EXPECT_LE(static_cast<int>(ts.Running().size()), ts.VehicleLimit);
    }

    TrafficTestGameManager* gm = nullptr;
};
