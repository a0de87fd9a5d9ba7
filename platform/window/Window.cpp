#include "platform/window/Window.h"

#include <SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// What SDL and the drivers it loads allocate is theirs: some of it outlives the libraries,
// which the leak checker would blame on us.
#define SDL_OWNS_ITS_ALLOCATIONS __lsan::ScopedDisabler sdlOwnsItsAllocations
#else
#define SDL_OWNS_ITS_ALLOCATIONS
#endif

#include <algorithm>
#include <cstring>

#include "platform/audio/AudioOutput.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SettingsReset.h"
#include "platform/engine/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/window/SdlAudioOutput.h"
#include "platform/window/WindowInput.h"

namespace {
struct State {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0, textureHeight = 0;
    // A GPU takes the image as it is and draws it upside down; the software renderer is far
    // faster with rows and bytes already in its window's order than flipping at each draw.
    bool convert = false;
    bool fullscreen = false;
    bool minimized = false;
    // The screen size the window last set; when Screen differs, the game chose its own.
    int screenWidth = 0, screenHeight = 0;
    WindowInput input;
    SdlAudioOutput audio;
};
State& S() {
    static State s;
    return s;
}

const SettingsReset kWindowSettings(Screen::fullScreen, Screen::sleepTimeout, Application::targetFrameRate);

std::string SdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }
}  // namespace

