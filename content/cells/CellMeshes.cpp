/*
 * Collects triangles in a Builder's two arrays and turns them into a mesh at the end. Quad, Ribbon
 * and Ring all break down into Triangle, which fixes the winding, so they need not care about
 * corner order. Arrow uses a Builder of its own for a ribbon shaft and one triangle as head.
 */
#include "content/cells/CellMeshes.h"

#include <cmath>

#include "platform/render/Mesh.h"

void CellMeshes::Builder::Triangle(Vector3 a, Vector3 b, Vector3 c) {
    const Vector3 n = Vector3::Cross(b - a, c - a);
    const int base = static_cast<int>(vertices.size());
    vertices.push_back(a);
    // The sign of the normal's y tells which way the corners run; swapping the last two turns a
    // downward face up.
    if (n.y >= 0) {
        vertices.push_back(b);
        vertices.push_back(c);
    } else {
        vertices.push_back(c);
        vertices.push_back(b);
    }
    triangles.insert(triangles.end(), {base, base + 1, base + 2});
}

void CellMeshes::Builder::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
}

void CellMeshes::Builder::Ribbon(std::span<const Vector3> line, float w0, float w1) {
    if (line.size() < 2) return;
    const std::size_t n = line.size();
    std::vector<Vector3> left(n), right(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The direction at a point comes from both its neighbours, or from one at the ends, so
        // adjoining quads share an edge and leave no gap at a bend.
        const Vector3 a = line[i > 0 ? i - 1 : 0];
        const Vector3 b = line[i + 1 < n ? i + 1 : n - 1];
        Vector3 dir = b - a;
        dir.y = 0;
        dir = dir.normalized();
        // By point index, not by distance along the line; the size check above keeps the divisor
        // at 1 or more.
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        const float hw = w0 + (w1 - w0) * t;
        right[i] = line[i] + RightOf(dir) * hw;
        left[i] = line[i] - RightOf(dir) * hw;
    }
    for (std::size_t i = 0; i + 1 < n; ++i) Quad(left[i], left[i + 1], right[i + 1], right[i]);
}

void CellMeshes::Builder::Ring(Vector3 center, float inner, float outer, int segments) {
    constexpr float kTwoPi = 6.28318530718f;
    for (int k = 0; k < segments; ++k) {
        const float a0 = kTwoPi * static_cast<float>(k) / static_cast<float>(segments);
        const float a1 = kTwoPi * static_cast<float>(k + 1) / static_cast<float>(segments);
        const Vector3 d0(std::cos(a0), 0, std::sin(a0));
        const Vector3 d1(std::cos(a1), 0, std::sin(a1));
        if (inner <= 0)
            Triangle(center, center + d0 * outer, center + d1 * outer);
        else
            Quad(center + d0 * inner, center + d0 * outer, center + d1 * outer, center + d1 * inner);
    }
}

std::shared_ptr<Mesh> CellMeshes::Builder::Build() const {
    auto mesh = Mesh::Create();
    mesh->SetVertices(vertices);
    mesh->SetTriangles(triangles);
    mesh->RecalculateNormals();
    return mesh;
}

std::shared_ptr<Mesh> CellMeshes::Arrow(std::span<const Vector3> path, float width) {
    Builder b;
    if (path.size() < 2) return b.Build();
    const Vector3 tip = path.back();
    Vector3 dir = tip - path[path.size() - 2];
    dir.y = 0;
    dir = dir.normalized();
    const float headLength = width * 1.6f;
    std::vector<Vector3> shaft(path.begin(), path.end());
    // The shaft stops where the head begins, so the tip lands on the path's last point. At width
    // 1.2 the head is 1.92 long and 2.64 wide.
    shaft.back() = tip - dir * headLength;
    b.Ribbon(shaft, width * 0.5f, width * 0.5f);
    const Vector3 base = shaft.back();
    b.Triangle(base - RightOf(dir) * width * 1.1f, tip, base + RightOf(dir) * width * 1.1f);
    return b.Build();
}
