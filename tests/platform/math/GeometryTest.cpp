/*
 * Checks Rect, Bounds, Plane and Ray on small shapes whose answers can be worked out by hand. The
 * edge rules differ between types: a Rect leaves out its far edges and rectangles that merely
 * touch do not overlap, while a Bounds includes its surface and touching boxes intersect. The
 * Bounds test grows one box step by step, so its statements depend on their order.
 */
#include <gtest/gtest.h>

#include "platform/math/Bounds.h"
#include "platform/math/Plane.h"
#include "platform/math/Ray.h"
#include "platform/math/Rect.h"
#include "tests/platform/math/MathTestUtil.h"

TEST(Rect, ContainsIsHalfOpen) {
    struct Case {
        Vector2 p;
        bool inside;
    };
    // The mirrored rectangle covers x from 10 to 15 and y from 20 to 28 like the others. Its near
    // corner (10, 20) must still be inside and x = 15 outside, although 15 is the x it was given.
    const Case cases[] = {{{10, 20}, true},  {{14.9f, 27.9f}, true}, {{15, 25}, false},
                          {{12, 28}, false}, {{9.99f, 22}, false},   {{12, 24}, true}};
    // The same area given three ways, the last one mirrored.
    for (Rect r : {Rect(10, 20, 5, 8), Rect::MinMaxRect(10, 20, 15, 28), Rect(15, 28, -5, -8)}) {
        for (const Case& c : cases)
            EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << "," << c.p.y << " width " << r.width;
    }
    // The centre is converted to a Vector3 with z = 0 so that Near can compare it.
    EXPECT_TRUE(Near(Vector3(Rect(10, 20, 5, 8).center()), {12.5f, 24, 0}));
}

TEST(Rect, OverlapsNeedsSharedArea) {
    Rect a(0, 0, 10, 10);
    struct Case {
        Rect b;
        bool overlaps;
    };
    // The second row shares only an edge with a and the third only the corner (0, 0), so neither
    // has common area.
    const Case cases[] = {
        {{5, 5, 10, 10}, true},   {{10, 0, 5, 5}, false},  {{-5, -5, 5, 5}, false},    {{2, 2, 1, 1}, true},
        {{-5, -5, 30, 30}, true}, {{20, 20, 1, 1}, false}, {{9.9f, 9.9f, 1, 1}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(a.Overlaps(c.b), c.overlaps) << c.b.x << "," << c.b.y;
        EXPECT_EQ(c.b.Overlaps(a), c.overlaps) << "symmetric " << c.b.x << "," << c.b.y;
    }
}

TEST(Bounds, EncapsulateContainsAndDistances) {
    // With size zero the box starts as the single point (1, 2, 3), and each further point can only
    // widen it.
    Bounds b(Vector3(1, 2, 3), Vector3::zero);
    for (Vector3 p : {Vector3(-1, 0, 5), Vector3(4, 6, 3), Vector3(0, 2, -2)}) b.Encapsulate(p);
    EXPECT_TRUE(Near(b.min(), {-1, 0, -2}));
    EXPECT_TRUE(Near(b.max(), {4, 6, 5}));
    EXPECT_TRUE(b.Contains({4, 6, 5}));  // surface counts
    EXPECT_FALSE(b.Contains({4.01f, 6, 5}));
    // Each axis is clamped on its own: 10 becomes 4, 3 stays and -10 becomes -2. The offsets of 6
    // and 8 give the squared distance checked next, and a point inside gives 0.
    EXPECT_TRUE(Near(b.ClosestPoint({10, 3, -10}), {4, 3, -2}));
    EXPECT_FLOAT_EQ(b.SqrDistance({10, 3, -10}), 36 + 64);
    EXPECT_EQ(b.SqrDistance({0, 1, 0}), 0.0f);

    Bounds other;
    other.SetMinMax({5, 0, 0}, {6, 1, 1});
    EXPECT_FALSE(b.Intersects(other));
    b.Expand(2.0f);  // one unit on every side
    EXPECT_TRUE(Near(b.max(), {5, 7, 6}));
    EXPECT_TRUE(b.Intersects(other));  // touching
    EXPECT_TRUE(other.Intersects(b));
    b.Encapsulate(Bounds({20, 0, 0}, {2, 2, 2}));
    EXPECT_TRUE(Near(b.max(), {21, 7, 6}));
    // The expanded box began at (-2, -1, -3) and now ends at (21, 7, 6), hence 23 by 8 by 9.
    EXPECT_TRUE(Near(b.size(), {23, 8, 9}));
}

TEST(Plane, SidesDistancesAndRaycast) {
    // Origin, forward, right: clockwise seen from above, which gives an up normal in this
    // left-handed frame.
    Plane ground(Vector3(0, 1, 0), Vector3(0, 1, 1), Vector3(1, 1, 0));
    EXPECT_TRUE(Near(ground.normal, Vector3::up));
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({5, 4, -3}), 3.0f);
    EXPECT_TRUE(ground.GetSide({0, 2, 0}));
    EXPECT_FALSE(ground.GetSide({0, 0, 0}));
    EXPECT_TRUE(Near(ground.ClosestPointOnPlane({5, 4, -3}), {5, 1, -3}));

    // The given normal is not of unit length, and distances come out right only once it is
    // normalised. The point tested below differs from (0, 0, 3) only along x, at right angles to
    // the normal, so it lies on the plane.
    Plane tilted(Vector3(0, 2, 2), Vector3(0, 0, 3));
    EXPECT_NEAR(tilted.normal.magnitude(), 1.0f, 1e-6f);
    EXPECT_NEAR(tilted.GetDistanceToPoint({7, 0, 3}), 0.0f, 1e-5f);

    struct Case {
        Ray ray;
        bool hit;
        float enter;
    };
    // The second ray must fall 3 units and its normalised direction drops 0.7071 per unit, so it
    // travels 3/0.7071 = 4.2426. A miss sets the distance as well: 0 when parallel, negative when
    // the plane lies behind.
    const Case cases[] = {
        {Ray({0, 11, 0}, {0, -5, 0}), true, 10},  // straight down, direction gets normalised
        {Ray({0, 4, 0}, {3, -3, 0}), true, 4.2426407f},
        {Ray({0, 4, 0}, {1, 0, 0}), false, 0},   // parallel
        {Ray({0, 4, 0}, {0, 1, 0}), false, -3},  // plane behind the origin
    };
    for (const Case& c : cases) {
        // No row expects 99, so a Raycast that left this unset on a miss would fail.
        float enter = 99;
        EXPECT_EQ(ground.Raycast(c.ray, enter), c.hit);
        EXPECT_NEAR(enter, c.enter, 1e-4f);
        if (c.hit) {
            EXPECT_NEAR(c.ray.GetPoint(enter).y, 1.0f, 1e-4f);
        }
    }
}
