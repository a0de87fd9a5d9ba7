/*
 * Renders small scenes into a texture and compares single pixels, or the render statistics, with
 * values worked out by hand. Most scenes use a camera looking straight down from 10 units above
 * the origin, at 10 pixels per unit into a 100 x 100 picture, so world (x, z) maps to pixel (50 +
 * 10x, 50 + 10z) whatever the height. Scene objects and render settings are global state: tests
 * that loop over cases reset the engine first, then set up lights, camera and shapes, and render
 * last.
 */
#include <gtest/gtest.h>

#include "platform/render/Rasterizer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture2D.h"
#include "tests/platform/render/RenderTestSupport.h"

class RasterizerTest : public RenderTest {
protected:
    // Adds a directional light to the current scene, so it has to be called after any
    // Engine::Reset. The light shines along its object's forward axis: a turn of 90 degrees about
    // X points it straight down, -90 straight up. The scene object owns the returned light.
    static Light* Sun(Vector3 euler, Color colour = Color::white, float intensity = 1.0f) {
        SceneObject* o = SceneObject::Create("Sun");
        o->transform().SetRotation(Quaternion::Euler(euler));
        auto* l = o->AddComponent<Light>();
        l->type = LightType::Directional;
        l->color = colour;
        l->intensity = intensity;
        return l;
    }
    // For the top-down camera this is pixel (50, 50), which looks at the world origin. It reads
    // the picture of the last Render, so call it after that.
    static Color32 Centre(Camera* cam) {
        const Image& img = cam->targetTexture->image();
        return img.GetPixel(img.width() / 2, img.height() / 2);
    }
};

TEST_F(RasterizerTest, TopDownQuadLandsOnTheExpectedPixels) {
    Camera* cam = TopDownCamera();
    // 2 wide (x) and 4 deep (z), its centre 1 unit along +X: pixels x 50..69, y 30..69.
    MakeShape("floor", Mesh::CreatePlane(2, 4), Unlit(Color::red), {1, 0, 0});
    cam->Render();
    const Image& img = cam->targetTexture->image();
    int wrong = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            // The upper bounds are exclusive: x from 0 to 2 units becomes pixels 50 to 69, and z
            // from -2 to 2 becomes 30 to 69. Neighbouring quads can then share an edge without a
            // gap or a pixel drawn twice.
            const bool inside = x >= 50 && x < 70 && y >= 30 && y < 70;
            const Color32 expected = inside ? Color32(255, 0, 0, 255) : Color32(0, 0, 0, 255);
            if (img.GetPixel(x, y) != expected) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    // The two triangles share a diagonal; if both drew its pixels the picture would look the same,
    // but the count would exceed 800.
    EXPECT_EQ(RenderSystem::lastStats().pixels, 20 * 40) << "the diagonal is drawn once";
}

TEST_F(RasterizerTest, ImageUpIsWorldForwardFromAbove) {
    Camera* cam = TopDownCamera();
    MakeShape("north", Mesh::CreatePlane(1, 1), Unlit(Color::green), {0, 0, 4});
    MakeShape("east", Mesh::CreatePlane(1, 1), Unlit(Color::blue), {4, 0, 0});
    cam->Render();
    const Image& img = cam->targetTexture->image();
    // 4 units along +Z is 40 pixels above the centre row, and 4 units along +X is 40 pixels to the
    // right of the centre column. A mirrored or turned picture would miss one of the two.
    EXPECT_EQ(img.GetPixel(50, 90), Color32(0, 255, 0, 255));
    EXPECT_EQ(img.GetPixel(90, 50), Color32(0, 0, 255, 255));
}

