#pragma once
#include <string>

#include "platform/render/Image.h"
#include "platform/window/WindowSettings.h"

class WindowInput;
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

// The desktop window on SDL2: the game's screen and the player's input on a computer, as a
// phone's display and touch screen are on a device. There is one window per process.
//
// Opening it sets Screen to the window's size in pixels and has the render system draw the
// screen every frame. From then on the screen follows the window: a resize sets Screen's
// resolution, unless the game has chosen a resolution of its own (Screen::SetResolution),
// which is then stretched to the window. Screen::fullScreen switches the window to full
// screen and back.
class Window {
public:
    // Opens SDL's video (and game controllers), the window, a renderer and a streaming
    // texture. false, with error set, when any of them fails; nothing stays open then. The
    // sound device opens too and becomes the AudioOutput (without one the run is silent).
    static bool Open(const WindowSettings& settings, std::string& error);
    static void Close();
    static bool IsOpen();

    // Reads the waiting events: input goes to InputFeed (see WindowInput), closing the window
    // or the quit key asks the engine to quit, minimising pauses the application and restoring
    // resumes it, a resize sets the screen's size.
    static void PumpEvents();

    // Shows frame stretched over the window: on a GPU the pixels go into a texture as they
    // are and it is drawn upside down (the image's rows run bottom-up); on SDL's software
    // renderer the rows are flipped and the bytes put in the window's order first, which
    // costs less than flipping at the draw. Then the window is presented. With readBack, the window's pixels as drawn
    // (its drawable size, bottom row first, opaque) are read into it before presenting. false
    // on an SDL error.
    static bool Present(const Image& frame, Image* readBack = nullptr);
    // Puts the frame into the texture (the conversion, if any, and upload half of Present).
    static bool Upload(const Image& frame);

    // The window's drawable size in pixels.
    static int width();
    static int height();
    static bool IsMinimized();
    static std::string VideoDriver();
    static WindowInput& input();
    // The SDL window, for tests and diagnostics.
    static SDL_Window* sdlWindow();

private:
    static void ApplyScreen();
    static void OnResized();
};
