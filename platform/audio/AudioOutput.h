#pragma once

// Where mixed sound goes: a sound device (the window's) or a test's recorder. Without one
// installed, audio is state only. Sound is interleaved stereo floats, -1 to 1.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual int sampleRate() const = 0;
    // Stereo frames waiting to be played.
    virtual int queuedFrames() const = 0;
    virtual void Queue(const float* stereo, int frames) = 0;
    // Drops what waits (after the queue ran far ahead).
    virtual void Clear() = 0;

    // The output the audio system mixes into; nullptr for none. Not owned.
    static void Install(AudioOutput* output);
    static AudioOutput* Current();
};
