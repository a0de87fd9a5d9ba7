/*
 * Couples engine and powered wheels by exchanging impulses through the clutch and the gear ratio.
 * Awake stores the truck and reads the authored data, then Start derives power figures, clutch
 * strength and idle throttle, which the stepping code needs. In FixedUpdate, clutch travel and
 * shifting come first and work from the impulses left by the previous step; engine torque, clutch
 * drag and the new wheel speeds follow. Shift only records a request, which later steps carry out
 * against the accumulated physics time. UpdateFuelTanks then hands the result to the tanks.
 */
#include "vehicle/Drivetrain.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// The blend factor is clamped, so a factor outside 0 to 1 gives the nearer end value, not an
// extrapolation.
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float Sign(float v) { return v < 0.0f ? -1.0f : 1.0f; }

}  // namespace

void Drivetrain::fuelConsumptionAtConstantSpeed(float value) { _fuelConsumptionAtConstantSpeed = std::max(value, 0.0f); }

// Start and the fuel step divide by this speed, so the floor of 1 keeps both results finite.
void Drivetrain::fuelConsumptionSpeed(float value) { _fuelConsumptionSpeed = std::max(value, 1.0f); }

// Rows keep the order of the input, and CalcEngineTorque's lookup relies on rising rpm. Empty data
// clears the table and the flag, which brings back the analytic model.
void Drivetrain::SetTorqueCurve(const std::vector<TorqueCurveData>& data, bool setlimits) {
    torqueRPMValues.clear();
    long long bestProduct = -1;
    for (const TorqueCurveData& point : data) {
        torqueRPMValues.push_back({static_cast<float>(point.rpm), static_cast<float>(point.torque)});
        // Torque times rpm is proportional to power, enough to rank the points: 1200 at 1500 rpm
        // (1,800,000) loses to 1000 at 2000 rpm (2,000,000). On a tie the earlier point stays.
        const long long product = static_cast<long long>(point.torque) * point.rpm;
        if (product > bestProduct) {
            bestProduct = product;
            maxPowerRPM = static_cast<float>(point.rpm);
        }
    }
    torqueRPMValuesLen = static_cast<int>(torqueRPMValues.size());
    engineTorqueFromFile = torqueRPMValuesLen > 0;
    if (setlimits && engineTorqueFromFile) {
        // The limits stay inside the table because the lookup gives no torque from the last row's
        // rpm upwards. Points from 600 to 2600 rpm give a range of 650 to 2500.
        maxRPM = torqueRPMValues.back()[0] - 100.0f;
        minRPM = torqueRPMValues.front()[0] + 50.0f;
        // With maxRPM 2500, a power peak at 2000 shifts up at 2200; a peak at 2400 would leave too
        // little room, so the shift comes at 2100.
        shiftUpRPM = maxRPM <= maxPowerRPM + 200.0f ? maxRPM - 400.0f : maxPowerRPM + 200.0f;
    }
}

void Drivetrain::SetGearRatios(const std::vector<float>& gears, float finalDrive) {
    if (gears.size() == gearRatios.size())
        std::copy(gears.begin(), gears.end(), gearRatios.begin());
    else
        gearRatios = gears;
    finalDriveRatio = finalDrive;
    int zero = -1;
    for (std::size_t i = 0; i < gearRatios.size(); ++i)
        if (gearRatios[i] == 0.0f) zero = static_cast<int>(i);
    // The new ratios and final drive are already stored here; without a neutral, the three gear
    // indices below keep their former values.
    if (zero < 0) {
        Log::Error("Drivetrain: " + Log::Quote(objectName) +
                   ": the neutral gear, a ratio of 0, is missing from the gear ratios and is mandatory");
        return;
    }
    // For [-5, 0, 5, 3.2] this gives neutral 1, first 2 and firstReverse 0. If neutral is the
    // first entry, firstReverse becomes -1, an index that Shift refuses.
    neutral = zero;
    first = zero + 1;
    firstReverse = zero - 1;
}

float Drivetrain::GearRatio(int index) const {
    if (gearRatios.empty()) return 0.0f;
    return gearRatios[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(gearRatios.size()) - 1))];
}

