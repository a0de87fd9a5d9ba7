#pragma once

// How Rigidbody::AddForce and AddTorque read their argument.
enum class ForceMode {
    Force,           // newtons (newton metres), spread over the next physics step; mass matters
    Acceleration,    // metres per second squared (radians...), over the next step; mass does not matter
    Impulse,         // newton seconds, at once; mass matters
    VelocityChange,  // metres per second (radians...), at once; mass does not matter
};
