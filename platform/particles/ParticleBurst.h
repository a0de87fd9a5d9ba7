#pragma once

// A number of particles emitted at once, `time` seconds into each cycle of the system, in
// `cycles` repeats `interval` seconds apart (cycles 0: repeats for the whole cycle).
struct ParticleBurst {
    float time = 0;
    int count = 30;
    int cycles = 1;
    float interval = 0.01f;
};
