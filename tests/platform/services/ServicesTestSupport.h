#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/services/ServiceAudio.h"

// Every test starts from an empty engine, with the audio pause recorded instead of wired.
class ServicesTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        Engine::Reset();
        audioPauses.clear();
        _previousHook = ServiceAudio::SetPauseHook([this](bool paused) { audioPauses.push_back(paused); });
        ServiceAudio::Pause(false);
        audioPauses.clear();
    }
    void TearDown() override {
        Engine::Reset();
        ServiceAudio::Pause(false);
        ServiceAudio::SetPauseHook(_previousHook);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Frame(kDt);
    }
    // Frames of kDt until `seconds` more of unscaled time have passed.
    static void RunFor(float seconds) { Frames(static_cast<int>(std::lround(seconds / kDt))); }

    std::vector<bool> audioPauses;

private:
    ServiceAudio::Hook _previousHook;
};
