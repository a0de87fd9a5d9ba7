/*
 * Plays a two-second clip on an Animation component and checks position, events and the finish
 * callback. Every test gets the same camera from Make and drives it with Play, PlayBackwards or a
 * seek. Where time has to pass, Frames advances it, and the outcome is read from the transform,
 * EventRecorder::journal and the finished list.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animation.h"
#include "platform/engine/Log.h"
#include "tests/platform/anim/AnimTestSupport.h"

namespace {
// A camera flight: the object itself slides from x 0 to 10 over two seconds and turns.
std::shared_ptr<AnimationClip> Flight() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "ToGarage";
    clip->wrapMode = WrapMode::ClampForever;
    clip->SetCurve("", "localPosition.x", AnimationCurve::Linear({{0.0f, 0.0f}, {2.0f, 10.0f}}));
    clip->SetRotationCurves("", {{0.0f, Quaternion::identity}, {2.0f, Quaternion::Euler(0, 90, 0)}});
    clip->AddEvent(1.0f, "Halfway");
    return clip;
}

class AnimationTest : public AnimTest {
protected:
    Animation* Make() {
        SceneObject* o = SceneObject::Create("Camera");
        o->AddComponent<EventRecorder>();
        auto* a = o->AddComponent<Animation>();
        a->AddClip(Flight());
        // The name is copied into a string because a string_view does not own its characters. The
        // lambda holds the fixture's address, so it must not be called after the fixture is gone.
        a->onFinished = [this](std::string_view clip) { finished.emplace_back(clip); };
        return a;
    }
    static float X(Animation* a) { return a->transform().localPosition().x; }
    std::vector<std::string> finished;
};
}  // namespace

TEST_F(AnimationTest, PlaysForwardsToTheEndAndReportsIt) {
    Animation* a = Make();
    EXPECT_FLOAT_EQ(a->length(), 2.0f);
    EXPECT_FALSE(a->isPlaying());
    ASSERT_TRUE(a->Play());
    EXPECT_TRUE(a->isPlaying());
    // The clip covers 5 units per second: five frames make 1.25 s and x = 6.25. The event at 1 s
    // has been passed, the end has not.
    Frames(5, 0.25f);
    EXPECT_NEAR(X(a), 6.25f, 1e-4f);
    EXPECT_EQ(EventRecorder::journal, std::vector<std::string>{"Halfway"});
    EXPECT_TRUE(finished.empty());
    Frames(3, 0.25f);  // reaches 2 s in the third
    EXPECT_NEAR(X(a), 10.0f, 1e-4f);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(finished, std::vector<std::string>{"ToGarage"});
    EXPECT_NEAR(Quaternion::Angle(a->transform().localRotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 0.1f);
    Frames(3, 0.25f);  // stays, and reports once
    EXPECT_EQ(finished.size(), 1u);
    EXPECT_EQ(EventRecorder::journal.size(), 1u);
}

TEST_F(AnimationTest, PlaysBackwardsFromTheEnd) {
    Animation* a = Make();
    a->PlayBackwards("ToGarage");
    EXPECT_NEAR(X(a), 10.0f, 1e-4f);  // shown at once
    EXPECT_TRUE(a->isPlayingBackwards());
    // Playback started at 2 s, so one second later it stands at 1 s, where x is 5 and the event is
    // met from the other side.
    Frames(4, 0.25f);
    EXPECT_NEAR(X(a), 5.0f, 1e-4f);
    EXPECT_EQ(EventRecorder::journal, std::vector<std::string>{"Halfway"});
    Frames(4, 0.25f);
    EXPECT_NEAR(X(a), 0.0f, 1e-4f);
    EXPECT_EQ(finished, std::vector<std::string>{"ToGarage"});
}

TEST_F(AnimationTest, SeeksToATimeOrAClampedFraction) {
    Animation* a = Make();
    // Fractions are clamped to 0..1: 0.25 means 0.5 s and x = 2.5, while 1.5 stops at the end with
    // x = 10.
    struct Case {
        float fraction, x;
    } cases[] = {{0.0f, 0.0f}, {0.25f, 2.5f}, {1.0f, 10.0f}, {1.5f, 10.0f}, {-2.0f, 0.0f}};
    for (const Case& c : cases) {
        a->SeekFraction(c.fraction);
        EXPECT_NEAR(X(a), c.x, 1e-4f) << c.fraction;
    }
    a->Seek(0.5f);
    EXPECT_NEAR(X(a), 2.5f, 1e-4f);
    a->Seek(9.0f);
    EXPECT_NEAR(a->time(), 2.0f, 1e-6f);
    EXPECT_FALSE(a->isPlaying());  // seeking does not start it
    // The seeks above jumped across the event at 1 s in both directions; moving the pose this way
    // fires nothing.
    EXPECT_TRUE(EventRecorder::journal.empty());
}

TEST_F(AnimationTest, AnUnknownClipIsRefused) {
    Animation* a = Make();
    LogCapture log;
    EXPECT_FALSE(a->Play("Nowhere"));
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_FLOAT_EQ(a->length("Nowhere"), 0.0f);
}
