#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelVehicle.h"

// Writes "receiver:Moment:other" for each trigger and collision moment into one journal.
class ContactJournal : public Behaviour {
public:
    static inline std::vector<std::string> lines;
    static inline std::vector<Collision> collisions;  // copies of what OnCollisionEnter got

    void OnTriggerEnter(Collider& other) override { Note("Enter", other); }
    void OnTriggerStay(Collider& other) override { Note("Stay", other); }
    void OnTriggerExit(Collider& other) override { Note("Exit", other); }
    void OnCollisionEnter(const Collision& c) override {
        Note("Hit", *c.collider);
        collisions.push_back(c);
    }

private:
    void Note(const char* moment, Collider& other) { lines.push_back(name() + ":" + moment + ":" + other.name()); }
};

// Every test starts from an empty engine and leaves one behind.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        ContactJournal::lines.clear();
        ContactJournal::collisions.clear();
    }
    void TearDown() override {
        Engine::Reset();
        ContactJournal::lines.clear();
        ContactJournal::collisions.clear();
    }

    // One frame of exactly one fixed step.
    static void Step(int n = 1) {
        for (int i = 0; i < n; ++i) Engine::Frame(Time::fixedDeltaTime);
    }
    static std::vector<std::string> TakeJournal() {
        auto out = std::move(ContactJournal::lines);
        ContactJournal::lines.clear();
        return out;
    }

    static SceneObject* Box(const std::string& name, Vector3 position, Vector3 size, Transform* parent = nullptr) {
        SceneObject* o = SceneObject::Create(name, parent);
        o->transform().SetPosition(position);
        o->AddComponent<BoxCollider>()->SetSize(size);
        return o;
    }
    static SceneObject* Trigger(const std::string& name, Vector3 position, Vector3 size) {
        SceneObject* o = Box(name, position, size);
        o->GetComponent<BoxCollider>()->SetTrigger(true);
        return o;
    }
    static Rigidbody* Body(SceneObject* o, float mass = 1.0f, bool kinematic = false) {
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        rb->SetKinematic(kinematic);
        return rb;
    }
    // A flat square road of (2n)^2 triangles at height y, size x size metres, centred at 0.
    static SceneObject* MeshRoad(const std::string& name, float size, int n, float y = 0.0f) {
        std::vector<Vector3> vertices;
        std::vector<int> triangles;
        const int cells = 2 * n;
        for (int i = 0; i <= cells; ++i)
            for (int j = 0; j <= cells; ++j)
                vertices.push_back(Vector3(-size / 2 + size * j / cells, y, -size / 2 + size * i / cells));
        for (int i = 0; i < cells; ++i)
            for (int j = 0; j < cells; ++j) {
                const int a = i * (cells + 1) + j, b = a + 1, c = a + cells + 1, d = c + 1;
                // Clockwise seen from above: a (near left), c (far left), b (near right).
                triangles.insert(triangles.end(), {a, c, b, b, c, d});
            }
        SceneObject* o = SceneObject::Create(name);
        o->AddComponent<MeshCollider>()->SetMesh(std::move(vertices), std::move(triangles));
        return o;
    }

    // A 1200 kg front-wheel-drive car: a body box, a low centre of mass and four ray-cast
    // wheels, its origin near the ground. T is the vehicle component (a driver, or the base).
    template <class T = WheelVehicle>
    static T* Car(const std::string& name, Vector3 position, Quaternion rotation = Quaternion::identity) {
        SceneObject* car = SceneObject::Create(name);
        car->transform().SetPositionAndRotation(position, rotation);
        auto* box = car->AddComponent<BoxCollider>();
        box->SetCenter(Vector3(0, 0.55f, 0));
        box->SetSize(Vector3(1.8f, 0.7f, 4.2f));
        auto* rb = car->AddComponent<Rigidbody>();
        rb->SetMass(1200);
        rb->SetCenterOfMass(Vector3(0, 0.3f, 0));
        auto* vehicle = car->AddComponent<T>();
        for (float x : {-0.8f, 0.8f}) {
            vehicle->AddWheel(Vector3(x, 0.5f, 1.4f), 0.35f, true, true);
            vehicle->AddWheel(Vector3(x, 0.5f, -1.4f), 0.35f, false, false);
        }
        return vehicle;
    }
};
