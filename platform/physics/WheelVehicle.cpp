#include "platform/physics/WheelVehicle.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

RayWheel& WheelVehicle::AddWheel(Vector3 localPosition, float radius, bool steer, bool motor) {
    RayWheel wheel;
    wheel.localPosition = localPosition;
    wheel.radius = radius;
    wheel.steer = steer;
    wheel.motor = motor;
    wheel.handbrake = !steer;
    wheels.push_back(wheel);
    return wheels.back();
}

Rigidbody* WheelVehicle::body() const {
    if (!_body) _body = GetComponent<Rigidbody>();
    return _body.get();
}

float WheelVehicle::speed() const {
    Rigidbody* rb = body();
    return rb ? Vector3::Dot(rb->velocity(), rb->rotation() * Vector3::forward) : 0.0f;
}

int WheelVehicle::groundedWheelCount() const {
    return static_cast<int>(std::count_if(wheels.begin(), wheels.end(), [](const RayWheel& w) { return w.isGrounded; }));
}

void WheelVehicle::Awake() { body(); }

void WheelVehicle::FixedUpdate() {
    Rigidbody* rb = body();
    PhysicsWorld* world = PhysicsWorld::IfExists();
    if (!rb || rb->isKinematic() || !world || wheels.empty()) return;
    const float dt = Time::inFixedTimeStep && Time::deltaTime > 0 ? Time::deltaTime : Time::fixedDeltaTime;
    const float steerInput = Mathf::Clamp(steer, -1.0f, 1.0f);
    const float throttleInput = Mathf::Clamp(throttle, -1.0f, 1.0f);
    const float brakeInput = Mathf::Clamp01(brake);
    const float handbrakeInput = Mathf::Clamp01(handbrake);
    for (RayWheel& w : wheels) w.steerAngle = w.steer ? steerInput * maxSteerAngle : 0.0f;
    // A parked car that is not asked to drive stays asleep.
    if (rb->IsSleeping() && throttleInput == 0) return;

    const Transform& t = transform();
    const Vector3 up = rb->rotation() * Vector3::up;
    const Vector3 forward = rb->rotation() * Vector3::forward;
    const int motors =
        static_cast<int>(std::count_if(wheels.begin(), wheels.end(), [](const RayWheel& w) { return w.motor; }));

    // 1. Suspension rays, straight down the car's up axis from the top of each wheel's travel.
    PhysicsWorld::Filter filter;
    filter.layerMask = wheelLayers;
    filter.triggers = false;
    filter.ignoreBody = rb;
    int grounded = 0;
    for (RayWheel& w : wheels) {
        const Vector3 top = t.TransformPoint(w.localPosition);
        RaycastHit hit;
        w.isGrounded = world->Raycast(top, -up, w.suspensionRestLength + w.radius, filter, &hit);
        if (!w.isGrounded) {
            w.compression = 0;
            w.center = top - up * w.suspensionRestLength;
            w.hit = WheelHit{};
            continue;
        }
        const float springLength = Mathf::Clamp(hit.distance - w.radius, 0.0f, w.suspensionRestLength);
        w.compression = w.suspensionRestLength - springLength;
        w.center = top - up * springLength;
        w.hit = WheelHit{};
        w.hit.point = hit.point;
        w.hit.normal = hit.normal;
        w.hit.collider = hit.collider;
        ++grounded;
    }

    // 2. Forces at each contact. Each grounded wheel carries an equal share of the mass when
    // working out the force that would stop its slide within this step.
    const float massShare = rb->mass() / static_cast<float>(std::max(grounded, 1));
    const float stopPerSpeed = massShare / dt;  // N per m/s that stops a slide in one step
    const Vector3 centerOfMass = rb->worldCenterOfMass();
    for (RayWheel& w : wheels) {
        if (!w.isGrounded) {
            // In the air a wheel coasts down.
            w.rpm *= 0.98f;
            w.spinAngle = Mathf::Repeat(w.spinAngle + w.rpm * 6.0f * dt, 360.0f);
            continue;
        }
        WheelHit& hit = w.hit;
        Rigidbody* ground = hit.collider ? hit.collider->attachedRigidbody() : nullptr;
        Vector3 velocity = rb->GetPointVelocity(hit.point);
        if (ground) velocity -= ground->GetPointVelocity(hit.point);

        // Suspension: spring on the compression, damper on how fast it grows.
        const float compressionSpeed = -Vector3::Dot(velocity, up);
        const float load = std::max(0.0f, w.spring * w.compression + w.damper * compressionSpeed);

        // The tyre's axes on the ground: rolling direction (turned by steering) and axle.
        const Vector3 heading = Quaternion::AngleAxis(w.steerAngle, up) * forward;
        Vector3 along = Vector3::ProjectOnPlane(heading, hit.normal).normalized();
        if (along == Vector3::zero) along = heading;
        const Vector3 side = Vector3::Cross(hit.normal, along);  // to the tyre's right
        const float rolling = Vector3::Dot(velocity, along);
        const float sliding = Vector3::Dot(velocity, side);

        // Along the ground: drive, then brakes and rolling resistance, which hold the wheel
        // against what the drive leaves of its rolling speed but never push it backwards.
        const float drive =
            w.motor && motors > 0 ? throttleInput * motorTorque / static_cast<float>(motors) / w.radius : 0.0f;
        const float brakeCapacity =
            (brakeInput * brakeTorque + (w.handbrake ? handbrakeInput * handbrakeTorque : 0.0f)) / w.radius +
            rollingResistance * load;
        const float rollingAfterDrive = rolling + drive / stopPerSpeed;
        const float braking =
            -Mathf::Sign(rollingAfterDrive) * std::min(brakeCapacity, std::fabs(rollingAfterDrive) * stopPerSpeed);
        float longitudinal = drive + braking;

        // Sideways: resist the slide, full grip from peakSlipSpeed, no more than stops it.
        const float gripForce = grip * load;
        float lateral = -Mathf::Clamp(sliding / std::max(peakSlipSpeed, 1e-3f), -1.0f, 1.0f) * gripForce;
        const float lateralStop = std::fabs(sliding) * stopPerSpeed;
        lateral = Mathf::Clamp(lateral, -lateralStop, lateralStop);

        // Friction circle: together they never exceed what the tyre can grip.
        const float total = std::sqrt(longitudinal * longitudinal + lateral * lateral);
        bool skidding = false;
        if (total > gripForce && total > 0) {
            const float scale = gripForce / total;
            longitudinal *= scale;
            lateral *= scale;
            skidding = true;
        }

        // Cornering forces act between the ground and the centre of mass height.
        const float height = Vector3::Dot(centerOfMass - hit.point, up);
        const Vector3 tyrePoint = hit.point + up * (height * (1.0f - Mathf::Clamp01(rollInfluence)));
        const Vector3 suspensionForce = up * load;
        const Vector3 tyreForce = along * longitudinal + side * lateral;
        rb->AddForceAtPosition(suspensionForce, hit.point);
        rb->AddForceAtPosition(tyreForce, tyrePoint);
        if (ground && !ground->isKinematic()) ground->AddForceAtPosition(-(suspensionForce + tyreForce), hit.point);

        // Wheel spin: rolling with the ground, locked when the brakes win a skid.
        const bool locked =
            skidding && std::fabs(braking) > std::fabs(drive) && brakeCapacity > rollingResistance * load;
        const float spin = locked ? 0.0f : rolling / w.radius;  // rad/s
        w.rpm = spin * 60.0f / (2.0f * Mathf::PI);
        w.spinAngle = Mathf::Repeat(w.spinAngle + spin * dt * Mathf::Rad2Deg, 360.0f);
        hit.forwardDir = along;
        hit.sidewaysDir = side;
        hit.force = load;
        hit.forwardSlip = spin * w.radius - rolling;
        hit.sidewaysSlip = sliding;
    }
}
