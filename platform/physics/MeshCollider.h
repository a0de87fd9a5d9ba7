#pragma once
#include <vector>

#include "platform/physics/Collider.h"

// A static triangle mesh in the object's local space: roads, kerbs, buildings. Triangles are
// index triples into the vertices, wound clockwise seen from their front; rays only hit front
// faces, bodies collide with both. On a Rigidbody's object it follows the body without
// pushing it (meant for kinematic bodies).
class MeshCollider : public Collider {
public:
    MeshCollider() { _isMesh = true; }

    // Replaces the mesh; a bad index or an index count that is not a multiple of 3 leaves the
    // collider empty and logs an error.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    const std::vector<Vector3>& vertices() const { return _vertices; }
    const std::vector<int>& triangles() const { return _triangles; }

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return Vector3::zero; }
    float ShapeVolume(const Vector3& scale) const override;

private:
    std::vector<Vector3> _vertices;
    std::vector<int> _triangles;
};
