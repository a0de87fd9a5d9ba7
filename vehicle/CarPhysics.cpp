#include "vehicle/CarPhysics.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

// Below this ground speed (m/s) the tyre's slip ratio is too small a measure: along the
// tyre it holds up to its peak grip, fading to the slip curve by kCurveSpeed.
constexpr float kHoldSpeed = 0.5f;
constexpr float kCurveSpeed = 2.0f;
constexpr float kScrapeTime = 0.5f;  // seconds a scrape sounds on after the hit
constexpr float kTankMassStep = 0.5f;  // kg of fuel burnt before the body's mass follows

float Sign(float v) { return v < 0.0f ? -1.0f : 1.0f; }

}  // namespace

// The truck body's motion as the wheels' solve sees it within one step: its velocities, which
// each impulse changes at once, and the sums of the impulses, handed to the body at the end
// as one impulse and one angular impulse.
struct CarPhysics::BodyMotion {
    Vector3 com, velocity, spin;  // centre of mass; linear and angular velocity (world)
    float inverseMass = 0.0f;
    Vector3 axes[3];              // the body's axes in the world
    Vector3 inverseInertia;       // about each of them
    Vector3 impulse, angularImpulse;

    explicit BodyMotion(const Rigidbody& rb)
        : com(rb.worldCenterOfMass()), velocity(rb.velocity()), spin(rb.angularVelocity()) {
        inverseMass = rb.mass() > 0.0f ? 1.0f / rb.mass() : 0.0f;
        const Quaternion q = rb.rotation();
        axes[0] = q * Vector3::right;
        axes[1] = q * Vector3::up;
        axes[2] = q * Vector3::forward;
        const Vector3 inertia = rb.inertiaTensor();
        auto inverse = [](float i) { return i > 0.0f ? 1.0f / i : 0.0f; };
        inverseInertia = rb.freezeRotation() ? Vector3::zero
                                             : Vector3(inverse(inertia.x), inverse(inertia.y), inverse(inertia.z));
    }
    Vector3 InverseInertiaTimes(Vector3 x) const {
        return axes[0] * (Vector3::Dot(x, axes[0]) * inverseInertia.x) +
               axes[1] * (Vector3::Dot(x, axes[1]) * inverseInertia.y) +
               axes[2] * (Vector3::Dot(x, axes[2]) * inverseInertia.z);
    }
    Vector3 PointVelocity(Vector3 point) const { return velocity + Vector3::Cross(spin, point - com); }
    void Apply(Vector3 j, Vector3 point) {
        const Vector3 turn = Vector3::Cross(point - com, j);
        velocity += j * inverseMass;
        spin += InverseInertiaTimes(turn);
        impulse += j;
        angularImpulse += turn;
    }
    // Mass of the body as an impulse at a point along a direction meets it: the whole mass at
    // the centre of mass, less where the impulse also turns the body.
    float MassAt(Vector3 point, Vector3 direction) const {
        const Vector3 turn = Vector3::Cross(point - com, direction);
        const float inverse = inverseMass + Vector3::Dot(turn, InverseInertiaTimes(turn));
        return inverse > 0.0f ? 1.0f / inverse : 0.0f;
    }
    void Commit(Rigidbody& rb) const {
        if (impulse != Vector3::zero) rb.AddForce(impulse, ForceMode::Impulse);
        if (angularImpulse != Vector3::zero) rb.AddTorque(angularImpulse, ForceMode::Impulse);
    }
};