float Drivetrain::CalcEngineTorque(float factor, float atRpm) const {
    // The table's length, not the flag, decides: a curve marked as read but holding no points
    // falls back to the analytic model.
    if (engineTorqueFromFile && !torqueRPMValues.empty()) {
        // Finds the first row above atRpm, so the row before it is at or below. The two rows
        // therefore differ in rpm and the division for t cannot be by zero.
        std::size_t i = 0;
        while (i < torqueRPMValues.size() && torqueRPMValues[i][0] <= atRpm) ++i;
        if (i == 0 || i == torqueRPMValues.size()) return 0.0f;
        const auto& lo = torqueRPMValues[i - 1];
        const auto& hi = torqueRPMValues[i];
        const float t = (atRpm - lo[0]) / (hi[0] - lo[0]);
        // Between (1000, 800) and (1500, 1000), 1200 rpm gives t = 0.4 and a torque of 880 before
        // the factor.
        return (lo[1] + (hi[1] - lo[1]) * t) * factor;
    }
    if (atRpm < 0.0f) return 0.0f;
    float result;
    // A parabola rising from zero at standstill to maxTorque at maxTorqueRPM: with 360 at 2500
    // rpm, 1250 rpm gives x = -0.5 and a torque of 270.
    if (atRpm < maxTorqueRPM) {
        const float x = atRpm / maxTorqueRPM - 1.0f;
        result = maxTorque * (1.0f - x * x);
    } else {
        // CalcValues fills maxPowerAngVel; until it has run, the value is derived from
        // maxPowerRPM.
        const float angVel = maxPowerAngVel > 0.0f ? maxPowerAngVel : maxPowerRPM * RPM2angularVelo;
        // This equals minus the square of the gap between the two peak speeds. The falling branch
        // thus passes exactly through the torque that yields maxPower at maxPowerRPM: about 295
        // for 210 hp at 5000 rpm.
        const float divisor =
            2.0f * maxTorqueRPM * maxPowerRPM - maxPowerRPM * maxPowerRPM - maxTorqueRPM * maxTorqueRPM;
        // Peak torque and peak power at one speed (or no power figure yet) leave no curve to
        // fall along: the torque stays at its peak.
        if (divisor == 0.0f || angVel <= 0.0f) {
            result = maxTorque;
        } else {
            const float d = atRpm - maxTorqueRPM;
            result = maxTorque + d * d * (maxTorque - 1000.0f * maxPower * CV2KW / angVel) / divisor;
        }
    }
    // Far beyond the power peak the parabola drops below zero, so it is cut off there; drag is
    // modelled separately as friction.
    return std::max(result, 0.0f) * factor;
}

float Drivetrain::CalcEngineFrictionTorque(float factor, float atRpm) const {
    // f falls from 1 at standstill to 0.1 at minRPM, making a slow engine stiff. With limits 1000
    // and 6000 the bracket below is 1 at rest, 0.25 at 1000 rpm and 1 again at 6000.
    const float f = atRpm >= minRPM ? 0.1f : 1.0f - 0.9f * atRpm / minRPM;
    return factor * maxPowerEngineTorque * engineFrictionFactor * (f + (1.0f - f) * atRpm / maxRPM);
}

