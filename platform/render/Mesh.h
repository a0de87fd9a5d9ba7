#pragma once
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

// How one vertex follows the bones of a skinned mesh: up to four bones (indices into the
// renderer's bone list) with weights that add up to 1.
struct BoneWeight {
    int boneIndex[4] = {0, 0, 0, 0};
    float weight[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// Triangles in an object's local space, in one or more sub-meshes (sub-mesh i is drawn with
// the renderer's material i). Front faces wind clockwise as seen from the front, so that
// Cross(b - a, c - a) points out of the surface. Meshes are shared through std::shared_ptr.
class Mesh : public Object {
public:
    static std::shared_ptr<Mesh> Create() { return std::make_shared<Mesh>(); }

    std::string name;
    // A new mesh with the same content.
    std::shared_ptr<Mesh> Copy() const;

    const std::vector<Vector3>& vertices() const { return _vertices; }
    // Recomputes the bounds.
    void SetVertices(std::vector<Vector3> vertices);
    // Per vertex; empty or one per vertex (the rasteriser ignores a list of another length).
    const std::vector<Vector3>& normals() const { return _normals; }
    void SetNormals(std::vector<Vector3> normals) { _normals = std::move(normals); }
    const std::vector<Vector2>& uv() const { return _uv; }
    void SetUV(std::vector<Vector2> uv) { _uv = std::move(uv); }
    const std::vector<Color>& colors() const { return _colors; }
    void SetColors(std::vector<Color> colors) { _colors = std::move(colors); }

    // Skinning: per vertex (empty, or one per vertex), and per bone the matrix from the mesh's
    // space into the bone's space in the bind pose.
    const std::vector<BoneWeight>& boneWeights() const { return _boneWeights; }
    void SetBoneWeights(std::vector<BoneWeight> weights) { _boneWeights = std::move(weights); }
    const std::vector<Matrix4x4>& bindposes() const { return _bindposes; }
    void SetBindposes(std::vector<Matrix4x4> bindposes) { _bindposes = std::move(bindposes); }

    int subMeshCount() const { return static_cast<int>(_subMeshes.size()); }
    // Grows or shrinks the sub-mesh list (new ones are empty).
    void SetSubMeshCount(int count);
    // Three indices per triangle; indices outside the vertex list make the call log an error
    // and change nothing. Setting sub-mesh n grows the list to n + 1.
    bool SetTriangles(std::vector<int> triangles, int subMesh = 0);
    const std::vector<int>& GetTriangles(int subMesh = 0) const;
    // All sub-meshes' triangles joined.
    std::vector<int> triangles() const;
    int triangleCount() const;

    const Bounds& bounds() const { return _bounds; }
    void RecalculateBounds();
    // Smooth normals: each vertex gets the normalised sum of its triangles' normals.
    void RecalculateNormals();
    void Clear();

    // Builders. All put the shape's centre at the local origin unless said otherwise.
    // A box of the given size, 24 vertices (hard edges), outward faces.
    static std::shared_ptr<Mesh> CreateBox(Vector3 size = Vector3::one, Vector3 center = Vector3::zero);
    // A rectangle in the XY plane facing -Z (towards a camera that looks along +Z at it).
    static std::shared_ptr<Mesh> CreateQuad(float width = 1.0f, float height = 1.0f);
    // A rectangle in the XZ plane facing +Y (a floor seen from above).
    static std::shared_ptr<Mesh> CreatePlane(float width = 1.0f, float depth = 1.0f);
    // Upright along Y with caps; at least 3 segments.
    static std::shared_ptr<Mesh> CreateCylinder(float radius = 0.5f, float height = 1.0f, int segments = 16);
    // A flat ribbon facing +Y along a centre line (at least two points), width wide; u runs
    // across (0 on the left), v along (one unit per width travelled).
    static std::shared_ptr<Mesh> CreateRoadStrip(std::span<const Vector3> centreLine, float width);

private:
    std::vector<Vector3> _vertices;
    std::vector<Vector3> _normals;
    std::vector<Vector2> _uv;
    std::vector<Color> _colors;
    std::vector<BoneWeight> _boneWeights;
    std::vector<Matrix4x4> _bindposes;
    std::vector<std::vector<int>> _subMeshes = std::vector<std::vector<int>>(1);
    Bounds _bounds;
};
