#pragma once
#include <functional>
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

struct Options;
class Camera;
class Light;

// The frame loop of a check option (--effects-yard N, --walk N, ...): its N frames on the fixed
// frame time headless, or in the window when one is open. It ends early on SIGINT or SIGTERM, or
// when the window is closed or its quit key pressed; the last frame is the one the screenshot of
// the main camera shows. Every line it prints starts with the check's name.
class CheckRun {
public:
    CheckRun(const Options& options, const char* who, int frames);

    // The frame time of a headless run: --fixed-dt, else 1/60 s.
    float dt() const { return _dt; }
    // For a check whose script is written for one frame time: that one, headless and in the
    // window alike.
    void FixFrameTime(float dt) {
        _dt = dt;
        _fixed = true;
    }
    const char* who() const { return _who; }

    // Runs the frames; before(frame) and after(frame) (counted from 1) come either side of each.
    void Run(const std::function<void(int)>& after = {}, const std::function<void(int)>& before = {});
    // How many frames ran; all of them unless the run was stopped.
    int frames() const { return _frames; }
    bool finished() const { return _frames == _planned; }
    double wallSeconds() const { return _wallSeconds; }
    // "<who>: N frames, T s game time, W s wall time".
    void PrintTimes() const;

    // With --screenshot, writes the main camera's last frame there and prints "<who>: <done>
    // <file>" (done: "screenshot", "side view written to", ...). False, with a line on stderr,
    // when it cannot be written; a stopped run writes none and says so. True without --screenshot.
    bool WriteScreenshot(const std::string& done) const;
    // Resets the engine; the process's exit status: 128 + the signal when one stopped the run,
    // else `status`.
    static int Finish(int status);

    // A camera tagged as the main one, clearing to the sky, or to a solid colour.
    static Camera* MainCamera(const char* name);
    static Camera* MainCamera(const char* name, const Color& background);
    // A directional light turned to `euler`.
    static Light* Sun(const Vector3& euler);

private:
    const Options& _options;
    const char* _who;
    int _planned;
    float _dt;
    bool _fixed = false;
    int _frames = 0;
    double _wallSeconds = 0;
};
