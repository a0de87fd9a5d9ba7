/*
 * Gives the engine tests a component that logs its moments and a fixture that resets the engine
 * around each test. Tests run frames with Frames, then compare what TakeJournal returns with the
 * expected order.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

// Writes "name:Moment" for every moment it receives into one shared journal.
class Recorder : public Behaviour {
public:
    // Static, so entries of all recorders interleave in the order they happened, and so it must be
    // cleared between tests.
    static inline std::vector<std::string> journal;
    static inline bool journalFixedSteps = false;  // most sequences leave them out
    std::string id;
    explicit Recorder(std::string name) : id(std::move(name)) {}

    void Note(const char* moment) { journal.push_back(id + ":" + moment); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override {
        if (journalFixedSteps) Note("FixedUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// Every test starts from an empty engine and leaves one behind.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        // Cleared after the reset, so anything the reset itself makes old recorders write is
        // dropped too.
        Recorder::journal.clear();
        Recorder::journalFixedSteps = false;
    }
    void TearDown() override { Engine::Reset(); }
    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) Engine::Frame(dt);
    }
};

// Empties the journal, so each call returns only what was noted since the last; the clear is
// needed because a moved-from vector has no guaranteed content.
inline std::vector<std::string> TakeJournal() {
    auto out = std::move(Recorder::journal);
    Recorder::journal.clear();
    return out;
}
