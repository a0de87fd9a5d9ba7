/*
 * Feeds stereo floats to one SDL device by queueing. A successful Open starts SDL's audio
 * subsystem and Close stops it, so the two must stay paired. While closed, Queue and Clear do
 * nothing and queuedFrames is 0.
 */
#include "platform/window/SdlAudioOutput.h"

#include <SDL.h>

bool SdlAudioOutput::Open(std::string& error) {
    if (_device) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("cannot start SDL's audio: ") + SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    // The final 0 allows no changes to the format, so SDL converts for the hardware where needed.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!_device) {
        error = std::string("cannot open the sound device: ") + SDL_GetError();
        // Undoes the start above, as Close returns early without a device.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    _rate = have.freq;
    // SDL opens devices paused.
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void SdlAudioOutput::Close() {
    if (!_device) return;
    SDL_CloseAudioDevice(_device);
    _device = 0;
    _rate = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioOutput::driver() const {
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

int SdlAudioOutput::queuedFrames() const {
    // A frame is two 4-byte floats, so 8192 queued bytes are 1024 frames.
    return _device ? static_cast<int>(SDL_GetQueuedAudioSize(_device) / (2 * sizeof(float))) : 0;
}

void SdlAudioOutput::Queue(const float* stereo, int frames) {
    if (_device && frames > 0)
        SDL_QueueAudio(_device, stereo, static_cast<Uint32>(frames) * 2 * static_cast<Uint32>(sizeof(float)));
}

void SdlAudioOutput::Clear() {
    if (_device) SDL_ClearQueuedAudio(_device);
}
