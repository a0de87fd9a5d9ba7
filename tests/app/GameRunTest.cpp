/*
 * Runs GameRun in the test process with a real SDL window on the offscreen driver, and ends the
 * run from inside by putting SDL events on the queue, as a player's click or key press would.
 * OpenWindow must succeed before Run, and the objects that push the events are made in between.
 * The summary printed by Run then shows in which frame the event took effect.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "app/GameRun.h"
#include "app/Options.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Screen.h"
#include "platform/window/Window.h"
#include "tests/HeadlessSdl.h"

namespace {

// Closes the window (as its close button does) in a given frame.
class Closer : public Behaviour {
public:
    int frame = 3;
    Uint8 event = SDL_WINDOWEVENT_CLOSE;
    void Update() override {
        // Equality makes this fire once; the frame that pushes the event still counts, so frame 3
        // gives a summary of 3 frames.
        if (Time::frameCount != frame) return;
        // The braces zero the whole union, so fields not set here hold no leftover bytes.
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        SDL_PushEvent(&e);
    }
};

class GameRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads these variables when it starts its video, so they must be set before
        // OpenWindow.
        UseHeadlessSdl();
        Engine::Reset();
        options.window = true;
        options.windowWidth = 160;
        options.windowHeight = 90;
        options.fixedDt = 0.05f;  // a fixed step, so the game time is known
    }
    void TearDown() override {
        Window::Close();
        Engine::Reset();
    }
    Options options;
};

// There is no frame limit here, so only the close event can end the run; 3 frames of 0.05 s make
// the 0.150 s in the summary.
TEST_F(GameRunTest, ClosingTheWindowEndsTheRunWithItsSummary) {
    std::string error;
    ASSERT_TRUE(GameRun::OpenWindow(options, error)) << error;
    EXPECT_EQ(Screen::width, 160);
    EXPECT_EQ(GameRun::Describe(options), "until the window is closed (or F10, or Ctrl-C)");
    SceneObject::Create("closer")->AddComponent<Closer>();
    testing::internal::CaptureStdout();
    const int status = GameRun::Run(options);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out.rfind("hydrant: 3 frames, 0.150 s game time, ", 0), 0u) << out;
    EXPECT_NE(out.find(" s wall time\n"), std::string::npos) << out;
}

TEST_F(GameRunTest, TheQuitKeyEndsTheRunLikeClosing) {
    std::string error;
    ASSERT_TRUE(GameRun::OpenWindow(options, error)) << error;
    // If the key were ignored, the run would stop after 50 frames and the summary below would not
    // match, instead of the test hanging.
    options.frames = 50;
    struct QuitKey : Behaviour {
        void Update() override {
            if (Time::frameCount != 2) return;
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_F10;
            SDL_PushEvent(&e);
        }
    };
    SceneObject::Create("quitter")->AddComponent<QuitKey>();
    testing::internal::CaptureStdout();
    EXPECT_EQ(GameRun::Run(options), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    // The key comes in frame 2, so 2 steps of 0.05 s give 0.100 s.
    EXPECT_EQ(out.rfind("hydrant: 2 frames, 0.100 s game time, ", 0), 0u) << out;
}

TEST_F(GameRunTest, WithoutAWindowNothingOpens) {
    options.window = false;
    std::string error;
    // Not asking for a window counts as success, so a caller can call OpenWindow without looking
    // at the option first.
    EXPECT_TRUE(GameRun::OpenWindow(options, error));
    EXPECT_FALSE(Window::IsOpen());
    EXPECT_EQ(GameRun::Describe(options), "until Ctrl-C (stop on its own with --frames N or --seconds S)");
}

}  // namespace