namespace {

Vector3 GroundVelocity(const Wheel& w) {
    const Collider* c = w.ground.get();
    const Rigidbody* ground = c ? c->attachedRigidbody() : nullptr;
    return ground ? ground->GetPointVelocity(w.hitPoint) : Vector3::zero;
}

// One wheel's impulses within a step: `tread` along the ground on the body (the wheel takes
// -tread x radius), `brake` from the brakes on the wheel's spin. From the wheel's spin (rad/s)
// and the ground's speed under it (m/s), with the wheel's inertia, the body's mass at the
// contact, the tyre's limit and the brakes' capacity (N m s), the first of these that holds:
//   held: the brakes keep the wheel still and the tyre keeps the truck from sliding;
//   rolling: the tread rolls without sliding, the brakes (or rolling resistance) at capacity;
//   sliding: the tyre at its limit, the brakes stopping the wheel as far as they can.
struct WheelImpulses {
    float tread = 0.0f;
    float brake = 0.0f;
};

WheelImpulses SolveWheel(float spin, float ground, float r, float inertia, float mass, float limit, float capacity) {
    WheelImpulses s;
    s.tread = -ground * mass;
    s.brake = -spin * inertia + s.tread * r;
    if (std::fabs(s.tread) <= limit && std::fabs(s.brake) <= capacity) return s;
    const float rolling = 1.0f / (r * r / inertia + 1.0f / mass);
    const float direction = ground != 0.0f ? -Sign(ground) : -Sign(spin);
    s.brake = direction * capacity;
    s.tread = (spin * r - ground + s.brake * r / inertia) * rolling;
    if (std::fabs(s.tread) <= limit) return s;
    s.tread = Sign(s.tread) * limit;
    s.brake = std::clamp(-spin * inertia + s.tread * r, -capacity, capacity);
    return s;
}

}  // namespace

Rigidbody* CarPhysics::body() const {
    if (!_body) _body = GetComponent<Rigidbody>();
    return _body.get();
}

void CarPhysics::ApplyDriveLayout() {
    _powered.clear();
    const std::size_t count = axles.axles.size();
    for (std::size_t a = 0; a < count; ++a) {
        bool on = count == 1;
        switch (driveLayout) {
            case DriveLayout::Rear: on = on || a == 1; break;
            case DriveLayout::RearAxles: on = on || a >= 1; break;
            case DriveLayout::Front: on = on || a == 0; break;
            case DriveLayout::AllAxles: on = true; break;
        }
        Axle& axle = axles.axles[a];
        axle.powered = on;
        for (int index : {axle.leftWheel, axle.rightWheel}) {
            Wheel& w = axles.wheels.at(static_cast<std::size_t>(index));
            w.powered = on;
            if (on) _powered.push_back(index);
        }
    }
    if (!_powered.empty()) drivetrain.drivetrainFraction = 1.0f / static_cast<float>(_powered.size());
}

float CarPhysics::ForwardSpeed() const {
    const Rigidbody* rb = body();
    return rb ? Vector3::Dot(rb->velocity(), rb->rotation() * Vector3::forward) : 0.0f;
}