// Samples every whole rpm between the limits for the peaks of torque and power, net of friction
// and, with setMaxPower, gross as well. Strict comparisons keep the lowest rpm of a plateau.
void Drivetrain::CalcValues(float externalFactor, bool setMaxPower) {
    auto net = [&](float r) { return CalcEngineTorque(1.0f, r) - CalcEngineFrictionTorque(1.0f, r); };
    auto power = [](float t, float r) { return t * r * RPM2angularVelo * 0.001f * KW2CV; };
    const int lo = static_cast<int>(minRPM);
    const int hi = static_cast<int>(maxRPM);
    // Friction scales with the torque at peak power of the previous calculation (none on the
    // first), which is renewed at the end.
    maxNetTorque = net(static_cast<float>(lo));
    maxNetTorqueRPM = static_cast<float>(lo);
    maxNetPower = power(maxNetTorque, static_cast<float>(lo));
    maxNetPowerRPM = static_cast<float>(lo);
    // Gross peaks stay in locals until the scan ends, because the analytic model reads maxTorque
    // and maxPower and would change shape under the loop.
    float grossTorque = CalcEngineTorque(1.0f, static_cast<float>(lo));
    float grossTorqueRPM = static_cast<float>(lo);
    float grossPower = power(grossTorque, static_cast<float>(lo));
    float grossPowerRPM = static_cast<float>(lo);
    for (int r = lo; r < hi; ++r) {
        const float next = static_cast<float>(r + 1);
        const float n = net(next);
        if (n > maxNetTorque) maxNetTorque = n, maxNetTorqueRPM = next;
        const float np = power(n, next);
        if (np > maxNetPower) maxNetPower = np, maxNetPowerRPM = next;
        if (setMaxPower) {
            const float g = CalcEngineTorque(1.0f, next);
            if (g > grossTorque) grossTorque = g, grossTorqueRPM = next;
            const float gp = power(g, next);
            if (gp > grossPower) grossPower = gp, grossPowerRPM = next;
        }
    }
    if (setMaxPower && hi > lo) {
        maxTorque = grossTorque;
        maxTorqueRPM = grossTorqueRPM;
        maxPower = grossPower;
        maxPowerRPM = grossPowerRPM;
    }
    // Must follow the possible change of maxPowerRPM above, since CalcEngineTorque prefers this
    // stored value to deriving its own.
    maxPowerAngVel = maxPowerRPM * RPM2angularVelo;
    maxPowerKW = maxPower * CV2KW * externalFactor;
    maxPowerDriveShaft = maxPower * externalFactor;
    if (maxPowerAngVel > 0.0f) {
        P1 = maxPowerKW / maxPowerAngVel;
        P2 = maxPowerKW / (maxPowerAngVel * maxPowerAngVel);
        P3 = -maxPowerKW / (maxPowerAngVel * maxPowerAngVel * maxPowerAngVel);
    }
    maxPowerEngineTorque = CalcEngineTorque(1.0f, maxPowerRPM);
    curveFactor = externalFactor;
    originalMaxPower = maxPower;
}

// Finds the smallest throttle, in steps of 0.0001, whose torque at minRPM covers friction: torque
// 800 against friction 100 gives about 0.125. An engine too weak for that ends at 1. CalcValues
// has to run first, as friction scales with maxPowerEngineTorque.
void Drivetrain::CalcIdleThrottle() {
    const float t = CalcEngineTorque(powerMultiplier, minRPM);
    const float f = powerMultiplier * maxPowerEngineTorque * engineFrictionFactor * (0.1f + 0.9f * minRPM / maxRPM);
    idleNetTorque = t - f;
    idlethrottle = 0.0f;
    if (f > 0.0f) {
        int steps = 0;
        while (steps < 10000 && t * (static_cast<float>(steps) * 0.0001f) < f) ++steps;
        idlethrottle = static_cast<float>(steps) * 0.0001f;
    }
    // Kept as the reference that FixedUpdate scales by engine speed on each step near idle.
    idlethrottleMinRPMDown = idlethrottle;
}

// One powered wheel touching is enough. Without a truck the answer is false, which also holds back
// automatic shifts.
bool Drivetrain::OnGround() const {
    if (!vehicle) return false;
    for (std::size_t i = 0; i < vehicle->PoweredWheelCount(); ++i)
        if (vehicle->PoweredWheel(i).onGround) return true;
    return false;
}

void Drivetrain::Awake(DrivetrainVehicle* truck) {
    vehicle = truck;
    torqueRPMValues.clear();
    torqueRPMValuesLen = 0;
    engineTorqueFromFile = false;
    MakeClutch();
    if (!TorqueCurve.empty()) SetTorqueCurve(TorqueCurve, true);
    // A copy is passed because SetGearRatios writes into gearRatios while reading its argument;
    // the two must not be the same vector.
    if (!gearRatios.empty()) SetGearRatios(std::vector<float>(gearRatios), finalDriveRatio);
    // -1 marks a mass that was not set; any other value is kept.
    if (totalMass == -1.0f && vehicle) totalMass = vehicle->Mass();
}

void Drivetrain::MakeClutch() {
    // Zero means the strength is to be derived, as 1.6 times peak net torque. In Awake that peak
    // is normally still zero, so the value stays open until Start calls again after CalcValues.
    if (clutchMaxTorque == 0.0f) clutchMaxTorque = std::nearbyint(maxNetTorque * 1.6f) * powerMultiplier;
    clutch.maxTorque = clutchMaxTorque;
    hasClutch = true;
}

