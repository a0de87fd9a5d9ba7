/*
 * Steps a VehicleMirror through chosen frame numbers and checks on which of them it renders, when
 * it only keeps its schedule, and when it switches itself off. The fixture builds a fresh scene
 * for each test, and Run calls Step directly, so the schedule tests pick their own frame numbers
 * instead of using the engine's. OnBecameVisible must come before any frame that is expected to
 * render. The last test goes through Engine::Frame instead, where the setting comes from
 * LocalPlayer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/LocalPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "vehicle/VehicleMirror.h"

// A mirror whose glass faces back (up axis -z), its camera rendering into a small texture.
class VehicleMirrorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        // One test writes MirrorMode on this shared instance; without the reset the value would
        // carry over into the next test.
        LocalPlayer::ResetInstance();
        glass = SceneObject::Create("Mirror");
        glass->transform().SetRotation(Quaternion::FromToRotation(Vector3::up, Vector3::back));
        SceneObject* eye = SceneObject::Create("MirrorCamera", &glass->transform());
        camera = eye->AddComponent<Camera>();
        camera->targetTexture = RenderTexture::Create(8, 8);
        mirror = glass->AddComponent<VehicleMirror>();
        Engine::Frame(1.0f / 60.0f);  // the first frame: the mirror takes its camera
    }
    void TearDown() override {
        Engine::Reset();
        LocalPlayer::ResetInstance();
    }
    // The frames in first..last on which the mirror rendered.
    std::vector<int> Run(int first, int last, Vector3 view, bool on = true) {
        std::vector<int> frames;
        for (int f = first; f <= last; ++f)
            if (mirror->Step(f, view, on)) frames.push_back(f);
        return frames;
    }

    SceneObject* glass = nullptr;
    Camera* camera = nullptr;
    VehicleMirror* mirror = nullptr;
};

TEST_F(VehicleMirrorTest, RendersOnItsScheduleWhileFacingTheViewer) {
    EXPECT_FALSE(camera->enabled()) << "kept disabled, rendered on demand";
    EXPECT_TRUE(Run(0, 5, Vector3::forward).empty()) << "not on screen";

    struct Case {
        const char* name;
        int rate, seed, visibleAt;
        Vector3 view;
        std::vector<int> renders;
        int nextAfter;
    };
    const Vector3 side = Quaternion::Euler(0, 70, 0) * Vector3::back;  // 70 degrees from the normal
    const Vector3 wide = Quaternion::Euler(0, 111, 0) * Vector3::back;
    // The first stepped frame fixes the schedule: the next multiple of the seed, that frame
    // included, plus one rate. Seed 4 and rate 3 from frame 10 give 12 + 3 = 15, then 18 and 21,
    // with 24 next. A view at too small an angle skips the rendering but still moves the due frame
    // on, so those cases end at 22 too.
    const Case cases[] = {
        {"every third frame", 3, 1, 10, Vector3::forward, {13, 16, 19}, 22},
        {"waits for a multiple of its seed", 3, 4, 10, Vector3::forward, {15, 18, 21}, 24},
        {"every frame", 1, 1, 10, Vector3::forward, {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}, 22},
        {"looking the way the glass faces: schedule only", 3, 1, 10, Vector3::back, {}, 22},
        {"110 degrees or less: schedule only", 3, 1, 10, side, {}, 22},
        {"just past 110 degrees", 3, 1, 10, wide, {13, 16, 19}, 22},
        {"a rate of 0 renders every frame", 0, 0, 10, Vector3::forward, {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mirror->UpdateRate = c.rate;
        mirror->CameraStartSeed = c.seed;
        // The case before left the next due frame at 22; becoming visible has to discard it, as
        // this case steps from frame 10 again.
        mirror->OnBecameVisible();
        // The counter runs on across the cases, so only the difference belongs to this one.
        const int before = mirror->Renders();
        EXPECT_EQ(Run(c.visibleAt, 21, c.view), c.renders);
        EXPECT_EQ(mirror->Renders() - before, static_cast<int>(c.renders.size()));
        EXPECT_EQ(mirror->NextFrame(), c.nextAfter);
        mirror->OnBecameInvisible();
        EXPECT_TRUE(Run(22, 30, Vector3::forward).empty()) << "idle off screen";
    }
}

TEST_F(VehicleMirrorTest, ComingBackOnScreenResynchronisesAndMirrorsOffSwitchItOff) {
    mirror->UpdateRate = 2;
    mirror->CameraStartSeed = 5;
    mirror->OnBecameVisible();
    EXPECT_EQ(Run(3, 9, Vector3::forward), (std::vector<int>{7, 9}));
    mirror->OnBecameInvisible();
    mirror->OnBecameVisible();
    // The old schedule would have rendered on 11; the new one gives 15 + 2 = 17.
    EXPECT_EQ(Run(11, 19, Vector3::forward), (std::vector<int>{17, 19})) << "starts again from the next multiple of 5";

    // Frame 20 is not due, the next one being 21, so switching off does not wait for the schedule.
    EXPECT_TRUE(Run(20, 20, Vector3::forward, false).empty());
    EXPECT_FALSE(glass->activeSelf()) << "mirrors switched off: the mirror goes for the rest of the scene";
}

TEST_F(VehicleMirrorTest, TheFrameReadsTheMirrorSetting) {
    mirror->OnBecameVisible();
    LocalPlayer::Instance().MirrorMode = 1;  // on
    for (int i = 0; i < 4; ++i) Engine::Frame(1.0f / 60.0f);
    EXPECT_TRUE(glass->activeSelf());
    LocalPlayer::Instance().MirrorMode = 2;  // off
    Engine::Frame(1.0f / 60.0f);
    EXPECT_FALSE(glass->activeSelf());
}
