#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/TweenAlpha.h"
#include "vehicle/AdjustSeatUI.h"
#include "vehicle/SeatAdjustable.h"
#include "vehicle/SeatPosition.h"

namespace {

// The truck's side: the eye point placed from the seat values, two camera points, a camera
// component and the handbrake.
class SeatTruck : public Behaviour, public SeatAdjustable {
public:
    Vector3 authoredEye{-0.5f, 2, 1};
    float seat[3] = {0.5f, 0.5f, 0.5f};
    // Starts as a copy of authoredEye, which must therefore be declared before it.
    Vector3 eye = authoredEye;
    // Starts away from 0, so both the switch to the driver's view and the return to this camera
    // can be seen.
    int camera = 1;
    bool handbrake = false;
    int toggles = 0;
    Behaviour* cameraScript = nullptr;

    void GetSeatAdjustments(float& updown, float& fwdbck, float& leftright) const override {
        updown = seat[0];
        fwdbck = seat[1];
        leftright = seat[2];
    }
    void AdjustSeat(float updown, float fwdbck, float leftright) override {
        seat[0] = updown;
        seat[1] = fwdbck;
        seat[2] = leftright;
        // Computed from the authored point each time, not from the current eye, so repeated slider
        // changes do not add up.
        eye = SeatPosition::EyePoint(authoredEye, updown, fwdbck, leftright);
    }
    int GetActiveCamera() const override { return camera; }
    int SetCamera(int index) override { return camera = index; }
    Behaviour* MainCameraScript() const override { return cameraScript; }
    // Flips the state and returns the new one. There is no direct "set", so a caller has to look
    // at HandBrakeEngaged first.
    bool ToggleHandBrake() override {
        handbrake = !handbrake;
        ++toggles;
        return handbrake;
    }
    bool HandBrakeEngaged() const override { return handbrake; }
};

class CameraScript : public Behaviour {};

class AdjustSeatUITest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        SceneObject* t = SceneObject::Create("truck");
        truck = t->AddComponent<SeatTruck>();
        truck->cameraScript = t->AddComponent<CameraScript>();
        SceneObject* d = SceneObject::Create("seat dialog");
        // Inactive while it is put together, so the dialog does not wake before its slider fields
        // are filled.
        d->SetActive(false);
        for (auto [slider, name] : {std::pair{&upDown, "UpDown"}, {&fwdBck, "FwdBck"}, {&leftRight, "LeftRight"}}) {
            SceneObject* s = SceneObject::Create(name);
            s->transform().SetParent(&d->transform());
            *slider = s->AddComponent<Slider>();
        }
        d->AddComponent<TweenAlpha>()->duration = 0.2f;
        dialog = d->AddComponent<AdjustSeatUI>();
        dialog->UpDown = upDown;
        dialog->FwdBck = fwdBck;
        dialog->LeftRight = leftRight;
        d->SetActive(true);  // wakes with its sliders bound
        // Leaves the dialog closed, the state in which each test calls Show.
        d->SetActive(false);
    }
    void TearDown() override { Engine::Reset(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Frame(0.02f);
    }
    SeatTruck* truck = nullptr;
    AdjustSeatUI* dialog = nullptr;
    Slider *upDown = nullptr, *fwdBck = nullptr, *leftRight = nullptr;
};

TEST(SeatPosition, EachValueMovesTheEyeUpToPointThreeEitherWay) {
    const Vector3 authored(-0.5f, 2, 1);
    struct Case {
        float updown, fwdbck, leftright;
        Vector3 offset;
    } cases[] = {
        {0.5f, 0.5f, 0.5f, {0, 0, 0}},        {1, 0.5f, 0.5f, {0, 0.3f, 0}},     {0, 0.5f, 0.5f, {0, -0.3f, 0}},
        {0.5f, 1, 0, {-0.3f, 0, 0.3f}},       {0.75f, 0.25f, 1, {0.3f, 0.15f, -0.15f}},
        {2, -1, 5, {0.3f, 0.3f, -0.3f}},      // outside 0..1: the nearest end, never out of the cab
    };
    for (const Case& c : cases) {
        const Vector3 got = SeatPosition::EyePoint(authored, c.updown, c.fwdbck, c.leftright) - authored;
        EXPECT_LT(Vector3::Distance(got, c.offset), 1e-5f) << c.updown << " " << c.fwdbck << " " << c.leftright;
    }
}

TEST_F(AdjustSeatUITest, ShowHoldsTheViewOnTheEyePointAndSlidersMoveItLive) {
    truck->seat[0] = 0.2f;
    bool completed = false;
    dialog->Show(*truck, [&] { completed = true; });
    EXPECT_TRUE(dialog->sceneObject().activeSelf());
    EXPECT_EQ(truck->camera, 0) << "the driver's eye point";
    EXPECT_FALSE(truck->cameraScript->enabled()) << "the view holds still";
    EXPECT_FLOAT_EQ(upDown->value(), 0.2f);
    EXPECT_FLOAT_EQ(fwdBck->value(), 0.5f);
    // (0.2 - 0.5) * 0.6 = -0.18. The test wrote the seat value without moving the eye, so Show
    // itself must have applied it.
    EXPECT_LT(Vector3::Distance(truck->eye, truck->authoredEye + Vector3(0, -0.18f, 0)), 1e-5f);
    leftRight->SetValue(1);
    fwdBck->SetValue(0);
    EXPECT_LT(Vector3::Distance(truck->eye, truck->authoredEye + Vector3(0.3f, -0.18f, -0.3f)), 1e-5f);
    dialog->OnReset();
    EXPECT_EQ(truck->eye, truck->authoredEye) << "reset: the authored place";
    EXPECT_FLOAT_EQ(leftRight->value(), 0.5f);
    dialog->OnContinue();
    EXPECT_TRUE(completed);
    EXPECT_EQ(truck->camera, 1);
    EXPECT_TRUE(truck->cameraScript->enabled());
    // 20 frames of 0.02 s make 0.4 s, twice the 0.2 s fade.
    Frames(20);
    EXPECT_FALSE(dialog->sceneObject().activeSelf()) << "hidden once faded out";
    upDown->SetValue(1);
    EXPECT_EQ(truck->eye, truck->authoredEye) << "closed: the sliders move nothing";
}

// With the brake already on, a blind toggle would release it, so both starting states are tried.
// The null callback shows that completion is optional.
TEST_F(AdjustSeatUITest, TheHandbrakeIsOnDuringTheDialogAndAsItWasAfter) {
    for (bool before : {false, true}) {
        truck->handbrake = before;
        dialog->Show(*truck, nullptr);
        EXPECT_TRUE(truck->handbrake) << before;
        dialog->OnContinue();
        EXPECT_EQ(truck->handbrake, before) << before;
    }
}

TEST_F(AdjustSeatUITest, ASecondContinueDoesNothing) {
    int completed = 0;
    dialog->Show(*truck, [&] { ++completed; });
    dialog->OnContinue();
    // A camera chosen after closing: a second restore would put 1 back here and toggle the
    // handbrake again.
    truck->camera = 3;
    dialog->OnContinue();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(truck->camera, 3);
    EXPECT_FALSE(truck->handbrake);
}

}  // namespace
