/*
 * Feeds known readings from a drivetrain to a dashboard and checks how far its three needles turn
 * and what number it displays. The fixture owns the drivetrain and hands it over through a
 * callback, so a test changes a field, runs one Engine frame and reads the needle transforms.
 * Turns are measured from a tilted rest pose. Further tests cover a missing tank, hidden needles
 * and the material slots of the turn signal telltales.
 */
#include <cmath>
#include <limits>

#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/MeshRenderer.h"
#include "tests/vehicle/LampTestSupport.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/VehicleDashboard.h"

namespace {

class VehicleDashboardTest : public LampTest {
protected:
    void SetUp() override {
        LampTest::SetUp();
        SceneObject* o = SceneObject::Create("dashboard");
        dash = o->AddComponent<VehicleDashboard>();
        // The element type is deduced from the first entry, the only one that names std::pair; the
        // other entries are converted to it.
        for (auto [needle, name] : {std::pair{&tach, "tach"}, {&speedo, "speedo"}, {&fuel, "fuel"}}) {
            SceneObject* n = SceneObject::Create(name);
            n->transform().SetParent(&o->transform());
            // The rest pose is not zero, so a needle that overwrote its angles instead of turning
            // from rest would be caught.
            n->transform().SetLocalEulerAngles({10, 0, 5});  // at rest
            *needle = &n->transform();
        }
        dash->TachNeedle = tach;
        dash->SpeedoNeedle = speedo;
        dash->FuelNeedle = fuel;
        dash->TachMaxRot = -240;
        dash->SpeedoMaxRot = -200;
        dash->FuelMaxRot = 90;
        dash->drivetrain = [this]() -> const Drivetrain* { return &drivetrain; };
        dash->display = [this](int n) { shown = n; };
        // One tank must exist, since the table test below writes to fuelTanks[0].
        drivetrain.fuelTanks.resize(1);
    }
    // How far the needle's turn from rest about z is from the expected one, in degrees.
    static float Off(Transform* t, float expected) {
        // DeltaAngle takes the shorter way round, so equal directions match however they are
        // written: a turn of -240 may be read back as 120 and still gives 0.
        return std::abs(Mathf::DeltaAngle(t->localEulerAngles().z - 5, expected));
    }
    VehicleDashboard* dash = nullptr;
    Transform *tach = nullptr, *speedo = nullptr, *fuel = nullptr;
    Drivetrain drivetrain;
    int shown = -1;
};

TEST_F(VehicleDashboardTest, NeedleAnglesForKnownReadings) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        float rpm, kmh, fuel, capacity;
        float tachMax, speedoMax;
        float tach, speedo, fuelTurn;
        // A needle turns by reading / full scale * its largest turn, held at full scale: 3000 /
        // 6000 * -240 = -120, and 9000 stops at -240. The displayed speed is not held, so 300 km/h
        // is shown although the needle stops at 120.
        int display;
    } cases[] = {
        {"half scale", 3000, 60, 25, 50, 6000, 120, -120, -100, 45, 60},
        {"rest", 0, 0, 0, 50, 6000, 120, 0, 0, 0, 0},
        {"above full scale stops there", 9000, 300, 80, 50, 6000, 120, -240, -200, 90, 300},
        {"the display rounds", 1000, 42.4f, 50, 50, 6000, 120, -40, -70.6667f, 90, 42},
        {"zero full scales and an empty tank stay at rest", 3000, 60, 10, 0, 0, 0, 0, 0, 0, 60},
        {"negative full scales stay at rest", 3000, 60, 10, 50, -1, -1, 0, 0, 18, 60},
        {"a reading that is not a number stays at rest", nan, 60, 10, 50, 6000, 120, 0, -100, 18, 60},
    };
    for (const Case& c : cases) {
        dash->TachMax = c.tachMax;
        dash->SpeedoMax = c.speedoMax;
        drivetrain.rpm = c.rpm;
        // Undoes the dashboard's conversion from velo to km/h, a factor of 3.6 * 1.4 = 5.04.
        drivetrain.velo = c.kmh / (3.6f * 1.4f);
        // The capacity is raised to at least 100 while the fuel is set and lowered afterwards, so
        // that a row can ask for more fuel than its tank holds, such as 80 in 50.
        drivetrain.fuelTanks[0].tankCapacity(std::max(c.capacity, 100.0f));
        drivetrain.fuelTanks[0].currentFuel(c.fuel);
        drivetrain.fuelTanks[0].tankCapacity(c.capacity);
        Engine::Frame(kStep);
        EXPECT_LT(Off(tach, c.tach), 0.01f) << c.name;
        EXPECT_LT(Off(speedo, c.speedo), 0.01f) << c.name;
        EXPECT_LT(Off(fuel, c.fuelTurn), 0.01f) << c.name;
        EXPECT_NEAR(tach->localEulerAngles().x, 10, 0.01f) << c.name << ": the rest angles are kept";
        EXPECT_EQ(shown, c.display) << c.name;
    }
}

TEST_F(VehicleDashboardTest, NoTankLeavesTheFuelNeedleAtRestAndHiddenNeedlesStop) {
    drivetrain.fuelTanks.clear();
    // TachMax keeps its default here; -120 of -240 at 3000 rpm means that default is 6000.
    drivetrain.rpm = 3000;
    Engine::Frame(kStep);
    EXPECT_LT(Off(fuel, 0), 0.01f);
    EXPECT_LT(Off(tach, -120), 0.01f);
    dash->ShowNeedles(false);
    EXPECT_FALSE(tach->sceneObject().activeSelf());
    EXPECT_FALSE(dash->enabled());
    // Twice the speed would move the needle to -240, so a hidden dashboard that still updated
    // would be noticed.
    drivetrain.rpm = 6000;
    Engine::Frame(kStep);
    EXPECT_LT(Off(tach, -120), 0.01f) << "hidden: still";
    dash->ShowNeedles(true);
    Engine::Frame(kStep);
    EXPECT_LT(Off(tach, -240), 0.01f);
}

TEST_F(VehicleDashboardTest, InitializePutsTheTelltalesIntoTheirSlots) {
    auto* r = dash->sceneObject().AddComponent<MeshRenderer>();
    auto body = Lamp("body");
    r->SetSharedMaterials({body, body, body});
    auto left = Lamp("left"), right = Lamp("right");
    dash->LeftTurnSignalSlot = 2;
    // A slot of -1 means the dashboard has no place for that telltale, and Initialize must then
    // leave the other materials alone.
    dash->RightTurnSignalSlot = -1;
    dash->Initialize(left, right);
    EXPECT_EQ(r->sharedMaterials()[0], body);
    EXPECT_EQ(r->sharedMaterials()[1], body);
    EXPECT_EQ(r->sharedMaterials()[2], left);
    dash->RightTurnSignalSlot = 0;
    dash->Initialize(left, right);
    EXPECT_EQ(r->sharedMaterials()[0], right);
}

}  // namespace
