#pragma once

// The truck's physical sounds as plain values for the audio side, renewed every physics step
// (volumes 0..1, pitches around 1). The sound controller turns them into playing sources.
struct CarSounds {
    // Tyres rolling on the ground: louder and higher with speed, silent in the air.
    float rollingVolume = 0.0f;
    float rollingPitch = 1.0f;
    // Tyres sliding (wheelspin, locked brakes, cornering past the peak).
    float skidVolume = 0.0f;
    float skidPitch = 1.0f;
    // Impacts: each new hit counts up crashCount and sets crashVolume (0..1 of the impact
    // speed); crashHighSpeed tells the hard from the soft clip.
    int crashCount = 0;
    float crashVolume = 0.0f;
    bool crashHighSpeed = false;
    // The body grinding along something it hit while it keeps moving; fades out after the hit.
    float scrapeVolume = 0.0f;
    // Air rushing past: from about 30 km/h up.
    float windVolume = 0.0f;
    float windPitch = 1.0f;
    // Gear whine of the drive line: follows the drive shaft's speed, louder in reverse.
    float transmissionVolume = 0.0f;
    float transmissionPitch = 1.0f;
};
