/*
 * Drives CheckRun in the test process and compares its frame counts, hook order, printed lines,
 * return values and PNG file with what each case plans. Engine, Time, Screen and RenderSystem are
 * static, so the fixture resets the engine before and after each test, and loops over cases reset
 * it again. A run is made from the fixture's options and a frame count, run once, and only then
 * asked for its times or its screenshot. Pictures go to the fixture's own temporary folder.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/CheckRun.h"
#include "app/Options.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/Png.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "tests/TempFolder.h"

namespace {

// Asks the engine to quit (as the window's close button does) in a given frame.
class Quitter : public Behaviour {
public:
    // Compared with Time::frameCount, which is 1 during the first frame of a fresh engine.
    int frame = 3;
    void Update() override {
        // The frame that asks to quit still counts: with 3 here, a run planned for 10 frames
        // reports 3.
        if (Time::frameCount == frame) Engine::Quit();
    }
};

class CheckRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        // With 64 by 36 pixels, (32, 18) is the middle of the picture, which the screenshot test
        // samples.
        Screen::SetResolution(64, 36, false);
        options.fixedDt = 0.05f;
    }
    void TearDown() override {
        Engine::Reset();
    }
    TempFolder temp{"checkrun"};
    Options options;
};

// The step comes from the check's own frame time if it fixes one, else from options.fixedDt, else
// it is 1/60 s. The last case has both 0.05 and 0.02 and must run at 0.02.
TEST_F(CheckRunTest, RunsItsFramesOnTheFixedStepWithTheHooksEitherSide) {
    struct Case {
        float fixedDt;
        float ownFrameTime;  // the check's own (0: none)
        int frames;
        float dt;
    };
    for (const Case& c : {Case{0.05f, 0, 4, 0.05f}, Case{0, 0, 3, 1.0f / 60.0f}, Case{0.02f, 0, 1, 0.02f},
                          Case{0.05f, 0.02f, 5, 0.02f}}) {
        // The expected numbers start from 0 in each case, so the engine's clock must not carry on
        // from the case before.
        Engine::Reset();
        options.fixedDt = c.fixedDt;
        CheckRun run(options, "check", c.frames);
        if (c.ownFrameTime > 0) run.FixFrameTime(c.ownFrameTime);
        EXPECT_FLOAT_EQ(run.dt(), c.dt);
        std::vector<std::string> calls;
        // The first argument is the hook after a frame and the second the hook before it, the
        // reverse of the order in which they are called.
        run.Run(
            [&](int f) { calls.push_back("after " + std::to_string(f) + " at " + std::to_string(Time::frameCount)); },
            [&](int f) { calls.push_back("before " + std::to_string(f) + " at " + std::to_string(Time::frameCount)); });
        // Before frame f the engine has counted f - 1 frames, after it f: the list starts "before
        // 1 at 0", "after 1 at 1", "before 2 at 1".
        std::vector<std::string> expected;
        for (int f = 1; f <= c.frames; ++f) {
            expected.push_back("before " + std::to_string(f) + " at " + std::to_string(f - 1));
            expected.push_back("after " + std::to_string(f) + " at " + std::to_string(f));
        }
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(run.frames(), c.frames);
        EXPECT_TRUE(run.finished());
        // The game time is a sum of float steps, so 4 steps of 0.05 need only come close to 0.2.
        EXPECT_NEAR(Time::time, c.frames * c.dt, 1e-4f);
        EXPECT_GE(run.wallSeconds(), 0.0);
        testing::internal::CaptureStdout();
        run.PrintTimes();
        // Finding the text at position 0 makes this a prefix test; the measured times behind it
        // differ from run to run.
        EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("check: " + std::to_string(c.frames) + " frames, ", 0),
                  0u);
    }
}

TEST_F(CheckRunTest, AQuitEndsTheRunEarlyAndNoScreenshotIsTaken) {
    options.screenshot = temp / "shot.png";
    CheckRun::MainCamera("Camera", Color(0.2f, 0.4f, 0.6f, 1));
    SceneObject::Create("quitter")->AddComponent<Quitter>()->frame = 3;
    CheckRun run(options, "check", 10);
    run.Run();
    EXPECT_EQ(run.frames(), 3);
    EXPECT_FALSE(run.finished());
    EXPECT_FALSE(RenderSystem::captureScreen) << "only the last planned frame asks for the screen";
    testing::internal::CaptureStdout();
    EXPECT_TRUE(run.WriteScreenshot("screenshot")) << "a stopped run is not a failed screenshot";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "check: stopped before the last frame; no screenshot written\n");
    EXPECT_FALSE(std::filesystem::exists(options.screenshot));
    // Finish hands back the status it was given and also resets the engine, which clears the quit
    // request checked next.
    EXPECT_EQ(CheckRun::Finish(0), 0);
    EXPECT_FALSE(Engine::QuitRequested()) << "the engine is reset for the next run";
}

TEST_F(CheckRunTest, TheScreenshotShowsTheMainCameraOfTheLastFrame) {
    options.screenshot = temp / "shot.png";
    Camera* camera = CheckRun::MainCamera("Camera", Color(0, 0, 1, 1));
    EXPECT_EQ(Camera::main(), camera);
    EXPECT_EQ(camera->clearFlags, CameraClearFlags::SolidColor);
    CheckRun run(options, "check", 2);
    run.Run();
    // The last planned frame asks for the screen, so the run must reach its end before
    // WriteScreenshot has a picture to save.
    EXPECT_TRUE(RenderSystem::captureScreen);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(run.WriteScreenshot("view written to"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "check: view written to " + options.screenshot.string() + "\n");
    std::ifstream in(options.screenshot, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Image shot;
    ASSERT_TRUE(Png::Decode(bytes, shot));
    ASSERT_EQ(shot.width(), 64);
    ASSERT_EQ(shot.height(), 36);
    // The scene holds nothing but the camera, so the middle pixel shows its clear colour; the
    // bounds leave room for rounding and shading on the way to the file.
    const Color32 centre = shot.GetPixel(32, 18);
    EXPECT_GT(centre.b, 200) << "the camera's clear colour";
    EXPECT_LT(centre.r, 50);
}

TEST_F(CheckRunTest, AScreenshotThatCannotBeWrittenFailsWithALine) {
    struct Case {
        const char* name;
        bool camera;
        std::filesystem::path file;
    };
    const std::filesystem::path folder = temp.path();
    // The first case has a path that could be written but no picture to write; the second has a
    // picture, but its path goes through a folder that was never made.
    for (const Case& c : {Case{"no main camera", false, folder / "shot.png"},
                          Case{"a folder in the way", true, folder / "missing" / "shot.png"}}) {
        Engine::Reset();
        options.screenshot = c.file;
        if (c.camera) CheckRun::MainCamera("Camera", Color(0, 0, 0, 1));
        CheckRun run(options, "check", 1);
        run.Run();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(run.WriteScreenshot("screenshot")) << c.name;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("check: no screenshot written to " + c.file.string()),
                  std::string::npos)
            << c.name;
        // A failing status must come back unchanged, as 0 does in the test of an early quit.
        EXPECT_EQ(CheckRun::Finish(1), 1) << c.name;
    }
    // Without --screenshot there is nothing to write and nothing to say.
    options.screenshot.clear();
    CheckRun run(options, "check", 1);
    run.Run();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(run.WriteScreenshot("screenshot"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
