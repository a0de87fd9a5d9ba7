/*
 * Casts rays and spheres, and tests overlaps, against one fixed scene and compares the collider,
 * distance, point and normal that come back with values worked out from the box sizes. The scene
 * is built anew before each test, and the queries mostly run without a physics step, because a new
 * collider can be found at once. Poses are different: a transform changed by code reaches the
 * queries after a step, a sync request, or with automatic syncing on. Expected distances follow
 * from the scene's coordinates, so moving or resizing an object there changes the numbers in
 * several tests.
 */
#include <algorithm>
#include <cmath>

#include "PhysicsTestSupport.h"
#include "platform/physics/LayerMask.h"

namespace {
// Far is the one box on this layer, so a mask made from it reaches past the sensor and the nearer
// boxes.
constexpr int kFarLayer = 8;
const QueryTriggerInteraction kGlobal = QueryTriggerInteraction::UseGlobal;
const QueryTriggerInteraction kNoTriggers = QueryTriggerInteraction::Ignore;
const QueryTriggerInteraction kTriggers = QueryTriggerInteraction::Collide;
}  // namespace

// A row of colliders along +z at height 1 over a mesh road, a turned box to the side and a
// two-part body.
class QueryTest : public PhysicsTest {
protected:
    // Along the ray from (0, 1, 0) the front faces lie at the centre minus half the depth: Sensor
    // 2.0, Near 4.5, Hidden 7.5, Far 11.0. The tables below use these numbers.
    void SetUp() override {
        PhysicsTest::SetUp();
        MeshRoad("Road", 100, 5);
        Trigger("Sensor", Vector3(0, 1, 2.5f), Vector3::one);
        Box("Near", Vector3(0, 1, 5), Vector3::one);
        // Layer 2 is left out of the default raycast mask, so a ray meets this box when it passes
        // AllLayers and otherwise goes on to Far.
        Box("Hidden", Vector3(0, 1, 8), Vector3::one)->layer = 2;  // "Ignore Raycast"
        Box("Far", Vector3(0, 1, 12), Vector3(2, 2, 2))->layer = kFarLayer;
        Box("Turned", Vector3(10, 1, 0), Vector3(2, 2, 2))->transform().SetRotation(Quaternion::Euler(0, 45, 0));
        // Car has the body but no collider of its own; the shapes are its two children. That lets
        // the tests tell the collider that was hit from the body it belongs to.
        SceneObject* car = SceneObject::Create("Car");
        car->transform().SetPosition(Vector3(-10, 1, 0));
        Body(car, 1, true);
        Box("Cab", Vector3(-10, 1, 1), Vector3::one, &car->transform());
        Box("Bed", Vector3(-10, 1, -1), Vector3::one, &car->transform());
    }
};

