#pragma once

struct Options;

// hydrant --panel-drive MODE: the test truck on a flat road, driven for 16 s of game time
// through one driver panel (axis, buttons, tilt, wheel or gamepad) by a scripted hand: the
// accelerator for 6 s while steering right for the first 2, then the brake held for 10 s, so
// the truck stops and, after a second at rest, the automatic gearbox's brake pedal backs it up.
// Prints every half second what the panel gives (throttle, brake, steering) and what the truck
// does (gear, speed, reversing).
class PanelDrive {
public:
    static constexpr float kSeconds = 16.0f;
    // Exit status 0, or 128 + the signal when SIGINT or SIGTERM stopped it.
    static int Run(const Options& options);
};
