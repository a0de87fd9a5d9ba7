#pragma once
#include <vector>

#include "platform/engine/Component.h"

// The ears of the scene (one on the main camera). pause stops every source's clock except
// those that ignore it; volume scales every source. Sounds are heard from the first active
// and enabled listener.
class AudioListener : public Behaviour {
public:
    AudioListener();
    ~AudioListener() override;

    static inline bool pause = false;
    static inline float volume = 1.0f;

    // The listener sounds are heard from; none when no listener is active and enabled.
    static AudioListener* Current();
};