void Drivetrain::Start() {
    // Comes first because the default shift-up speed, the clutch strength and the idle throttle
    // below all use its results.
    CalcValues(1.0f, engineTorqueFromFile);
    if (shiftUpRPM == 0.0f) shiftUpRPM = maxPowerRPM;
    // Turns sums over the powered wheels into means: 0.25 for four wheels.
    if (vehicle && vehicle->PoweredWheelCount() > 0)
        drivetrainFraction = 1.0f / static_cast<float>(vehicle->PoweredWheelCount());
    MakeClutch();
    if (shiftTime == 0.0f) shiftTime = 0.5f;
    fuelConsumptionSpeed(_fuelConsumptionSpeed);
    fuelConsumptionAtConstantSpeed(_fuelConsumptionAtConstantSpeed);
    const float last = gearRatios.empty() ? 0.0f : gearRatios.back();
    lastGearRatio = last * finalDriveRatio;
    const float radius = vehicle ? vehicle->FrontLeftWheelRadius() : 0.0f;
    const float kmhPerRpm = (2.0f * radius * 0.1885f) / (std::fabs(last) * finalDriveRatio);
    // Radius 0.5 m, last gear 1.0 and final drive 6.09 give about 0.031 km/h per rpm, so 130 km/h
    // needs about 4200 rpm. A zero ratio or radius leads to 0, which makes the fuel step skip its
    // rate formula.
    RPMAtSpeedInLastGear = kmhPerRpm > 0.0f && std::isfinite(kmhPerRpm) ? _fuelConsumptionSpeed / kmhPerRpm : 0.0f;
    secondsToCover100Km = 100.0f / _fuelConsumptionSpeed * 3600.0f;
    CalcIdleThrottle();
    clutch.position = 0.0f;
    // The engine starts already running but just under engageRPM, so the automatic clutch does not
    // close at once: with 1000 and 1500 rpm it begins at 1499.
    if (!canStall) engineAngularVelo = std::min(1.5f * minRPM, engageRPM - 1.0f) * RPM2angularVelo;
    rpm = engineAngularVelo * angularVelo2RPM;
    for (FuelTank& tank : fuelTanks) tank.Start();
}

// A request is dropped without notice for an unknown gear, during another change, or when the
// clutch is worked by hand and not open.
void Drivetrain::Shift(int m_gear) {
    if (m_gear < 0 || m_gear >= static_cast<int>(gearRatios.size()) || changingGear) return;
    if (!autoClutch && !clutch.IsOpen()) return;
    nextGear = m_gear;
    changingGear = true;
    soundPlayed = false;
    shiftTriggered = true;
    // These changes skip the timed sequence and finish on the next pass through DoGearShifting.
    shiftImmediately = m_gear == neutral || (gear == neutral && (m_gear == first || m_gear == firstReverse)) || shifter;
    _shiftStart = _time;
}

// Jumps straight to the requested gear whatever the timer says, so a change cut short never leaves
// the box in neutral by accident.
void Drivetrain::EndGearChange() {
    gear = nextGear;
    changingGear = false;
    engaging = false;
}

void Drivetrain::DoGearShifting() {
    if (shiftImmediately) {
        gear = nextGear;
        if (nextGear != neutral) ++shiftSounds;
        changingGear = false;
        shiftImmediately = false;
        return;
    }
    // An automatic shift waits for the throttle to drop to about idle; restarting the clock each
    // step makes the shift time count from that moment.
    if (automatic && throttle > 1.1f * idlethrottle) {
        _shiftStart = _time;
        return;
    }
    // Progress as a fraction of shiftTime. At 0.5 s the box goes to neutral after 0.165 s, takes
    // the new gear after 0.33 s and can finish from 0.5 s.
    shiftTimer = (_time - _shiftStart) / shiftTime;
    lastShiftTime = shiftTimer;
    if (shiftTimer < 1.0f) clutch.position = 0.0f;
    if (shiftTimer >= 0.33f) gear = neutral;
    if (shiftTimer >= 0.66f) {
        gear = nextGear;
        if (!soundPlayed) {
            soundPlayed = true;
            ++shiftSounds;
        }
    }
    if (shiftTimer >= 1.0f) {
        // Below engageRPM, or with a clutch input, EngageClutch would not run to finish the
        // change, so those cases end it here.
        if (rpm >= engageRPM && !clutchInput && !clutch.IsClosed()) return;  // ends once the clutch closes
        EndGearChange();
    }
}

