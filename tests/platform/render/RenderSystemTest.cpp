/*
 * Renders small scenes through whole engine frames, direct Camera::Render calls and RenderScreen,
 * then reads single pixels to see which camera drew and in what order. The tests work on global
 * state, such as the active render texture, the overlay passes, the screen image and the render
 * settings. The RenderTest base resets the engine before and after each test, which keeps that
 * state from leaking into the next one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/Png.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture2D.h"
#include "tests/platform/render/RenderTestSupport.h"

class RenderSystemTest : public RenderTest {};

// TopDownCamera hands out a disabled camera, so the test enables it first. The floor changes
// colour before each render, which makes the pixel tell which render was the last to reach the
// texture: red, then green, still green while disabled, and blue after the direct call.
TEST_F(RenderSystemTest, EnabledTargetCamerasRenderEveryFrameDisabledOnesOnDemand) {
    Camera* map = TopDownCamera();
    map->SetEnabled(true);
    auto* floor = MakeShape("floor", Mesh::CreatePlane(4, 4), Unlit(Color::red));
    Engine::Frame(1.0f / 60);
    EXPECT_EQ(map->targetTexture->image().GetPixel(50, 50), Color32(255, 0, 0, 255));
    floor->sharedMaterial()->SetColor(Color::green);
    // Taken between two frames, so the later comparison shows that the second frame by itself
    // raised the version.
    const auto version = map->targetTexture->version();
    Engine::Frame(1.0f / 60);
    EXPECT_EQ(map->targetTexture->image().GetPixel(50, 50), Color32(0, 255, 0, 255));
    EXPECT_GT(map->targetTexture->version(), version);

    map->SetEnabled(false);
    floor->sharedMaterial()->SetColor(Color::blue);
    Engine::Frame(1.0f / 60);
    EXPECT_EQ(map->targetTexture->image().GetPixel(50, 50), Color32(0, 255, 0, 255)) << "disabled: not rendered";
    // A direct Render works on a disabled camera; SetEnabled governs the rendering done by the
    // frame.
    map->Render();
    EXPECT_EQ(map->targetTexture->image().GetPixel(50, 50), Color32(0, 0, 255, 255));
}

TEST_F(RenderSystemTest, TextSignFlowReadsTheCameraBackIntoATexture) {
    // A camera renders once into a temporary texture, which is read into a 2D texture.
    Camera* cam = TopDownCamera();
    cam->targetTexture = nullptr;
    MakeShape("floor", Mesh::CreatePlane(20, 20), Unlit(Color(0.2f, 0.4f, 0.6f)));
    auto rt = RenderTexture::GetTemporary(256, 64, 0);
    cam->targetTexture = rt;
    cam->Render();
    // ReadPixels takes its source from this global, so it must be set before the read. It is
    // cleared again, along with the camera's target, before the texture goes back to the pool,
    // where a later GetTemporary may hand it out.
    RenderTexture::active = rt;
    auto tex = Texture2D::Create(256, 64, TextureFormat::RGBA32);
    tex->ReadPixels({0, 0, 256, 64}, 0, 0);
    tex->Apply();
    RenderTexture::active.reset();
    cam->targetTexture.reset();
    RenderTexture::ReleaseTemporary(rt);
    // The material is unlit, so its colour arrives unchanged: 0.2, 0.4 and 0.6 times 255 give 51,
    // 102 and 153.
    EXPECT_EQ(tex->image().GetPixel(128, 32), Color32(51, 102, 153, 255));
}

TEST_F(RenderSystemTest, OverlayPassesDrawAfterTheScene) {
    Camera* cam = TopDownCamera();
    MakeShape("floor", Mesh::CreatePlane(4, 4), Unlit(Color::red));
    std::vector<Camera*> seen;
    // The callback holds references to local variables, so it has to be removed before they go out
    // of scope. The yellow 10 x 10 square covers (5, 5) but not (50, 50), which shows that the
    // pass paints over the finished scene and leaves the rest alone.
    const int id = RenderSystem::AddOverlayPass([&](Camera& c, Image& img) {
        seen.push_back(&c);
        EXPECT_EQ(Camera::current(), &c);
        img.FillRect({0, 0, 10, 10}, Color32(255, 255, 0, 255));
    });
    cam->Render();
    EXPECT_EQ(seen, (std::vector<Camera*>{cam}));
    EXPECT_EQ(cam->targetTexture->image().GetPixel(5, 5), Color32(255, 255, 0, 255));
    EXPECT_EQ(cam->targetTexture->image().GetPixel(50, 50), Color32(255, 0, 0, 255));
    // The current camera is set while the pass runs and is null again once Render returns.
    EXPECT_EQ(Camera::current(), nullptr);
    RenderSystem::RemoveOverlayPass(id);
    cam->Render();
    // Still one entry after the second render, so the removed pass was not called.
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(RenderSystemTest, ScreenshotOfTheMainCamera) {
    TempFolder dir;
    const auto path = dir.path() / "shot.png";
    {
        LogCapture cap;
        // With no main camera the call reports failure, logs an error and leaves no file behind.
        EXPECT_FALSE(RenderSystem::WriteScreenshot(path));
        EXPECT_TRUE(cap.ContainsError("RenderSystem: no main camera for the screenshot"));
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    Screen::SetResolution(64, 36);
    SceneObject* o = SceneObject::Create("Main");
    o->tag = "MainCamera";
    o->transform().SetPosition({0, 10, 0});
    o->transform().SetRotation(Quaternion::Euler(90, 0, 0));
    auto* cam = o->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    // The background has alpha 0 on purpose: the decoded corner pixel must still read 255.
    cam->backgroundColor = Color(0, 0, 1, 0);
    MakeShape("floor", Mesh::CreatePlane(4, 4), Unlit(Color::red));
    // Set before the frame runs, so that screenFrame afterwards names this very frame.
    RenderSystem::captureScreen = true;
    Engine::Frame(1.0f / 60);
    EXPECT_EQ(RenderSystem::screenFrame(), Time::frameCount);
    ASSERT_TRUE(RenderSystem::WriteScreenshot(path));
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Image shot;
    ASSERT_TRUE(Png::Decode(bytes, shot));
    EXPECT_EQ(shot.width(), 64);
    EXPECT_EQ(shot.height(), 36);
    EXPECT_EQ(shot.GetPixel(32, 18), Color32(255, 0, 0, 255));
    EXPECT_EQ(shot.GetPixel(1, 1), Color32(0, 0, 255, 255)) << "opaque in the file";
    Engine::Reset();
    EXPECT_FALSE(RenderSystem::captureScreen);
}

TEST_F(RenderSystemTest, ScreenCamerasStackByDepth) {
    Screen::SetResolution(40, 40);
    auto make = [](float depth, CameraClearFlags flags, Color back) {
        SceneObject* o = SceneObject::Create("cam");
        o->transform().SetPosition({0, 10, 0});
        o->transform().SetRotation(Quaternion::Euler(90, 0, 0));
        auto* c = o->AddComponent<Camera>();
        c->depth = depth;
        c->clearFlags = flags;
        c->backgroundColor = back;
        c->orthographic = true;
        return c;
    };
    // The camera with the higher depth is created first, so the expected picture cannot come from
    // creation order. Mask 1 << 5 shows it layer 5, where the marker is, while mask 1 shows the
    // world camera layer 0.
    Camera* overlay = make(1, CameraClearFlags::Depth, Color::black);
    overlay->cullingMask = 1 << 5;
    Camera* world = make(0, CameraClearFlags::SolidColor, Color::blue);
    world->cullingMask = 1;
    auto* marker = MakeShape("marker", Mesh::CreatePlane(1, 1), Unlit(Color::green));
    marker->sceneObject().layer = 5;
    RenderSystem::RenderScreen();
    const Image& screen = RenderSystem::screenImage();
    // Green in the centre means the overlay camera drew last. Blue in the corner means its Depth
    // clear kept the colours below; a colour clear would have left its black background there.
    EXPECT_EQ(screen.GetPixel(20, 20), Color32(0, 255, 0, 255));
    EXPECT_EQ(screen.GetPixel(2, 2), Color32(0, 0, 255, 255));
}

// These settings are globals rather than part of a scene object, so Reset has to put back their
// defaults itself, including dropping the skybox material.
TEST_F(RenderSystemTest, ResetRestoresRenderSettings) {
    Camera* cam = TopDownCamera();
    (void)cam;
    RenderSettings::fog = true;
    RenderSettings::ambientLight = Color::red;
    RenderSettings::skybox = Material::Create("Skybox");
    Engine::Reset();
    EXPECT_FALSE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::ambientLight, Color(0.2f, 0.2f, 0.2f, 1));
    EXPECT_EQ(RenderSettings::skybox, nullptr);
}
