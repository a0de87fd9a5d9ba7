/*
 * Renders one pseudo-random scene with a rasteriser left at its default thread count, then with 2,
 * 3, 4 and 8 threads, and demands the same image and the same counters. SetUp builds the scene and
 * the camera, Draw renders through that camera into a new image, and the test repeats the
 * comparison with and without fog and at two sizes. The default rasteriser's picture is the
 * reference for its case, so the test shows that thread counts agree, not that the picture is
 * right.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"

namespace {

// A crowded scene: overlapping boxes, cylinders and planes, lit, unlit and textured, some seen
// from inside, lit by the sun and by point and spot lamps, so many triangles cross the threads' bands and fight over the same pixels.
class RasterizerThreadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        // The seed is fixed, so the scene repeats from run to run. Each call to uniform advances
        // the generator, so adding or moving one changes everything placed after it. The exact
        // scene may still differ between standard libraries, which does no harm because reference
        // and comparison are drawn from the same scene in one process.
        std::mt19937 random(7);
        auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
        SceneObject* sun = SceneObject::Create("Sun");
        sun->transform().SetEulerAngles({40, 20, 0});
        sun->AddComponent<Light>()->type = LightType::Directional;
        for (int i = 0; i < 4; ++i) {  // lamps lighting the pixels across the bands
            SceneObject* lamp = SceneObject::Create("Lamp");
            lamp->transform().SetPosition({uniform(-6, 6), uniform(-2, 4), uniform(4, 20)});
            auto* l = lamp->AddComponent<Light>();
            l->type = i % 2 ? LightType::Spot : LightType::Point;
            l->range = 12;
            l->spotAngle = 70;
            l->color = Color(uniform(0.3f, 1), uniform(0.3f, 1), uniform(0.3f, 1));
        }
        auto checker = Texture2D::Create(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                checker->SetPixel32(x, y, (x + y) % 2 ? Color32(250, 240, 20) : Color32(20, 30, 200));
        // SetPixel32 changes staged pixels, and Apply publishes them to the image; without it the
        // checker pattern would not show.
        checker->Apply();
        const std::shared_ptr<Mesh> meshes[] = {Mesh::CreateBox(), Mesh::CreateCylinder(0.5f, 1.0f, 12),
                                                Mesh::CreatePlane(4, 4), Mesh::CreateQuad(2, 2)};
        // The choices repeat with periods 4, 3, 5 and 7, which share no factor, so mesh, shader,
        // texture and culling mix freely. For example, i = 0 is an unlit, textured box without
        // culling, and i = 35 is a lit, textured quad without culling.
        for (int i = 0; i < 160; ++i) {
            SceneObject* o = SceneObject::Create("Thing");
            o->AddComponent<MeshFilter>()->sharedMesh = meshes[i % 4];
            const char* shader = i % 3 == 0 ? "Unlit/Color" : "Standard";
            auto m = Material::Create(shader);
            m->SetColor(Color(uniform(0, 1), uniform(0, 1), uniform(0, 1)));
            if (i % 5 == 0) m->SetMainTexture(checker);
            m->cullBackFaces = i % 7 != 0;
            o->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
            o->transform().SetPositionAndRotation({uniform(-8, 8), uniform(-4, 6), uniform(1, 40)},
                                                  Quaternion::Euler(uniform(0, 360), uniform(0, 360), uniform(0, 360)));
            o->transform().SetLocalScale(Vector3::one * uniform(0.5f, 6));
        }
        SceneObject* eye = SceneObject::Create("Eye");
        camera = eye->AddComponent<Camera>();
        camera->nearClipPlane = 0.3f;
        camera->farClipPlane = 60;
        camera->clearFlags = CameraClearFlags::SolidColor;
    }
    void TearDown() override { Engine::Reset(); }

    // The image is new for each call while the rasteriser belongs to the caller, so a second call
    // with the same one tests what it keeps between pictures.
    Image Draw(Rasterizer& r, int width, int height) {
        Image target(width, height);
        r.Render(*camera, target);
        return target;
    }
    Camera* camera = nullptr;
};

TEST_F(RasterizerThreadsTest, EveryThreadCountDrawsTheSamePictureBitForBit) {
    struct Case {
        bool fog;
        int width, height;
    };
    // 97 and 61 are both prime, so no tested thread count divides either side evenly and the bands
    // cannot all be equal.
    for (const Case& c : {Case{false, 320, 200}, Case{true, 320, 200}, Case{true, 97, 61}}) {
        RenderSettings::fog = c.fog;
        RenderSettings::fogStartDistance = 5;
        RenderSettings::fogEndDistance = 50;
        camera->targetTexture = nullptr;
        // The screen gets the size of the target image, so the two cannot disagree.
        Screen::SetResolution(c.width, c.height);
        Rasterizer single;
        const Image reference = Draw(single, c.width, c.height);
        const Rasterizer::Stats expected = single.stats();
        // Two empty pictures would match as well, so the comparison goes on only if the reference
        // holds real work.
        ASSERT_GT(expected.rasterized, 500) << "a crowded picture";
        for (int threads : {2, 3, 4, 8}) {
            SCOPED_TRACE(testing::Message()
                         << threads << " threads, fog " << c.fog << ", " << c.width << "x" << c.height);
            Rasterizer tiled;
            tiled.threads = threads;
            EXPECT_TRUE(Draw(tiled, c.width, c.height) == reference);
            // The totals must match too: work that crosses a band border may not be counted once
            // per band.
            EXPECT_EQ(tiled.stats().pixels, expected.pixels);
            EXPECT_EQ(tiled.stats().rasterized, expected.rasterized);
            // Again with the same rasteriser: the kept threads and buffers start clean.
            EXPECT_TRUE(Draw(tiled, c.width, c.height) == reference);
        }
    }
}

}  // namespace