void Drivetrain::EngageClutch(float dt) {
    engaging = true;
    float speed;
    float direction = 1.0f;
    if (rpm >= 0.5f * maxPowerRPM) {
        speed = 0.1f;
    } else {
        // With no engine impulse there is nothing to measure the drag against: close slowly.
        speed = netTorqueImpulse != 0.0f ? std::clamp(clutchDragImpulse / netTorqueImpulse, 2.0f * dt, 1.0f) : 1.0f;
        if (!std::isfinite(speed)) speed = 1.0f;
        // The engine is losing against the drag, so the clutch backs off to let it recover.
        if (netTorqueImpulse <= clutchDragImpulse && netTorque >= 1.0f) direction = -1.0f;
    }
    clutchEngageSpeed = speed;
    clutchEngageDirection = direction;
    // A zero dt can bring speed to zero, and it is the divisor below.
    if (speed == 0.0f) return;
    const float pedal = throttle > idlethrottle ? throttle : 1.0f;
    // speed is the time in seconds for full travel at pedal 1. With dt 0.02, speed 0.1 and half
    // throttle, each step closes a tenth.
    clutch.position = Clamp01(clutch.position + direction * dt / speed * pedal);
    if (clutch.position >= 1.0f) {
        if (changingGear) EndGearChange();
        engaging = false;
    }
}

void Drivetrain::DisengageClutch() {
    if (engaging && changingGear) EndGearChange();
    engaging = false;
    clutch.position = 0.0f;
}

// Looks for the first gear, from the current one up, in which the present wheel speed would turn
// the engine slower than the target. Returning currentGear means no shift; the search stops at
// three gears up or at the top.
int Drivetrain::CalcShiftUpGear(float torqueImpulse, int currentGear) const {
    const int top = static_cast<int>(gearRatios.size()) - 1;
    if (currentGear >= top) return currentGear;
    // Limits of 2000 and 5000 rpm put the target at 3200 rpm.
    const float target = RPM2angularVelo * (shiftDownRPM + 0.4f * (shiftUpRPM - shiftDownRPM));
    const float slope = vehicle ? vehicle->SlopeDegrees() : 0.0f;
    for (int g = currentGear; g <= top; ++g) {
        if (g == currentGear && slope > 4.0f) {
            const float load = std::fabs(GearRatio(g) * torqueImpulse * finalDriveRatio);
            // No engine impulse at all means the engine cannot pull a higher gear either.
            if (load == 0.0f) return currentGear;
            // Weighs the load on the slope against the drive impulse: mass 10000 at 5 degrees, dt
            // 0.02 and load 390 give about 0.56, so the gear is held.
            const float q = (totalMass * std::sin(slope * 3.14159265f / 180.0f) + totalMass) * _dt / load;
            if (q > 0.3f) return currentGear;
        }
        if (g == currentGear + 3) return g;
        if (GearRatio(g) * finalDriveRatio * differentialSpeed < target) return g;
        if (g == top) return g;
    }
    return currentGear;
}

int Drivetrain::CalcShiftDownGear(float /*torqueImpulse*/, int currentGear) const {
    if (currentGear <= 0 || currentGear == neutral || currentGear <= first) return currentGear;
    const float slope = vehicle ? vehicle->SlopeDegrees() : 0.0f;
    const float m = Lerp(0.9f, 1.6f, ShiftDelay);
    const float f = Lerp(0.6f, m, slope / 10.0f);
    // On level ground f is 0.6, or 3800 rpm for limits of 2000 and 5000. A slope towards 10
    // degrees raises f to m, so the search goes to lower gears for more revs.
    const float target = RPM2angularVelo * (shiftDownRPM + f * (shiftUpRPM - shiftDownRPM));
    for (int step = 1; step <= 4; ++step) {
        const int g = currentGear - step;
        if (g <= first) return g;
        if (step == 4) return g;
        if (GearRatio(g) * finalDriveRatio * differentialSpeed > target) return g;
    }
    return currentGear;
}

