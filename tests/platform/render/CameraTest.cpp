/*
 * Checks which camera counts as the main one, how world points and screen pixels map to each
 * other, and which boxes a camera can see. The tests create their cameras with MakeCamera and work
 * in a 640 x 360 screen unless a target texture takes its place.
 */
#include <gtest/gtest.h>

#include "tests/platform/render/RenderTestSupport.h"

class CameraTest : public RenderTest {
protected:
    // With the default tag a camera is never picked as main, so tests can add one as a distractor.
    static Camera* MakeCamera(const char* name, const char* tag = "Untagged") {
        SceneObject* o = SceneObject::Create(name);
        o->tag = tag;
        return o->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, MainCameraIsTheFirstEnabledOneTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = MakeCamera("other");
    Camera* first = MakeCamera("first", "MainCamera");
    Camera* second = MakeCamera("second", "MainCamera");
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->sceneObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    first->SetEnabled(true);
    EXPECT_EQ(Camera::main(), first);
    // The second camera is still inactive and therefore missing. The order is that of creation,
    // although the first was switched off and on again in between.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{other, first}));
    SceneObject::DestroyImmediate(&first->sceneObject());
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, WorldAndScreenPointsRoundTrip) {
    for (bool ortho : {false, true}) {
        Camera* cam = MakeCamera("cam");
        cam->orthographic = ortho;
        cam->transform().SetPosition({3, 2, -10});
        cam->transform().SetRotation(Quaternion::Euler(10, 20, 0));
        const Vector3 points[] = {{3, 2, 0}, {5, 1, 4}, {0, 4, 20}};
        for (const Vector3& p : points) {
            // The z of the screen point carries the depth. The way back needs it, as x and y alone
            // describe a whole line of world points.
            const Vector3 s = cam->WorldToScreenPoint(p);
            const Vector3 back = cam->ScreenToWorldPoint(s);
            EXPECT_TRUE(Vector3::Equals(back, p, 1e-3f))
                << (ortho ? "ortho " : "persp ") << back.x << "," << back.y << "," << back.z;
            // A ray through the screen point passes through the world point.
            const Ray ray = cam->ScreenPointToRay(s);
            const Vector3 toPoint = p - ray.origin;
            // Removes the part of the vector that runs along the ray; the length of what is left
            // is the point's distance from the ray. This relies on the direction having length 1.
            const Vector3 off = toPoint - ray.direction * Vector3::Dot(toPoint, ray.direction);
            EXPECT_LT(off.magnitude(), 1e-3f);
            // The distance would also be zero for a point behind the origin, so the sign is
            // checked separately.
            EXPECT_GT(Vector3::Dot(toPoint, ray.direction), 0);
        }
        SceneObject::DestroyImmediate(&cam->sceneObject());
    }
}

TEST_F(CameraTest, ScreenPointsArePixelsFromTheLowerLeft) {
    Camera* cam = MakeCamera("cam");
    // Looks along +Z from the origin; the screen is 640 x 360.
    const Vector3 centre = cam->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 320, 1e-3f);
    EXPECT_NEAR(centre.y, 180, 1e-3f);
    EXPECT_NEAR(centre.z, 10, 1e-4f) << "z is the depth in front of the camera";
    EXPECT_GT(cam->WorldToScreenPoint({0, 1, 10}).y, 180) << "world up is screen up";
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 10}).x, 320) << "world right is screen right";
    // The top edge of the view at 60 degrees: tan(30) * depth above the axis.
    const float top = std::tan(30.0f * Mathf::Deg2Rad) * 10;
    EXPECT_NEAR(cam->WorldToScreenPoint({0, top, 10}).y, 360, 1e-2f);
    // From here on pixels are those of the 100 x 50 texture: the centre moves to x 50 and the
    // aspect becomes 100 / 50 = 2.
    cam->targetTexture = RenderTexture::Create(100, 50);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 10}).x, 50, 1e-3f) << "the target's pixels";
    EXPECT_EQ(cam->aspect(), 2.0f);
    // The rect is a fraction of the target. Its right half covers pixels 50 to 100, with the
    // centre at (75, 25), and a ray through that pixel must run straight ahead.
    cam->rect = Rect(0.5f, 0, 0.5f, 1);
    EXPECT_EQ(cam->pixelRect(), (RectInt{50, 0, 50, 50}));
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 10}).x, 75, 1e-3f);
    const Ray ray = cam->ScreenPointToRay(Vector2(75, 25));
    EXPECT_TRUE(Vector3::Equals(ray.direction, Vector3::forward, 1e-5f));
}

TEST_F(CameraTest, ViewVolumeTestsBoxes) {
    Camera* cam = MakeCamera("cam");
    cam->farClipPlane = 100;
    struct Case {
        Vector3 centre, size;
        bool seen;
    } cases[] = {
        {{0, 0, 10}, {1, 1, 1}, true},
        {{0, 0, -10}, {1, 1, 1}, false},            // behind
        {{0, 0, 150}, {1, 1, 1}, false},            // past the far plane
        {{0, 0, 150}, {1, 1, 110}, true},           // reaches back into view
        {{40, 0, 10}, {1, 1, 1}, false},            // off to the right
        {{40, 0, 10}, {70, 1, 1}, true},            // wide enough to reach in
        {{0, 0, 0.1f}, {0.1f, 0.1f, 0.1f}, false},  // before the near plane
    };
    // At depth 10 the view reaches about 5.77 * 640 / 360 = 10.3 to each side. A box at x 40 that
    // is 70 wide starts at 5 and is seen; one that is 1 wide starts at 39.5 and is not. Likewise
    // the box at z 150 with depth 110 starts at 95, short of the far plane at 100.
    for (const Case& c : cases)
        EXPECT_EQ(cam->CanSee(Bounds(c.centre, c.size)), c.seen) << c.centre.x << "," << c.centre.z;
}
