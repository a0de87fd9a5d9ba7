/*
 * Stores triangle geometry and builds simple shapes from code. Each builder collects plain arrays
 * of positions, normals, uv and indices, mostly through AddQuad, and then hands them to the mesh.
 * The vertices have to be set before the triangles, because SetTriangles checks every index
 * against the vertex list of that moment. Setting vertices also refreshes the bounds, while
 * normals change only when they are set or recalculated.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Log.h"
#include "platform/math/Mathf.h"

namespace {
// Appends a four-corner face whose front faces along outward, with its own vertices.
void AddQuad(std::vector<Vector3>& v, std::vector<Vector3>& n, std::vector<Vector2>& uv, std::vector<int>& tris,
             Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, Vector3 outward) {
    // Taken before the insert, so it is the index of p0 in the joined list. With 8 vertices
    // already there, the new corners are 8 to 11.
    const int base = static_cast<int>(v.size());
    v.insert(v.end(), {p0, p1, p2, p3});
    n.insert(n.end(), {outward, outward, outward, outward});
    uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    // The corners may run round the face in either direction. If their cross product points away
    // from outward, both triangles are wound the other way, so callers need not care about corner
    // order, only that it goes round the outline.
    if (Vector3::Dot(Vector3::Cross(p1 - p0, p2 - p0), outward) >= 0)
        tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else
        tris.insert(tris.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}
}  // namespace

std::shared_ptr<Mesh> Mesh::Copy() const {
    auto m = Create();
    m->name = name;
    m->_vertices = _vertices;
    m->_normals = _normals;
    m->_uv = _uv;
    m->_colors = _colors;
    m->_boneWeights = _boneWeights;
    m->_bindposes = _bindposes;
    m->_subMeshes = _subMeshes;
    m->_bounds = _bounds;
    return m;
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    _vertices = std::move(vertices);
    RecalculateBounds();
}

// A negative count is taken as 0. Shrinking drops the triangles of the sub-meshes cut off.
void Mesh::SetSubMeshCount(int count) { _subMeshes.resize(static_cast<std::size_t>(std::max(0, count))); }

bool Mesh::SetTriangles(std::vector<int> triangles, int subMesh) {
    if (subMesh < 0) {
        Log::Error("Mesh: negative sub-mesh index");
        return false;
    }
    if (triangles.size() % 3 != 0) {
        Log::Error("Mesh: triangle list of " + std::to_string(triangles.size()) + " indices is not a multiple of 3");
        return false;
    }
    // Validation comes first and covers the whole list, so a single bad index rejects the call
    // before anything is stored. On a mesh without vertices only an empty list passes.
    const int n = static_cast<int>(_vertices.size());
    for (int i : triangles)
        if (i < 0 || i >= n) {
            Log::Error("Mesh: triangle index " + std::to_string(i) + " outside " + std::to_string(n) + " vertices");
            return false;
        }
    // Grows only after every check has passed. Setting sub-mesh 3 on a new mesh gives four
    // sub-meshes, with 1 and 2 left empty.
    if (subMesh >= subMeshCount()) SetSubMeshCount(subMesh + 1);
    _subMeshes[static_cast<std::size_t>(subMesh)] = std::move(triangles);
    return true;
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
    // An index out of range gets this shared empty list, so the returned reference has something
    // to refer to even when the sub-mesh does not exist.
    static const std::vector<int> none;
    if (subMesh < 0 || subMesh >= subMeshCount()) return none;
    return _subMeshes[static_cast<std::size_t>(subMesh)];
}

std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (const auto& s : _subMeshes) all.insert(all.end(), s.begin(), s.end());
    return all;
}

int Mesh::triangleCount() const {
    std::size_t n = 0;
    for (const auto& s : _subMeshes) n += s.size() / 3;
    return static_cast<int>(n);
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = Bounds();
        return;
    }
    // Starting from a real vertex and not from zero keeps the origin out of the box when the mesh
    // lies away from it.
    Vector3 lo = _vertices[0], hi = _vertices[0];
    for (const Vector3& v : _vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    _bounds.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> sums(_vertices.size(), Vector3::zero);
    for (const auto& s : _subMeshes)
        for (std::size_t i = 0; i + 2 < s.size(); i += 3) {
            const Vector3 a = _vertices[s[i]], b = _vertices[s[i + 1]], c = _vertices[s[i + 2]];
            // The cross product is left at its full length, twice the triangle's area, so large
            // triangles pull a shared vertex's normal more than small ones. Vertices are joined by
            // index only: corners duplicated at the same position, as in CreateBox, keep their
            // hard edges.
            const Vector3 face = Vector3::Cross(b - a, c - a);
            for (int k = 0; k < 3; ++k) sums[s[i + k]] += face;
        }
    for (Vector3& n : sums) n = n.normalized();
    _normals = std::move(sums);
}

void Mesh::Clear() {
    _vertices.clear();
    _normals.clear();
    _uv.clear();
    _colors.clear();
    _boneWeights.clear();
    _bindposes.clear();
    // Back to one empty sub-mesh, the state of a new mesh, so sub-mesh 0 exists. The name is kept.
    _subMeshes.assign(1, {});
    _bounds = Bounds();
}

std::shared_ptr<Mesh> Mesh::CreateBox(Vector3 size, Vector3 center) {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> tris;
    const Vector3 e = size * 0.5f;
    const Vector3 axes[3] = {Vector3::right, Vector3::up, Vector3::forward};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            const Vector3 out = axes[axis] * sign;
            // The other two axes follow in cyclic order. For axis 1 (up) they are forward and
            // right, which span the top and bottom faces. Both signs use the same corner order,
            // and AddQuad turns the winding where needed.
            const Vector3 t1 = axes[(axis + 1) % 3], t2 = axes[(axis + 2) % 3];
            const Vector3 c = center + Vector3::Scale(out, e);
            const Vector3 a = Vector3::Scale(t1, e), b = Vector3::Scale(t2, e);
            AddQuad(v, n, uv, tris, c - a - b, c - a + b, c + a + b, c + a - b, out);
        }
    auto mesh = Create();
    mesh->name = "Box";
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(n));
    mesh->SetUV(std::move(uv));
    mesh->SetTriangles(std::move(tris));
    return mesh;
}

std::shared_ptr<Mesh> Mesh::CreateQuad(float width, float height) {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> tris;
    const float x = width * 0.5f, y = height * 0.5f;
    // Corners from the lower left, so uv (0, 0) is the lower left as the camera sees it.
    AddQuad(v, n, uv, tris, {-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0}, Vector3::back);
    auto mesh = Create();
    mesh->name = "Quad";
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(n));
    mesh->SetUV(std::move(uv));
    mesh->SetTriangles(std::move(tris));
    return mesh;
}

std::shared_ptr<Mesh> Mesh::CreatePlane(float width, float depth) {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> tris;
    const float x = width * 0.5f, z = depth * 0.5f;
    // Seen from above with +Z up the picture: uv (0, 0) at (-x, -z).
    AddQuad(v, n, uv, tris, {-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, Vector3::up);
    auto mesh = Create();
    mesh->name = "Plane";
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(n));
    mesh->SetUV(std::move(uv));
    mesh->SetTriangles(std::move(tris));
    return mesh;
}

std::shared_ptr<Mesh> Mesh::CreateCylinder(float radius, float height, int segments) {
    // Fewer than three sides would enclose no volume.
    segments = std::max(3, segments);
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> tris;
    const float h = height * 0.5f;
    auto ring = [&](int i) {
        // The modulo makes ring(segments) the very same point as ring(0), so the last side meets
        // the first without a rounding gap.
        const float a = 2.0f * Mathf::PI * static_cast<float>(i % segments) / static_cast<float>(segments);
        return Vector3(std::cos(a) * radius, 0, std::sin(a) * radius);
    };
    for (int i = 0; i < segments; ++i) {
        const Vector3 p = ring(i), q = ring(i + 1);
        // One normal for the whole side, pointing out through its middle, so the sides are shaded
        // as flat facets.
        const Vector3 out = ((p + q) * 0.5f).normalized();
        AddQuad(v, n, uv, tris, p + Vector3(0, -h, 0), p + Vector3(0, h, 0), q + Vector3(0, h, 0),
                q + Vector3(0, -h, 0), out);
    }
    for (float sign : {1.0f, -1.0f}) {
        // Each cap has its own vertices because its normals differ from those of the sides: the
        // middle at this index, then the ring from centre + 1 to centre + segments.
        const int centre = static_cast<int>(v.size());
        const Vector3 up = Vector3::up * sign;
        v.push_back(Vector3(0, h * sign, 0));
        n.push_back(up);
        uv.push_back({0.5f, 0.5f});
        for (int i = 0; i < segments; ++i) {
            const Vector3 p = ring(i);
            v.push_back(p + Vector3(0, h * sign, 0));
            n.push_back(up);
            // Maps the disc into the unit square: p.x runs from -radius to radius, so u runs from
            // 0 to 1 with the middle at 0.5.
            uv.push_back({0.5f + p.x / (2 * radius), 0.5f + p.z / (2 * radius)});
        }
        for (int i = 0; i < segments; ++i) {
            // The modulo joins the last rim vertex to the first. With 16 segments, i = 15 gives a
            // = centre + 16 and b = centre + 1.
            const int a = centre + 1 + i, b = centre + 1 + (i + 1) % segments;
            // The same rim order winds oppositely when seen from above and from below, so the
            // cross product decides the order for each cap.
            const Vector3 face = Vector3::Cross(v[a] - v[centre], v[b] - v[centre]);
            if (Vector3::Dot(face, up) >= 0)
                tris.insert(tris.end(), {centre, a, b});
            else
                tris.insert(tris.end(), {centre, b, a});
        }
    }
    auto mesh = Create();
    mesh->name = "Cylinder";
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(n));
    mesh->SetUV(std::move(uv));
    mesh->SetTriangles(std::move(tris));
    return mesh;
}

std::shared_ptr<Mesh> Mesh::CreateRoadStrip(std::span<const Vector3> centreLine, float width) {
    auto mesh = Create();
    mesh->name = "RoadStrip";
    if (centreLine.size() < 2) {
        Log::Error("Mesh: a road strip needs at least two points");
        // The caller gets a named mesh without geometry here, not a null pointer.
        return mesh;
    }
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> tris;
    const float half = width * 0.5f;
    float travelled = 0;
    const std::size_t count = centreLine.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The direction at a point runs from its previous to its next neighbour, which turns the
        // ribbon evenly through a bend. The end points have one neighbour and use themselves for
        // the other.
        const Vector3 prev = centreLine[i == 0 ? 0 : i - 1], next = centreLine[i + 1 < count ? i + 1 : i];
        Vector3 along = next - prev;
        // Dropping the height keeps the cross direction level, so the strip does not bank on a
        // slope. For a line along +Z, side comes out as +X, the right-hand side.
        along.y = 0;
        Vector3 side = Vector3::Cross(Vector3::up, along).normalized();
        if (i > 0) travelled += Vector3::Distance(centreLine[i - 1], centreLine[i]);
        v.push_back(centreLine[i] - side * half);
        v.push_back(centreLine[i] + side * half);
        n.insert(n.end(), {Vector3::up, Vector3::up});
        // Distance is measured in 3D, slopes included. With width 4, a point 10 units along the
        // line gets v = 2.5.
        const float along01 = width > 0 ? travelled / width : 0;
        uv.push_back({0, along01});
        uv.push_back({1, along01});
    }
    for (std::size_t i = 0; i + 1 < count; ++i) {
        // Every point added two vertices, left then right. Segment 3 therefore uses 6 and 7 at its
        // start and 8 and 9 at its end.
        const int l0 = static_cast<int>(2 * i), r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
        // Left to right is +side; forward along the line; from above this winds clockwise.
        const Vector3 face = Vector3::Cross(v[l1] - v[l0], v[r1] - v[l0]);
        if (Vector3::Dot(face, Vector3::up) >= 0)
            tris.insert(tris.end(), {l0, l1, r1, l0, r1, r0});
        else
            tris.insert(tris.end(), {l0, r1, l1, l0, r0, r1});
    }
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(n));
    mesh->SetUV(std::move(uv));
    mesh->SetTriangles(std::move(tris));
    return mesh;
}
