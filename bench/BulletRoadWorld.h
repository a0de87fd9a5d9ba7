#pragma once
// A bare Bullet world with gravity and one static triangle-mesh road, for the benchmarks that
// set Bullet's own raycast vehicle beside our vehicles on the same road.
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "platform/math/Vector3.h"

struct BulletRoadWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::unique_ptr<btBvhTriangleMeshShape> roadShape;
    std::unique_ptr<btRigidBody> road;  // the vehicle raycaster only stands on rigid bodies
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
    std::vector<std::unique_ptr<btCompoundShape>> chassisShapes;
    std::vector<std::unique_ptr<btRigidBody>> chassis;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;

    BulletRoadWorld(const std::vector<Vector3>& roadVertices, const std::vector<int>& triangles, float gravity) {
        world.setGravity(btVector3(0, gravity, 0));
        for (const Vector3& v : roadVertices) vertices.insert(vertices.end(), {v.x, v.y, v.z});
        indices = triangles;
        mesh = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(indices.size() / 3), indices.data(), static_cast<int>(3 * sizeof(int)),
            static_cast<int>(roadVertices.size()), vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
        roadShape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
        road = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, roadShape.get()));
        world.addRigidBody(road.get());
        raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
    }
    ~BulletRoadWorld() {
        for (auto& v : vehicles) world.removeAction(v.get());
        for (auto& b : chassis) world.removeRigidBody(b.get());
        world.removeRigidBody(road.get());
    }

    // A chassis that never sleeps with its raycast vehicle in the world, kept for the world's
    // life; the caller adds the wheels.
    btRaycastVehicle& AddVehicle(std::unique_ptr<btCompoundShape> shape, btRigidBody::btRigidBodyConstructionInfo info,
                                 const btRaycastVehicle::btVehicleTuning& tuning) {
        info.m_collisionShape = shape.get();
        auto body = std::make_unique<btRigidBody>(info);
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get());
        auto vehicle = std::make_unique<btRaycastVehicle>(tuning, body.get(), raycaster.get());
        vehicle->setCoordinateSystem(0, 1, 2);
        world.addAction(vehicle.get());
        chassisShapes.push_back(std::move(shape));
        chassis.push_back(std::move(body));
        vehicles.push_back(std::move(vehicle));
        return *vehicles.back();
    }
    BulletRoadWorld(const BulletRoadWorld&) = delete;
    BulletRoadWorld& operator=(const BulletRoadWorld&) = delete;
};