void Drivetrain::AutomaticGearbox() {
    autoClutch = true;
    // ShiftDelay holds the time of the last automatic shift; a new one is allowed 1.5 shift times
    // later, 0.75 s at the default.
    TimeToShiftAgain = Clamp01((_time - ShiftDelay) / (1.5f * shiftTime));
    if (TimeToShiftAgain >= 1.0f) CanShiftAgain = true;
    if (changingGear) return;
    const bool ready = !clutch.IsOpen() && std::fabs(clutch.speedDiff) < 50.0f && !engaging && CanShiftAgain && OnGround();
    const int gearCount = static_cast<int>(gearRatios.size());
    if (rpm >= shiftUpRPM && gear >= 0 && ready) {
        const int target = CalcShiftUpGear(netTorqueImpulse, gear);
        if (target > gear) {
            if (GearRatio(target) > 0.0f) {
                Shift(target);
            } else if (gear >= 1) {
                // Reverse gears lie below neutral, so shifting up in reverse means a lower index:
                // with neutral at 2, gear 1 goes to 0.
                Shift(gear - 1);
            } else {
                return;
            }
            CanShiftAgain = false;
            ShiftDelay = _time;
        }
    } else if (rpm <= shiftDownRPM && gear > first && gear < gearCount && ready) {
        int target;
        // Nearly stopped, the box goes straight to first instead of searching by wheel speed.
        if (velo < 3.0f) {
            target = first;
        } else {
            target = CalcShiftDownGear(netTorqueImpulse, gear);
            if (target >= gear) return;
            if (GearRatio(target) <= 0.0f) target = gear + 1;
        }
        Shift(target);
        CanShiftAgain = false;
        ShiftDelay = _time;
    }
}