TEST_F(RasterizerTest, NearerSurfacesHideFartherOnesWhateverTheOrder) {
    for (bool nearFirst : {true, false}) {
        // Drops the camera and shapes of the previous round, so the pointers from it must not be
        // used any more.
        Engine::Reset();
        Camera* cam = TopDownCamera();
        // The shapes are wrapped in lambdas so that both rounds create the same two, just in the
        // opposite order.
        auto high = [] { return MakeShape("high", Mesh::CreatePlane(2, 2), Unlit(Color::green), {0, 2, 0}); };
        auto low = [] { return MakeShape("low", Mesh::CreatePlane(6, 6), Unlit(Color::red), {0, 0, 0}); };
        if (nearFirst) {
            high();
            low();
        } else {
            low();
            high();
        }
        cam->Render();
        EXPECT_EQ(Centre(cam), Color32(0, 255, 0, 255)) << nearFirst;
        // Row 25 is 2.5 units behind the centre: outside the small upper plane, which ends at row
        // 40, but still on the lower one, which starts at row 20. The farther surface has to stay
        // visible there.
        EXPECT_EQ(cam->targetTexture->image().GetPixel(50, 25), Color32(255, 0, 0, 255));
    }
}

TEST_F(RasterizerTest, AmbientAndSunLightTheSurface) {
    struct Case {
        Color ambient;
        Vector3 sunEuler;
        float intensity;
        bool sun;
        Color32 expected;  // a 0.5 grey floor
    } cases[] = {
        {{0.2f, 0.2f, 0.2f, 1}, {90, 0, 0}, 1.0f, true, {153, 153, 153, 255}},  // 0.5 * (0.2 + 1)
        {{0.0f, 0.0f, 0.0f, 1}, {90, 0, 0}, 1.0f, true, {128, 128, 128, 255}},
        {{0.0f, 0.0f, 0.0f, 1}, {30, 0, 0}, 1.0f, true, {64, 64, 64, 255}},     // 30 degrees up: sin 30 = 0.5
        {{0.0f, 0.0f, 0.0f, 1}, {-90, 0, 0}, 1.0f, true, {0, 0, 0, 255}},       // shining from below
        {{0.4f, 0.0f, 0.0f, 1}, {90, 0, 0}, 0.0f, false, {51, 0, 0, 255}},      // ambient only
        {{0.1f, 0.1f, 0.1f, 1}, {90, 0, 0}, 3.0f, true, {255, 255, 255, 255}},  // clamped
    };
    for (const Case& c : cases) {
        Engine::Reset();
        // Set after the reset, along with the sun, so that each case has just its own light. The
        // third case is 0.5 * sin 30 = 0.25, times 255 is 64; the last is 0.5 * (0.1 + 3) = 1.55,
        // which is cut to 255.
        RenderSettings::ambientLight = c.ambient;
        if (c.sun) Sun(c.sunEuler, Color::white, c.intensity);
        Camera* cam = TopDownCamera();
        MakeShape("floor", Mesh::CreatePlane(4, 4), Lit(Color(0.5f, 0.5f, 0.5f)));
        cam->Render();
        EXPECT_TRUE(Near(Centre(cam), c.expected, 1)) << Str(Centre(cam)) << " expected " << Str(c.expected);
    }
}

TEST_F(RasterizerTest, SunColourTintsAndUnlitIgnoresLight) {
    RenderSettings::ambientLight = Color::black;
    Sun({90, 0, 0}, Color(1, 0.5f, 0));
    Camera* cam = TopDownCamera();
    // The two planes stand at x -2 and 2, centred on pixel columns 30 and 70. With black ambient
    // light the lit one shows the sun's colour alone, while the unlit one shows its own colour
    // times 255: 51, 102, 153.
    MakeShape("lit", Mesh::CreatePlane(2, 2), Lit(Color::white), {-2, 0, 0});
    MakeShape("unlit", Mesh::CreatePlane(2, 2), Unlit(Color(0.2f, 0.4f, 0.6f)), {2, 0, 0});
    cam->Render();
    const Image& img = cam->targetTexture->image();
    EXPECT_TRUE(Near(img.GetPixel(30, 50), Color32(255, 128, 0, 255), 1)) << Str(img.GetPixel(30, 50));
    EXPECT_TRUE(Near(img.GetPixel(70, 50), Color32(51, 102, 153, 255), 1)) << Str(img.GetPixel(70, 50));
}

