#pragma once

struct Options;

// hydrant --night-lamps N: a crossroads cell of the city at night. A fire truck's body drives up
// the street for N frames with its headlamps lit (glowing lamps and two spot lights on the road),
// the light bar's blue and red beacons flashing with the siren, the right turn signal blinking
// and a street lamp or two; the chase camera follows it. It prints the lamps' counts (flashes,
// clicks) and with --screenshot writes the view at the end.
class NightLamps {
public:
    // The process's exit status: 0, 1 when the screenshot cannot be written, 128 + the signal
    // when SIGINT or SIGTERM stopped it (after its summary).
    static int Run(const Options& options);
};