TEST_F(QueryTest, RaycastsFindTheNearestColliderTheFilterAccepts) {
    struct Case {
        const char* what;
        Vector3 origin, direction;
        float maxDistance;
        int mask;
        QueryTriggerInteraction triggers;
        const char* expected;  // none: no hit
        // Distance and normal are placeholders in the rows without a hit; the loop moves on before
        // it compares them.
        float distance;
        Vector3 normal;
    };
    // Rays that start further along subtract their start: from z = 6, Hidden is at 7.5 - 6 = 1.5
    // and Far at 11 - 6 = 5. For Turned, half a side of 1 puts the corner sqrt(2) from the centre;
    // at z = 0.5 the slanted face has come back by 0.5, to x = 10 + 1.414 - 0.5 = 10.914, which is
    // 9.086 from x = 20. The ray from below passes the road at distance 1, well within its 3 m, so
    // it is the facing of the triangles that makes it miss.
    const Case cases[] = {
        {"triggers count by default",
         {0, 1, 0},
         {0, 0, 1},
         Mathf::Infinity,
         Physics::DefaultRaycastLayers,
         kGlobal,
         "Sensor",
         2.0f,
         {0, 0, -1}},
        {"triggers left out",
         {0, 1, 0},
         {0, 0, 1},
         Mathf::Infinity,
         Physics::DefaultRaycastLayers,
         kNoTriggers,
         "Near",
         4.5f,
         {0, 0, -1}},
        {"direction need not be unit length",
         {0, 1, 0},
         {0, 0, 7},
         Mathf::Infinity,
         Physics::DefaultRaycastLayers,
         kNoTriggers,
         "Near",
         4.5f,
         {0, 0, -1}},
        {"mask picks one layer",
         {0, 1, 0},
         {0, 0, 1},
         Mathf::Infinity,
         LayerMask::Of(kFarLayer),
         kTriggers,
         "Far",
         11.0f,
         {0, 0, -1}},
        {"too short", {0, 1, 0}, {0, 0, 1}, 4.0f, Physics::DefaultRaycastLayers, kNoTriggers, nullptr, 0, {}},
        {"default layers skip Ignore Raycast",
         {0, 1, 6},
         {0, 0, 1},
         Mathf::Infinity,
         Physics::DefaultRaycastLayers,
         kNoTriggers,
         "Far",
         5.0f,
         {0, 0, -1}},
        {"all layers include it",
         {0, 1, 6},
         {0, 0, 1},
         Mathf::Infinity,
         Physics::AllLayers,
         kNoTriggers,
         "Hidden",
         1.5f,
         {0, 0, -1}},
        {"a ray that starts inside a box leaves it unseen",
         {0, 1, 5},
         {0, 0, 1},
         Mathf::Infinity,
         Physics::DefaultRaycastLayers,
         kNoTriggers,
         "Far",
         6.0f,
         {0, 0, -1}},
        {"down onto the mesh road",
         {3, 5, 3},
         {0, -1, 0},
         Mathf::Infinity,
         Physics::DefaultRaycastLayers,
         kGlobal,
         "Road",
         5.0f,
         {0, 1, 0}},
        {"the road's underside is not hit",
         {3, -1, 3},
         {0, 1, 0},
         3.0f,
         Physics::DefaultRaycastLayers,
         kGlobal,
         nullptr,
         0,
         {}},
        {"a box turned 45 degrees",
         {20, 1, 0.5f},
         {-1, 0, 0},
         Mathf::Infinity,
         Physics::DefaultRaycastLayers,
         kGlobal,
         "Turned",
         10.0f - (std::sqrt(2.0f) - 0.5f),
         {std::sqrt(0.5f), 0, std::sqrt(0.5f)}},
        {"a body's child collider",
         {-10, 1, 5},
         {0, 0, -1},
         Mathf::Infinity,
         Physics::DefaultRaycastLayers,
         kGlobal,
         "Cab",
         3.5f,
         {0, 0, 1}},
        {"the other child",
         {-10, 1, -5},
         {0, 0, 1},
         Mathf::Infinity,
         Physics::DefaultRaycastLayers,
         kGlobal,
         "Bed",
         3.5f,
         {0, 0, -1}},
        {"a zero direction hits nothing",
         {0, 1, 0},
         {0, 0, 0},
         Mathf::Infinity,
         Physics::AllLayers,
         kGlobal,
         nullptr,
         0,
         {}},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask, c.triggers);
        // The overload without a hit result must give the same answer, also in the rows that
        // expect nothing.
        EXPECT_EQ(Physics::Raycast(c.origin, c.direction, c.maxDistance, c.mask, c.triggers), found) << c.what;
        if (!c.expected) {
            // The collider is read just when something was found, since a miss leaves no collider
            // to name.
            EXPECT_FALSE(found) << c.what << ": hit " << (found ? hit.collider->name() : "");
            continue;
        }
        // An assertion, not an expectation: the lines below go through hit.collider, so a miss has
        // to end the test here.
        ASSERT_TRUE(found) << c.what;
        EXPECT_EQ(hit.collider->name(), c.expected) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
        // The direction is normalised first because distance is in metres, not in multiples of the
        // direction. For (0, 0, 7) the point is still (0, 1, 4.5).
        EXPECT_TRUE(Vector3::Equals(hit.point, c.origin + c.direction.normalized() * c.distance, 1e-3f)) << c.what;
        EXPECT_TRUE(Vector3::Equals(hit.normal, c.normal, 1e-3f)) << c.what;
    }
}

TEST_F(QueryTest, HitsKnowTheirBodyAndTriangle) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(-10, 1, 5), Vector3::back, hit));
    ASSERT_NE(hit.rigidbody(), nullptr);
    EXPECT_EQ(hit.rigidbody()->sceneObject().name, "Car");
    // The transform is that of the collider's object, the child Cab, while the body is found on
    // its parent Car.
    EXPECT_EQ(hit.transform()->sceneObject().name, "Cab");
    // A box has no triangles to number, which is reported as -1.
    EXPECT_EQ(hit.triangleIndex, -1);
    // The same hit is used again, so this cast must also overwrite the body and triangle index
    // left by the first one.
    ASSERT_TRUE(Physics::Raycast(Vector3(3, 5, 3), Vector3::down, hit));
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_GE(hit.triangleIndex, 0);
    EXPECT_LT(hit.triangleIndex, 200);
}

