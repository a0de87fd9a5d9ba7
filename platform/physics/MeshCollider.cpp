/*
 * Turns a list of vertices and triangle indices into a Bullet triangle mesh. SetMesh checks and
 * stores the lists, and BuildShape later copies them, scaled, into arrays that live as long as the
 * shape, so the collider's own lists can change without disturbing a shape already built.
 */
#include "platform/physics/MeshCollider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/engine/Log.h"
#include "platform/physics/BulletConvert.h"

namespace {
// The vertex and index arrays Bullet reads the triangles from.
struct MeshData {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    // Holds raw pointers into the two vectors above, so they must not grow or be reassigned once
    // it is made.
    std::unique_ptr<btTriangleIndexVertexArray> array;
};

// A triangle mesh shape that owns its arrays.
class OwnedMeshShape final : public btBvhTriangleMeshShape {
public:
    // The base is initialised before `_data`, so `data` still owns the arrays when Bullet reads
    // them to build its tree. Moving the pointer afterwards leaves the arrays where they are.
    explicit OwnedMeshShape(std::unique_ptr<MeshData> data)
        : btBvhTriangleMeshShape(data->array.get(), true, true), _data(std::move(data)) {}

private:
    std::unique_ptr<MeshData> _data;
};
}  // namespace

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    bool ok = triangles.size() % 3 == 0;
    // With 4 vertices the valid indices are 0 to 3. The negative test comes first because the cast
    // would turn -1 into a huge number.
    for (int index : triangles)
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) ok = false;
    if (!ok) {
        Log::Error("MeshCollider: bad triangle list on '" + name() + "' (" + std::to_string(triangles.size()) +
                   " indices, " + std::to_string(vertices.size()) + " vertices); the mesh is left empty");
        vertices.clear();
        triangles.clear();
    }
    _vertices = std::move(vertices);
    _triangles = std::move(triangles);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vector3& scale) const {
    if (_triangles.empty()) return nullptr;
    auto data = std::make_unique<MeshData>();
    data->vertices.reserve(_vertices.size() * 3);
    for (const Vector3& v : _vertices) {
        // The scale is baked into the vertices, so another scale needs a new shape.
        const Vector3 s = Vector3::Scale(v, scale);
        data->vertices.insert(data->vertices.end(), {s.x, s.y, s.z});
    }
    data->indices = _triangles;
    // Counts are in triangles and vertices, strides in bytes: 6 indices make 2 triangles, each 3
    // ints apart.
    data->array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(data->indices.size() / 3), data->indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(_vertices.size()), data->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    return std::make_unique<OwnedMeshShape>(std::move(data));
}

float MeshCollider::ShapeVolume(const Vector3& scale) const {
    if (_vertices.empty()) return 0;
    Vector3 min = _vertices.front(), max = min;
    for (const Vector3& v : _vertices) {
        min = Vector3::Min(min, v);
        max = Vector3::Max(max, v);
    }
    const Vector3 s = Vector3::Scale(max - min, scale);
    return s.x * s.y * s.z;
}
