#pragma once
#include "platform/engine/SystemOrder.h"

// A part of the engine outside the core (physics, input, particles, rendering) that takes its turn in the
// frame. Systems register with Engine::AddSystem and are called in the order of their place in
// SystemOrder.
class EngineSystem {
public:
    explicit EngineSystem(SystemOrder place) : order(place) {}
    virtual ~EngineSystem() = default;
    const SystemOrder order;

    // Inside each fixed step, after FixedUpdate: advance the simulation, report contacts.
    virtual void FixedStep(float) {}
    // Before Update.
    virtual void SampleInput() {}
    // After Update, routines and timers, before LateUpdate: animation.
    virtual void Animate() {}
    // After LateUpdate, before rendering: particles move and report their collisions.
    virtual void LateStep() {}
    // After LateUpdate and the late steps: draw, report visibility changes.
    virtual void Render() {}
    // When the engine is reset (tests): drop all state.
    virtual void OnReset() {}
};