TEST_F(QueryTest, RaycastAllListsEveryHitNearestFirst) {
    std::vector<std::string> names;
    std::vector<float> distances;
    // With all layers and triggers asked for, the ray passes through what it meets and lists
    // Hidden and Sensor too.
    for (const RaycastHit& hit :
         Physics::RaycastAll(Vector3(0, 1, 0), Vector3::forward, Mathf::Infinity, Physics::AllLayers, kTriggers)) {
        names.push_back(hit.collider->name());
        distances.push_back(hit.distance);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Sensor", "Near", "Hidden", "Far"}));
    // The names check lets the test go on after a failure, so the size is asserted before
    // indexing.
    ASSERT_EQ(distances.size(), 4u);
    EXPECT_NEAR(distances[2], 7.5f, 1e-3f);
    // Within 6 m and without triggers Near at 4.5 is left; Hidden would start at 7.5.
    EXPECT_EQ(Physics::RaycastAll(Vector3(0, 1, 0), Vector3::forward, 6.0f, Physics::DefaultRaycastLayers, kNoTriggers)
                  .size(),
              1u);
}

TEST_F(QueryTest, SphereCastsSweepTheSphere) {
    struct Case {
        const char* what;
        Vector3 origin;
        float radius;
        Vector3 direction;
        QueryTriggerInteraction triggers;
        const char* expected;
        // How far the centre travels until the sphere touches, so a head-on hit comes one radius
        // before the face: 4.5 - 0.5 = 4 for Near.
        float distance;
        Vector3 point;
    };
    // The centre runs along x = 1.2 and Far's side is at x = 1, so they are 0.2 apart sideways.
    // The sphere touches the edge when the centre is still sqrt(0.5 * 0.5 - 0.2 * 0.2) = 0.458
    // before the face, at 11 - 0.458 = 10.542. Near and Hidden end at x = 0.5, 0.7 away, and are
    // passed by.
    const float edge = 11.0f - std::sqrt(0.25f - 0.04f);  // a sphere 0.2 m inside Far's side edge
    const Case cases[] = {
        {"stops a radius short of the face", {0, 1, 0}, 0.5f, {0, 0, 1}, kNoTriggers, "Near", 4.0f, {0, 1, 4.5f}},
        {"triggers count when asked", {0, 1, 0}, 0.5f, {0, 0, 1}, kTriggers, "Sensor", 1.5f, {0, 1, 2.0f}},
        {"what it starts in is not reported",
         {0, 1, 4.8f},
         0.5f,
         {0, 0, 1},
         kNoTriggers,
         "Far",
         11.0f - 4.8f - 0.5f,
         {0, 1, 11}},
        {"grazes an edge", {1.2f, 1, 0}, 0.5f, {0, 0, 1}, kNoTriggers, "Far", edge, {1, 1, 11}},
        {"lands on the road", {3, 5, 3}, 1.0f, {0, -1, 0}, kGlobal, "Road", 4.0f, {3, 0, 3}},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::SphereCast(c.origin, c.radius, c.direction, hit, Mathf::Infinity,
                                        Physics::DefaultRaycastLayers, c.triggers))
            << c.what;
        EXPECT_EQ(hit.collider->name(), c.expected) << c.what;
        // Bullet rounds box edges by its collision margin (4 cm), which a grazing sweep feels.
        EXPECT_NEAR(hit.distance, c.distance, 0.02f) << c.what;
        EXPECT_TRUE(Vector3::Equals(hit.point, c.point, 0.03f))
            << c.what << ": " << hit.point.x << " " << hit.point.y << " " << hit.point.z;
    }
    RaycastHit hit;
    // Near would be touched after 4.0, so a sweep of 3.9 ends just before it.
    EXPECT_FALSE(
        Physics::SphereCast(Vector3(0, 1, 0), 0.5f, Vector3::forward, hit, 3.9f, Physics::AllLayers, kNoTriggers));
}

TEST_F(QueryTest, OverlapSphereListsWhatItTouches) {
    // Names are sorted so that the comparison does not depend on the order in which the overlap
    // lists its colliders.
    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found) out.push_back(c->name());
        std::sort(out.begin(), out.end());
        return out;
    };
    // The road lies 1 m below the centre, just out of reach of a 0.9 m sphere.
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0, 1, 5), 0.9f)), std::vector<std::string>{"Near"});
    // From the centre the road is 1 m away, Sensor's back face 2 and Hidden's front face 2.5, all
    // within 3; Far is 6 away. Hidden is listed with the default arguments, so overlaps do not
    // leave out layer 2 as default rays do.
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0, 1, 5), 3.0f)),
              (std::vector<std::string>{"Hidden", "Near", "Road", "Sensor"}));
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0, 1, 5), 3.0f, Physics::AllLayers, kNoTriggers)),
              (std::vector<std::string>{"Hidden", "Near", "Road"}));
    // The small sphere lies wholly inside Cab. An overlap counts that, whereas a ray or sweep
    // starting inside a box does not report it.
    EXPECT_TRUE(Physics::CheckSphere(Vector3(-10, 1, 1), 0.1f));
    EXPECT_FALSE(Physics::CheckSphere(Vector3(0, 10, 0), 1.0f));
}

