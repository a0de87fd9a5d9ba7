#pragma once

class Drivetrain;

// The driver's gear requests: the panel's gearbox action turns into a pending gear, and the
// pending gear into the gear the controller hands to the drivetrain, with the gear-grinding
// rule: from a forward gear into reverse, or back, is refused while the truck still moves
// faster than 1 m/s (the drivetrain's grindGears flag is set and the gear stays).
namespace GearRequest {

constexpr int kNone = -1;

// The panel's action [direct, value]: direct asks for gear `value` itself; otherwise value > 0
// asks for first from reverse or neutral, value <= 0 for reverse from a forward gear or neutral.
// kNone for a request that does not apply.
int FromAction(const Drivetrain& drivetrain, bool direct, int value);

// The gear to hand to the drivetrain for a pending request (kNone: the current gear).
int Resolve(Drivetrain& drivetrain, int request);

}  // namespace GearRequest
