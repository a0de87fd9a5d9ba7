#pragma once
#include <string_view>

struct Options;

// hydrant --world-tour N: loads the city map with the city's cell and prop templates, spawns a
// tracked point on the road graph and drives it through the streets at 20 m/s for N frames,
// moving the world origin along with it, then prints what streamed: cells made live and
// released, the pools per template, the origin shifts and the frame rate of the run. With
// --screenshot it writes a top-down view over the point at the end.
class WorldTour {
public:
    static constexpr std::string_view kMap = "VXCity.json";
    static constexpr float kSpeed = 20.0f;
    // The origin follows the point once it is this many cells away from it.
    static constexpr int kOriginCells = 3;

    // The process's exit status: 0 after a tour, 1 when the map cannot be loaded or spawned in
    // or the screenshot cannot be written, 128 + the signal when SIGINT or SIGTERM stopped it
    // (after its summary).
    static int Run(const Options& options);
};