bool Window::Open(const WindowSettings& settings, std::string& error) {
    State& s = S();
    if (s.window) return true;
    SDL_OWNS_ITS_ALLOCATIONS;
    // The game handles SIGINT and SIGTERM itself (a run ends with its summary).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        error = SdlError("cannot start SDL's video");
        return false;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    s.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(1, settings.width), std::max(1, settings.height), flags);
    if (!s.window) {
        error = SdlError("cannot open the window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        return false;
    }
    // We pace the frames ourselves, so no vertical sync. SDL tries the accelerated renderers
    // first, then its software one (SDL_RENDER_DRIVER chooses).
    s.renderer = SDL_CreateRenderer(s.window, -1, 0);
    if (!s.renderer) {
        error = SdlError("cannot draw in the window");
        Close();
        return false;
    }
    s.fullscreen = settings.fullscreen;
    Screen::fullScreen = settings.fullscreen;
    OnResized();
    RenderSystem::EnsureRegistered();
    RenderSystem::captureScreen = true;
    // A frame at 30 or 60 a second wants the screen drawn on a few threads.
    RenderSystem::renderThreads = static_cast<int>(std::clamp(SDL_GetCPUCount(), 1, 4));
    s.input.Begin();
    // Sound is welcome but not needed: without a device the game stays silent.
    std::string soundError;
    if (s.audio.Open(soundError)) {
        AudioOutput::Install(&s.audio);
        Log::Info("Window: sound through " + s.audio.driver() + " at " + std::to_string(s.audio.sampleRate()) + " Hz");
    } else {
        Log::Warning("Window: no sound: " + soundError);
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(s.renderer, &info);
    s.convert = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    Log::Info("Window: " + std::to_string(width()) + " x " + std::to_string(height()) + " on " + VideoDriver() + " (" +
              (info.name ? info.name : "?") + ")");
    return true;
}

void Window::Close() {
    State& s = S();
    if (!s.window) return;
    s.input.End();
    if (AudioOutput::Current() == &s.audio) AudioOutput::Install(nullptr);
    s.audio.Close();
    if (s.texture) SDL_DestroyTexture(s.texture);
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    SDL_DestroyWindow(s.window);
    s.texture = nullptr;
    s.renderer = nullptr;
    s.window = nullptr;
    s.textureWidth = s.textureHeight = 0;
    s.screenWidth = s.screenHeight = 0;
    s.minimized = false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    // Nothing else of SDL in use: let it free everything it keeps (the controller mappings,
    // the libraries it loaded).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

bool Window::IsOpen() { return S().window != nullptr; }
bool Window::IsMinimized() { return S().minimized; }
WindowInput& Window::input() { return S().input; }
SDL_Window* Window::sdlWindow() { return S().window; }

std::string Window::VideoDriver() {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

int Window::width() {
    int w = 0, h = 0;
    if (S().renderer) SDL_GetRendererOutputSize(S().renderer, &w, &h);
    return w;
}

int Window::height() {
    int w = 0, h = 0;
    if (S().renderer) SDL_GetRendererOutputSize(S().renderer, &w, &h);
    return h;
}

void Window::OnResized() {
    State& s = S();
    // The game's own resolution stays; otherwise the screen takes the window's size.
    const bool ownResolution =
        s.screenWidth != 0 && (Screen::width != s.screenWidth || Screen::height != s.screenHeight);
    if (!ownResolution) {
        Screen::SetResolution(width(), height());
        s.screenWidth = Screen::width;
        s.screenHeight = Screen::height;
    }
}

void Window::ApplyScreen() {
    State& s = S();
    // The game may keep the display awake (the start scene does) or leave it to the system.
    const bool awake = Screen::sleepTimeout == Screen::kNeverSleep;
    if (awake == static_cast<bool>(SDL_IsScreenSaverEnabled()))
        awake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
    if (Screen::fullScreen != s.fullscreen) {
        s.fullscreen = Screen::fullScreen;
        if (SDL_SetWindowFullscreen(s.window, s.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
            Log::Warning(SdlError("Window: cannot switch full screen"));
    }
}

void Window::PumpEvents() {
    State& s = S();
    if (!s.window) return;
    ApplyScreen();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                Engine::Quit();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        Engine::Quit();
                        break;
                    // Only minimising pauses: a pause saves and asks whether to quit, too
                    // much for a mere change of focus.
                    case SDL_WINDOWEVENT_MINIMIZED:
                        s.minimized = true;
                        Engine::SetApplicationPaused(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        if (s.minimized) {
                            s.minimized = false;
                            Engine::SetApplicationPaused(false);
                        }
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        OnResized();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat && WindowInput::MapKey(e.key.keysym.sym) == WindowInput::kQuitKey) {
                    Engine::Quit();
                    break;
                }
                s.input.Handle(e, Screen::width, Screen::height);
                break;
            default:
                s.input.Handle(e, Screen::width, Screen::height);
                break;
        }
    }
    s.input.Flush();
}

bool Window::Upload(const Image& frame) {
    SDL_OWNS_ITS_ALLOCATIONS;
    State& s = S();
    if (!s.renderer || frame.empty()) return false;
    if (!s.texture || s.textureWidth != frame.width() || s.textureHeight != frame.height()) {
        if (s.texture) SDL_DestroyTexture(s.texture);
        s.texture = SDL_CreateTexture(s.renderer, s.convert ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32,
                                      SDL_TEXTUREACCESS_STREAMING, frame.width(), frame.height());
        if (!s.texture) {
            Log::Error(SdlError("Window: cannot make the screen texture"));
            s.textureWidth = s.textureHeight = 0;
            return false;
        }
        SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_NONE);  // the screen is opaque
        s.textureWidth = frame.width();
        s.textureHeight = frame.height();
        // The frame keeps its shape: bars where the window's shape differs.
        SDL_RenderSetLogicalSize(s.renderer, frame.width(), frame.height());
    }
    if (!s.convert) {
        // The image's own byte order (R, G, B, A) goes up as it is.
        if (SDL_UpdateTexture(s.texture, nullptr, frame.pixels(), frame.width() * 4) != 0) {
            Log::Error(SdlError("Window: cannot write the screen texture"));
            return false;
        }
        return true;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(s.texture, nullptr, &pixels, &pitch) != 0) {
        Log::Error(SdlError("Window: cannot write the screen texture"));
        return false;
    }
    const int w = frame.width(), h = frame.height();
    for (int y = 0; y < h; ++y) {
        const Color32* src = frame.Row(h - 1 - y);
        auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + static_cast<std::size_t>(y) * pitch);
        for (int x = 0; x < w; ++x)
            dst[x] = 0xff000000u | (Uint32{src[x].r} << 16) | (Uint32{src[x].g} << 8) | Uint32{src[x].b};
    }
    SDL_UnlockTexture(s.texture);
    return true;
}

bool Window::Present(const Image& frame, Image* readBack) {
    SDL_OWNS_ITS_ALLOCATIONS;
    State& s = S();
    if (!Upload(frame)) return false;
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);
    if (SDL_RenderCopyEx(s.renderer, s.texture, nullptr, nullptr, 0, nullptr,
                         s.convert ? SDL_FLIP_NONE : SDL_FLIP_VERTICAL) != 0) {
        Log::Error(SdlError("Window: cannot draw the screen"));
        return false;
    }
    bool ok = true;
    if (readBack) {
        // The whole window, in its own pixels.
        SDL_RenderSetLogicalSize(s.renderer, 0, 0);
        const int w = width(), h = height();
        std::vector<Uint32> buffer(static_cast<std::size_t>(w) * h);
        const int read = SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, buffer.data(), w * 4);
        SDL_RenderSetLogicalSize(s.renderer, frame.width(), frame.height());
        if (read != 0) {
            Log::Error(SdlError("Window: cannot read the window back"));
            ok = false;
        } else {
            readBack->Resize(w, h);
            for (int y = 0; y < h; ++y) {
                Color32* dst = readBack->Row(h - 1 - y);
                const Uint32* src = buffer.data() + static_cast<std::size_t>(y) * w;
                for (int x = 0; x < w; ++x)
                    dst[x] = Color32(static_cast<std::uint8_t>(src[x] >> 16), static_cast<std::uint8_t>(src[x] >> 8),
                                     static_cast<std::uint8_t>(src[x]), 255);
            }
        }
    }
    SDL_RenderPresent(s.renderer);
    return ok;
}