void Drivetrain::FixedUpdate(float dt) {
    // Kept for CalcShiftUpGear, which takes no time step of its own.
    _dt = dt;
    _time += dt;
    // 1.
    if (!hasClutch) MakeClutch();
    if (shifter) automatic = false;
    // 2.
    ratio = GearRatio(gear) * finalDriveRatio;
    // 3.
    if (rpm <= minRPM + 0.05f * maxRPM)
        idlethrottle = idlethrottleMinRPMDown * ((minRPM + 500.0f) - std::max(rpm, minRPM)) * 0.002f;
    else
        idlethrottle = 0.0f;
    // 4.
    burnClutch = false;
    velo = vehicle ? std::fabs(vehicle->ForwardSpeed()) : 0.0f;
    // 5. Closing the clutch automatically.
    if (autoClutch && (rpm >= engageRPM || engaging) && !clutchInput && !clutch.IsClosed() && handbrakeInput == 0.0f &&
        ratio != 0.0f) {
        if (velo > 0.5f || gear <= first) {
            EngageClutch(dt);
        } else if (automatic) {
            if (CanShiftAgain && OnGround()) {
                CanShiftAgain = false;
                ShiftDelay = _time;
                Shift(first);
                EngageClutch(dt);
            }
        } else {
            // A manual truck starting off in a high gear: the clutch bites only when the engine
            // can carry the load. Without any engine impulse it cannot.
            const float load = std::fabs(ratio * netTorqueImpulse);
            // Mass 10000 in a 3.2 gear with final drive 6.09: an impulse of 60 gives about 8.6 and
            // the clutch bites, 40 gives about 12.8 and it burns.
            if (load > 0.0f && totalMass / load < 10.0f) {
                EngageClutch(dt);
            } else {
                burnClutch = true;
                if (engaging && changingGear) EndGearChange();
                engaging = false;
                clutch.position = 0.0f;
            }
        }
    }
    // 6.
    if (autoClutch && rpm <= disengageRPM) DisengageClutch();
    // 7.
    if (changingGear)
        DoGearShifting();
    else
        lastShiftTime = 0.0f;
    // 8.
    if (automatic) AutomaticGearbox();
    // Steps 7 and 8 may have changed the gear, and the coupling below must use the new ratio.
    ratio = GearRatio(gear) * finalDriveRatio;

    // 9. Sums over the powered wheels.
    const std::size_t wheelCount = vehicle ? vehicle->PoweredWheelCount() : 0;
    float impulseSum = 0.0f, inertiaSum = 0.0f, angularSum = 0.0f, tireSum = 0.0f;
    for (std::size_t i = 0; i < wheelCount; ++i) {
        const DriveWheel& w = vehicle->PoweredWheel(i);
        impulseSum += w.wheelImpulse;
        inertiaSum += w.rotationalInertia;
        angularSum += w.angularVelocity;
        tireSum += w.tireVelo;
    }
    wheelImpulse = impulseSum;
    rotationalInertia = inertiaSum;
    wheelTireVelo = drivetrainFraction * tireSum;
    const float meanAngular = drivetrainFraction * angularSum;
    differentialSpeed = meanAngular;
    // For a stopped engine the wheels count as standing. If the clutch is open, step 13 restores
    // their mean speed and they roll on; if closed in gear, that speed is taken out of them.
    if (rpm < 20.0f && startTorque == 0.0f) {
        wheelImpulse = 0.0f;
        differentialSpeed = 0.0f;
    }

    // 10. Fuel.
    fuel = ignition;
    if (!fuelTanks.empty() && fuel) {
        const float kmh = std::max(velo * 3.6f, 30.0f);
        if (RPMAtSpeedInLastGear != 0.0f && secondsToCover100Km != 0.0f) {
            const float s = kmh / _fuelConsumptionSpeed;
            istantConsumption = s * s * fuelConsumptionScale * rpm * throttle * _fuelConsumptionAtConstantSpeed /
                                (RPMAtSpeedInLastGear * secondsToCover100Km);
        }
        // Wheels spinning at rest cover no distance: the rate per distance is taken at a
        // crawl rather than divided by zero.
        if (std::fabs(differentialSpeed) > 0.5f && fuelConsumptionScale != 0.0f)
            currentConsumption = istantConsumption / std::max(velo, 0.1f) * 100000.0f / fuelConsumptionScale;
        else
            currentConsumption = 0.0f;
        // One tank with fuel left keeps the engine supplied.
        fuel = std::any_of(fuelTanks.begin(), fuelTanks.end(), [](const FuelTank& t) { return t.currentFuel() != 0.0f; });
    }

    // 11. Engine torque.
    startThrottle = rpm < minRPM && minRPM > 0.0f ? 1.0f - rpm / minRPM : 0.0f;
    const bool cranking = startEngine && rpm < minRPM && _time >= nextStartImpulse;
    if (cranking) {
        // The starter works in pulses: duration marks the end of the current one, then
        // nextStartImpulse imposes a pause of 0.2 s. The else branch clears duration so the next
        // pulse is timed afresh.
        if (duration == 0.0f) duration = _time + firstStartDuration;
        if (_time >= duration) nextStartImpulse = _time + 0.2f;
        startThrottle = 1.0f;
    } else {
        duration = 0.0f;
    }
    torque = CalcEngineTorque(powerMultiplier, rpm) * (throttle + startThrottle) * (fuel ? 1.0f : 0.0f);
    frictionTorque = CalcEngineFrictionTorque(powerMultiplier, rpm);
    // Friction is ignored at a near standstill, so it cannot turn the engine backwards and the
    // starter acts alone.
    netTorque = rpm < 20.0f ? 0.0f : torque - frictionTorque;
    startTorque = cranking ? idleNetTorque + 2.0f * frictionTorque : 0.0f;
    netTorqueImpulse = (netTorque + startTorque) * dt;
    currentPower = torque * rpm * RPM2angularVelo * 0.001f * KW2CV;

    // 12. Engine speed limits.
    const float maxAngular = maxRPM * RPM2angularVelo;
    if (engineAngularVelo >= maxAngular) {
        // A zero limiter time holds the speed at the limit; otherwise only the trigger is raised,
        // and step 15 times it.
        if (revLimiter && revLimiterTime == 0.0f)
            engineAngularVelo = maxAngular;
        else
            revLimiterTriggered = true;
    } else {
        if (engineAngularVelo <= minRPM * RPM2angularVelo && !canStall) engineAngularVelo = minRPM * RPM2angularVelo;
        if (engineAngularVelo < 0.0f) engineAngularVelo = 0.0f;
    }
    // Taken before the coupling, so the effect of this step's drag on rpm shows in the next step.
    rpm = engineAngularVelo * angularVelo2RPM;

    // 13. Coupling engine and wheels.
    const float Ie = engineInertia * powerMultiplier * externalMultiplier;
    const float Id = drivetrainInertia * powerMultiplier * externalMultiplier;
    const float I = Id + rotationalInertia;
    float drag = 0.0f;
    if (ratio != 0.0f && !clutch.IsOpen()) {
        clutchSpeed = differentialSpeed * ratio;
        drag = clutch.GetDragImpulse(engineAngularVelo, clutchSpeed, Ie, I, ratio, wheelImpulse, netTorqueImpulse, dt);
    } else {
        differentialSpeed = meanAngular;
        clutchSpeed = differentialSpeed * ratio;
        // GetDragImpulse is not called on this path, yet AutomaticGearbox reads the speed
        // difference, so it is set here.
        clutch.speedDiff = engineAngularVelo - clutchSpeed;
        if (autoClutch) clutch.position = 0.0f;
        if (vehicle) vehicle->ApplyEngineReaction(std::min(std::fabs(netTorque), 2000.0f) * Sign(netTorque));
    }
    clutchDragImpulse = drag;
    TransferredTorque = dt > 0.0f ? drag * ratio / dt : 0.0f;
    // The same drag slows the engine and, multiplied by the ratio, drives the wheels. Drag 2,
    // ratio 10, engine inertia 0.5 and wheel-side inertia 40 take 4 rad/s from the engine and give
    // the wheels 0.5.
    if (Ie > 0.0f) engineAngularVelo += (netTorqueImpulse - drag) / Ie;
    if (!std::isfinite(engineAngularVelo)) engineAngularVelo = 0.0f;
    float newDifferential = I > 0.0f ? differentialSpeed + (wheelImpulse + drag * ratio) / I : differentialSpeed;
    // A change of sign within one step is stopped at zero, so braking impulses cannot throw the
    // wheels into reverse rotation.
    if (!std::isfinite(newDifferential) || (differentialSpeed > 0.0f && newDifferential < 0.0f) ||
        (differentialSpeed < 0.0f && newDifferential > 0.0f))
        newDifferential = 0.0f;

    // 14. Powered wheels.
    float slipSum = 0.0f, idealSum = 0.0f;
    lockingTorqueImpulse = 0.0f;
    for (std::size_t i = 0; i < wheelCount; ++i) {
        DriveWheel& w = vehicle->PoweredWheel(i);
        if (revLimiter && ratio != 0.0f) {
            // The wheel speed matching maxRPM in this gear: 2500 rpm with a ratio of 10 gives
            // about 26.2 rad/s.
            const float limit = maxRPM / (std::fabs(ratio) * angularVelo2RPM);
            if (w.angularVelocity > limit) w.angularVelocity = limit;
        }
        // Must be computed before the shared speed change below, while the wheel and meanAngular
        // still describe the same moment.
        w.lockingTorqueImpulse = (meanAngular - w.angularVelocity) * differentialLockCoefficient * dt;
        lockingTorqueImpulse += w.lockingTorqueImpulse;
        // Each wheel gets the same change, so speed differences across the axle survive: 10 and 12
        // rad/s with a new mean of 11.5 become 10.5 and 12.5.
        w.angularVelocity += newDifferential - meanAngular;
        // Inertia seen through gearing grows with the square of the ratio, and a partly closed
        // clutch passes on only its share.
        w.driveInertia = drivetrainFraction * ratio * ratio * Id * clutch.position;
        slipSum += drivetrainFraction * w.slipRatio;
        idealSum += drivetrainFraction * w.idealSlipRatio;
    }
    differentialSpeed = newDifferential;
    slipRatio = slipSum;
    idealSlipRatio = idealSum;

    // 15. Rev limiter.
    if (revLimiter) {
        // Cleared on every step, so the released flag lasts for a single one.
        revLimiterReleased = false;
        if (revLimiterTriggered) {
            timer += dt;
            if (timer >= revLimiterTime) {
                timer = 0.0f;
                revLimiterTriggered = false;
                revLimiterReleased = true;
            }
        }
    } else {
        revLimiterTriggered = false;
        revLimiterReleased = false;
    }
}

// Runs after FixedUpdate, so the tanks see this step's consumption, and the level they leave first
// counts in the next step's fuel test.
void Drivetrain::UpdateFuelTanks(float dt) {
    const int count = static_cast<int>(fuelTanks.size());
    for (FuelTank& tank : fuelTanks) tank.FixedUpdate(*this, count, dt);
}
