/*
 * Spawns the five trucks of the catalogue and tests them in three stages: the bare template, the
 * truck assembled from its record, and the truck driven over a floor in simulated frames. The base
 * fixture loads the sounds, registers and instantiates the catalogue, then instantiates each
 * vehicle's prefab in id order. VehicleInputManager is the hub: it takes record and panel and
 * passes settings on to chassis, drivetrain, lamps and cameras. A second fixture builds on the
 * first and adds a main camera with its scripts, for tests that watch one truck while it runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "content/gamedata/GameDataTemplate.h"
#include "core/AccessoryProperties.h"
#include "core/Globals.h"
#include "core/QVTools.h"
#include "core/GameDataProperties.h"
#include "core/GearboxType.h"
#include "core/LocalPlayer.h"
#include "core/PaintProperties.h"
#include "core/VehicleProperties.h"
#include "core/WheelProperties.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Flare.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/AlarmBeacons.h"
#include "vehicle/CameraFreeView.h"
#include "vehicle/CameraSettings.h"
#include "vehicle/CameraSmoothFollow.h"
#include "vehicle/CameraTopFollow.h"
#include "vehicle/CarPhysics.h"
#include "vehicle/PlayerInput.h"
#include "vehicle/ReverseLights.h"
#include "vehicle/SoundController.h"
#include "vehicle/TurnSignals.h"
#include "vehicle/VehicleDashboard.h"
#include "world/Rain.h"
#include "vehicle/TruckChassis.h"
#include "vehicle/VehicleInputManager.h"
#include "vehicle/VehicleMirror.h"

// The five catalogue trucks as the game spawns them: each template carries every part the
// truck's components read, and each assembles from its own record.
class TruckTemplatesTest : public ::testing::Test {
protected:
    // A flat 400 x 400 floor whose top is at height 0.
    static void Floor(const char* name = "Ground") {
        auto* floor = SceneObject::Create(name)->AddComponent<BoxCollider>();
        floor->SetSize({400, 1, 400});
        // The box is one unit high and centred half a unit down, so it spans -1 to 0.
        floor->SetCenter({0, -0.5f, 0});
    }

    // Engine, local player and clip registry are static state and are cleared before anything is
    // built. The sounds are loaded ahead of the catalogue, so that clip names can be resolved when
    // the trucks are made.
    void SetUp() override {
        Engine::Reset();
        LocalPlayer::ResetInstance();
        AudioClip::ClearRegistry();
        GameDataProperties::SetContentFolder({});
        ASSERT_FALSE(GameDataProperties::ContentFolder().empty()) << "HYDRANT_CONTENT names the content folder";
        AudioClip::LoadFolder(GameDataProperties::ContentFolder() / "audio");
        // The capture starts after the sounds are loaded and covers the registration and all the
        // instantiations.
        LogCapture cap;
        GameDataTemplate::Register();
        catalogue = Instantiate(*Template::Find(GameDataTemplate::templateName))->GetComponent<GameDataProperties>();
        ASSERT_NE(catalogue, nullptr);
        ASSERT_EQ(catalogue->Vehicles().size(), 5u);
        // Ids are also the array indexes: trucks[id] always belongs to GetVehicle(id), and the
        // other tests rely on that.
        for (int id = 0; id < 5; ++id) {
            VehicleProperties* vp = catalogue->GetVehicle(id);
            ASSERT_NE(vp, nullptr);
            ASSERT_NE(vp->Prefab, nullptr);
            trucks[id] = Instantiate(*vp->Prefab);
        }
        // Each captured line is a failure, whatever it says, so content that builds with a mere
        // notice does not pass.
        for (const auto& line : cap.Lines()) ADD_FAILURE() << "content logged: " << line.text;
    }
    void TearDown() override {
        Engine::Reset();
        LocalPlayer::ResetInstance();
        AudioClip::ClearRegistry();
    }

    static Transform* Child(SceneObject& root, std::string_view name) {
        return QVTools::FindChildTransform(name, &root.transform(), true);
    }
    // The id of the truck's accessory of that name (each truck numbers its own), -1 without one.
    static int AccessoryId(VehicleInputManager& vim, std::string_view name) {
        // The null check matters after a cleanup, when the list can still hold references to
        // accessories that have been destroyed.
        for (const Ref<AccessoryProperties>& a : vim.Accessories())
            if (a && a->Name == name) return a->ID;
        return -1;
    }
    // Lamps shine by their own material: it has to be unlit, so that scene light does not matter,
    // and must have the _Intensity value through which turn signals and beacons are read in the
    // later tests.
    static bool LampMaterial(const Renderer& r) {
        return r.sharedMaterial() && r.sharedMaterial()->IsUnlit() && r.sharedMaterial()->HasFloat("_Intensity");
    }

    GameDataProperties* catalogue = nullptr;
    SceneObject* trucks[5] = {};
};

TEST_F(TruckTemplatesTest, CamerasSeatAndCabViews) {
    for (SceneObject* truck : trucks) {
        SCOPED_TRACE(truck->name);
        auto* vim = truck->GetComponent<VehicleInputManager>();
        ASSERT_NE(vim, nullptr);
        // Four is the smallest set that can pass: a driver's eye, a chase point, a top view and a
        // fixed point.
        ASSERT_GE(vim->GetMaxCameras(), 4);
        // A multiset, because the number of points with the same tag is counted below.
        std::multiset<std::string> tags;
        for (const Ref<Transform>& p : vim->DrivingCameras) {
            ASSERT_TRUE(p);
            tags.insert(p->tag());
            if (p->tag() == "FollowCamera") {
                const auto* settings = p->GetComponent<CameraSettings>();
                ASSERT_NE(settings, nullptr);
                EXPECT_GT(settings->HeightRatio, 0.0f);
                EXPECT_LT(p->localPosition().z, 0.0f) << "behind the truck";
            }
        }
        EXPECT_EQ(tags.count("FirstPersonCamera"), 1u);
        EXPECT_GE(tags.count("FollowCamera"), 1u);
        EXPECT_EQ(tags.count("TopCamera"), 1u);
        // What remains after the three known tags are the fixed points: six cameras with one first
        // person, two follow and one top point leave two.
        EXPECT_GE(tags.size() - tags.count("FirstPersonCamera") - tags.count("FollowCamera") - tags.count("TopCamera"), 1u)
            << "a fixed point";
        // The driver's eye point comes first, in the cab, with the lean-out's start and end.
        Transform& eye = *vim->DrivingCameras[0];
        EXPECT_EQ(eye.tag(), "FirstPersonCamera");
        ASSERT_EQ(eye.childCount(), 2);
        // The truck faces +z, so a smaller x is further to the left. Child 0 is the start of the
        // lean and child 1 its end.
        EXPECT_LT(eye.GetChild(1)->position().x, eye.GetChild(0)->position().x) << "leans out to the left";
        const Bounds bounds = vim->GetBounds();
        EXPECT_TRUE(bounds.Contains(eye.position()));
        // The end of the lean is moved another 0.3 to the left before the test, so the head may
        // still be just inside the bounds as long as it is near their edge.
        EXPECT_FALSE(bounds.Contains(eye.GetChild(1)->position() + Vector3(-0.3f, 0, 0)));

        ASSERT_FALSE(vim->InteriorObjects.empty());
        ASSERT_FALSE(vim->ExteriorObjects.empty());
        ASSERT_FALSE(vim->ShadowCasters.empty());
        // A shadow caster hangs directly under an object that is itself rendered, so its parent
        // must have a renderer of its own.
        for (const Ref<Renderer>& caster : vim->ShadowCasters) ASSERT_NE(caster->transform().parent()->GetComponent<Renderer>(), nullptr);
        EXPECT_FALSE(vim->InteriorObjects[0]->activeSelf()) << "the cab's inside is shown only in the cab views";
        // SetCamera returns the index it has chosen. Entering the cab view swaps the two object
        // groups and turns the extra shadow casters off; the change to camera 1 below must undo
        // it.
        EXPECT_EQ(vim->SetCamera(0), 0);
        EXPECT_TRUE(vim->InteriorObjects[0]->activeSelf());
        EXPECT_FALSE(vim->ExteriorObjects[0]->activeSelf());
        EXPECT_FALSE(vim->ShadowCasters[0]->enabled());
        EXPECT_EQ(vim->SetCamera(1), 1);
        EXPECT_FALSE(vim->InteriorObjects[0]->activeSelf());
        EXPECT_TRUE(vim->ShadowCasters[0]->enabled());
    }
}

TEST_F(TruckTemplatesTest, LampsMirrorsSoundsRainAndFuelTank) {
    for (SceneObject* truck : trucks) {
        SCOPED_TRACE(truck->name);
        auto* vim = truck->GetComponent<VehicleInputManager>();
        // Two beams, off, each with lit glass and spot lights shining forwards.
        ASSERT_EQ(vim->Headlamps.size(), 2u);
        for (const Ref<SceneObject>& beam : vim->Headlamps) {
            EXPECT_FALSE(beam->activeSelf());
            // The beams are inactive here, so the search has to include inactive objects to find
            // their lights.
            const auto lights = beam->GetComponentsInChildren<Light>(true);
            ASSERT_EQ(lights.size(), 2u);
            for (const Light* l : lights) {
                EXPECT_EQ(l->type, LightType::Spot);
                // For a unit vector, a z part above 0.9 means the light points within about 26
                // degrees of straight ahead.
                EXPECT_GT(l->transform().forward().z, 0.9f);
                EXPECT_TRUE(LampMaterial(*l->GetComponent<Renderer>()));
            }
        }
        for (const char* lamps : {"TailLamps", "BrakeLamps", "ReverseLamps", "TurnSignalsLeft", "TurnSignalsRight"}) {
            Transform* group = Child(*truck, lamps);
            ASSERT_NE(group, nullptr) << lamps;
            const auto renderers = group->sceneObject().GetComponentsInChildren<MeshRenderer>(true);
            ASSERT_EQ(renderers.size(), 2u) << lamps;
            for (const MeshRenderer* r : renderers) EXPECT_TRUE(LampMaterial(*r)) << lamps;
            // Both lamps of a pair share one material, so a single intensity written to it lights
            // left and right lamp bodies together.
            EXPECT_EQ(renderers[0]->sharedMaterial(), renderers[1]->sharedMaterial()) << "one material per lamp kind";
        }

        // Two mirrors facing back, each with its own disabled camera rendering into its glass.
        const auto mirrors = truck->GetComponentsInChildren<VehicleMirror>(true);
        ASSERT_EQ(mirrors.size(), 2u);
        EXPECT_NE(mirrors[0]->CameraStartSeed, mirrors[1]->CameraStartSeed);
        for (const VehicleMirror* m : mirrors) {
            // The mirror's glass faces along its local up axis, so that axis has to point to the
            // rear.
            EXPECT_LT(m->transform().up().z, -0.9f);
            const Camera* cam = m->GetComponentInChildren<Camera>(true);
            ASSERT_NE(cam, nullptr);
            EXPECT_FALSE(cam->enabled());
            ASSERT_TRUE(cam->targetTexture);
            // The glass must show the very texture its camera renders into. Two mirrors sharing a
            // texture by mistake would still pass here, so keep one render texture for each
            // mirror.
            EXPECT_EQ(m->GetComponent<Renderer>()->sharedMaterial()->mainTexture(), cam->targetTexture);
            EXPECT_LT(cam->transform().forward().z, -0.9f) << "looks back";
        }

        ASSERT_TRUE(vim->HornAudio);
        EXPECT_EQ(vim->HornAudio->clipName(), "Horn");
        EXPECT_TRUE(vim->HornAudio->loop);
        EXPECT_FALSE(vim->HornAudio->playOnAwake);
        // The sound controller's clips are registered ones, its places on the truck.
        const auto* sound = truck->GetComponent<SoundController>();
        ASSERT_NE(sound, nullptr);
        for (const std::string* clip : {&sound->engineThrottle, &sound->engineNoThrottle, &sound->startEngine, &sound->siren})
            EXPECT_TRUE(AudioClip::IsRegistered(*clip)) << *clip;
        // The sound's place is stored in the truck's own space, while the bounds are in world
        // space, hence the conversion before the test.
        EXPECT_TRUE(vim->GetBounds().Contains(truck->transform().TransformPoint(sound->enginePosition)));
        EXPECT_LT(sound->reversePosition.z, sound->enginePosition.z);

        Transform* rain = Child(*truck, "Rain");
        ASSERT_NE(rain, nullptr);
        EXPECT_NE(QVTools::FindChildTransform("WiperLeft", rain, false), nullptr);
        EXPECT_NE(QVTools::FindChildTransform("WiperRight", rain, false), nullptr);

        const auto* chassis = truck->GetComponent<TruckChassis>();
        ASSERT_EQ(chassis->fuelTanks.size(), 1u);
        // The chassis describes the tank and the drivetrain uses it, so the tank has to arrive on
        // both sides.
        EXPECT_EQ(vim->GetDrivetrain().fuelTanks.size(), 1u);
        EXPECT_NE(vim->GetFuelTank(), nullptr);
        EXPECT_GE(truck->GetComponents<BoxCollider>().size(), 2u);
    }
}

TEST_F(TruckTemplatesTest, WheelsOnAxlesAtTheRecordedRadius) {
    for (int id = 0; id < 5; ++id) {
        SceneObject* truck = trucks[id];
        VehicleProperties* vp = catalogue->GetVehicle(id);
        SCOPED_TRACE(truck->name);
        const auto* chassis = truck->GetComponent<TruckChassis>();
        ASSERT_NE(chassis, nullptr);
        ASSERT_GE(chassis->axles.size(), 2u);
        EXPECT_GT(chassis->axles[0].maxSteerAngle, 0.0f) << "the front axle steers";
        EXPECT_TRUE(chassis->axles[1].powered);
        EXPECT_TRUE(chassis->axles[1].handbrake);
        // The front axle's radius is the measure for the whole truck: the other axles, the wheel
        // meshes and the garage's wheels are all compared with it.
        const float radius = chassis->axles[0].wheelRadius;
        for (std::size_t a = 0; a < chassis->axles.size(); ++a) {
            const ChassisAxle& axle = chassis->axles[a];
            if (a > 0) {
                EXPECT_LT(axle.z, chassis->axles[a - 1].z) << "front first";
            }
            EXPECT_EQ(axle.wheelRadius, radius);
            EXPECT_GT(axle.suspensionTravel, 0.0f);
            ASSERT_EQ(axle.wheels.size(), 2u);
            for (const Ref<Transform>& w : axle.wheels) {
                // The truck still stands where it was instantiated, with its origin on the ground,
                // so a wheel's centre has to be one radius up.
                EXPECT_NEAR(w->position().y, radius, 1e-4f) << "stands on the ground";
                const auto* filter = w->GetComponentInChildren<MeshFilter>();
                ASSERT_NE(filter, nullptr);
                // Extents are half the size of the bounds, so for a wheel their y part is its
                // radius.
                EXPECT_NEAR(filter->sharedMesh->bounds().extents.y, radius, 1e-3f);
                // The order counts too: the assembly test expects the rim colour in slot 1.
                EXPECT_EQ(filter->GetComponent<Renderer>()->sharedMaterials().size(), 2u) << "tyre and rim";
            }
            EXPECT_LT(axle.wheels[0]->position().x, 0.0f) << "left first";
        }
        // Two axles give 4 wheels and three give 6, the counts that the assembly table lists.
        EXPECT_EQ(chassis->WheelCount(), static_cast<int>(2 * chassis->axles.size()));
        for (const auto& w : vp->Wheels()) {
            ASSERT_TRUE(w->FrontMesh);
            EXPECT_NEAR(w->FrontMesh->bounds().extents.y, radius, 1e-3f) << "the garage's wheels fit";
        }
        // Bigger trucks stand on bigger wheels, and the mass sits low between the axles.
        if (id > 0) {
            // Ids rise with the size of the truck. Equal radii are allowed, smaller ones are not.
            EXPECT_GE(radius, trucks[id - 1]->GetComponent<TruckChassis>()->axles[0].wheelRadius);
        }
        EXPECT_LT(chassis->centerOfMass.y, 2.0f);
        EXPECT_LT(chassis->centerOfMass.z, chassis->axles[0].z);
        // The last axle is the limit at the back, so on a three-axle truck the centre of mass may
        // lie between the two rear axles.
        EXPECT_GT(chassis->centerOfMass.z, chassis->axles.back().z);
        EXPECT_GT(chassis->brakeTorque, 0.0f);
    }
}

TEST_F(TruckTemplatesTest, AccessoriesOfEverySlotWithTheirParts) {
    for (int id = 0; id < 5; ++id) {
        SceneObject* truck = trucks[id];
        SCOPED_TRACE(truck->name);
        auto* vim = truck->GetComponent<VehicleInputManager>();
        // The set of types shows that each of the five slots has at least one item to offer.
        std::set<int> slots;
        int shown = 0;
        for (const Ref<AccessoryProperties>& a : vim->Accessories()) {
            slots.insert(static_cast<int>(a->Type));
            EXPECT_FALSE(a->sceneObject().GetComponentsInChildren<MeshRenderer>(true).empty()) << a->Name << " can be seen";
            if (a->sceneObject().activeSelf()) {
                ++shown;
                // Before anything is fitted, what is visible has to be the item with id 0 of its
                // slot.
                EXPECT_EQ(a->ID, 0) << "the standard items are fitted";
            }
            if (a->Type == AccessoryType::eExhaust) {
                // Each exhaust brings its own smoke, fitted or not, which is what allows the smoke
                // to move when another exhaust is chosen.
                EXPECT_EQ(a->sceneObject().GetComponentsInChildren<ParticleSystem>(true).size(), 1u) << a->Name;
            }
            if (a->Type == AccessoryType::eBeacons) {
                EXPECT_EQ(a->sceneObject().GetComponentsInChildren<Light>(true).size(), 2u) << a->Name;
                EXPECT_NE(Child(a->sceneObject(), "BlueLamp"), nullptr);
                EXPECT_NE(Child(a->sceneObject(), "RedLamp"), nullptr);
            }
        }
        EXPECT_EQ(slots.size(), 5u);
        EXPECT_EQ(shown, 2) << "standard exhaust and beacons";
        ASSERT_EQ(vim->Exhausts.size(), 1u) << "the standard exhaust's smoke";

        // Fitting the vertical stack moves the smoke there; cleanup drops the rest for good.
        const std::array<int, 5> fitted{AccessoryId(*vim, "Vertical stack"), 0, AccessoryId(*vim, "Ladder rack"),
                                        AccessoryId(*vim, "LED light bar"), AccessoryId(*vim, "Cab visor")};
        // AccessoryId gives -1 for an unknown name, so a renamed accessory is caught here and not
        // passed on as a choice.
        for (int fit : fitted) ASSERT_GE(fit, 0);
        vim->SetAccessories(fitted, true);
        ASSERT_EQ(vim->Exhausts.size(), 1u);
        EXPECT_EQ(vim->Exhausts[0]->transform().parent()->name(), "Vertical stack");
        // The unwanted accessories are gone only after a frame. From then on their references test
        // as null, which is why the loop below skips empty entries.
        Engine::Frame(1.0f / 60.0f);
        for (const Ref<AccessoryProperties>& a : vim->Accessories())
            if (a) {
                // The type picks the slot in the array, so each survivor is compared with the
                // choice made for its own slot.
                EXPECT_EQ(a->ID, fitted[static_cast<std::size_t>(a->Type)]) << a->Name;
            }
    }
}

TEST_F(TruckTemplatesTest, EachTruckAssemblesFromItsRecord) {
    // One row holds the figures expected of one truck. They are written out here and not read from
    // the record, so a change in the catalogue has to be repeated in this table.
    struct Row {
        int id;
        float mass;
        int wheels;
        std::size_t ratios;
        float first, finalDrive, tank, water, pump, springFront, springRear;
    };
    // Spring rates k = mass * 9.8 / wheels / rear travel * 1.25, times 0.9 in front and 1.1 behind.
    const Row rows[] = {
        {0, 5200, 4, 8, 3.97f, 3.73f, 120, 1000, 8, 55125.0f, 67375.0f},
        {1, 12500, 4, 7, 3.49f, 4.88f, 200, 2000, 25, 143554.7f, 175455.7f},
        {2, 17500, 4, 7, 3.51f, 5.29f, 300, 3000, 35, 200976.6f, 245638.0f},
        {3, 22000, 6, 8, 3.51f, 5.57f, 380, 8000, 30, 183750.0f, 224583.3f},
        {4, 28500, 6, 8, 3.51f, 5.86f, 400, 1500, 40, 238039.8f, 290937.5f},
    };
    for (const Row& row : rows) {
        SceneObject* truck = trucks[row.id];
        VehicleProperties* vp = catalogue->GetVehicle(row.id);
        SCOPED_TRACE(vp->Name);
        auto* vim = truck->GetComponent<VehicleInputManager>();
        vp->SetFuel(10000.0f);  // more than any tank: starts full
        // Paint, dirt, fuel and beacons are set on the record first, because SetProperties builds
        // the truck from what the record holds at the time of the call.
        vp->SetActivePaint(Globals::CustomPaintId);
        vp->SetCustomColor(Color(0.1f, 0.6f, 0.3f, 1));
        vp->SetDirt(0.25f);
        const int lightBar = AccessoryId(*vim, "LED light bar");
        // Id 0 is the standard item, so the light bar must have a higher id for the change of
        // beacons to mean anything.
        ASSERT_GT(lightBar, 0);
        vp->SetAccessory(AccessoryType::eBeacons, lightBar);
        vim->SetProperties(*vp, true);
        // This comes after SetProperties because it uses the mass just taken from the record. For
        // truck 0 the load on a wheel is 5200 * 9.8 / 4 = 12740; over a travel of 0.26 and times
        // 1.25 that is 61250, which gives 55125 in front with 0.9 and 67375 behind with 1.1.
        vim->SetSuspensionProperties(truck->GetComponent<Rigidbody>()->mass(), 0.9f, 1.1f);

        EXPECT_EQ(truck->GetComponent<Rigidbody>()->mass(), row.mass);
        const auto* chassis = truck->GetComponent<TruckChassis>();
        EXPECT_EQ(chassis->WheelCount(), row.wheels);
        const Drivetrain& d = vim->GetDrivetrain();
        EXPECT_EQ(d.gearRatios.size(), row.ratios);
        // The entries first and neutral are positions in the ratio list, so the list may have
        // other ratios ahead of first gear.
        EXPECT_FLOAT_EQ(d.gearRatios[static_cast<std::size_t>(d.first)], row.first);
        EXPECT_FLOAT_EQ(d.finalDriveRatio, row.finalDrive);
        EXPECT_EQ(d.gearRatios[static_cast<std::size_t>(d.neutral)], 0.0f);
        EXPECT_EQ(vim->GetFuelTank()->tankCapacity(), row.tank);
        EXPECT_EQ(vim->GetFuelLevel(), row.tank) << "fuel above capacity starts full";
        EXPECT_EQ(vim->WaterCapacity(), row.water);
        EXPECT_EQ(vim->PumpPower(), row.pump);
        // The table's rates are rounded to one decimal, so half a unit of difference is accepted.
        EXPECT_NEAR(chassis->axles[0].springRate, row.springFront, 0.5f);
        // On three-axle trucks the same rate holds for both rear axles, since the formula divides
        // by all wheels and not by axle.
        for (std::size_t a = 1; a < chassis->axles.size(); ++a) EXPECT_NEAR(chassis->axles[a].springRate, row.springRear, 0.5f);

        // The custom paint on every body part, in the record's colour, dirt applied.
        const PaintProperties* custom = vp->CustomPaint.get();
        ASSERT_FALSE(vim->PaintTargets.empty());
        // The parts must share the record's material object itself; that is how one colour or dirt
        // value reaches the whole body.
        for (const Ref<Renderer>& r : vim->PaintTargets) EXPECT_EQ(r->sharedMaterial(), custom->Mat);
        EXPECT_EQ(custom->Mat->GetColor("_Color"), Color(0.1f, 0.6f, 0.3f, 1));
        EXPECT_EQ(custom->Mat->GetFloat("_DirtAmount"), 0.25f);
        EXPECT_EQ(vim->Aluminium->GetFloat("_DirtAmount"), 0.25f);
        // With a dirt of 0.25 the chrome's reflection goes three quarters of the way to black,
        // leaving one quarter of the grey.
        EXPECT_EQ(vim->Chrome->GetColor("_ReflectColor"), Color::Lerp(QVTools::reflectiongrey, Color::black, 0.75f));
        // The garage's wheel set with its rim colour.
        const WheelProperties* wheel = vp->GetWheel(0);
        const Renderer* model = chassis->axles[0].wheels[0]->GetComponentInChildren<Renderer>();
        EXPECT_EQ(model->sharedMaterials()[1], wheel->SecondMaterial);
        // The LED light bar is fitted, the rotating beacons gone; the siren is the new bar's.
        EXPECT_EQ(truck->GetComponent<SoundController>()->alarm.get(), vim->Beacons());
        // As in the accessory test, a frame has to pass before the dropped items are really gone
        // and can be counted out.
        Engine::Frame(1.0f / 60.0f);
        int beacons = 0;
        for (const Ref<AccessoryProperties>& a : vim->Accessories())
            if (a && a->Type == AccessoryType::eBeacons) {
                ++beacons;
                EXPECT_EQ(a->ID, lightBar);
            }
        EXPECT_EQ(beacons, 1);
    }
}

TEST_F(TruckTemplatesTest, LampGaugeRainAndPhysicsComponentsAreWired) {
    for (int id = 0; id < 5; ++id) {
        SceneObject* truck = trucks[id];
        SCOPED_TRACE(truck->name);
        auto* vim = truck->GetComponent<VehicleInputManager>();
        const auto* signals = truck->GetComponent<TurnSignals>();
        ASSERT_NE(signals, nullptr);
        const Transform* left = Child(*truck, "TurnSignalsLeft");
        // The signals must hold the lamps' own material. With a copy the script would change an
        // intensity that no lamp shows.
        EXPECT_EQ(signals->DirLeftMat, left->GetComponentInChildren<Renderer>(true)->sharedMaterial());
        EXPECT_EQ(signals->DirRightMat, Child(*truck, "TurnSignalsRight")->GetComponentInChildren<Renderer>(true)->sharedMaterial());
        EXPECT_TRUE(signals->BlinkAudio);
        const auto* reverse = truck->GetComponent<ReverseLights>();
        ASSERT_NE(reverse, nullptr);
        EXPECT_EQ(reverse->ReverseMat, Child(*truck, "ReverseLamps")->GetComponentInChildren<Renderer>(true)->sharedMaterial());
        ASSERT_TRUE(reverse->drivetrain) << "bound to the truck's drivetrain";
        // The script holds a function that yields the drivetrain, and the addresses are compared.
        // A copy would have the same ratios but would never see the truck change gear.
        EXPECT_EQ(reverse->drivetrain(), &vim->GetDrivetrain());

        ASSERT_TRUE(vim->Dashboard);
        EXPECT_TRUE(vim->Dashboard->TachNeedle && vim->Dashboard->SpeedoNeedle && vim->Dashboard->FuelNeedle);
        EXPECT_EQ(vim->Dashboard->drivetrain(), &vim->GetDrivetrain());

        ASSERT_TRUE(vim->IsRainSystemAvailable());
        const Rain* rain = Child(*truck, "Rain")->GetComponent<Rain>();
        ASSERT_NE(rain, nullptr);
        ASSERT_TRUE(rain->Windscreen);
        // The rain's windscreen object exists from the start but is inactive on a truck as it
        // comes from its template.
        EXPECT_FALSE(rain->Windscreen->activeSelf());
        EXPECT_TRUE(rain->Mat);
        EXPECT_TRUE(rain->RainInCar && rain->RainOutside);
        EXPECT_EQ(vim->OnWipers(), 1);

        int bars = 0;
        for (const Ref<AccessoryProperties>& a : vim->Accessories()) {
            if (a->Type != AccessoryType::eBeacons) continue;
            const auto* beacons = a->GetComponent<AlarmBeacons>();
            ASSERT_NE(beacons, nullptr) << a->Name;
            EXPECT_TRUE(beacons->BlueBeacon && beacons->RedBeacon && beacons->BlueLight && beacons->RedLight) << a->Name;
            ++bars;
        }
        // The two are the rotating beacons and the LED light bar; both have to be complete
        // although one of them is not shown.
        EXPECT_EQ(bars, 2);

        const auto* physics = truck->GetComponent<CarPhysics>();
        ASSERT_NE(physics, nullptr);
        const auto* chassis = truck->GetComponent<TruckChassis>();
        // The physics layer keeps axles of its own beside the chassis's, so the counts have to
        // agree before settings can be matched axle by axle.
        ASSERT_EQ(physics->axles.axles.size(), chassis->axles.size());
        EXPECT_EQ(physics->axles.wheels.size(), static_cast<std::size_t>(chassis->WheelCount()));
        // The layout follows from the number of axles: with three, both rear axles drive, with
        // two, the single rear one.
        EXPECT_EQ(physics->driveLayout, chassis->axles.size() > 2 ? DriveLayout::RearAxles : DriveLayout::Rear);
        EXPECT_GT(physics->axles.frontAxle().maxSteeringAngle, 0.0f);
        EXPECT_GT(physics->axles.rearAxle().handbrakeFrictionTorque, 0.0f);
        // This compares addresses as well: the tank the game reads must be the one the physics
        // drains.
        EXPECT_EQ(vim->GetFuelTank(), &physics->drivetrain.fuelTanks[0]) << "the physics layer's drivetrain";
    }
}

TEST_F(TruckTemplatesTest, ALightBarRefittedKeepsItsMode) {
    auto* vim = trucks[0]->GetComponent<VehicleInputManager>();
    std::array<int, 5> ids{0, 0, 0, AccessoryId(*vim, "LED light bar"), 0};
    // The second argument is false, so items that are not fitted stay in existence. The mode is
    // kept by the light bar itself, and after a cleanup there would be no bar left to return to.
    vim->SetAccessories(ids, false);
    ASSERT_NE(vim->Beacons(), nullptr);
    EXPECT_EQ(vim->Beacons()->Active(), 0) << "a fresh light bar starts off";
    vim->Beacons()->Activate(2);
    vim->SetAccessories(ids, false);
    EXPECT_EQ(vim->Beacons()->Active(), 2);
    ids[3] = 0;  // back to the rotating beacons, then the LED bar again: it still has its mode
    vim->SetAccessories(ids, false);
    // The rotating beacons have a mode of their own and do not take over the 2 from the bar they
    // replace.
    EXPECT_EQ(vim->Beacons()->Active(), 0);
    ids[3] = AccessoryId(*vim, "LED light bar");
    vim->SetAccessories(ids, false);
    EXPECT_EQ(vim->Beacons()->Active(), 2);
}

// A driver's panel whose pedals the test sets.
class TestPanel : public PlayerInput {
public:
    float throttle = 0.0f;
    // Brake, steering and handbrake are held at zero, so the truck has to run straight by itself.
    // That is what the sideways limit in the driving test measures.
    void GetInput(float& t, float& brake, float& steer, float& handbrake) override {
        t = throttle;
        brake = steer = handbrake = 0.0f;
    }
};

// Each truck, assembled as a spawn does, stands on its springs and drives off on its panel.
TEST_F(TruckTemplatesTest, EachTruckStandsOnItsSpringsAndDrivesOff) {
    // The floor is made once and serves all five trucks in turn.
    Floor();
    for (int id = 0; id < 5; ++id) {
        SceneObject* truck = trucks[id];
        VehicleProperties* vp = catalogue->GetVehicle(id);
        SCOPED_TRACE(vp->Name);
        // All trucks come into being at the same spot. Only the one being tested may be active, or
        // their colliders would push each other away.
        for (SceneObject* other : trucks) other->SetActive(other == truck);
        // The floor reaches from -200 to 200, so starting at -150 leaves 350 units of road ahead.
        // The small height lets the truck settle on its springs instead of starting inside the
        // floor.
        truck->transform().SetPosition({0, 0.05f, -150});
        auto* vim = truck->GetComponent<VehicleInputManager>();
        auto* panel = SceneObject::Create("Panel")->AddComponent<TestPanel>();
        vim->Initialize(*vp, panel, 7, 100);  // no such camera point; the options' "none" gearbox
        EXPECT_EQ(vim->GetActiveCamera(), 0);
        EXPECT_EQ(vim->Gearbox(), 0) << "automatic";
        EXPECT_EQ(panel->GearboxAction() ? 1 : 0, 1) << "the panel's gear buttons reach the truck";
        auto* physics = truck->GetComponent<CarPhysics>();
        EXPECT_EQ(physics->controller.get(), vim) << "the truck is its physics layer's controller";
        // The spring rate passes from the chassis to the physics layer during Initialize, so a
        // rate set on one alone would show up here.
        EXPECT_EQ(physics->axles.frontAxle().suspensionRate, truck->GetComponent<TruckChassis>()->axles[0].springRate);
        vim->SetCamera(1);
        // These 90 frames are 1.5 seconds, time for the springs to come to rest before the height
        // is read. The drive below takes 600 frames, or ten seconds.
        for (int i = 0; i < 90; ++i) Engine::Frame(1.0f / 60.0f);
        const float rest = truck->transform().position().y;
        EXPECT_NEAR(rest, 0.0f, 0.15f) << "resting on its wheels, the body clear of the road";
        panel->throttle = 1.0f;
        for (int i = 0; i < 600; ++i) Engine::Frame(1.0f / 60.0f);
        // An up axis with 0.98 in y is tilted by at most about 11 degrees.
        EXPECT_GT(truck->transform().up().y, 0.98f) << "upright";
        EXPECT_GT(vim->Velocity(), 6.0f) << "under way at a fire truck's pace after ten seconds";
        // It started at -150, so it must have gone more than 5 units forwards; speed alone would
        // not show the direction.
        EXPECT_GT(truck->transform().position().z, -145.0f);
        EXPECT_NEAR(truck->transform().position().x, 0.0f, 1.0f) << "straight on";
        EXPECT_GT(vim->GetFuelConsumed(), 0.0f);
        EXPECT_GT(vim->TravelDistance(), 40) << "the truck counts what it drives";
        EXPECT_LT(vim->Dirt(), 1.0f);
    }
}

// The first truck as the drive assembles it, with the game's main camera and its three camera
// scripts: what its lamps, siren, gauges and views do while it drives.
class AssembledTruckTest : public TruckTemplatesTest {
protected:
    void SetUp() override {
        TruckTemplatesTest::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function. Without this check the
        // lines below would go on with trucks that may still be null.
        if (HasFatalFailure()) return;
        Floor();
        for (SceneObject* other : trucks) other->SetActive(other == trucks[0]);
        trucks[0]->transform().SetPosition({0, 0.05f, -150});
        SceneObject* view = SceneObject::Create("Camera");
        // The tag marks this object as the game's main camera and has to be there before the truck
        // is initialized.
        view->tag = "MainCamera";
        view->AddComponent<Camera>();
        auto* chase = view->AddComponent<CameraSmoothFollow>();
        chase->CollisionLayers = 0;
        // The chase script is the one that starts out enabled; the other two stay off until a view
        // calls for them.
        view->AddComponent<CameraFreeView>()->SetEnabled(false);
        view->AddComponent<CameraTopFollow>()->SetEnabled(false);
        vim = trucks[0]->GetComponent<VehicleInputManager>();
        // The script is handed over before Initialize, because that call already selects camera 1
        // and needs something to drive.
        vim->SetMainCameraScript(chase);
        panel = SceneObject::Create("Panel")->AddComponent<TestPanel>();
        vim->Initialize(*catalogue->GetVehicle(0), panel, 1, static_cast<int>(GearboxType::eAutomatic));
    }
    // Runs n frames of 1/60 s; calls each(frame) after every one.
    void Frames(int n, const std::function<void(int)>& each = {}) {
        for (int i = 0; i < n; ++i) {
            Engine::Frame(1.0f / 60.0f);
            // An empty function tests as false, so callers that only want time to pass can leave
            // the callback out.
            if (each) each(i);
        }
    }
    int CameraPoint(std::string_view tag) const {
        // The first point with the tag wins, so of several chase points the one with the lowest
        // index is returned, and -1 if there is none.
        for (int i = 0; i < vim->GetMaxCameras(); ++i)
            if (vim->DrivingCameras[static_cast<std::size_t>(i)]->tag() == tag) return i;
        return -1;
    }

    VehicleInputManager* vim = nullptr;
    TestPanel* panel = nullptr;
};

TEST_F(AssembledTruckTest, EachBeaconModeLightsTheBarAndOnlyModeOneSoundsTheSiren) {
    AlarmBeacons* beacons = vim->Beacons();
    ASSERT_NE(beacons, nullptr);
    const auto* sound = trucks[0]->GetComponent<SoundController>();
    ASSERT_NE(sound, nullptr);
    struct Case {
        int mode;
        bool siren, lit;
    };
    // Mode 1 comes twice, the second time after mode 0, so the siren is also shown to start again
    // once it has been stopped.
    for (const Case& c : {Case{1, true, true}, Case{2, false, true}, Case{0, false, false}, Case{1, true, true}}) {
        SCOPED_TRACE(c.mode);
        beacons->Activate(c.mode);
        // The beacons flash, so one sample could fall in a dark moment. The peak over 90 frames,
        // 1.5 seconds, tells lit from dark, and both peaks start from zero for each mode.
        float brightest = 0.0f, strongest = 0.0f;
        Frames(90, [&](int) {
            brightest = std::max({brightest, beacons->BlueBeacon->GetFloat("_Intensity"), beacons->RedBeacon->GetFloat("_Intensity")});
            // A light that is switched off can still hold a high intensity, so only active ones
            // count towards the peak.
            for (const Light* l : {beacons->BlueLight.get(), beacons->RedLight.get()})
                if (l->isActiveAndEnabled()) strongest = std::max(strongest, l->intensity);
        });
        ASSERT_TRUE(sound->sirenSource);
        EXPECT_EQ(sound->sirenSource->isPlaying(), c.siren);
        EXPECT_EQ(brightest > 0.5f, c.lit) << "the bar's glass";
        EXPECT_EQ(strongest > 0.5f, c.lit) << "the bar's lights";
    }
}

TEST_F(AssembledTruckTest, TheTurnSignalBlinksAndFollowsTheTrucksSteering) {
    auto* signals = trucks[0]->GetComponent<TurnSignals>();
    ASSERT_TRUE(signals->steerInput) << "bound at assembly";
    // The signals read the steering through a function, so a value set on the truck must be
    // visible at once, without a frame in between.
    vim->steerInput = 0.3f;
    EXPECT_FLOAT_EQ(signals->steerInput(), 0.3f);
    // The wheel is straightened before the signal is set, so that this movement is not taken for
    // the end of a turn.
    vim->steerInput = 0.0f;
    signals->SetDirLights(true, false);
    int flashes = 0;
    bool was = false;
    Frames(200, [&](int) {
        // A flash is counted when the lamp goes from dark to lit: the sequence lit, lit, dark, lit
        // makes two.
        const bool on = signals->DirLeftMat->GetFloat("_Intensity") > 0.5f;
        if (on && !was) ++flashes;
        was = on;
        EXPECT_LT(signals->DirRightMat->GetFloat("_Intensity"), 0.5f);
    });
    EXPECT_GE(flashes, 3) << "3.3 s of blinking";
    // Steering away and back cancels it.
    vim->steerInput = -0.6f;
    // The ten frames let the signals see the turned wheel first and its return afterwards. Setting
    // both values without a frame between them would go unnoticed.
    Frames(10);
    vim->steerInput = 0.0f;
    Frames(10);
    EXPECT_FALSE(signals->Left());
}

TEST_F(AssembledTruckTest, TheCabNeedlesShowInTheDriversViewAndMoveAsTheTruckDrives) {
    VehicleDashboard* dash = vim->Dashboard.get();
    ASSERT_NE(dash, nullptr);
    // The needle's own flag stays set while its parent is hidden, so the question is asked of the
    // whole chain of parents.
    EXPECT_FALSE(dash->SpeedoNeedle->sceneObject().activeInHierarchy()) << "the chase view hides the cab";
    ASSERT_EQ(vim->SetCamera(CameraPoint("FirstPersonCamera")), 0);
    EXPECT_TRUE(dash->SpeedoNeedle->sceneObject().activeInHierarchy());
    EXPECT_TRUE(dash->enabled());
    // The gauges get a second to settle before the fuel needle is read.
    Frames(60);
    const float fuelAtRest = dash->FuelNeedle->localEulerAngles().z;
    EXPECT_NE(fuelAtRest, 0.0f) << "the tank is not empty";
    panel->throttle = 1.0f;
    Frames(300);
    // Euler angles can read as 0 to 360, and a needle may turn either way. DeltaAngle takes the
    // short way round: 340 degrees is -20, so it counts as a turn of 20.
    auto turned = [](const Ref<Transform>& needle) { return std::fabs(Mathf::DeltaAngle(0.0f, needle->localEulerAngles().z)); };
    EXPECT_GT(turned(dash->TachNeedle), 20.0f) << "the engine revs";
    EXPECT_GT(turned(dash->SpeedoNeedle), 20.0f) << "the truck is under way";
    EXPECT_GT(vim->Velocity(), 3.0f);
    // The chase view has to be index 1, since other tests switch to it with that plain number.
    ASSERT_EQ(vim->SetCamera(CameraPoint("FollowCamera")), 1);
    EXPECT_FALSE(dash->SpeedoNeedle->sceneObject().activeInHierarchy());
}

TEST_F(AssembledTruckTest, TheTopViewTakesTheHeadlampsFlareAndTheFirstPersonViewSparesTheCab) {
    const std::shared_ptr<Flare> flare = Flare::Create("headlamp");
    std::vector<Light*> lamps;
    for (const Ref<SceneObject>& beam : vim->Headlamps)
        for (Light* l : beam->GetComponentsInChildren<Light>(true)) {
            // The lamps of both beams get the same flare object, so that its return can later be
            // checked by identity.
            l->flare = flare;
            lamps.push_back(l);
        }
    ASSERT_FALSE(lamps.empty());
    ASSERT_TRUE(vim->ChangeHeadlights());
    ASSERT_TRUE(vim->IsHeadlamps());
    const int top = CameraPoint("TopCamera");
    ASSERT_GE(top, 0);
    vim->SetCamera(top);
    // The equality works in both directions: a lamp that is on must have lost its flare, and one
    // that is off must still have it.
    for (Light* l : lamps)
        EXPECT_EQ(l->flare == nullptr, l->sceneObject().activeInHierarchy()) << "only the lit beam loses its flare";
    vim->SetCamera(1);
    for (Light* l : lamps) EXPECT_EQ(l->flare, flare);

    AlarmBeacons* beacons = vim->Beacons();
    ASSERT_NE(beacons, nullptr);
    beacons->Activate(2);
    // The mask is remembered before the cab view changes it, because coming back has to restore
    // all of it and not just the hidden layers.
    const int everything = beacons->BlueLight->cullingMask;
    vim->SetCamera(0);
    // The cab view clears the hidden layers' bits from the light's mask, which keeps the beacons
    // from lighting the cab around the driver.
    EXPECT_EQ(beacons->BlueLight->cullingMask & AlarmBeacons::kFirstPersonHiddenLayerMask, 0);
    vim->SetCamera(1);
    EXPECT_EQ(beacons->BlueLight->cullingMask, everything);
}

// Each truck on its template, at full throttle on the flat with the automatic gearbox, reaches
// 50 km/h as a fire truck does and only ever shifts up on the way: an engine whose down-shift
// point lies above where an up-shift lands hunts between first and second, and a clutch that
// opens at launch leaves the truck crawling.
TEST_F(TruckTemplatesTest, EachTruckReachesFiftyAtFullThrottleShiftingOnlyUp) {
    struct Row {
        int id;
        float within;  // s from rest to 50 km/h
    };
    const Row rows[] = {{0, 18.0f}, {1, 25.0f}, {2, 25.0f}, {3, 25.0f}, {4, 25.0f}};
    Floor("Road");
    const float dt = 1.0f / 60.0f;
    for (const Row& row : rows) {
        SceneObject* truck = trucks[row.id];
        VehicleProperties* vp = catalogue->GetVehicle(row.id);
        SCOPED_TRACE(vp->Name);
        for (SceneObject* other : trucks) other->SetActive(other == truck);
        truck->transform().SetPosition({0, 0.05f, -150});
        auto* vim = truck->GetComponent<VehicleInputManager>();
        auto* panel = SceneObject::Create("Panel")->AddComponent<TestPanel>();
        vim->Initialize(*vp, panel, 1, 0);
        // The truck has been moved by hand, so any speed it picked up earlier is removed and the
        // clock starts from a real standstill.
        truck->GetComponent<Rigidbody>()->SetVelocity(Vector3::zero);
        // This is a reference, so gear and rpm below are the current values in each frame.
        const Drivetrain& d = vim->GetDrivetrain();
        for (int i = 0; i < 60; ++i) Engine::Frame(dt);
        panel->throttle = 1.0f;
        // The count starts from first gear, so engaging first when the throttle opens is not taken
        // for a shift.
        int ups = 0, downs = 0, last = d.first;
        float t = 0.0f;
        std::string shifts;
        auto* physics = truck->GetComponent<CarPhysics>();
        // The speed is converted from m/s, so the goal of 50 km/h is about 13.9. The loop runs up
        // to five seconds past the limit, so a slow truck ends with a useful message and never
        // hangs the test.
        while (t < row.within + 5.0f && physics->ForwardSpeed() * 3.6f < 50.0f) {
            Engine::Frame(dt);
            t += dt;
            // A shift passes through neutral, and those frames are skipped with last unchanged.
            // First, neutral, second is then a single shift up and not a drop followed by a rise.
            if (d.gear == d.neutral || d.gear == last) continue;
            (d.gear > last ? ups : downs) += 1;
            last = d.gear;
            // Subtracting neutral's position turns the list index into the driver's gear number:
            // with neutral at 1, index 3 is written as 2.
            shifts += " " + std::to_string(d.gear - d.neutral) + " at " + std::to_string(physics->ForwardSpeed() * 3.6f) + " km/h;";
        }
        EXPECT_LT(t, row.within) << "from rest to 50 km/h, at " << physics->ForwardSpeed() * 3.6f << " km/h in gear "
                                 << d.gear - d.neutral << " at " << d.rpm << " rpm";
        // The lower limit guards the other side: an engine far too strong, or a mass that never
        // reached the rigidbody, would get there sooner.
        EXPECT_GT(t, 6.0f) << "a loaded truck, not a car";
        EXPECT_EQ(downs, 0) << "at full throttle on the flat a gearbox only shifts up:" << shifts;
        EXPECT_GE(ups, 1);
        EXPECT_LE(ups, 4);
        truck->SetActive(false);
    }
}
