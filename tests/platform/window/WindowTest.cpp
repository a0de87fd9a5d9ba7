/*
 * Drives the SDL window layer end to end without a display: SDL events go in, and the tests read
 * what the engine's input, screen, pause and audio state make of them. The fixture opens one
 * window per case, and most input cases go through Deliver, which queues events, has the window
 * read them and then runs one engine frame. Rendering is checked the other way, by presenting a
 * drawn frame and reading the window's pixels back. Window, Engine, Input and Screen are global
 * state, so each case relies on the reset and close around it.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputFeed.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/window/Window.h"
#include "platform/window/WindowInput.h"
#include "platform/window/WindowLoop.h"
#include "tests/HeadlessSdl.h"

namespace {

// The sides differ, so a swapped width and height cannot pass. The last column is 319 and the last
// row 199, the numbers behind the flipped y values below.
constexpr int kWidth = 320;
constexpr int kHeight = 200;

// Every case opens a window on SDL's offscreen driver: no display needed.
class WindowTest : public ::testing::Test {
protected:
    // The headless choice comes first because SDL picks its video driver when it is initialised,
    // which is too late once the window is open. A failed open is a fatal failure here, and gtest
    // then skips the test body, so the cases may assume an open window.
    void SetUp() override {
        UseHeadlessSdl();
        Engine::Reset();
        WindowSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        std::string error;
        ASSERT_TRUE(Window::Open(settings, error)) << error;
        Engine::Frame(1.0f / 60);  // the window's first events (joysticks, axes at rest)
    }
    // Runs after a failed SetUp too, and after the sound case, which has already closed the window
    // itself, so Close has to accept having nothing open.
    void TearDown() override {
        Window::Close();
        Engine::Reset();
    }
    // Pushes events, reads them as the loop does, then runs the frame that samples them.
    static void Deliver(std::vector<SDL_Event> events) {
        // SDL_PushEvent copies the event and returns 1 when it is queued, 0 when a filter drops it
        // and a negative number on error. The assertion leaves only Deliver, not the calling test,
        // which goes on with its own checks.
        for (SDL_Event& e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        // Reading must come before the frame: a press or release shows as "down" or "up" for a
        // single frame, so the checks after Deliver look at exactly the frame that took the events
        // in. Events passed in one call share that frame.
        Window::PumpEvents();
        Engine::Frame(1.0f / 60);
    }
    // Coordinates are SDL's, in window pixels from the top left; the tests expect them flipped.
    // Zeroing the event first leaves every field not set here at 0.
    static SDL_Event MouseButton(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event MouseMotion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    // Only the key code is filled in. The scancode stays unknown and repeat stays 0, which marks a
    // fresh press; the repeat case sets that field itself.
    static SDL_Event Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        return e;
    }
    // Sticks span -32768 to 32767 and triggers 0 to 32767, so the same raw 0 means centred for one
    // and released for the other.
    static SDL_Event ControllerAxis(Uint8 axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = axis;
        e.caxis.value = value;
        return e;
    }
    static SDL_Event ControllerButton(Uint32 type, Uint8 button) {
        SDL_Event e{};
        e.type = type;
        e.cbutton.button = button;
        return e;
    }
    // The window id stays 0, which SDL gives to no window, so the cases built on this need a
    // reader that accepts such an event.
    static SDL_Event WindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
};

// Keeps one entry per callback, in order, so a test can tell a missing, doubled or reversed
// notification apart from a correct one.
class PauseWatcher : public Behaviour {
public:
    std::vector<bool> pauses;
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

TEST_F(WindowTest, OpensAtItsSizeAndTheScreenFollowsIt) {
    EXPECT_EQ(Window::VideoDriver(), "offscreen");
    EXPECT_EQ(Window::width(), kWidth);
    EXPECT_EQ(Window::height(), kHeight);
    EXPECT_EQ(Screen::width, kWidth);
    EXPECT_EQ(Screen::height, kHeight);
    EXPECT_TRUE(RenderSystem::captureScreen) << "the screen is drawn every frame";

    std::string error;
    EXPECT_TRUE(Window::Open(WindowSettings{}, error)) << "a second open keeps the window";
    EXPECT_EQ(Window::width(), kWidth);
}

// Follows one picture from the renderer through the window and back. The scene is lit and has a
// plain background, so both a flipped image and an empty one would be noticed.
TEST_F(WindowTest, PresentedFrameReadsBackAsTheRenderedOne) {
    SceneObject* sun = SceneObject::Create("Sun");
    sun->transform().SetEulerAngles({50, 30, 0});
    sun->AddComponent<Light>()->type = LightType::Directional;
    SceneObject* view = SceneObject::Create("Camera");
    view->tag = "MainCamera";
    auto* camera = view->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.2f, 0.4f, 0.7f, 1);
    view->transform().SetPosition({0, 1, -6});
    SceneObject* box = SceneObject::Create("Box");
    box->AddComponent<MeshFilter>()->sharedMesh = Mesh::CreateBox({2, 2, 2}, {0, 1, 0});
    auto paint = Material::Create("Standard");
    paint->SetColor(Color(0.9f, 0.3f, 0.1f));
    box->AddComponent<MeshRenderer>()->SetSharedMaterial(paint);
    box->transform().SetEulerAngles({0, 35, 0});

    Engine::Frame(1.0f / 60);
    // The stamp proves the image belongs to the frame just run; without it the comparison below
    // could pass on an older picture.
    ASSERT_EQ(RenderSystem::screenFrame(), Time::frameCount);
    // Bound by reference, so a later drawn frame may change it. The last check of this test
    // therefore compares with shown, which is a separate image.
    const Image& frame = RenderSystem::screenImage();
    ASSERT_EQ(frame.width(), kWidth);
    ASSERT_EQ(frame.height(), kHeight);
    Image shown;
    ASSERT_TRUE(Window::Present(frame, &shown));
    ASSERT_EQ(shown.width(), kWidth);
    ASSERT_EQ(shown.height(), kHeight);
    // The background is set with red 0.2, about 51 of 255, and the box with 0.9, about 230 before
    // lighting, so a threshold of 150 separates them. The 1000 pixels asked for are under 2
    // percent of the 64000 in the frame. Alpha is left out of the comparison.
    int differing = 0, boxPixels = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Color32 a = frame.GetPixel(x, y), b = shown.GetPixel(x, y);
            if (a.r != b.r || a.g != b.g || a.b != b.b) ++differing;
            if (a.r > 150) ++boxPixels;
        }
    EXPECT_EQ(differing, 0) << "the window shows the frame as drawn, the right way up";
    EXPECT_GT(boxPixels, 1000) << "the box is in the picture";
    // Rows are not mirrored: the bottom row of the frame is the window's bottom row.
    EXPECT_EQ(shown.GetPixel(0, 0).b, frame.GetPixel(0, 0).b);

    // The loop presents what the frame drew.
    WindowLoop::ResetClock();
    WindowLoop::Frame(1.0f / 60);
    WindowLoop::BetweenFrames();
    Image again;
    ASSERT_TRUE(Window::Present(RenderSystem::screenImage(), &again));
    // Nothing in the scene moves between the two frames, so the picture drawn through the loop
    // must equal the first one exactly.
    EXPECT_EQ(again, shown);
}

TEST_F(WindowTest, MouseIsFingerZeroWithYFromTheBottom) {
    Deliver({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20)});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // SDL counts y from the top and the engine from the bottom: 20 becomes 199 - 20 = 179.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, kHeight - 1 - 20));

    // Several moves in one frame arrive as one move to the last place.
    Deliver({MouseMotion(12, 25), MouseMotion(30, 40), MouseMotion(40, 0)});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(40, kHeight - 1));
    // The delta runs from the last frame's position, not from the previous event: (40, 199) - (10,
    // 179) = (30, 20). The two places in between leave no trace.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, 20));

    Deliver({MouseButton(SDL_MOUSEBUTTONUP, 40, 0)});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The ended touch lasts for the frame of the release only, so by this frame the list is empty
    // and the move must not start a new one.
    Deliver({MouseMotion(50, 50)});
    EXPECT_EQ(Input::touchCount(), 0) << "moving without a button is no touch";

    // The same as a scripted tap at the flipped point.
    Deliver({MouseButton(SDL_MOUSEBUTTONDOWN, 0, kHeight - 1)});
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(0, 0));
}

// Number 0 belongs to the mouse, so screen fingers count from 1. SDL's own ids, such as 77 and 91,
// are arbitrary and are mapped to the lowest free number.
TEST_F(WindowTest, TouchScreenFingersFollowTheMouse) {
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;  // SDL's are 0 to 1 from the top left
        e.tfinger.y = y;
        return e;
    };
    Deliver({finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f), finger(SDL_FINGERDOWN, 91, 0, 1)});
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    // Scaling by size minus one puts 1.0 on the last pixel instead of one past it. Here x is 0.5 *
    // 319 = 159.5, and y is flipped first: (1 - 0.25) * 199 = 149.25.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(0.5f * (kWidth - 1), 0.75f * (kHeight - 1)));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(0, 0));
    Deliver({finger(SDL_FINGERUP, 77, 0.5f, 0.25f), finger(SDL_FINGERMOTION, 91, 1, 0)});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(kWidth - 1, kHeight - 1));
    // Finger 77 has left the list by now, so finger 91 moves to index 0 and keeps number 2, while
    // the new finger sits at index 1 with number 1. The index is a place in the list, not the
    // finger's identity.
    Deliver({finger(SDL_FINGERDOWN, 12, 0, 0)});
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1) << "a lifted finger's number is free again";
}

TEST_F(WindowTest, KeysPassThroughAndF10Quits) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
    };
    for (const Case& c : {Case{SDLK_ESCAPE, KeyCode::Escape}, Case{SDLK_l, KeyCode::L}, Case{SDLK_n, KeyCode::N},
                          Case{SDLK_RETURN, KeyCode::Return}, Case{SDLK_5, KeyCode::Alpha5}}) {
        Deliver({Key(SDL_KEYDOWN, c.sdl)});
        EXPECT_TRUE(Input::GetKeyDown(c.key)) << SDL_GetKeyName(c.sdl);
        EXPECT_TRUE(Input::GetKey(c.key)) << SDL_GetKeyName(c.sdl);
        Deliver({Key(SDL_KEYUP, c.sdl)});
        EXPECT_TRUE(Input::GetKeyUp(c.key)) << SDL_GetKeyName(c.sdl);
    }
    // N was released in the loop above, so a repeat arriving alone would show up as a held key if
    // it were taken for a press.
    SDL_Event repeat = Key(SDL_KEYDOWN, SDLK_n);
    repeat.key.repeat = 1;
    Deliver({repeat});
    EXPECT_FALSE(Input::GetKey(KeyCode::N)) << "key repeats are not presses";

    EXPECT_FALSE(Engine::QuitRequested());
    Deliver({Key(SDL_KEYDOWN, SDLK_F10)});
    EXPECT_TRUE(Engine::QuitRequested());
    EXPECT_FALSE(Input::GetKey(KeyCode::F10)) << "the quit key reaches no one";
}

TEST_F(WindowTest, KeyboardIsTheJoystickWithoutAGamepad) {
    EXPECT_EQ(Input::GetJoystickNames(), std::vector<std::string>{WindowInput::kKeyboardJoystick});
    EXPECT_EQ(Input::GetAxisRaw("ThrottleAxis"), -1.0f) << "pedals at rest";
    EXPECT_EQ(Input::GetAxisRaw("BrakeAxis"), -1.0f);
    EXPECT_EQ(Input::GetAxisRaw("SteeringAxis"), 0.0f);

    // One key event and the axis values expected after it. Keys stay down from row to row, so the
    // rows depend on their order.
    struct Step {
        Uint32 type;
        SDL_Keycode key;
        float throttle, brake, steering;
    };
    // Two keys can hold one axis: letting go of W leaves the throttle at 1 because Up is still
    // down, and only releasing Up brings it back to -1. Opposite steering keys cancel, so A with
    // Right gives 0, and releasing A leaves Right's 1.
    const Step steps[] = {
        {SDL_KEYDOWN, SDLK_w, 1, -1, 0},     {SDL_KEYDOWN, SDLK_UP, 1, -1, 0},   {SDL_KEYUP, SDLK_w, 1, -1, 0},
        {SDL_KEYUP, SDLK_UP, -1, -1, 0},     {SDL_KEYDOWN, SDLK_DOWN, -1, 1, 0}, {SDL_KEYDOWN, SDLK_a, -1, 1, -1},
        {SDL_KEYDOWN, SDLK_RIGHT, -1, 1, 0}, {SDL_KEYUP, SDLK_a, -1, 1, 1},      {SDL_KEYUP, SDLK_RIGHT, -1, 1, 0},
        {SDL_KEYUP, SDLK_DOWN, -1, -1, 0},
    };
    int i = 0;
    for (const Step& s : steps) {
        Deliver({Key(s.type, s.key)});
        EXPECT_EQ(Input::GetAxisRaw("ThrottleAxis"), s.throttle) << "step " << i;
        EXPECT_EQ(Input::GetAxisRaw("BrakeAxis"), s.brake) << "step " << i;
        EXPECT_EQ(Input::GetAxisRaw("SteeringAxis"), s.steering) << "step " << i;
        ++i;
    }
    Deliver({Key(SDL_KEYDOWN, SDLK_h), Key(SDL_KEYDOWN, SDLK_q)});
    EXPECT_TRUE(Input::GetButtonDown("Horn"));
    EXPECT_TRUE(Input::GetButtonDown("DirLeft"));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::H)) << "driving keys are keys too";
    // Q is still held here, so the right indicator has to register its press while the left button
    // is down.
    Deliver({Key(SDL_KEYUP, SDLK_h), Key(SDL_KEYDOWN, SDLK_e)});
    EXPECT_TRUE(Input::GetButtonUp("Horn"));
    EXPECT_TRUE(Input::GetButtonDown("DirRight"));
}

// No controller is attached; the events alone must reach the named axes and buttons.
TEST_F(WindowTest, ControllerGivesTheNamedAxesAndButtons) {
    struct Case {
        Uint8 axis;
        Sint16 value;
        const char* name;
        float expected;
    };
    // A trigger is stretched from 0..1 to -1..1, so 24576 gives 24576 / 32767 * 2 - 1, about 0.5.
    // Sticks must reach exactly -1 and 1 although their raw range is one longer on the negative
    // side. SDL's vertical axis grows downwards, so its sign is turned.
    for (const Case& c : {
             Case{SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0, "ThrottleAxis", -1},  // released
             Case{SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, "ThrottleAxis", 1},
             Case{SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0, "BrakeAxis", -1},
             Case{SDL_CONTROLLER_AXIS_TRIGGERLEFT, 24576, "BrakeAxis", 24576 / 32767.0f * 2 - 1},
             Case{SDL_CONTROLLER_AXIS_LEFTX, -32768, "SteeringAxis", -1},
             Case{SDL_CONTROLLER_AXIS_LEFTX, 32767, "SteeringAxis", 1},
             Case{SDL_CONTROLLER_AXIS_RIGHTX, 32767, "Mouse X", 1},
             Case{SDL_CONTROLLER_AXIS_RIGHTY, -32768, "Mouse Y", 1},  // pushed up
         }) {
        Deliver({ControllerAxis(c.axis, c.value)});
        EXPECT_FLOAT_EQ(Input::GetAxisRaw(c.name), c.expected) << c.name << " at " << c.value;
    }
    Deliver({ControllerButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A),
             ControllerButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT),
             ControllerButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B)});
    EXPECT_TRUE(Input::GetButtonDown("Horn"));
    EXPECT_TRUE(Input::GetButtonDown("DirLeft"));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape)) << "B is the back key";
    Deliver({ControllerButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A)});
    EXPECT_TRUE(Input::GetButtonUp("Horn"));
}

TEST_F(WindowTest, ConnectedControllerIsTheJoystick) {
    // Asks for a controller with SDL's full set of axes and buttons and no hats. The result is a
    // device index, negative on failure.
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(device));
    const std::string name = SDL_GameControllerNameForIndex(device);
    // Nothing is pushed by hand: SDL queues its own event for the new device, and the usual order
    // of pump, then frame, carries it to Input.
    Window::PumpEvents();
    Engine::Frame(1.0f / 60);
    EXPECT_EQ(Input::GetJoystickNames(), std::vector<std::string>{name});
    EXPECT_EQ(Window::input().joystickNames(), std::vector<std::string>{name});

    // A device index is a place in SDL's list rather than a lasting id, so it holds only while no
    // other device comes or goes.
    SDL_JoystickDetachVirtual(device);
    Window::PumpEvents();
    Engine::Frame(1.0f / 60);
    EXPECT_EQ(Input::GetJoystickNames(), std::vector<std::string>{WindowInput::kKeyboardJoystick})
        << "the keyboard again once it is gone";
}

// The close event is queued on the third call and has to be read by a later one. The limit of 100
// is a backstop: a close that went unnoticed would fail the checks instead of looping for ever.
TEST_F(WindowTest, ClosingTheWindowEndsTheRun) {
    int frames = 0;
    Engine::Run(
        [&] {
            WindowLoop::BetweenFrames();
            if (++frames == 3) {
                SDL_Event close = WindowEvent(SDL_WINDOWEVENT_CLOSE);
                SDL_PushEvent(&close);
            }
            return frames < 100;
        },
        1.0f / 60);
    EXPECT_TRUE(Engine::QuitRequested());
    EXPECT_LT(frames, 10);
}

TEST_F(WindowTest, MinimisingPausesTheApplicationFocusDoesNot) {
    auto* watcher = SceneObject::Create("watcher")->AddComponent<PauseWatcher>();
    Deliver({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_TRUE(watcher->pauses.empty()) << "a change of focus is no pause";
    Deliver({WindowEvent(SDL_WINDOWEVENT_MINIMIZED)});
    EXPECT_EQ(watcher->pauses, std::vector<bool>{true});
    EXPECT_TRUE(Engine::IsApplicationPaused());
    EXPECT_TRUE(Window::IsMinimized());
    Deliver({WindowEvent(SDL_WINDOWEVENT_RESTORED)});
    EXPECT_EQ(watcher->pauses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Engine::IsApplicationPaused());
    Deliver({WindowEvent(SDL_WINDOWEVENT_RESTORED)});
    EXPECT_EQ(watcher->pauses.size(), 2u) << "restoring a window that was not minimised is nothing";
}

TEST_F(WindowTest, SoundGoesToTheDeviceWhileTheWindowIsOpen) {
    AudioOutput* device = AudioOutput::Current();
    ASSERT_NE(device, nullptr) << "the dummy driver is a device too";
    EXPECT_EQ(device->sampleRate(), 48000);
    auto* source = SceneObject::Create("speaker")->AddComponent<AudioSource>();
    // 4800 samples at 48000 per second last 0.1 s, the length of the one frame run below; looping
    // keeps the source from running out.
    source->clip = AudioClip::Create("tone", std::vector<float>(4800, 0.25f), 48000);
    source->loop = true;
    source->Play();
    // Empties the queue first, so whatever is counted afterwards was produced by the next frame.
    device->Clear();
    Engine::Frame(0.1f);
    EXPECT_GT(device->queuedFrames(), 0) << "the frame's sound is queued";
    // The device pointer taken above is not used past this point, since closing ends the current
    // output.
    Window::Close();
    EXPECT_EQ(AudioOutput::Current(), nullptr) << "headless again: state only";
}

TEST_F(WindowTest, GameResolutionIsKeptAcrossResizes) {
    SDL_Window* w = Window::sdlWindow();
    ASSERT_NE(w, nullptr);
    SDL_SetWindowSize(w, 400, 300);
    Window::PumpEvents();
    EXPECT_EQ(Screen::width, 400) << "the screen follows the window";
    EXPECT_EQ(Screen::height, 300);

    // From here the game has its own size. The pump applies the request, and the later window
    // resize to 500 x 320 must leave Screen at 256 x 144.
    Screen::SetResolution(256, 144, true);
    Window::PumpEvents();  // the game asked for full screen at its own size
    SDL_SetWindowSize(w, 500, 320);
    Window::PumpEvents();
    EXPECT_EQ(Screen::width, 256) << "the game's own resolution is stretched, not replaced";
    EXPECT_EQ(Screen::height, 144);
    // SDL's desktop full-screen flag includes the bit of plain full screen, so this holds for
    // either kind.
    EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP);

    // A plain assignment: the display setting changes only when the next pump looks at it, hence a
    // pump after each change.
    Screen::sleepTimeout = Screen::kNeverSleep;
    Window::PumpEvents();
    EXPECT_FALSE(SDL_IsScreenSaverEnabled()) << "the display stays awake";
    Screen::sleepTimeout = Screen::kSystemSetting;
    Window::PumpEvents();
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

}  // namespace
