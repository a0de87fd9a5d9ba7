/*
 * Checks the two halves of a gear change: Resolve decides whether a requested gear may be taken at
 * the current speed, and FromAction turns a gearbox control's action into such a request. Each row
 * sets up its own Drivetrain, so no gear, speed or grind flag carries over.
 */
#include <gtest/gtest.h>

#include "vehicle/Drivetrain.h"
#include "vehicle/GearRequest.h"

// The constructed ratios [-5, 0, 5, 3.2, 2.1, 1.4, 1]: reverse 0, neutral 1, first 2.
TEST(GearRequestTest, ReverseAndForwardAreRefusedWhileTheTruckRolls) {
    struct Case {
        const char* name;
        int gear;
        float velo;
        int request;
        int target;
        bool grind;
    };
    // Speed matters only when swapping between reverse and a forward gear, and the limit itself is
    // still allowed: 1.0 passes, 1.5 is refused. A refusal returns the current gear and raises
    // grindGears.
    const Case cases[] = {
        {"reverse from first at 1.5 m/s", 2, 1.5f, 0, 2, true},
        {"reverse from first at 0.9 m/s", 2, 0.9f, 0, 0, false},
        {"reverse from first at exactly 1 m/s", 2, 1.0f, 0, 0, false},
        {"first from reverse at 1.5 m/s", 0, 1.5f, 2, 0, true},
        {"fourth from reverse rolling", 0, 4.0f, 5, 0, true},
        {"first from neutral at speed", 1, 12.0f, 2, 2, false},
        {"reverse from neutral at speed", 1, 12.0f, 0, 0, false},
        {"neutral from third at speed", 4, 12.0f, 1, 1, false},
        {"second from third at speed", 4, 12.0f, 3, 3, false},
        {"no request", 4, 12.0f, GearRequest::kNone, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drivetrain d;
        d.gear = c.gear;
        d.velo = c.velo;
        EXPECT_EQ(GearRequest::Resolve(d, c.request), c.target);
        EXPECT_EQ(d.grindGears, c.grind);
    }
}

TEST(GearRequestTest, GearboxActionsAskOnlyForAChangeOfDirection) {
    struct Case {
        const char* name;
        int gear;
        bool direct;
        int value;
        int request;
    };
    // With direct set, the value is the gear itself. Otherwise 1 means forward, and 0 or -1 means
    // reverse.
    const Case cases[] = {
        {"a gear button", 4, true, 6, 6},
        {"forward from reverse", 0, false, 1, 2},
        {"forward from neutral", 1, false, 1, 2},
        {"forward while in a forward gear", 3, false, 1, GearRequest::kNone},
        {"reverse from a forward gear", 3, false, 0, 0},
        {"reverse from neutral", 1, false, -1, 0},
        {"reverse while in reverse", 0, false, 0, GearRequest::kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drivetrain d;
        d.gear = c.gear;
        EXPECT_EQ(GearRequest::FromAction(d, c.direct, c.value), c.request);
    }
}
