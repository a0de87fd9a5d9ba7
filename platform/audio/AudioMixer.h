#pragma once
#include <vector>

class AudioSource;
class AudioListener;

// Mixes what the audio sources play into stereo sound, from where each source is in its clip
// (its time() and its sounding one-shots), so the sound follows the sources' state exactly. A
// source's clip plays at its pitch, resampled linearly, looping when it loops; its volume is
// effectiveVolume(), one-shots their own volume times the listener's. With spatialBlend above
// 0 the distance to the listener attenuates it (the rolloff between minDistance and
// maxDistance) and its side of the listener pans it.
class AudioMixer {
public:
    // Adds frames of sound from every active, enabled source into stereo (2 * frames floats,
    // cleared first) at rate samples per second.
    static void Mix(float* stereo, int frames, int rate);
    // One source alone, added into stereo.
    static void MixSource(const AudioSource& source, const AudioListener* listener, float* stereo, int frames,
                          int rate);
};
