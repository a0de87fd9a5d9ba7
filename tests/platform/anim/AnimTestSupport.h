#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

// Records the events it is sent (and takes only the names it knows).
class EventRecorder : public Behaviour {
public:
    static inline std::vector<std::string> journal;
    std::vector<std::string> known;
    bool OnAnimationEvent(std::string_view name) override {
        journal.emplace_back(name);
        return known.empty() || std::find(known.begin(), known.end(), name) != known.end();
    }
};

class AnimTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        EventRecorder::journal.clear();
    }
    void TearDown() override { Engine::Reset(); }
    static void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) Engine::Frame(dt);
    }

    // A clip that holds the child "Bone" at x = value for one second.
    static std::shared_ptr<AnimationClip> Hold(const std::string& name, float value, WrapMode wrap = WrapMode::Loop) {
        auto clip = std::make_shared<AnimationClip>();
        clip->name = name;
        clip->wrapMode = wrap;
        clip->SetCurve("Bone", "localPosition.x", AnimationCurve::Linear({{0.0f, value}, {1.0f, value}}));
        clip->SetLength(1.0f);
        return clip;
    }
    // x runs from 0 to 1 over the second.
    static std::shared_ptr<AnimationClip> Ramp(const std::string& name, WrapMode wrap) {
        auto clip = std::make_shared<AnimationClip>();
        clip->name = name;
        clip->wrapMode = wrap;
        clip->SetCurve("Bone", "localPosition.x", AnimationCurve::Linear({{0.0f, 0.0f}, {1.0f, 1.0f}}));
        return clip;
    }

    // A library holding `clips` and one controller read from JSON.
    std::shared_ptr<AnimatorController> Controller(const std::vector<std::shared_ptr<AnimationClip>>& clips,
                                                   const std::string& json) {
        for (const auto& c : clips) library.AddClip(c);
        EXPECT_TRUE(library.AddControllerJson(json, "test"));
        return library.Controller("Test");
    }

    // An object with a child "Bone" and an animator playing `controller`.
    static Animator* Figure(std::shared_ptr<AnimatorController> controller, const std::string& name = "Figure") {
        SceneObject* o = SceneObject::Create(name);
        SceneObject::Create("Bone", &o->transform());
        auto* a = o->AddComponent<Animator>();
        a->SetController(std::move(controller));
        return a;
    }
    static float BoneX(Animator* a) { return a->transform().Find("Bone")->localPosition().x; }

    AnimationLibrary library;
};