TEST_F(RasterizerTest, LinearFogByViewDepth) {
    struct Case {
        float start, end;
        // This is (end - 10) / (end - start) held between 0 and 1. For 5..15 it is 5 / 10 = 0.5;
        // for 20..40 it is 30 / 20, cut to 1; for 0..5 it is negative, so nothing but fog remains.
        float visibility;  // of the floor 10 units below the camera
    } cases[] = {{0, 20, 0.5f}, {10, 30, 1.0f}, {0, 10, 0.0f}, {5, 15, 0.5f}, {20, 40, 1.0f}, {0, 5, 0.0f}};
    const Color surface(1, 0, 0), fog(0, 0, 1);
    for (const Case& c : cases) {
        Engine::Reset();
        RenderSettings::fog = true;
        RenderSettings::fogColor = fog;
        RenderSettings::fogStartDistance = c.start;
        RenderSettings::fogEndDistance = c.end;
        Camera* cam = TopDownCamera();
        MakeShape("floor", Mesh::CreatePlane(4, 4), Unlit(surface));
        cam->Render();
        // The visibility weighs the surface against the fog, so 0.5 mixes red and blue to (128, 0,
        // 128).
        const Color32 expected = Color32::FromColor(Color::LerpUnclamped(fog, surface, c.visibility));
        EXPECT_TRUE(Near(Centre(cam), expected, 1)) << c.start << ".." << c.end << ": " << Str(Centre(cam));
        // Pixel (2, 2) lies outside the floor, which covers 30 to 69, so it shows the plain
        // background even where the floor is fully fogged.
        EXPECT_EQ(cam->targetTexture->image().GetPixel(2, 2), Color32(0, 0, 0, 255)) << "no fog on the background";
    }
}

TEST_F(RasterizerTest, FogGrowsWithDistanceInPerspective) {
    RenderSettings::fog = true;
    RenderSettings::fogColor = Color::white;
    RenderSettings::fogStartDistance = 0;
    RenderSettings::fogEndDistance = 100;
    SceneObject* o = SceneObject::Create("cam");
    o->transform().SetPosition({0, 2, 0});
    auto* cam = o->AddComponent<Camera>();
    cam->targetTexture = RenderTexture::Create(64, 64);
    // The test calls Render itself, which works on a disabled camera too.
    cam->SetEnabled(false);
    // A long road ahead: nearer rows (lower in the picture) are less fogged.
    MakeShape("road", Mesh::CreatePlane(10, 200), Unlit(Color::black), {0, 0, 100});
    cam->Render();
    const Image& img = cam->targetTexture->image();
    // The road is black and the fog white, so the red channel measures the fog directly. Row 30 is
    // just below the horizon in the middle of 64 rows. With fog ending at 100, a value above 150
    // means a depth of more than about 59 units.
    const int nearRow = img.GetPixel(32, 2).r, farRow = img.GetPixel(32, 30).r;
    EXPECT_LT(nearRow, farRow);
    EXPECT_GT(farRow, 150);
}

TEST_F(RasterizerTest, BackFacesAreCulledUnlessTheMaterialIsTwoSided) {
    for (bool cull : {true, false}) {
        Engine::Reset();
        Camera* cam = TopDownCamera();
        auto m = Unlit(Color::red);
        // Unlit keeps the light out of the result, so that culling alone decides between the red
        // surface and the black background.
        m->cullBackFaces = cull;
        auto* r = MakeShape("ceiling", Mesh::CreatePlane(4, 4), m);
        r->transform().SetRotation(Quaternion::Euler(180, 0, 0));  // faces down, away from the camera
        cam->Render();
        EXPECT_EQ(Centre(cam), cull ? Color32(0, 0, 0, 255) : Color32(255, 0, 0, 255));
    }
}

