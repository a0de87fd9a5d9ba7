#pragma once
#include <memory>
#include <span>
#include <vector>

#include "platform/math/Vector3.h"

class Mesh;

// Flat meshes for the generated cells: road ribbons, rings, pads and route arrows. Every
// triangle is wound to face up, whatever order its corners come in.
class CellMeshes {
public:
    struct Builder {
        std::vector<Vector3> vertices;
        std::vector<int> triangles;

        void Triangle(Vector3 a, Vector3 b, Vector3 c);
        void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d);  // corners in order round the edge
        // A band along a polyline, its half width going from w0 at the start to w1 at the end.
        void Ribbon(std::span<const Vector3> line, float w0, float w1);
        // An annulus (inner 0: a disc) round `center`.
        void Ring(Vector3 center, float inner, float outer, int segments);
        std::shared_ptr<Mesh> Build() const;
    };

    // A flat arrow along a path: a shaft and a head at the end.
    static std::shared_ptr<Mesh> Arrow(std::span<const Vector3> path, float width);
    // The right-hand side of a travel direction in the ground plane.
    static Vector3 RightOf(Vector3 dir) { return Vector3(dir.z, 0, -dir.x); }
};
