#pragma once
#include <cstdlib>

// SDL without a display, a sound card or GL: the offscreen video driver, the dummy audio
// driver and the software renderer, so window tests run on any machine.
inline void UseHeadlessSdl() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
}

inline void ClearHeadlessSdl() {
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_RENDER_DRIVER");
}
