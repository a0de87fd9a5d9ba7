#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"

class NavMeshData;

// Puts a navigation mesh into the world at its object's pose. A road cell carries one with
// its template's data (NavMeshBuilder::ForTemplate): the mesh moves with the cell, so pooling,
// streaming and world shifts need nothing more. It counts while enabled on an active object.
class NavMeshSurface : public Behaviour {
public:
    std::shared_ptr<NavMeshData> navMeshData;

    // Between world space and the mesh's space (the object's pose and scale).
    Matrix4x4 toWorld() const;
    Vector3 ToLocal(const Vector3& world) const;
    Vector3 ToWorld(const Vector3& local) const;

    // Every surface that counts, in the order they were enabled.
    static const std::vector<NavMeshSurface*>& Active();

    void OnEnable() override;
    void OnDisable() override;
};
