/*
 * Exercises the VehicleInputManager on a bare truck object: saving and loading its pose, lamps,
 * seat, cameras, dirt, distance, driver inputs, waypoints and exhaust smoke. The fixture creates
 * only the truck and the manager, and a test adds the lamps, camera points or record it needs, so
 * the manager is also seen coping without them. Methods are mostly called directly instead of
 * through running frames, which lets a test choose the exact state before a call. The Engine and
 * the AchievementManager are reset on both sides of a test, because both hold state shared beyond
 * the truck.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/AchievementManager.h"
#include "core/LocalPlayer.h"
#include "core/QVTools.h"
#include "core/VehicleProperties.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/json/JsonList.h"
#include "platform/json/JsonReader.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/Flare.h"
#include "platform/render/Light.h"
#include "vehicle/CameraFreeView.h"
#include "vehicle/CameraSettings.h"
#include "vehicle/CameraSmoothFollow.h"
#include "vehicle/CameraTopFollow.h"
#include "vehicle/PlayerInput.h"
#include "vehicle/VehicleInputManager.h"
#include "platform/physics/BoxCollider.h"
#include "world/TrafficWaypoint.h"

class VehicleInputManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        AchievementManager::ResetInstance();
        truck = SceneObject::Create("Truck");
        vim = truck->AddComponent<VehicleInputManager>();
    }
    void TearDown() override {
        Engine::Reset();
        AchievementManager::ResetInstance();
    }
    // Accepts only text that parses to a dictionary, since the result is dereferenced without a
    // check.
    static JsonDict Parse(const std::string& text) { return *JsonReader::ParseDict(text); }
    // Reads a list of numbers as doubles whatever kind they are stored as, so values can be
    // compared apart from their storage type.
    static std::vector<double> Numbers(const JsonDict& d, std::string_view key) {
        std::vector<double> out;
        for (const JsonValue& v : d.Get(key).AsList()) out.push_back(v.AsDouble());
        return out;
    }

    SceneObject* truck = nullptr;
    VehicleInputManager* vim = nullptr;
};

TEST_F(VehicleInputManagerTest, PoseIsWrittenToTwoDecimalsAndAWholeThird) {
    struct Case {
        Vector3 position;
        std::vector<double> pos;
    };
    // x and y keep two decimals and z becomes a whole number, with halves going to the even
    // neighbour: -7.5 gives -8, 2.5 gives 2 and 3.5 gives 4.
    const Case cases[] = {
        {{12.3449f, 0.5f, -7.5f}, {12.34, 0.5, -8}},
        {{1.2f, 2.0f, 2.5f}, {1.2, 2.0, 2}},
        {{0.125f, -0.375f, 3.5f}, {0.12, -0.38, 4}},  // halves to even at the second decimal too
        {{-3.0f, -100.0f, 0.4f}, {-3, -100, 0}},       // exactly -100 is still in the world
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position.x << ", " << c.position.y << ", " << c.position.z);
        truck->transform().SetPosition(c.position);
        truck->transform().SetEulerAngles({12.3449f, 45.678f, 0.0f});
        const JsonDict d = vim->SerializeState();
        // Position and rotation are the only entries for a truck without a trailer.
        ASSERT_EQ(d.size(), 2u);
        const std::vector<double> pos = Numbers(d, "pos");
        ASSERT_EQ(pos.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(pos[i], c.pos[i], 1e-6) << i;
        // Compared exactly, since the tolerance above would let a tiny fraction through.
        EXPECT_EQ(pos[2], std::floor(pos[2])) << "the third element is whole";
        EXPECT_TRUE(d.Get("pos").AsList()[0].IsFloat()) << "stored back as 32-bit floats";
        const std::vector<double> rot = Numbers(d, "rot");
        ASSERT_EQ(rot.size(), 3u);
        EXPECT_NEAR(rot[0], 12.34, 1e-5);
        EXPECT_NEAR(rot[1], 45.68, 1e-5);
        EXPECT_EQ(rot[2], 0.0);
    }
    // The limit lies just below -100: that height is still written, while -100.5 gives an empty
    // record.
    truck->transform().SetPosition({5, -100.5f, 5});
    EXPECT_TRUE(vim->SerializeState().empty()) << "a truck that fell out of the world writes no pose";
}

TEST_F(VehicleInputManagerTest, PoseIsReadBackEntryByEntry) {
    struct Case {
        const char* name;
        const char* record;
        Vector3 position, angles;
        bool warns;
    };
    const Vector3 p0{7, 1, -3}, e0{0, 30, 0};
    // The two entries are judged apart: a bad one is logged and skipped while the other is still
    // applied. A bad position is dropped whole, so [1, [2], 3] does not move x to 1. The lost
    // truck is different: its position is well formed but too low, so the rotation is ignored as
    // well and nothing is logged.
    const Case cases[] = {
        {"both", R"({"pos": [1.5, 2, -3], "rot": [0, 90, 0]})", {1.5f, 2, -3}, {0, 90, 0}, false},
        {"numbers as text", R"({"pos": ["1.5", 2, "-3"]})", {1.5f, 2, -3}, e0, false},
        {"rotation alone", R"({"rot": [0, 45, 0]})", p0, {0, 45, 0}, false},
        {"empty", R"({})", p0, e0, false},
        {"lost truck of an older save", R"({"pos": [1, -150, 1], "rot": [0, 90, 0], "trailer": {}})", p0, e0, false},
        {"position of the wrong kind", R"({"pos": "here", "rot": [0, 60, 0]})", p0, {0, 60, 0}, true},
        {"position too short", R"({"pos": [1, 2], "rot": [0, 60, 0]})", p0, {0, 60, 0}, true},
        {"position with a list inside", R"({"pos": [1, [2], 3], "rot": [0, 60, 0]})", p0, {0, 60, 0}, true},
        {"rotation of the wrong kind", R"({"pos": [4, 5, 6], "rot": {"y": 3}})", {4, 5, 6}, e0, true},
        {"rotation too short", R"({"pos": [4, 5, 6], "rot": [1]})", {4, 5, 6}, e0, true},
        {"longer lists take the first three", R"({"pos": [4, 5, 6, 7]})", {4, 5, 6}, e0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to the starting pose for each row, so that an expected p0 or e0 means the entry was
        // not applied.
        truck->transform().SetPosition(p0);
        truck->transform().SetEulerAngles(e0);
        JsonDict d = Parse(c.record);
        LogCapture cap;
        vim->DeserializeState(d);
        EXPECT_EQ(!cap.Lines().empty(), c.warns);
        EXPECT_LT(Vector3::Distance(truck->transform().position(), c.position), 1e-4f);
        // The orientations are compared as an angle between rotations, because different Euler
        // triples can describe the same one.
        EXPECT_LT(Quaternion::Angle(truck->transform().rotation(), Quaternion::Euler(c.angles)), 0.01f);
    }
    truck->transform().SetPosition(p0);
    // The trailer is removed from the dictionary the caller passed in, so code that reads the
    // record afterwards no longer finds it.
    JsonDict lost = Parse(R"({"pos": [1, -150, 1], "trailer": {"id": 1}})");
    vim->DeserializeState(lost);
    EXPECT_FALSE(lost.Has("trailer")) << "the lost record drops its trailer";
    EXPECT_TRUE(lost.Has("pos"));
    vim->DeserializeState(JsonDict::Null());  // no record: nothing happens
    EXPECT_LT(Vector3::Distance(truck->transform().position(), p0), 1e-4f);
}

TEST_F(VehicleInputManagerTest, PoseSurvivesTheRoundTripWithinItsRounding) {
    truck->transform().SetPosition({103.456f, 0.731f, -2049.2f});
    truck->transform().SetEulerAngles({2.5f, 271.25f, 0});
    // The state passes through text, so number formatting and parsing are covered along with the
    // rounding. The expected position is the rounded one: z comes back as -2049, not -2049.2.
    const std::string text = vim->SerializeState().ToString();
    SceneObject* other = SceneObject::Create("Respawned");
    auto* again = other->AddComponent<VehicleInputManager>();
    again->DeserializeState(Parse(text));
    EXPECT_LT(Vector3::Distance(other->transform().position(), {103.46f, 0.73f, -2049}), 1e-3f);
    EXPECT_LT(Quaternion::Angle(other->transform().rotation(), truck->transform().rotation()), 0.02f);
}

TEST_F(VehicleInputManagerTest, HeadlightsAndBeams) {
    EXPECT_FALSE(vim->ChangeHeadlights()) << "no lamps: nothing to switch";
    EXPECT_EQ(vim->ChangeBeam(), 0);
    EXPECT_FALSE(vim->IsHeadlamps());

    SceneObject* low = SceneObject::Create("Low", &truck->transform());
    SceneObject* high = SceneObject::Create("High", &truck->transform());
    low->SetActive(false);
    high->SetActive(false);
    vim->Headlamps = {low, high};
    // ChangeHeadlights toggles the lamp of the selected beam and returns the new state, not the
    // one before.
    EXPECT_TRUE(vim->ChangeHeadlights());
    EXPECT_TRUE(low->activeSelf());
    EXPECT_TRUE(vim->IsHeadlamps());
    EXPECT_FALSE(vim->ChangeHeadlights());
    EXPECT_FALSE(low->activeSelf());
    // The next beam comes on even with the headlights off, and the beams wrap.
    EXPECT_EQ(vim->ChangeBeam(), 1);
    EXPECT_TRUE(high->activeSelf());
    EXPECT_FALSE(low->activeSelf());
    EXPECT_EQ(vim->GetHeadlampBeam(), 1);
    EXPECT_FALSE(vim->ChangeHeadlights()) << "toggles the selected beam off";
    EXPECT_EQ(vim->ChangeBeam(), 0);
    EXPECT_TRUE(low->activeSelf());
    EXPECT_FALSE(high->activeSelf());
    // The list keeps its two slots after the lamp is gone, so the beam still moves on to index 1
    // and the low lamp is switched off.
    SceneObject::DestroyImmediate(high);
    EXPECT_EQ(vim->ChangeBeam(), 1) << "a lamp destroyed later is skipped";
    EXPECT_FALSE(low->activeSelf());
}

TEST_F(VehicleInputManagerTest, SeatMovesTheEyePointAndLandsInTheRecord) {
    SceneObject* eye = SceneObject::Create("Eye", &truck->transform());
    // The tag is what makes this point a first-person view, which IsFirstPersonCamera reports
    // further down.
    eye->tag = "FirstPersonCamera";
    eye->transform().SetLocalPosition({-0.6f, 2.0f, 3.0f});
    vim->DrivingCameras = {&eye->transform()};
    VehicleProperties* vp = SceneObject::Create("Record")->AddComponent<VehicleProperties>();
    // The values are up, forward and side from 0 to 1, with 0.5 as the neutral middle. Each moves
    // the eye by (value - 0.5) * 0.6: up 1.0 gives +0.3, so y goes from 2.0 to 2.3, and forward 0
    // gives -0.3, so z goes from 3.0 to 2.7.
    vp->SetSeatPos({1.0f, 0.0f, 0.5f});
    vim->BindSeat(*vp);
    EXPECT_LT(Vector3::Distance(eye->transform().localPosition(), {-0.6f, 2.3f, 2.7f}), 1e-5f);
    // The offset is taken from the authored eye position and not from the last one: forward 0.75
    // gives 3.0 + 0.15 = 3.15. The call names no record, yet the new values land in the one given
    // to BindSeat.
    vim->AdjustSeat(0.5f, 0.75f, 0.0f);
    EXPECT_LT(Vector3::Distance(eye->transform().localPosition(), {-0.9f, 2.0f, 3.15f}), 1e-5f);
    EXPECT_EQ(vp->SeatPos(), (std::array<float, 3>{0.5f, 0.75f, 0.0f}));
    // The start values differ from the expected ones, so an output that was not written would
    // fail.
    float up = 0, fwd = 0, side = 1;
    vim->GetSeatAdjustments(up, fwd, side);
    EXPECT_EQ(up, 0.5f);
    EXPECT_EQ(fwd, 0.75f);
    EXPECT_EQ(side, 0.0f);
    EXPECT_EQ(vim->SetCamera(3), 0) << "a saved camera beyond the points selects point 0";
    EXPECT_EQ(vim->SetCamera(-2), 0) << "and one below 0 too";
    EXPECT_TRUE(vim->IsFirstPersonCamera());

    // The seat dialog's view of the truck, and the handbrake that only the truck's calls change.
    SeatAdjustable& seat = *vim;
    EXPECT_FALSE(seat.HandBrakeEngaged());
    EXPECT_TRUE(seat.ToggleHandBrake());
    EXPECT_TRUE(seat.HandBrakeEngaged());
    // SetHandBrake returns the state before the call, whereas ToggleHandBrake returns the state
    // after it.
    EXPECT_TRUE(vim->SetHandBrake(false)) << "answers whether it was engaged";
    EXPECT_FALSE(seat.HandBrakeEngaged());
}

TEST_F(VehicleInputManagerTest, WithoutAccessoryRootTheTemplatesExhaustsStay) {
    SceneObject* pipe = SceneObject::Create("Pipe", &truck->transform());
    auto* smoke = pipe->AddComponent<ParticleSystem>();
    vim->Exhausts = {smoke};
    // With no root to hold accessories none is created, and the list of exhausts must keep the
    // pipe it had.
    vim->SetAccessories({150, 1, 2, 3, 4}, true);
    EXPECT_TRUE(vim->Accessories().empty());
    ASSERT_EQ(vim->Exhausts.size(), 1u);
    EXPECT_EQ(vim->Exhausts[0].get(), smoke);
}

TEST_F(VehicleInputManagerTest, DirtShadesThePaintAluminiumAndChrome) {
    auto paint = Material::Create();
    auto* body = SceneObject::Create("Body", &truck->transform())->AddComponent<MeshRenderer>();
    body->SetSharedMaterials({paint});
    // The null entry stands for a target that is not there; shading has to pass over it and still
    // reach the body.
    vim->PaintTargets = {body, nullptr};
    vim->Aluminium = Material::Create();
    vim->Chrome = Material::Create();
    struct Case {
        float dirt;
        Color reflect;
    };
    // The value measures cleanliness: 1 gives the chrome its full grey reflection, 0 turns it
    // black and 0.5 lies between. The paint and the aluminium get the number itself.
    for (const Case& c : {Case{1.0f, QVTools::reflectiongrey}, Case{0.0f, Color::black},
                          Case{0.5f, Color(0.29f, 0.29f, 0.3f, 1.0f)}}) {
        vim->SetDirt(c.dirt);
        EXPECT_EQ(paint->GetFloat("_DirtAmount"), c.dirt);
        EXPECT_EQ(vim->Aluminium->GetFloat("_DirtAmount"), c.dirt);
        const Color r = vim->Chrome->GetColor("_ReflectColor");
        EXPECT_NEAR(r.r, c.reflect.r, 1e-6f);
        EXPECT_NEAR(r.b, c.reflect.b, 1e-6f);
    }
    vim->SetPaint(nullptr);  // a missing item leaves the model as it is
    EXPECT_EQ(body->sharedMaterial(), paint);
}

TEST_F(VehicleInputManagerTest, DrivingCountsDistanceAchievementAndDirt) {
    vim->SetDirt(1.0f);
    Engine::Frame(1.0f / 60.0f);  // the first frame takes the start position
    // 10,000 world units in 100-unit steps, as many physics steps would.
    for (int i = 1; i <= 100; ++i) {
        // The position is set before the count because CountDistance adds the way covered since
        // its last position.
        truck->transform().SetPosition({0, 0, 100.0f * static_cast<float>(i)});
        vim->CountDistance();
    }
    EXPECT_NEAR(vim->Dirt(), 0.0f, 1e-5f) << "10,000 units lower cleanliness by 1";
    // One step of 100 units is worth about 925.93 here, so the fractions must be carried along:
    // rounding each step to 926 would end at 92,600.
    EXPECT_EQ(vim->TravelDistance(), 92593);
    // The achievement counts whole thousands and drops the rest, so 92,593 gives 92.
    EXPECT_EQ(AchievementManager::Instance().GetIntProgress("distance"), 92);
    // A jump of the world is not driving.
    truck->transform().SetPosition({0, 0, -5000});
    // Moves the reference point to the new place. Without it the next count would add the jump of
    // 15,000 units from z = 10000 to -5000.
    vim->ResetDistancePosition();
    vim->CountDistance();
    EXPECT_EQ(vim->TravelDistance(), 92593);
    EXPECT_EQ(vim->GetFuelConsumed(), 0.0f) << "no tank";
    EXPECT_EQ(vim->GetFuelLevel(), 0.0f);
    // These two calls have no result to check; they must simply do nothing on a truck without a
    // tank.
    vim->AddFuel(10.0f);
    vim->ResetFuelConsumed();
}

// A truck with one point of each kind, and the main camera with its three camera components.
TEST_F(VehicleInputManagerTest, EachCameraPointsTagPicksItsCameraComponent) {
    struct Point {
        const char* name;
        const char* tag;
        Vector3 at;
    };
    // The order matters, because the list position is the camera index used below: 0 is the cab, 1
    // the chase view, 2 the top view and 3 the bumper.
    for (const Point& p : {Point{"Eye", "FirstPersonCamera", {-0.6f, 2, 2}}, Point{"Chase", "FollowCamera", {0, 4.5f, -9}},
                           Point{"Top", "TopCamera", {0, 25, -5}}, Point{"Bumper", "FixedCamera", {0, 1, 4}}}) {
        SceneObject* o = SceneObject::Create(p.name, &truck->transform());
        o->tag = p.tag;
        o->transform().SetLocalPosition(p.at);
        SceneObject::Create("LeanStart", &o->transform());
        vim->DrivingCameras.emplace_back(&o->transform());
    }
    vim->DrivingCameras[1]->sceneObject().AddComponent<CameraSettings>()->HeightRatio = 0.3f;
    SceneObject* lamp = SceneObject::Create("Low", &truck->transform());
    auto* beam = lamp->AddComponent<Light>();
    // The test holds on to the flare so that it can check later that the very same one is given
    // back.
    auto flare = std::make_shared<Flare>();
    beam->flare = flare;
    vim->Headlamps = {lamp};
    SceneObject* view = SceneObject::Create("MainCamera");
    view->tag = "MainCamera";
    view->AddComponent<Camera>();
    auto* follow = view->AddComponent<CameraSmoothFollow>();
    auto* free = view->AddComponent<CameraFreeView>();
    auto* top = view->AddComponent<CameraTopFollow>();
    vim->SetMainCameraScript(follow);

    // The follow camera takes its figures from the point: local z of -9 becomes a distance of 9, y
    // becomes the height, and the ratio comes from the point's CameraSettings. The view is
    // detached from the truck, while the top and cab views are attached to it.
    EXPECT_EQ(vim->SetCamera(1), 1);
    EXPECT_EQ(vim->MainCameraScript(), follow);
    EXPECT_TRUE(follow->enabled());
    EXPECT_FALSE(free->enabled() || top->enabled());
    EXPECT_EQ(follow->Distance, 9.0f);
    EXPECT_EQ(follow->Height, 4.5f);
    EXPECT_EQ(follow->TargetHeightRatio, 0.3f);
    EXPECT_EQ(view->transform().parent(), nullptr);

    EXPECT_EQ(vim->ChangeCamera(), 2);  // the top view takes the headlamps' flare
    EXPECT_EQ(vim->MainCameraScript(), top);
    EXPECT_TRUE(top->enabled());
    EXPECT_FALSE(beam->flare);
    EXPECT_EQ(view->transform().parent(), &truck->transform());

    EXPECT_EQ(vim->ChangeCamera(), 3);  // a fixed point: the view sits there, the script stays
    EXPECT_EQ(vim->MainCameraScript(), top);
    // A fixed point needs no script, so the three camera components are off, although
    // MainCameraScript still names the last one used.
    EXPECT_FALSE(top->enabled() || follow->enabled() || free->enabled());
    EXPECT_LT(Vector3::Distance(view->transform().position(), vim->DrivingCameras[3]->position()), 1e-4f);
    EXPECT_EQ(beam->flare, flare) << "given back on the next choice";

    // From the last point the choice wraps round to the first.
    EXPECT_EQ(vim->ChangeCamera(), 0);  // the cab view
    EXPECT_EQ(vim->MainCameraScript(), free);
    EXPECT_TRUE(free->enabled());
    EXPECT_TRUE(vim->IsFirstPersonCamera());
    EXPECT_EQ(view->transform().parent(), &truck->transform());

    vim->DrivingCameras.resize(1);
    EXPECT_EQ(vim->ChangeCamera(), 0) << "one point: nothing to change";
}

namespace {
// A panel with constant pedals and steering, so what GetInput of the manager hands out can be
// traced to a known source.
class FixedPanel : public PlayerInput {
public:
    float throttle = 1.0f, brake = 0.0f, steer = 0.5f;
    void GetInput(float& t, float& b, float& s, float& h) override {
        t = throttle;
        b = brake;
        s = steer;
        h = 0.0f;
    }
};
}  // namespace

TEST_F(VehicleInputManagerTest, DriverInputsWithGearRequestsBlockingAndTheHandbrake) {
    auto* panel = SceneObject::Create("Panel")->AddComponent<FixedPanel>();
    VehicleProperties* vp = SceneObject::Create("Record")->AddComponent<VehicleProperties>();
    // Connects the panel to the manager, including the gearbox action that the test calls below,
    // and puts the drivetrain in first gear.
    vim->Initialize(*vp, panel, 0, 0);
    Drivetrain& d = vim->GetDrivetrain();
    ASSERT_EQ(d.gear, d.first);
    // The start values are the opposite of what is expected, so an argument that GetInput failed
    // to write would show.
    float throttle = 0, brake = 1, steer = 0, handbrake = 1, clutch = 1;
    bool start = true;
    int gear = -5;
    vim->GetInput(throttle, brake, steer, handbrake, clutch, start, gear);
    EXPECT_EQ(throttle, 1.0f);
    EXPECT_EQ(brake, 0.0f);
    EXPECT_EQ(steer, 0.5f);
    EXPECT_EQ(handbrake, 0.0f) << "the panel never sets the handbrake";
    EXPECT_EQ(clutch, 0.0f);
    EXPECT_FALSE(start);
    EXPECT_EQ(gear, d.first);

    // The panel's reverse button while rolling at 1.5 m/s grinds; at rest it is granted.
    d.velo = 1.5f;
    // Calling the action stands in for pressing the button; the -1 asks for reverse.
    panel->GearboxAction()(QVObject::List({false, -1}));
    vim->GetInput(throttle, brake, steer, handbrake, clutch, start, gear);
    EXPECT_EQ(gear, d.first);
    EXPECT_TRUE(d.grindGears);
    d.velo = 0.0f;
    panel->GearboxAction()(QVObject::List({false, -1}));
    vim->GetInput(throttle, brake, steer, handbrake, clutch, start, gear);
    EXPECT_EQ(gear, d.firstReverse);
    // With no request waiting, the gear handed out is the drivetrain's current one, so a driver
    // who asks for nothing keeps the gear.
    vim->GetInput(throttle, brake, steer, handbrake, clutch, start, gear);
    EXPECT_EQ(gear, d.gear) << "a request is used once";

    // The hose fight holds the truck: inputs blocked, handbrake on.
    vim->EnableDriverInputs(false);
    EXPECT_FALSE(vim->SetHandBrake(true));
    vim->GetInput(throttle, brake, steer, handbrake, clutch, start, gear);
    EXPECT_EQ(throttle + brake + steer, 0.0f);
    EXPECT_EQ(handbrake, 1.0f);
    vim->EnableDriverInputs(true);
    vim->GetInput(throttle, brake, steer, handbrake, clutch, start, gear);
    EXPECT_EQ(throttle, 1.0f);
}

TEST_F(VehicleInputManagerTest, TheWaypointPassedIsTheOneAlongTheLane) {
    struct Case {
        const char* name;
        float laneYaw;  // the waypoint's heading against the truck's
        bool taken;
    };
    // The truck faces straight ahead, so laneYaw is the whole difference in heading. A waypoint 60
    // degrees off still counts as the truck's lane, while one 95 degrees off does not.
    for (const Case& c : {Case{"same way", 0, true}, Case{"a bend", 60, true}, Case{"across", 95, false},
                          Case{"the other lane", 180, false}}) {
        SCOPED_TRACE(c.name);
        // Cleared first, so a waypoint taken in an earlier row cannot be mistaken for this one.
        vim->SetWaypoint(nullptr);
        SceneObject* node = SceneObject::Create("Waypoint");
        node->transform().SetEulerAngles({0, c.laneYaw, 0});
        auto* waypoint = node->AddComponent<TrafficWaypoint>();
        auto* trigger = node->AddComponent<BoxCollider>();
        trigger->SetTrigger(true);
        // Called by hand, so no physics step or overlap is needed to pass the waypoint.
        vim->OnTriggerEnter(*trigger);
        EXPECT_EQ(vim->Waypoint() == waypoint, c.taken);
    }
    SceneObject* plain = SceneObject::Create("Wall");
    vim->OnTriggerEnter(*plain->AddComponent<BoxCollider>());  // not a waypoint: nothing
}

TEST_F(VehicleInputManagerTest, ExhaustsSmokeWhileTheEngineHasFuel) {
    auto* smoke = SceneObject::Create("Pipe", &truck->transform())->AddComponent<ParticleSystem>();
    vim->Exhausts = {smoke};
    Drivetrain& d = vim->GetDrivetrain();
    // Engine speed and throttle stay the same for all rows, so the change between 18 and 0 comes
    // from the tank and the ignition alone.
    d.rpm = 1500.0f;
    d.throttle = 1.0f;
    struct Case {
        const char* name;
        bool tank;
        float fuel;
        bool ignition;
        float rate;
    };
    // An empty tank stops the smoke even with the ignition on. When there is no tank at all, the
    // drivetrain's fuel flag decides by itself.
    for (const Case& c : {Case{"fuel in the tank", true, 20, true, 18}, Case{"a dry tank", true, 0, true, 0},
                          Case{"no tank, engine running", false, 0, true, 18}, Case{"no tank, ignition off", false, 0, false, 0}}) {
        SCOPED_TRACE(c.name);
        d.fuelTanks.clear();
        if (c.tank) {
            d.fuelTanks.emplace_back();
            d.fuelTanks[0].currentFuel(c.fuel);
        }
        d.fuel = c.ignition;
        // A marker that no row expects, so a rate of 0 has to be written by the call and cannot be
        // left over.
        smoke->rateOverTime = -1;
        vim->ExhaustsSmoke();
        EXPECT_FLOAT_EQ(smoke->rateOverTime.constant(), c.rate);
    }
}
