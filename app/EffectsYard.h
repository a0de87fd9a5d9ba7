#pragma once

struct Options;

// hydrant --effects-yard N: a crossroads cell of the city with a house block and a wall. A hose
// jet (a particle system that collides) sprays the wall, a chimney smokes, rain falls, and a
// walker crosses the yard on the cell's navigation mesh around the house and back, for N
// frames. It prints the jet's hits on the wall (as the wall hears them) and the walker's
// trips; with --screenshot it writes the view at the end.
class EffectsYard {
public:
    // The process's exit status: 0, 1 when the screenshot cannot be written, 128 + the signal
    // when SIGINT or SIGTERM stopped it (after its summary).
    static int Run(const Options& options);
};