TEST_F(RasterizerTest, CullingMaskLayersAndDisabledRenderers) {
    Camera* cam = TopDownCamera();
    auto* r = MakeShape("floor", Mesh::CreatePlane(4, 4), Unlit(Color::red));
    r->sceneObject().layer = 11;
    struct Case {
        // Bit n of the mask stands for layer n, and the floor is on layer 11. -1 has all bits set,
        // ~(1 << 11) all but the floor's, and 1 just that of layer 0.
        int mask;
        bool enabled, active;
        bool drawn;
    } cases[] = {{-1, true, true, true}, {~(1 << 11), true, true, false}, {1 << 11, true, true, true},
                 {1, true, true, false}, {-1, false, true, false},        {-1, true, false, false}};
    for (const Case& c : cases) {
        // One scene serves all cases, so mask, enabled and active are set anew each time, and
        // Render has to clear the floor left by the case before.
        cam->cullingMask = c.mask;
        r->SetEnabled(c.enabled);
        r->sceneObject().SetActive(c.active);
        cam->Render();
        EXPECT_EQ(Centre(cam) == Color32(255, 0, 0, 255), c.drawn) << c.mask << c.enabled << c.active;
    }
}

TEST_F(RasterizerTest, GeometryThroughTheNearPlaneIsClipped) {
    // A floor that runs from behind the camera to far ahead; a low perspective camera.
    SceneObject* o = SceneObject::Create("cam");
    o->transform().SetPosition({0, 1, 0});
    auto* cam = o->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black;
    cam->targetTexture = RenderTexture::Create(64, 64);
    cam->SetEnabled(false);
    // The floor reaches from z -100 to 100 with the camera at 0. Points behind the eye have a
    // negative depth, and dividing by it would throw them to the opposite side of the picture, so
    // triangles must be cut at the near plane before the projection.
    MakeShape("floor", Mesh::CreatePlane(50, 200), Unlit(Color::green));
    // A wall that the camera stands inside of, crossing the near plane on every side.
    MakeShape("wall", Mesh::CreateBox({0.2f, 0.2f, 0.2f}), Unlit(Color::red), {0, 1, 0});
    cam->Render();
    const Image& img = cam->targetTexture->image();
    // The lower half shows floor, the upper half sky; nothing of the box around the eye.
    EXPECT_EQ(img.GetPixel(32, 5), Color32(0, 255, 0, 255));
    EXPECT_EQ(img.GetPixel(32, 60), Color32(0, 0, 0, 255));
    // The whole picture is searched because a badly clipped triangle could turn up anywhere, not
    // just near the middle.
    int red = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) red += img.GetPixel(x, y) == Color32(255, 0, 0, 255);
    EXPECT_EQ(red, 0);
}

TEST_F(RasterizerTest, TexturedQuadShowsItsTexelsTheRightWayUp) {
    auto tex = Texture2D::Create(2, 2);
    tex->SetPixel32(0, 0, Color32(255, 0, 0));  // lower left
    tex->SetPixel32(1, 0, Color32(0, 255, 0));  // lower right
    tex->SetPixel32(0, 1, Color32(0, 0, 255));  // upper left
    tex->SetPixel32(1, 1, Color32(255, 255, 255));
    // Comes after the pixel writes and before the render, so that the texture is used with its
    // final texels.
    tex->Apply();
    auto m = Material::Create("Unlit/Texture");
    m->SetMainTexture(tex);
    // A quad facing a camera that looks along +Z, filling the picture.
    SceneObject* o = SceneObject::Create("cam");
    auto* cam = o->AddComponent<Camera>();
    cam->orthographic = true;
    // The size is half the view's height, so the view is 2 units high and, with a square target, 2
    // wide: the quad fills it exactly and each texel becomes a 10 x 10 block.
    cam->orthographicSize = 1;
    cam->targetTexture = RenderTexture::Create(20, 20);
    cam->SetEnabled(false);
    MakeShape("sign", Mesh::CreateQuad(2, 2), m, {0, 0, 5});
    cam->Render();
    const Image& img = cam->targetTexture->image();
    // The four samples sit well inside their blocks, away from the borders at pixel 10. As the
    // texels all differ, a quad mirrored either way would fail.
    EXPECT_EQ(img.GetPixel(3, 3), Color32(255, 0, 0, 255));
    EXPECT_EQ(img.GetPixel(16, 3), Color32(0, 255, 0, 255));
    EXPECT_EQ(img.GetPixel(3, 16), Color32(0, 0, 255, 255));
    EXPECT_EQ(img.GetPixel(16, 16), Color32(255, 255, 255, 255));
}

