#pragma once

struct Options;

// hydrant --walk N: stands a pedestrian (the shared skeleton, its skinned body and the
// pedestrian controller from content/anim) on a floor and walks it for N frames through the
// locomotion driver, then reports how far root motion carried it and the pose of its legs.
// With --screenshot it writes a side view of the figure, posed mid-stride, at the end.
class WalkCheck {
public:
    // Exit status: 0, or 1 when the controller cannot be loaded or the screenshot written.
    static int Run(const Options& options);
};
