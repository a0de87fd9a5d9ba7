#pragma once
#include <optional>
#include <vector>

#include "platform/math/Color.h"

class Drivetrain;
class FuelTank;
class VehicleProperties;
struct ChassisAxle;

// The values a truck takes from its vehicle record when it is assembled, as plain functions so
// that the garage's showroom truck, the spawned truck and the tests share them.
namespace TruckSetup {

// How the drivetrain's gearbox is set up for a gearbox setting of the options sheet.
struct GearboxSetup {
    int gearbox = 0;          // the setting as the truck uses it (also the gear panel shown)
    bool autoReverse = true;  // braking at rest selects reverse
    bool shifter = false;     // gear changes are immediate (manual gear lever)
    bool automatic = true;    // the gearbox shifts by itself
};

// The setting `gearbox` for vehicle `vehicleId`, starting from the drivetrain's authored flags:
// vehicle 20 never gets the manual gearbox (its 2 becomes 1); 1 and above switch auto-reverse
// off; 2 also sets the shifter and stops automatic shifting. A setting that is not a gearbox
// mode (the options' "none", 100, before the player chose one) assembles as automatic (0), as the
// options sheet shows it, so a truck is never left manual and stuck in first.
GearboxSetup Gearbox(int vehicleId, int gearbox, const GearboxSetup& authored);
void ApplyGearbox(Drivetrain& drivetrain, const GearboxSetup& setup);

// Engine, gearbox ratios, shift time and fuel use of the record (with its enabled upgrades),
// then the drivetrain's derived values.
void ApplyEngine(Drivetrain& drivetrain, const VehicleProperties& vp);
// Capacity of the record (with upgrades), then the record's fuel, which the tank limits to
// 0..capacity.
void ApplyTank(FuelTank& tank, const VehicleProperties& vp);

// The camera point index for a saved index: one outside 0..count-1 selects point 0.
int CameraIndex(int cam, int count);

// Whether a truck spawned at this time of day (0..1 of the day clock) starts with its headlamps
// on: before 4:48 and from 19:12.
bool HeadlampsAtSpawn(float timeOfDay);

// Spring rates from the truck's mass: k = mass * 9.8 / wheel count / rear travel * 1.25, the
// front axle getting k * frontCoef and every other axle k * rearCoef. None when the rate cannot
// be worked out (no wheels, a rear travel of 0 or less, no rear axle): the springs keep theirs.
struct SpringRates {
    float front = 0.0f;
    float rear = 0.0f;
};
std::optional<SpringRates> Springs(float mass, int wheelCount, float rearTravel, float frontCoef, float rearCoef);
// Writes the rates into the axles (front first); false, and nothing changed, without a rate.
bool ApplySprings(std::vector<ChassisAxle>& axles, float mass, float frontCoef, float rearCoef);

// Chrome's reflection colour for a cleanliness: reflection grey when clean, black when dirty.
Color ChromeReflection(float dirt);

}  // namespace TruckSetup
