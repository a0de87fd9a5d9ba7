#pragma once

struct Options;

// hydrant --park N: a paved square with wanderers on its navigation mesh, walking by their
// animation from point to point, for N frames; reports what they did. With --screenshot it
// writes a view across the square at the end.
class ParkCheck {
public:
    // Exit status: 0, or 1 when nobody could be set going or the screenshot not written.
    static int Run(const Options& options);
};
