/*
 * Checks the mesh builders, the validation of triangle lists and the bounds a renderer derives
 * from its mesh. Orientation is tested geometrically: the normal that follows from a triangle's
 * winding is compared with the direction that should be outside. Coordinates are left-handed with
 * Y up, and the sign of these normals relies on the matching vertex order.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/Log.h"
#include "tests/platform/render/RenderTestSupport.h"

class MeshTest : public RenderTest {};

namespace {
// Here t is the position of a triangle's first index in tris, not the triangle's number, so
// callers advance it by 3.
Vector3 Centroid(const Mesh& m, int t, const std::vector<int>& tris) {
    return (m.vertices()[tris[t]] + m.vertices()[tris[t + 1]] + m.vertices()[tris[t + 2]]) / 3.0f;
}
// The result is not normalised; its length is twice the triangle's area. A triangle without area
// gives zero and so fails the greater-than-zero check that uses it.
Vector3 FaceNormal(const Mesh& m, int t, const std::vector<int>& tris) {
    const Vector3 a = m.vertices()[tris[t]], b = m.vertices()[tris[t + 1]], c = m.vertices()[tris[t + 2]];
    return Vector3::Cross(b - a, c - a);
}
}  // namespace

TEST_F(MeshTest, BuildersMakeFrontFacesThatPointOutwards) {
    const Vector3 road[] = {{0, 0, 0}, {0, 0, 10}, {5, 0, 20}};
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Mesh>()> make;
        int triangles;
        // A zero in x or z means the extent is not compared, as for the bent road; y is compared
        // in all cases.
        Vector3 size;
        // The outward direction for a face at point p.
        std::function<Vector3(Vector3)> outward;
    } cases[] = {
        {"box",
         [] {
             return Mesh::CreateBox({2, 4, 6});
         },
         12,
         {2, 4, 6},
         [](Vector3 p) { return p; }},
        {"quad", [] { return Mesh::CreateQuad(2, 3); }, 2, {2, 3, 0}, [](Vector3) { return Vector3::back; }},
        {"plane", [] { return Mesh::CreatePlane(4, 2); }, 2, {4, 0, 2}, [](Vector3) { return Vector3::up; }},
        {"cylinder",
         [] { return Mesh::CreateCylinder(1, 2, 8); },
         8 * 2 + 8 * 2,
         {2, 2, 2},
         [](Vector3 p) { return p; }},
        {"road", [&] { return Mesh::CreateRoadStrip(road, 4); }, 4, {0, 0, 0}, [](Vector3) { return Vector3::up; }},
    };
    for (const Case& c : cases) {
        const auto mesh = c.make();
        const auto tris = mesh->GetTriangles();
        EXPECT_EQ(mesh->triangleCount(), c.triangles) << c.name;
        for (int t = 0; t + 2 < static_cast<int>(tris.size()); t += 3) {
            const Vector3 n = FaceNormal(*mesh, t, tris);
            EXPECT_GT(Vector3::Dot(n, c.outward(Centroid(*mesh, t, tris))), 0) << c.name << " triangle " << t / 3;
        }
        if (c.size.x > 0) {
            EXPECT_NEAR(mesh->bounds().size().x, c.size.x, 1e-4f) << c.name;
        }
        EXPECT_NEAR(mesh->bounds().size().y, c.size.y, 1e-4f) << c.name;
        if (c.size.z > 0) {
            EXPECT_NEAR(mesh->bounds().size().z, c.size.z, 1e-4f) << c.name;
        }
        EXPECT_EQ(mesh->uv().size(), mesh->vertices().size()) << c.name;
    }
}

TEST_F(MeshTest, RoadStripHasItsWidthAcrossEveryPoint) {
    const Vector3 line[] = {{0, 1, 0}, {10, 1, 0}};
    const auto mesh = Mesh::CreateRoadStrip(line, 3);
    // Two points give two vertices apiece, the left one first, then the right one.
    ASSERT_EQ(mesh->vertices().size(), 4u);
    EXPECT_NEAR(Vector3::Distance(mesh->vertices()[0], mesh->vertices()[1]), 3, 1e-5f);
    EXPECT_NEAR(mesh->vertices()[0].y, 1, 1e-6f);
    // Going along +X, the left side is +Z (left-handed, Y up).
    EXPECT_GT(mesh->vertices()[0].z, mesh->vertices()[1].z);
    LogCapture cap;
    const Vector3 one[] = {{0, 0, 0}};
    // Too few points still yield a usable mesh, without triangles, next to the logged error.
    EXPECT_EQ(Mesh::CreateRoadStrip(one, 3)->triangleCount(), 0);
    EXPECT_TRUE(cap.ContainsError("Mesh: a road strip needs at least two points"));
}

TEST_F(MeshTest, TrianglesAreCheckedAndSubMeshesGrow) {
    auto mesh = Mesh::Create();
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}});
    LogCapture cap;
    // With four vertices the valid indices are 0 to 3, so 4 is refused; the next list is refused
    // because its length is no multiple of 3. Each refusal logs one error.
    EXPECT_FALSE(mesh->SetTriangles({0, 1, 4}));
    EXPECT_FALSE(mesh->SetTriangles({0, 1}));
    EXPECT_EQ(cap.ErrorCount(), 2u);
    EXPECT_TRUE(mesh->SetTriangles({0, 1, 2}, 0));
    // Writing sub-mesh 2 while there is just sub-mesh 0 creates an empty sub-mesh 1 in between.
    // triangles() then joins the lists in sub-mesh order.
    EXPECT_TRUE(mesh->SetTriangles({1, 3, 2}, 2));
    EXPECT_EQ(mesh->subMeshCount(), 3);
    EXPECT_TRUE(mesh->GetTriangles(1).empty());
    EXPECT_EQ(mesh->triangles(), (std::vector<int>{0, 1, 2, 1, 3, 2}));
    mesh->RecalculateNormals();
    // Both triangles run clockwise seen from -Z: (0, 1, 0) x (1, 0, 0) = (0, 0, -1).
    for (const Vector3& n : mesh->normals()) EXPECT_TRUE(Vector3::Equals(n, Vector3::back, 1e-5f));
    const auto copy = mesh->Copy();
    EXPECT_NE(copy, mesh);
    EXPECT_EQ(copy->triangles(), mesh->triangles());
}

TEST_F(MeshTest, RendererBoundsFollowTheTransform) {
    auto* r = MakeShape("box", Mesh::CreateBox({2, 2, 2}), Unlit(Color::white), {10, 0, 0});
    r->transform().SetLocalScale({2, 1, 1});
    r->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    const Bounds b = r->bounds();
    EXPECT_TRUE(Vector3::Equals(b.center, {10, 0, 0}, 1e-4f));
    // Scaled along local X (4 wide), then turned a quarter about Y: 4 deep along world Z.
    EXPECT_TRUE(Vector3::Equals(b.size(), {2, 2, 4}, 1e-4f)) << b.size().x << " " << b.size().z;
    // Without a mesh the bounds collapse to zero size instead of keeping the last box.
    r->sceneObject().GetComponent<MeshFilter>()->sharedMesh = nullptr;
    EXPECT_EQ(r->bounds().size(), Vector3::zero);
}