TEST_F(RasterizerTest, ClearFlagsAndSky) {
    Camera* cam = TopDownCamera();
    // The scene has no shapes, so the centre pixel shows what clearing does. This grey is put in
    // beforehand to tell a picture left alone from one that was cleared.
    cam->targetTexture->mutableImage().Fill(Color32(9, 9, 9, 255));
    cam->clearFlags = CameraClearFlags::Depth;
    cam->Render();
    EXPECT_EQ(Centre(cam), Color32(9, 9, 9, 255)) << "depth-only keeps the colours";
    cam->clearFlags = CameraClearFlags::Skybox;
    cam->backgroundColor = Color::red;
    cam->Render();
    EXPECT_EQ(Centre(cam), Color32(255, 0, 0, 255)) << "no sky material: the background colour";
    RenderSettings::skybox = Material::Create("Skybox/Procedural");
    // The sky takes its colour from the material now and no longer from the red background: 0.5
    // becomes 128.
    RenderSettings::skybox->SetColor("_Color", Color(0, 0.5f, 1));
    cam->Render();
    EXPECT_EQ(Centre(cam), Color32(0, 128, 255, 255));
}

TEST_F(RasterizerTest, MissingMaterialShowsMagentaAndExtraSubMeshesAreSkipped) {
    Camera* cam = TopDownCamera();
    auto* r = MakeShape("floor", Mesh::CreatePlane(4, 4), nullptr);
    // Leaves the renderer without any material slot; it still draws, in magenta, rather than
    // vanishing.
    r->SetSharedMaterials({});
    cam->Render();
    EXPECT_EQ(Centre(cam), Color32(255, 0, 255, 255));
    // Two sub-meshes, one material: only the first draws.
    auto mesh = Mesh::CreatePlane(4, 4);
    // Taken as a copy before sub-mesh 0 is overwritten, since the second half of the list is
    // needed afterwards.
    auto tris = mesh->GetTriangles();
    mesh->SetTriangles({tris[0], tris[1], tris[2]}, 0);
    mesh->SetTriangles({tris[3], tris[4], tris[5]}, 1);
    r->sceneObject().GetComponent<MeshFilter>()->sharedMesh = mesh;
    // Sub-mesh i uses material i. With one material, sub-mesh 1 has no partner, so one of the two
    // triangles is submitted.
    r->SetSharedMaterials({Unlit(Color::green)});
    cam->Render();
    EXPECT_EQ(RenderSystem::lastStats().triangles, 1);
}

