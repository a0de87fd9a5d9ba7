/*
 * Checks that a recorder samples the poses of a set of objects while frames run and can put them
 * back at a chosen moment. The fixture moves a truck and a crane along a path computed from the
 * step number, so the expected pose of a step can be worked out again after playback. A test poses
 * the objects, calls Record, runs frames, calls Stop and then ShowTime, which takes a fraction of
 * the recording from 0 to 1. The remaining tests cover time offsets, very short or empty
 * recordings and objects that vanish midway.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "vehicle/SceneRecorder.h"

namespace {

// A recorder on a truck with a wheel below it, and a crane beside it; the poses follow a known
// path: step j puts the truck at P(j) turned by R(j).
class SceneRecorderTest : public ::testing::Test {
protected:
    // The wheel is left out of Objects on purpose: it has to be found as a child of the truck. The
    // frame at the end must run before a test records, since it starts the recorder.
    void SetUp() override {
        Engine::Reset();
        truck = SceneObject::Create("truck");
        wheel = SceneObject::Create("wheel");
        wheel->transform().SetParent(&truck->transform());
        wheel->transform().SetLocalPosition({1, -0.5f, 2});
        crane = SceneObject::Create("crane");
        recorder = truck->AddComponent<SceneRecorder>();
        recorder->Objects = {&truck->transform(), &crane->transform()};
        Engine::Frame(kStep);  // the recorder starts
    }
    void TearDown() override { Engine::Reset(); }

    static Vector3 P(int j) { return {j * 0.5f, std::sin(j * 0.1f), j * 0.25f}; }
    static Quaternion R(int j) { return Quaternion::Euler(0, j * 3.0f, 0); }
    // The crane is skipped once a test has destroyed it and set the pointer to null.
    void Pose(int j) {
        truck->transform().SetPositionAndRotation(P(j), R(j));
        if (crane) crane->transform().SetPosition(P(j) * -1.0f);
    }
    // Records steps 1..n after the pose of step 0, then stops.
    void RecordPath(int n) {
        Pose(0);
        // Record takes a sample at once, so the pose of step 0 must be in place before it. Each
        // later pose is set before its frame so that the frame samples it; n frames therefore give
        // n + 1 samples.
        recorder->Record(0);
        for (int j = 1; j <= n; ++j) {
            Pose(j);
            Engine::Frame(kStep);
        }
        recorder->Stop();
    }
    static constexpr float kStep = 0.02f;
    SceneObject *truck = nullptr, *wheel = nullptr, *crane = nullptr;
    SceneRecorder* recorder = nullptr;
};

TEST_F(SceneRecorderTest, RecordsEveryObjectAndItsDescendantsOnce) {
    // The wheel is now reachable twice, through the truck and by itself, yet there must still be
    // three lists and not four.
    recorder->Objects.push_back(&wheel->transform());  // also below the truck
    const auto& samples = recorder->Samples();
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_EQ(samples[0].first.get(), &truck->transform());
    EXPECT_EQ(samples[1].first.get(), &wheel->transform()) << "depth first, children after their parent";
    EXPECT_EQ(samples[2].first.get(), &crane->transform());
}

TEST_F(SceneRecorderTest, RoundTripPutsEveryObjectWhereItWasAtEachStep) {
    constexpr int n = 50;
    RecordPath(n);
    const auto* own = recorder->SamplesOf(truck->transform());
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(own->size(), static_cast<std::size_t>(n + 1)) << "1 s at 0.02 s: 51 samples";
    EXPECT_FALSE(recorder->enabled());
    // Moves everything well away from the recorded path, so that a ShowTime that did nothing would
    // fail the checks below.
    Pose(n + 20);  // moved on since
    for (int k : {0, 1, 7, 25, 49, 50}) {
        // Turns a sample's absolute time into the fraction ShowTime takes: sample 25 lies 0.5 s
        // into the 1 s recording, which gives 0.5.
        const float time = ((*own)[k].time - recorder->StartTime()) / (recorder->EndTime() - recorder->StartTime());
        recorder->ShowTime(time);
        EXPECT_LT(Vector3::Distance(truck->transform().position(), P(k)), 1e-3f) << k;
        EXPECT_LT(Quaternion::Angle(truck->transform().rotation(), R(k)), 0.05f) << k;
        EXPECT_LT(Vector3::Distance(crane->transform().position(), P(k) * -1.0f), 1e-3f) << k;
        // The wheel's world position follows from its parent: its local offset turned by the
        // truck's rotation, then added to the truck's position.
        EXPECT_LT(Vector3::Distance(wheel->transform().position(), P(k) + R(k) * Vector3(1, -0.5f, 2)), 1e-3f) << k;
    }
}

TEST_F(SceneRecorderTest, ShowTimeClampsToTheRecordingsEnds) {
    RecordPath(20);
    struct Case {
        // Fractions outside 0 to 1 land on the nearer end, and NaN, which compares false with
        // everything, has to land on the first step.
        float time;
        int step;
    } cases[] = {{0, 0}, {1, 20}, {-3, 0}, {7, 20}, {NAN, 0}};
    for (const Case& c : cases) {
        recorder->ShowTime(c.time);
        EXPECT_LT(Vector3::Distance(truck->transform().position(), P(c.step)), 1e-3f) << c.time;
    }
}

TEST_F(SceneRecorderTest, AnOffsetFillsTheListsWithThePoseOfNow) {
    Pose(3);
    recorder->Record(0.5f);
    const auto* own = recorder->SamplesOf(truck->transform());
    // At 0.02 s a step, an offset of 0.5 s makes 0.5 / 0.02 = 25 copies. They share one time
    // stamp, 0.5 + 0.02 = 0.52 s before now, while StartTime is 0.5 - 0.02 = 0.48 s after now.
    ASSERT_EQ(own->size(), 26u) << "25 copies, then the sample of now";
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ((*own)[i].pos, P(3));
        EXPECT_FLOAT_EQ((*own)[i].time, (*own)[0].time);
    }
    EXPECT_NEAR((*own)[0].time, Time::time - 0.52f, 1e-5f);
    EXPECT_NEAR(recorder->StartTime(), Time::time + 0.48f, 1e-5f);
    recorder->Record(0);  // a new recording empties the lists
    EXPECT_EQ(recorder->SamplesOf(truck->transform())->size(), 1u);
}

// A single sample spans no time, so the fraction cannot select anything and each value must give
// the same pose.
TEST_F(SceneRecorderTest, OneSampleShowsThatSample) {
    Pose(4);
    recorder->Record(0);
    recorder->Stop();
    Pose(9);
    for (float t : {0.0f, 0.5f, 1.0f}) {
        recorder->ShowTime(t);
        EXPECT_LT(Vector3::Distance(truck->transform().position(), P(4)), 1e-4f) << t;
    }
}

TEST_F(SceneRecorderTest, WithoutSamplesOrItsOwnObjectShowTimeDoesNothing) {
    // Never recorded: empty lists.
    Pose(2);
    recorder->ShowTime(0.5f);
    EXPECT_EQ(truck->transform().position(), P(2));
    // Its own object not among the recorded ones.
    SceneObject* other = SceneObject::Create("other");
    auto* stray = other->AddComponent<SceneRecorder>();
    // This recorder sits on an object that is not in its own list. The crane does get recorded,
    // but ShowTime must leave it where it was moved to afterwards.
    stray->Objects = {&crane->transform()};
    Engine::Frame(kStep);
    crane->transform().SetPosition({1, 2, 3});
    stray->Record(0);
    Engine::Frame(kStep);
    stray->Stop();
    crane->transform().SetPosition({4, 5, 6});
    stray->ShowTime(0);
    EXPECT_EQ(crane->transform().position(), Vector3(4, 5, 6));
    // Nothing listed at all.
    auto* empty = SceneObject::Create("empty")->AddComponent<SceneRecorder>();
    // The offset is not zero, so filling the lists in advance is also tried with no list to fill.
    empty->Record(0.3f);
    empty->Stop();
    empty->ShowTime(0.5f);
    EXPECT_TRUE(empty->Samples().empty());
}

TEST_F(SceneRecorderTest, AnObjectDestroyedWhileRecordedIsLeftOut) {
    Pose(0);
    recorder->Record(0);
    Pose(1);
    Engine::Frame(kStep);
    SceneObject::Destroy(crane);
    // Pose tests this pointer, so it must be cleared before the next call. The truck's samples
    // have to go on through step 5 regardless.
    crane = nullptr;
    for (int j = 2; j <= 5; ++j) {
        Pose(j);
        Engine::Frame(kStep);
    }
    recorder->Stop();
    recorder->ShowTime(1);
    EXPECT_LT(Vector3::Distance(truck->transform().position(), P(5)), 1e-3f);
}

}  // namespace
