#pragma once
#include "platform/engine/Component.h"

// The ears of the scene (one on the main camera). pause stops every source's clock except
// those that ignore it; volume scales every source.
class AudioListener : public Behaviour {
public:
    static inline bool pause = false;
    static inline float volume = 1.0f;
};