TEST_F(RasterizerTest, BillboardsBlendOverSurfacesAndHideBehindThem) {
    Camera* cam = TopDownCamera();
    MakeShape("floor", Mesh::CreatePlane(10, 10), Unlit(Color::white), {0, 0, 0});
    MakeShape("roof", Mesh::CreatePlane(2, 2), Unlit(Color::blue), {-3, 5, 0});  // covers x 10..29
    std::vector<Rasterizer::Billboard> scene = {
        {{0, 1, 0}, 2.0f, Color32(255, 0, 0, 128), nullptr},   // half red over the white floor
        {{-3, 1, 0}, 2.0f, Color32(255, 0, 0, 255), nullptr},  // under the blue roof: hidden
        {{3, 2, 0}, 2.0f, Color32(0, 255, 0, 255), nullptr},   // opaque green, nearer ...
        {{3, 1, 0}, 2.0f, Color32(255, 0, 0, 255), nullptr},   // ... than this red, given later
        {{0, 1, 3}, 0.01f, Color32(0, 0, 0, 255), nullptr},    // far below a pixel: faint
    };
    // The callback appends to the list it is given and reads scene by reference during Render. It
    // must therefore be removed before scene goes out of scope.
    const int id = Rasterizer::AddBillboardSource(
        [&](const Camera&, std::vector<Rasterizer::Billboard>& out) { out.insert(out.end(), scene.begin(), scene.end()); });
    cam->Render();
    Rasterizer::RemoveBillboardSource(id);
    const Image& img = cam->targetTexture->image();
    // Alpha 128 of red over white leaves the red channel at 255 and lowers green and blue to 255 *
    // (1 - 128 / 255) = 127.
    EXPECT_TRUE(Near(img.GetPixel(50, 50), Color32(255, 127, 127, 255), 2)) << Str(img.GetPixel(50, 50));
    EXPECT_EQ(img.GetPixel(20, 50), Color32(0, 0, 255, 255));
    // The red square comes later in the list, so drawing in the given order would cover the green
    // one. Depth has to decide.
    EXPECT_EQ(img.GetPixel(80, 50), Color32(0, 255, 0, 255));
    // The black square is 0.01 units wide, a tenth of a pixel. Although its colour is opaque, it
    // may darken the pixel just slightly, not paint it black.
    const Color32 faint = img.GetPixel(50, 80);
    EXPECT_GT(faint.r, 240) << Str(faint);
    // A size of 2 is the full width, so the middle square ends at row 59 and row 62 shows bare
    // floor.
    EXPECT_EQ(img.GetPixel(50, 62), Color32(255, 255, 255, 255));  // outside every square
    EXPECT_EQ(RenderSystem::lastStats().billboards, 5);             // the hidden one is tested per pixel
    cam->Render();
    EXPECT_EQ(cam->targetTexture->image().GetPixel(50, 50), Color32(255, 255, 255, 255));  // the source is gone
}

// The statistics tell what the scene holds from what was drawn: seen from above, a box submits
// its twelve triangles but draws only the two of its top (the bottom faces away, the sides are
// edge-on); a box out of view is not submitted at all; a floor cut by the view's edge counts
// its two triangles once, however clipping splits them.
TEST_F(RasterizerTest, StatisticsCountTrianglesDrawnApartFromThoseSubmitted) {
    Camera* cam = TopDownCamera();
    MakeShape("box", Mesh::CreateBox(), Unlit(Color::red));
    // The view reaches 5 units to either side, so a box at x 40 lies wholly outside.
    MakeShape("far box", Mesh::CreateBox(), Unlit(Color::red), {40, 0, 0});
    cam->Render();
    const Rasterizer::Stats& stats = RenderSystem::lastStats();
    EXPECT_EQ(stats.renderers, 1);
    EXPECT_EQ(stats.triangles, 12);
    EXPECT_EQ(stats.drawn, 2);
    EXPECT_EQ(stats.pixels, 10 * 10);

    Engine::Reset();
    // The reset ended the old camera, so cam has to be set again before it is used.
    cam = TopDownCamera();
    // The plane spans x 0 to 8 and z -4 to 4, and the view cuts it at x 5.
    MakeShape("floor", Mesh::CreatePlane(8, 8), Unlit(Color::green), {4, 0, 0});  // half out of view
    cam->Render();
    EXPECT_EQ(RenderSystem::lastStats().triangles, 2);
    EXPECT_EQ(RenderSystem::lastStats().drawn, 2);
    EXPECT_GE(RenderSystem::lastStats().rasterized, 2);
    EXPECT_EQ(RenderSystem::lastStats().pixels, 50 * 80);  // x from 0 to the view's edge at 5
}

