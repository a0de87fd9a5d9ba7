/*
 * Steps the engine through a planned number of frames, then reports on them. Run comes first,
 * because the frame count and wall time it stores are what PrintTimes and WriteScreenshot read.
 * Finish comes last, since it resets the engine. The static helpers build a camera and a light for
 * the scene before the loop starts.
 */
#include "app/CheckRun.h"

#include <chrono>
#include <cstdio>

#include "app/Options.h"
#include "app/StopSignal.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSystem.h"
#include "platform/window/Window.h"
#include "platform/window/WindowLoop.h"

// The options are held by reference and the name as a bare pointer, so both must outlive this
// object.
CheckRun::CheckRun(const Options& options, const char* who, int frames)
    : _options(options), _who(who), _planned(frames), _dt(options.fixedDt > 0 ? options.fixedDt : 1.0f / 60.0f) {}

void CheckRun::Run(const std::function<void(int)>& after, const std::function<void(int)>& before) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const bool windowed = Window::IsOpen();
    const bool screenshot = !_options.screenshot.empty();
    _frames = 0;
    // Stop requests are tested between frames, so a frame once begun completes with its after
    // callback, and _frames holds the last one run.
    for (int frame = 1; frame <= _planned && !StopSignal::Received() && !Engine::QuitRequested(); ++frame) {
        _frames = frame;
        // Raised before the last planned frame is drawn. A run stopped earlier has captured no
        // picture, which is why WriteScreenshot asks finished() first.
        if (frame == _planned && screenshot) RenderSystem::captureScreen = true;
        if (before) before(frame);
        // The window keeps the real clock unless a fixed frame time is asked for.
        if (windowed)
            WindowLoop::Frame(_fixed ? _dt : _options.fixedDt);
        else
            Engine::Frame(_dt);
        if (after) after(frame);
    }
    _wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
}

void CheckRun::PrintTimes() const {
    std::printf("%s: %d frames, %.1f s game time, %.6f s wall time\n", _who, _frames, static_cast<double>(Time::time),
                _wallSeconds);
}

bool CheckRun::WriteScreenshot(const std::string& done) const {
    if (_options.screenshot.empty()) return true;
    const std::string file = _options.screenshot.string();
    if (!finished()) {
        std::printf("%s: stopped before the last frame; no screenshot written\n", _who);
        // Being stopped is no write failure, so the caller's status stays 0.
        return true;
    }
    if (!RenderSystem::WriteScreenshot(_options.screenshot)) {
        std::fprintf(stderr, "%s: no screenshot written to %s\n", _who, file.c_str());
        return false;
    }
    std::printf("%s: %s %s\n", _who, done.c_str(), file.c_str());
    return true;
}

int CheckRun::Finish(int status) {
    const int signal = StopSignal::Received();
    Engine::Reset();
    // The signal outranks status: a check that both failed and was stopped reports the signal.
    return signal ? StopSignal::ExitStatus(signal) : status;
}

Camera* CheckRun::MainCamera(const char* name) {
    SceneObject* view = SceneObject::Create(name);
    view->tag = "MainCamera";
    return view->AddComponent<Camera>();
}

Camera* CheckRun::MainCamera(const char* name, const Color& background) {
    Camera* camera = MainCamera(name);
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = background;
    return camera;
}

Light* CheckRun::Sun(const Vector3& euler) {
    SceneObject* sun = SceneObject::Create("Sun");
    sun->transform().SetEulerAngles(euler);
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    return light;
}
