#pragma once

// The flash of a lamp shared by the turn signals and the beacons: 0.2 s rising from the dark
// level b to b + 1, 0.2 s bright, 0.2 s falling, 0.2 s dark (0.8 s in all). The ramps move by
// 5 x the step's time and stop at their ends; a hold ends at the first step after its 0.2 s. The cycle keeps its phase and level when its lamp
// is switched off and on again.
class BlinkCycle {
public:
    enum class Step {
        Holding,       // the hold has not ended yet: nothing changed
        Rising,        // the level rose
        ReachedTop,    // the level reached b + 1; the bright hold begins
        Falling,       // the level fell
        ReachedBottom  // the level reached b; the dark hold begins
    };

    float startValue = 0.01f;      // b, the dark level
    float intensityValue = 0.01f;  // the current level
    bool onphase = false;          // in the rising half
    float phaseTime = 0.0f;        // game time at which the current hold ends

    // Sets the dark level and puts the level there.
    void Reset(float darkLevel) { startValue = intensityValue = darkLevel; }
    // One step of dt seconds at game time now.
    Step Advance(float now, float dt);
    static bool Changed(Step s) { return s != Step::Holding; }
};