// A white floor in the dark, lit by one point or spot light; values from the light's smooth
// fall-off (1 - d^2 / range^2)^2 times the angle of incidence, and a spot's cone.
TEST_F(RasterizerTest, PointAndSpotLightsLightSurfacesWithinTheirRangeAndLayers) {
    // With range 5, a point light 1 unit up gives (1 - 1/25)^2 * 255 = 235. Seen 3 units aside,
    // d^2 is 10: (1 - 10/25)^2 = 0.36, times the cosine 1 / sqrt(10) = 0.316, is 29. At pixel 99,
    // d^2 is just over 25 and nothing arrives. The spot 2 units up gives (1 - 4/25)^2 * 255 = 180
    // on its axis.
    struct Case {
        const char* name;
        LightType type;
        Vector3 at, euler;
        // The full opening of the cone in degrees. From 2 units up, pixel 55 is about 14 degrees
        // off the axis and inside the half angle of 30, while pixel 70 is 45 degrees off and
        // outside. Point lights ignore it.
        float spotAngle;
        Color colour;
        float intensity;
        // Matched against the layer of the lit surface: the floor is on layer 9, so ~(1 << 9)
        // leaves it dark and 1 << 9 lights it.
        int cullingMask;
        bool enabled;
        int px, py;          // the pixel looked at (10 pixels per unit, centre 50, 50)
        Color32 expected;
    } cases[] = {
        {"point above", LightType::Point, {0, 1, 0}, {}, 30, Color::white, 1, -1, true, 50, 50, {235, 235, 235, 255}},
        {"point, 3 units aside", LightType::Point, {0, 1, 0}, {}, 30, Color::white, 1, -1, true, 80, 50, {29, 29, 29, 255}},
        {"point, beyond its range", LightType::Point, {0, 1, 0}, {}, 30, Color::white, 1, -1, true, 99, 50, {0, 0, 0, 255}},
        {"point below the floor", LightType::Point, {0, -1, 0}, {}, 30, Color::white, 1, -1, true, 50, 50, {0, 0, 0, 255}},
        {"point, red, intensity 2", LightType::Point, {0, 1, 0}, {}, 30, Color::red, 2, -1, true, 50, 50, {255, 0, 0, 255}},
        {"point off the floor's layer", LightType::Point, {0, 1, 0}, {}, 30, Color::white, 1, ~(1 << 9), true, 50, 50, {0, 0, 0, 255}},
        {"point on the floor's layer", LightType::Point, {0, 1, 0}, {}, 30, Color::white, 1, 1 << 9, true, 50, 50, {235, 235, 235, 255}},
        {"point disabled", LightType::Point, {0, 1, 0}, {}, 30, Color::white, 1, -1, false, 50, 50, {0, 0, 0, 255}},
        {"spot down, on its axis", LightType::Spot, {0, 2, 0}, {90, 0, 0}, 60, Color::white, 1, -1, true, 50, 50, {180, 180, 180, 255}},
        {"spot down, inside the cone", LightType::Spot, {0, 2, 0}, {90, 0, 0}, 60, Color::white, 1, -1, true, 55, 50, {170, 170, 170, 255}},
        {"spot down, outside the cone", LightType::Spot, {0, 2, 0}, {90, 0, 0}, 60, Color::white, 1, -1, true, 70, 50, {0, 0, 0, 255}},
        {"spot pointing away", LightType::Spot, {0, 2, 0}, {-90, 0, 0}, 60, Color::white, 1, -1, true, 50, 50, {0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        RenderSettings::ambientLight = Color::black;
        Camera* cam = TopDownCamera();
        MakeShape("floor", Mesh::CreatePlane(10, 10), Lit(Color::white))->sceneObject().layer = 9;
        SceneObject* o = SceneObject::Create("Lamp");
        o->transform().SetPosition(c.at);
        o->transform().SetRotation(Quaternion::Euler(c.euler));
        auto* l = o->AddComponent<Light>();
        l->type = c.type;
        l->range = 5;
        l->spotAngle = c.spotAngle;
        l->color = c.colour;
        l->intensity = c.intensity;
        l->cullingMask = c.cullingMask;
        l->SetEnabled(c.enabled);
        cam->Render();
        const Color32 got = cam->targetTexture->image().GetPixel(c.px, c.py);
        // The expected values use whole distances, but a pixel's centre lies half a pixel, 0.05
        // units, further on. At 3 units aside that costs more than one step, hence the tolerance
        // of 2.
        EXPECT_TRUE(Near(got, c.expected, 2)) << c.name << ": " << Str(got) << " expected " << Str(c.expected);
    }
}

// "_Intensity" makes a material glow by itself, on top of the light falling on it.
TEST_F(RasterizerTest, IntensityMakesAMaterialGlowInTheDark) {
    struct Case {
        const char* name;
        bool hasIntensity;
        float intensity;
        // If set, the glow takes "_EmissionColor" instead of the surface colour: blue at 0.5 gives
        // 128. Otherwise orange at 0.01 gives 204 * 0.01 = 2 and 102 * 0.01 = 1.
        bool emissionColour;
        float ambient;
        Color32 expected;  // an orange (0.8, 0.4, 0) lamp
    } cases[] = {
        {"no intensity: dark", false, 0, false, 0, {0, 0, 0, 255}},
        {"full glow", true, 1, false, 0, {204, 102, 0, 255}},
        {"dark level", true, 0.01f, false, 0, {2, 1, 0, 255}},
        {"below zero glows not", true, -0.01f, false, 0, {0, 0, 0, 255}},
        {"its own emission colour", true, 0.5f, true, 0, {0, 0, 128, 255}},
        {"added to the ambient light", true, 0.5f, false, 0.5f, {204, 102, 0, 255}},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        RenderSettings::ambientLight = Color(c.ambient, c.ambient, c.ambient);
        Camera* cam = TopDownCamera();
        auto lamp = Lit(Color(0.8f, 0.4f, 0));
        // Left unset in the first case, to show that a material without the property does not
        // glow.
        if (c.hasIntensity) lamp->SetFloat("_Intensity", c.intensity);
        if (c.emissionColour) lamp->SetColor("_EmissionColor", Color::blue);
        MakeShape("lamp", Mesh::CreatePlane(4, 4), lamp);
        cam->Render();
        EXPECT_TRUE(Near(Centre(cam), c.expected, 1)) << c.name << ": " << Str(Centre(cam));
    }
}

// A surface reached by more lights than it takes keeps the nearest to the camera: a truck's own
// lamp among a street full of others still lights the road in front of it.
TEST_F(RasterizerTest, ASurfaceReachedByTooManyLightsKeepsTheNearestToTheCamera) {
    RenderSettings::ambientLight = Color::black;
    Camera* cam = TopDownCamera();
    MakeShape("floor", Mesh::CreatePlane(10, 10), Lit(Color::white));
    auto lamp = [](Vector3 at, Color colour) {
        SceneObject* o = SceneObject::Create("Lamp");
        o->transform().SetPosition(at);
        auto* l = o->AddComponent<Light>();
        l->range = 5;
        l->color = colour;
        return l;
    };
    // These fill the limit on their own. They reach the floor's corner and so count for the
    // surface, but the centre is about 6.4 units away, beyond their range of 5, and gets nothing
    // from them.
    for (int i = 0; i < Rasterizer::kMaxLightsPerSurface; ++i) lamp({4.5f, 0.2f, 4.5f}, Color(0.2f, 0, 0));
    // 9 units from the camera, against about 11.7 for the others. If lights were kept in order of
    // creation this one would be dropped and the centre would be black; kept, it gives 235 as a
    // point light 1 unit up does.
    lamp({0, 1, 0}, Color::white);  // created last, nearest to the camera
    cam->Render();
    EXPECT_TRUE(Near(Centre(cam), Color32(235, 235, 235, 255), 2)) << Str(Centre(cam));
}