float CarPhysics::SlopeDegrees() const {
    const Rigidbody* rb = body();
    if (!rb) return 0.0f;
    const Vector3 forward = rb->rotation() * Vector3::forward;
    return std::asin(std::clamp(forward.y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float CarPhysics::Mass() const {
    const Rigidbody* rb = body();
    return rb ? rb->mass() : 0.0f;
}

float CarPhysics::FrontLeftWheelRadius() const {
    if (axles.axles.empty()) return 0.0f;
    return axles.left(axles.frontAxle()).radius;
}

DriveWheel& CarPhysics::PoweredWheel(std::size_t index) {
    return axles.wheels.at(static_cast<std::size_t>(_powered.at(index)));
}

void CarPhysics::ApplyEngineReaction(float torque) {
    if (Rigidbody* rb = body()) rb->AddRelativeTorque(-drivetrain.engineOrientation * torque);
}

void CarPhysics::Awake() {
    body();
    ApplyDriveLayout();
    drivetrain.Awake(this);
}

void CarPhysics::Start() {
    ApplyDriveLayout();
    if (const Rigidbody* rb = body()) _bodyMass = rb->mass();
    UpdateTankMass();
    if (drivetrain.totalMass == -1.0f) drivetrain.totalMass = Mass();
    drivetrain.Start();
    _started = true;
}

void CarPhysics::FixedUpdate() {
    Rigidbody* rb = body();
    if (!rb || rb->isKinematic() || !_started) return;
    const float dt = Time::inFixedTimeStep && Time::deltaTime > 0.0f ? Time::deltaTime : Time::fixedDeltaTime;
    stepLog.clear();
    stepLog.push_back(Stage::Controller);
    if (CarPhysicsStage* c = controller.get(); c && c->enabled()) c->PhysicsStep(dt);
    stepLog.push_back(Stage::Drivetrain);
    drivetrain.FixedUpdate(dt);
    stepLog.push_back(Stage::Wheels);
    UpdateWheels(dt);
    stepLog.push_back(Stage::FuelTanks);
    drivetrain.UpdateFuelTanks(dt);
    UpdateTankMass();
    stepLog.push_back(Stage::Sounds);
    UpdateSounds(dt);
    if (CarPhysicsStage* s = soundController.get(); s && s->enabled()) s->PhysicsStep(dt);
}

void CarPhysics::UpdateTankMass() {
    Rigidbody* rb = body();
    if (!rb) return;
    float tanks = 0.0f;
    bool any = false;
    for (const FuelTank& tank : drivetrain.fuelTanks)
        if (!tank.Simple) {
            tanks += tank.Mass();
            any = true;
        }
    // A change of mass rebuilds the body: only for a change worth it.
    if (any && std::fabs(rb->mass() - (_bodyMass + tanks)) >= kTankMassStep) rb->SetMass(_bodyMass + tanks);
}

void CarPhysics::UpdateWheels(float dt) {
    Rigidbody* rb = body();
    if (!rb || axles.wheels.empty() || dt <= 0.0f) return;
    BodyMotion motion(*rb);
    CastWheels(*rb, motion, dt);
    SolveTyres(motion, dt);
    motion.Commit(*rb);
    UpdateDynamics(*rb, dt);
}

void CarPhysics::CastWheels(const Rigidbody& rb, BodyMotion& motion, float dt) {
    PhysicsWorld* world = PhysicsWorld::IfExists();
    const Transform& t = transform();
    const Vector3 up = motion.axes[1];
    PhysicsWorld::Filter filter;
    filter.layerMask = wheelLayers;
    filter.triggers = false;
    filter.ignoreBody = &rb;
    for (std::size_t i = 0; i < axles.wheels.size(); ++i) {
        Wheel& w = axles.wheels[i];
        const Axle& axle = axles.AxleOf(i);
        w.steerAngle = axle.maxSteeringAngle * std::clamp(w.steering, -1.0f, 1.0f);
        const Vector3 top = t.TransformPoint(w.localPosition);
        RaycastHit hit;
        w.onGround = world && world->Raycast(top, -up, axle.suspensionTravel + w.radius, filter, &hit);
        if (!w.onGround) {
            w.compression = 0.0f;
            w.suspensionForce = 0.0f;
            w.center = top - up * axle.suspensionTravel;
            w.ground.Reset();
            continue;
        }
        const float springLength = std::clamp(hit.distance - w.radius, 0.0f, axle.suspensionTravel);
        w.compression = axle.suspensionTravel - springLength;
        w.center = top - up * springLength;
        w.hitPoint = hit.point;
        w.hitNormal = hit.normal;
        w.ground = hit.collider;
        const float compressionSpeed = -Vector3::Dot(motion.PointVelocity(hit.point) - GroundVelocity(w), up);
        float force = axle.suspensionRate * w.compression +
                      (compressionSpeed > 0.0f ? axle.bumpRate : axle.reboundRate) * compressionSpeed;
        // Past the end of the travel the tyre itself is the spring: ten times as stiff.
        if (hit.distance < w.radius) force += 10.0f * axle.suspensionRate * (w.radius - hit.distance);
        w.suspensionForce = force;
    }
    // Anti-roll: the more compressed side of an axle pushes harder, the other less.
    for (const Axle& axle : axles.axles) {
        Wheel& l = axles.left(axle);
        Wheel& r = axles.right(axle);
        if (!l.onGround || !r.onGround) continue;
        const float roll = (l.compression - r.compression) * axle.antiRollRate;
        l.suspensionForce += roll;
        r.suspensionForce -= roll;
    }
    for (Wheel& w : axles.wheels) {
        if (!w.onGround) continue;
        w.suspensionForce = std::max(w.suspensionForce, 0.0f);
        // The ground pushes back along its normal: a truck pitched on its springs is not pushed
        // along the road.
        const Vector3 impulse = w.hitNormal * (w.suspensionForce * dt);
        motion.Apply(impulse, w.hitPoint);
        Collider* c = w.ground.get();
        Rigidbody* ground = c ? c->attachedRigidbody() : nullptr;
        if (ground && !ground->isKinematic()) ground->AddForceAtPosition(-impulse, w.hitPoint, ForceMode::Impulse);
    }
}

void CarPhysics::SolveTyres(BodyMotion& motion, float dt) {
    const Vector3 up = motion.axes[1];
    const Vector3 forward = motion.axes[2];
    const Vector3 com = motion.com;
    // The step's gravity is counted in, so that the tyres hold against it within the step.
    const Vector3 gravityStep = Physics::gravity * dt;
    _contacts.resize(axles.wheels.size());
    // A powered wheel behind a locked clutch turns with the engine: the tyre works against the
    // flywheel's share as well, or it would only ever stop the bare wheel within a step and a
    // heavy engine would keep it spinning on its own.
    const Drivetrain& d = drivetrain;
    const bool locked = d.clutch.IsClosed() && std::fabs(d.clutch.speedDiff) < 1.0f;
    const float engineShare = locked ? d.drivetrainFraction * d.ratio * d.ratio * d.engineInertia * d.powerMultiplier *
                                           d.externalMultiplier
                                     : 0.0f;
    auto inertiaOf = [&](const Wheel& w) {
        return std::max(w.rotationalInertia + (w.powered ? w.driveInertia + engineShare : 0.0f), 1e-3f);
    };

    for (std::size_t i = 0; i < axles.wheels.size(); ++i) {
        Wheel& w = axles.wheels[i];
        Contact& c = _contacts[i];
        const Axle& axle = axles.AxleOf(i);
        const float inertia = inertiaOf(w);
        // The differential's pull towards the powered wheels' mean spin.
        if (w.powered) w.angularVelocity += w.lockingTorqueImpulse / inertia;
        w.brakeTorque = std::clamp(w.brake, 0.0f, 1.0f) * axle.brakeFrictionTorque +
                        std::clamp(w.handbrake, 0.0f, 1.0f) * axle.handbrakeFrictionTorque;
        c = Contact{};
        c.spinBefore = w.angularVelocity;
        w.wheelImpulse = 0.0f;
        if (!w.onGround) {
            w.tireVelo = w.TreadSpeed();
            w.slipRatio = w.longitudinalSlip = w.slipAngle = w.lateralSlip = 0.0f;
            w.slipVelo = w.lateralSlipVelo = w.longitudinalForce = w.lateralForce = 0.0f;
            // In the air a wheel only loses its spin to its brakes and bearings.
            const float capacity = (w.brakeTorque + 0.02f * inertia * std::fabs(w.angularVelocity)) * dt;
            const float spin = std::fabs(w.angularVelocity) * inertia;
            w.angularVelocity = spin <= capacity ? 0.0f : w.angularVelocity - Sign(w.angularVelocity) * capacity / inertia;
            w.locked = w.angularVelocity == 0.0f && w.brakeTorque > 0.0f;
            continue;
        }
        w.UpdateGrip(w.suspensionForce);
        const Vector3 heading = Quaternion::AngleAxis(w.steerAngle, up) * forward;
        Vector3 along = Vector3::ProjectOnPlane(heading, w.hitNormal).normalized();
        if (along == Vector3::zero) along = heading;
        w.forwardDir = along;
        w.sideDir = Vector3::Cross(w.hitNormal, along);
        Collider* groundCollider = w.ground.get();
        c.groundBody = groundCollider ? groundCollider->attachedRigidbody() : nullptr;
        if (c.groundBody && c.groundBody->isKinematic()) c.groundBody = nullptr;
        c.groundVelocity = GroundVelocity(w);
        const Vector3 v = motion.PointVelocity(w.hitPoint) + gravityStep - c.groundVelocity;
        const float vLong = Vector3::Dot(v, w.forwardDir);
        const float vLat = Vector3::Dot(v, w.sideDir);
        w.tireVelo = vLong;

        // Slips and what the tyre can give at them.
        const float reference = std::max(std::fabs(vLong), kHoldSpeed);
        const float slide = w.TreadSpeed() - vLong;
        w.slipRatio = slide / reference;
        w.idealSlipRatio = w.tyre.idealSlipRatio;
        w.longitudinalSlip = w.tyre.idealSlipRatio > 0.0f ? w.slipRatio / w.tyre.idealSlipRatio : 0.0f;
        w.slipAngle = std::atan2(vLat, reference) * Mathf::Rad2Deg;
        w.lateralSlip = w.tyre.idealSlipAngle > 0.0f ? w.slipAngle / w.tyre.idealSlipAngle : 0.0f;
        w.slipVelo = std::sqrt(slide * slide + vLat * vLat);
        w.lateralSlipVelo = vLat;
        const float peak = std::max(w.m_gripMaterial, 0.0f) * w.tyreLoad * dt;
        const float hold = Mathf::Clamp01((kCurveSpeed - std::fabs(vLong)) / (kCurveSpeed - kHoldSpeed));
        c.limitX = peak * std::max(std::fabs(w.tyre.Longitudinal(w.slipRatio)), hold);
        // Across the tyre the curve alone: even a truck at rest slides sideways by enough for
        // its slip angle to hold it, and a tandem axle scrubbing round a tight turn at walking
        // pace must not hold the truck as if it were parked.
        c.limitY = peak * std::fabs(w.tyre.Lateral(w.slipAngle));
        c.brakeCapacity = (w.brakeTorque + rollingResistance * w.suspensionForce * w.radius) * dt;
        const float height = Vector3::Dot(com - w.hitPoint, up);
        c.point = w.hitPoint + up * (height * (1.0f - Mathf::Clamp01(rollInfluence)));
        c.massShare = motion.MassAt(c.point, w.forwardDir);
        c.massAcross = motion.MassAt(c.point, w.sideDir);
    }

    for (int pass = 0; pass < solverPasses; ++pass) {
        for (std::size_t i = 0; i < axles.wheels.size(); ++i) {
            Wheel& w = axles.wheels[i];
            if (!w.onGround) continue;
            Contact& c = _contacts[i];
            const float inertia = inertiaOf(w);
            const Vector3 v = motion.PointVelocity(w.hitPoint) + gravityStep - c.groundVelocity;
            // This wheel's own impulses so far taken back out: the state it solves from.
            const float spin = w.angularVelocity - (c.brakeImpulse - c.impulseX * w.radius) / inertia;
            const float groundSpeed = Vector3::Dot(v, w.forwardDir) - c.impulseX / c.massShare;
            const float across = Vector3::Dot(v, w.sideDir) - c.impulseY / c.massAcross;
            float y = std::clamp(-across * c.massAcross, -c.limitY, c.limitY);
            WheelImpulses s = SolveWheel(spin, groundSpeed, w.radius, inertia, c.massShare, c.limitX, c.brakeCapacity);
            // Friction circle: together no more than the larger limit, shared in proportion to
            // what each asks, so a spinning or locked wheel gives up its side grip too. Brakes
            // that were holding the wheel hold it against the smaller tread impulse.
            const float grip = std::max(c.limitX, c.limitY);
            const float total = std::sqrt(s.tread * s.tread + y * y);
            if (total > grip && total > 0.0f) {
                const float scale = grip / total;
                s.tread *= scale;
                y *= scale;
                if (std::fabs(s.brake) < c.brakeCapacity)
                    s.brake = std::clamp(-spin * inertia + s.tread * w.radius, -c.brakeCapacity, c.brakeCapacity);
            }
            const float dx = s.tread - c.impulseX;
            const float dy = y - c.impulseY;
            w.angularVelocity += (s.brake - c.brakeImpulse - dx * w.radius) / inertia;
            c.impulseX = s.tread;
            c.impulseY = y;
            c.brakeImpulse = s.brake;
            const Vector3 impulse = w.forwardDir * dx + w.sideDir * dy;
            motion.Apply(impulse, c.point);
            if (c.groundBody) c.groundBody->AddForceAtPosition(-impulse, w.hitPoint, ForceMode::Impulse);
        }
    }

    for (std::size_t i = 0; i < axles.wheels.size(); ++i) {
        Wheel& w = axles.wheels[i];
        const Contact& c = _contacts[i];
        if (w.onGround) {
            w.longitudinalForce = c.impulseX / dt;
            w.lateralForce = c.impulseY / dt;
            w.locked = std::fabs(w.angularVelocity) < 1e-3f && c.brakeCapacity > 0.0f && w.brakeTorque > 0.0f;
        }
        // A powered wheel's impulse (road and brakes) goes through the drive line in the next
        // step, which stops a braked drive line at rest rather than turning it backwards.
        if (w.powered) {
            const float inertia = inertiaOf(w);
            w.wheelImpulse = (w.angularVelocity - c.spinBefore) * inertia;
            w.angularVelocity = c.spinBefore;
        }
        w.spinAngle = Mathf::Repeat(w.spinAngle + w.angularVelocity * dt * Mathf::Rad2Deg, 360.0f);
    }
}

void CarPhysics::UpdateDynamics(Rigidbody& rb, float dt) {
    const Vector3 velocity = rb.velocity();
    cardynamics.velo = velocity.magnitude();
    cardynamics.forwardVelo = Vector3::Dot(velocity, rb.rotation() * Vector3::forward);
    cardynamics.fixedTimeStepScalar = 0.02f / dt;
    float front = 0.0f, rear = 0.0f;
    int frontCount = 0, rearCount = 0;
    cardynamics.groundedWheels = 0;
    for (std::size_t i = 0; i < axles.wheels.size(); ++i) {
        const Wheel& w = axles.wheels[i];
        if (!w.onGround) continue;
        ++cardynamics.groundedWheels;
        if (i < 2) {
            front += w.lateralSlipVelo;
            ++frontCount;
        } else {
            rear += w.lateralSlipVelo;
            ++rearCount;
        }
    }
    cardynamics.frontSlipVelo = frontCount ? front / static_cast<float>(frontCount) : 0.0f;
    cardynamics.rearSlipVelo = rearCount ? rear / static_cast<float>(rearCount) : 0.0f;
}

void CarPhysics::UpdateSounds(float dt) {
    const float speed = cardynamics.velo;
    const float wheelCount = static_cast<float>(std::max<std::size_t>(axles.wheels.size(), 1));
    const float groundShare = static_cast<float>(cardynamics.groundedWheels) / wheelCount;
    sounds.rollingVolume = Mathf::Clamp01((speed - 0.5f) / 20.0f) * groundShare;
    sounds.rollingPitch = std::clamp(0.5f + speed / 30.0f, 0.5f, 2.0f);
    float slide = 0.0f;
    for (const Wheel& w : axles.wheels)
        if (w.onGround) slide = std::max(slide, w.slipVelo);
    sounds.skidVolume = Mathf::Clamp01((slide - 1.5f) / 8.0f);
    sounds.skidPitch = 0.8f + 0.4f * Mathf::Clamp01(slide / 20.0f);
    _scrapeTimer = std::max(_scrapeTimer - dt, 0.0f);
    if (_scrapeTimer <= 0.0f) sounds.scrapeVolume = 0.0f;
    else sounds.scrapeVolume *= speed > 1.0f ? 1.0f : 0.9f;
    sounds.windVolume = Mathf::Clamp01((speed - 8.0f) / 30.0f);
    sounds.windPitch = 0.8f + std::min(speed / 60.0f, 1.2f);
    const float maxShaft = drivetrain.maxRPM * Drivetrain::RPM2angularVelo;
    const float shaft = std::fabs(drivetrain.differentialSpeed * drivetrain.ratio);
    const float share = maxShaft > 0.0f ? Mathf::Clamp01(shaft / maxShaft) : 0.0f;
    sounds.transmissionVolume = share * (drivetrain.ratio < 0.0f ? 1.0f : 0.6f);
    sounds.transmissionPitch = 0.5f + share;
}

void CarPhysics::OnCollisionEnter(const Collision& collision) {
    Vector3 normal = collision.contacts.empty() ? Vector3::zero : collision.contacts.front().normal;
    const Vector3 relative = collision.relativeVelocity;
    const float impact = normal == Vector3::zero ? relative.magnitude() : std::fabs(Vector3::Dot(relative, normal));
    const float glancing = (relative - normal * Vector3::Dot(relative, normal)).magnitude();
    if (impact > 1.5f) {
        ++sounds.crashCount;
        sounds.crashVolume = Mathf::Clamp01(impact / 15.0f);
        sounds.crashHighSpeed = impact > 8.0f;
    }
    if (glancing > 2.0f) {
        _scrapeTimer = kScrapeTime;
        sounds.scrapeVolume = std::max(sounds.scrapeVolume, Mathf::Clamp01(glancing / 10.0f));
    }
}
