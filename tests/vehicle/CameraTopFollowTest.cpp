/*
 * Checks the top-down camera, which moves up and back from its resting place as the truck gains
 * speed. The speed comes from a Drivetrain that the fixture owns and hands over through a
 * callback, so the tests set `velo` directly and run frames.
 */
#include "tests/vehicle/CameraTestSupport.h"
#include "vehicle/CameraTopFollow.h"
#include "vehicle/Drivetrain.h"

namespace {

class CameraTopFollowTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        cameraObject->transform().SetParent(&truck->transform());
        cameraObject->transform().SetLocalPosition({0, 12, -3});
        top = cameraObject->AddComponent<CameraTopFollow>();
        top->ZoomAmount = 8;
        top->MoveAmount = -4;
        top->drivetrain = [this]() -> const Drivetrain* { return &drivetrain; };
        top->Reset();
    }
    // The camera's shift from its resting place, in the truck's frame.
    Vector3 Offset() const { return cameraObject->transform().localPosition() - Vector3(0, 12, -3); }
    CameraTopFollow* top = nullptr;
    Drivetrain drivetrain;
};

TEST_F(CameraTopFollowTest, ShiftsWithTheSpeedAveragedOverTenFrames) {
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
    struct Step {
        // The steps build on one another, since the ten-frame average carries over. In the first,
        // five frames at 5 and five at 0 average 2.5, a quarter of the full speed of 10, which
        // gives a quarter of (0, 8, -4).
        float speed;
        int frames;
        Vector3 offset;
    } steps[] = {
        {5, 5, {0, 2, -1}},     // five of ten frames at half speed: a quarter
        {5, 5, {0, 4, -2}},     // ten frames at 5 m/s of 10: half
        {20, 10, {0, 8, -4}},   // above full speed counts as full
        {0, 10, {0, 0, 0}},     // standing: at rest again
    };
    for (const Step& s : steps) {
        drivetrain.velo = s.speed;
        for (int i = 0; i < s.frames; ++i) Engine::Frame(kStep);
        EXPECT_LT(Vector3::Distance(Offset(), s.offset), 1e-4f) << s.speed;
    }
}

TEST_F(CameraTopFollowTest, WithoutADrivetrainOrAFullSpeedItStaysPut) {
    top->MaxSpeed = 0;
    drivetrain.velo = 5;
    Drive(0.5f);
    EXPECT_LT(Offset().magnitude(), 1e-5f) << "a full speed of 0 counts nothing";
    top->MaxSpeed = 10;
    // With the full speed valid again, only the missing callback can keep the camera at rest.
    top->drivetrain = nullptr;
    top->Reset();
    Drive(0.5f);
    EXPECT_LT(Offset().magnitude(), 1e-5f);
}

}  // namespace
