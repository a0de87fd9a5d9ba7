#pragma once
#include <cstdint>
#include <string>

#include "platform/audio/AudioOutput.h"

// The sound device through SDL's audio: 48 kHz stereo floats, queued (no callback), so the
// frames mix on the main thread and the device plays what they queued.
class SdlAudioOutput : public AudioOutput {
public:
    // Opens the default device and starts it; false with error set when there is none.
    bool Open(std::string& error);
    void Close();
    bool IsOpen() const { return _device != 0; }
    std::string driver() const;

    int sampleRate() const override { return _rate; }
    int queuedFrames() const override;
    void Queue(const float* stereo, int frames) override;
    void Clear() override;

private:
    std::uint32_t _device = 0;
    int _rate = 0;
};
