#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vehicle/DrivetrainClutch.h"

namespace {

// Engine and drive side after a step with drag d, as the drivetrain applies it.
struct After {
    float engine, clutch;
};
After Apply(float engine, float clutch, float ie, float id, float ratio, float wheelImpulse, float net, float d) {
    return {engine + (net - d) / ie, clutch + ratio * (wheelImpulse + d * ratio) / id};
}

}  // namespace

TEST(DrivetrainClutch, DragBringsBothSidesToOneSpeedWithinWhatTheClutchCarries) {
    constexpr float dt = 0.02f;
    struct Case {
        float position, maxTorque, engine, clutch, wheelImpulse, net;
        bool locks;  // both sides end at one speed
    } cases[] = {
        {1.0f, 1e6f, 200.0f, 100.0f, -5.0f, 2.0f, true},   // engine faster: drags the wheels up
        {1.0f, 1e6f, 80.0f, 150.0f, 0.0f, 1.0f, true},     // wheels faster: the engine brakes them
        {1.0f, 500.0f, 300.0f, 0.0f, 0.0f, 0.0f, false},   // a standing start slips at full torque
        {0.25f, 500.0f, 300.0f, 0.0f, 0.0f, 0.0f, false},  // a quarter closed: a quarter of it
        {0.0f, 500.0f, 300.0f, 0.0f, 0.0f, 0.0f, false},   // open: nothing
    };
    const float ie = 1.2f, id = 40.0f, ratio = 12.0f;
    for (const Case& c : cases) {
        DrivetrainClutch clutch;
        clutch.maxTorque = c.maxTorque;
        clutch.position = c.position;
        const float d = clutch.GetDragImpulse(c.engine, c.clutch, ie, id, ratio, c.wheelImpulse, c.net, dt);
        EXPECT_FLOAT_EQ(clutch.speedDiff, c.engine - c.clutch);
        EXPECT_LE(std::fabs(d), c.maxTorque * c.position * dt * 1.0001f) << c.position;
        const After a = Apply(c.engine, c.clutch, ie, id, ratio, c.wheelImpulse, c.net, d);
        if (c.locks) {
            EXPECT_NEAR(a.engine, a.clutch, 1e-2f) << c.engine << " " << c.clutch;
        } else {
            EXPECT_FLOAT_EQ(std::fabs(d), c.maxTorque * c.position * dt) << c.position;
            // Slipping never overshoots: the faster side stays faster.
            EXPECT_GE(a.engine - a.clutch, 0.0f) << c.position;
        }
    }
}

TEST(DrivetrainClutch, NoInertiaOrNoNumberGivesNoDrag) {
    DrivetrainClutch clutch;
    clutch.maxTorque = 1000.0f;
    clutch.position = 1.0f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(clutch.GetDragImpulse(100, 0, 0.0f, 10.0f, 5.0f, 0, 0, 0.02f), 0.0f);
    EXPECT_EQ(clutch.GetDragImpulse(100, 0, 1.0f, 0.0f, 5.0f, 0, 0, 0.02f), 0.0f);
    EXPECT_EQ(clutch.GetDragImpulse(nan, 0, 1.0f, 10.0f, 5.0f, 0, 0, 0.02f), 0.0f);
}