TEST_F(QueryTest, PosesSetByCodeReachQueriesAtTheNextStepOrOnRequest) {
    // Puts the scene's poses into Bullet first, so that the later move is a change the queries
    // have not yet seen.
    Step();
    SceneObject* near = SceneObject::FindByName("Near");
    near->transform().SetPosition(Vector3(0, 1, 3.5f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 1, 0), Vector3::forward, hit, Mathf::Infinity,
                                 Physics::DefaultRaycastLayers, kNoTriggers));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);  // still where Bullet had it
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 1, 0), Vector3::forward, hit, Mathf::Infinity,
                                 Physics::DefaultRaycastLayers, kNoTriggers));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);

    // With automatic syncing the query itself picks up the move, with neither a step nor a
    // request: 6.5 - 0.5 = 6.
    Physics::autoSyncTransforms = true;
    near->transform().SetPosition(Vector3(0, 1, 6.5f));
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 1, 0), Vector3::forward, hit, Mathf::Infinity,
                                 Physics::DefaultRaycastLayers, kNoTriggers));
    EXPECT_NEAR(hit.distance, 6.0f, 1e-3f);

    // A body moved by code, after the step.
    Physics::autoSyncTransforms = false;
    SceneObject::FindByName("Car")->transform().SetPosition(Vector3(-20, 1, 0));
    Step();
    // The 4 m ray ends at y = 1. That reaches Cab's top at 1.5 but not the road at 0, so a miss
    // proves the car has left.
    EXPECT_FALSE(Physics::Raycast(Vector3(-10, 5, 1), Vector3::down, hit, 4.0f));
    EXPECT_TRUE(Physics::Raycast(Vector3(-20, 5, 1), Vector3::down, hit, 4.0f));
    EXPECT_EQ(hit.collider->name(), "Cab");
}

TEST_F(QueryTest, NewCollidersAreThereAtOnceAndDisabledOnesAreNot) {
    // Its front face is at 1 - 0.25 = 0.75, before Sensor's at 2, and no step runs before the ray.
    Box("Late", Vector3(0, 1, 1), Vector3(0.5f, 0.5f, 0.5f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 1, 0), Vector3::forward, hit));
    EXPECT_EQ(hit.collider->name(), "Late");
    // Switching it off takes effect without a step as well: the next ray goes through to Sensor.
    hit.collider->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 1, 0), Vector3::forward, hit));
    EXPECT_EQ(hit.collider->name(), "Sensor");
    // A disabled collider has no shape in the world, and its bounds shrink to size zero.
    EXPECT_EQ(SceneObject::FindByName("Late")->GetComponent<Collider>()->bounds().size(), Vector3::zero);
}

TEST_F(QueryTest, BoundsAreTheWorldBoxOfTheShape) {
    struct Case {
        const char* name;
        Vector3 min, max;
    };
    // Half the diagonal of a 2 x 2 square. Turned by 45 degrees, the box reaches this far along x
    // and z, while its height stays 2.
    const float r = std::sqrt(2.0f);
    // Cab's bounds lie around its world position although it is a child of Car. Road is flat, so
    // its lowest and highest y are both 0.
    const Case cases[] = {
        {"Near", {-0.5f, 0.5f, 4.5f}, {0.5f, 1.5f, 5.5f}},
        {"Turned", {10 - r, 0, -r}, {10 + r, 2, r}},
        {"Cab", {-10.5f, 0.5f, 0.5f}, {-9.5f, 1.5f, 1.5f}},
        {"Road", {-50, 0, -50}, {50, 0, 50}},
    };
    for (const Case& c : cases) {
        const Bounds b = SceneObject::FindByName(c.name)
                             ? SceneObject::FindByName(c.name)->GetComponent<Collider>()->bounds()
                             : Bounds();
        EXPECT_TRUE(Vector3::Equals(b.min(), c.min, 1e-3f)) << c.name;
        EXPECT_TRUE(Vector3::Equals(b.max(), c.max, 1e-3f)) << c.name;
    }
}
