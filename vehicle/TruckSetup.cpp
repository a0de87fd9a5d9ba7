/*
 * Works out the values a truck takes from its vehicle record and writes them to the drivetrain,
 * tank and axles. The functions keep no state of their own. Gearbox and Springs only calculate,
 * while ApplyGearbox and ApplySprings write such results into the truck.
 */
#include "vehicle/TruckSetup.h"

#include <cmath>

#include "core/QVTools.h"
#include "core/VehicleProperties.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/FuelTank.h"
#include "vehicle/TruckChassis.h"

namespace TruckSetup {

namespace {
constexpr int kManualOnceVehicle = 20;  // this truck's gearbox has no manual mode
}  // namespace

GearboxSetup Gearbox(int vehicleId, int gearbox, const GearboxSetup& authored) {
    GearboxSetup s = authored;
    // This comes before the vehicle check so that an unknown setting ends as 0 for every truck;
    // otherwise 100 on vehicle 20 would become 1.
    if (gearbox < 0 || gearbox > 2) gearbox = 0;
    if (vehicleId == kManualOnceVehicle && gearbox > 0) gearbox = 1;
    s.gearbox = gearbox;
    if (gearbox > 0) s.autoReverse = false;
    if (gearbox > 1) {
        s.shifter = true;
        s.automatic = false;
    }
    return s;
}

void ApplyGearbox(Drivetrain& drivetrain, const GearboxSetup& setup) {
    drivetrain.autoReverse = setup.autoReverse;
    drivetrain.shifter = setup.shifter;
    drivetrain.automatic = setup.automatic;
    drivetrain.gear = drivetrain.first;
}

void ApplyEngine(Drivetrain& drivetrain, const VehicleProperties& vp) {
    drivetrain.shiftTime = vp.GetShiftTime();
    drivetrain.SetTorqueCurve(vp.GetTorqueCurve(), true);
    drivetrain.SetGearRatios(vp.GetGears(), vp.GetFinalDrive());
    drivetrain.fuelConsumptionAtConstantSpeed(vp.GetFuelConsumption());
    drivetrain.CalcValues(1.0f, true);
    drivetrain.CalcIdleThrottle();
}

void ApplyTank(FuelTank& tank, const VehicleProperties& vp) {
    // Capacity goes first because the fuel is limited by it.
    tank.tankCapacity(vp.GetTankCapacity());
    tank.currentFuel(vp.Fuel());
}

int CameraIndex(int cam, int count) { return cam >= 0 && cam < count ? cam : 0; }

bool HeadlampsAtSpawn(float timeOfDay) { return timeOfDay <= 0.2f || timeOfDay >= 0.8f; }

std::optional<SpringRates> Springs(float mass, int wheelCount, float rearTravel, float frontCoef, float rearCoef) {
    // Written as a negated comparison so that a NaN travel is refused too.
    if (wheelCount <= 0 || !(rearTravel > 0.0f)) return std::nullopt;
    // For example, 8000 on 4 wheels with a travel of 0.2 gives 78400 / 4 / 0.2 * 1.25 = 122500;
    // coefficients 0.9 and 1.1 make that 110250 in front and 134750 behind.
    const float k = mass * 9.8f / static_cast<float>(wheelCount) / rearTravel * 1.25f;
    if (!std::isfinite(k)) return std::nullopt;
    return SpringRates{k * frontCoef, k * rearCoef};
}

bool ApplySprings(std::vector<ChassisAxle>& axles, float mass, float frontCoef, float rearCoef) {
    if (axles.size() < 2) return false;
    int wheels = 0;
    for (const ChassisAxle& a : axles) wheels += static_cast<int>(a.wheels.size());
    // The second axle's travel sets the rate for all axles, the front one included.
    const std::optional<SpringRates> rates = Springs(mass, wheels, axles[1].suspensionTravel, frontCoef, rearCoef);
    if (!rates) return false;
    for (std::size_t i = 0; i < axles.size(); ++i) axles[i].springRate = i == 0 ? rates->front : rates->rear;
    return true;
}

Color ChromeReflection(float dirt) { return Color::Lerp(QVTools::reflectiongrey, Color::black, 1.0f - dirt); }

}  // namespace TruckSetup
