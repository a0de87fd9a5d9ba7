#pragma once
#include "platform/math/Mathf.h"

// Stepping and springing towards a target, written once for every vector type (Vector2, Vector3,
// Vector4): V needs +, -, * by a float, magnitude(), Dot, ClampMagnitude and zero. Each type's
// own MoveTowards and SmoothDamp call these.
struct VectorMotion {
    // Steps towards target by at most maxDistanceDelta, never past it.
    template <class V>
    static V MoveTowards(V current, V target, float maxDistanceDelta) {
        const V delta = target - current;
        const float dist = delta.magnitude();
        if (dist <= maxDistanceDelta || dist == 0.0f) return target;
        return current + delta / dist * maxDistanceDelta;
    }

    // Critically damped spring, as Mathf::SmoothDamp, on the vector as a whole: the speed is held
    // to maxSpeed and the result never passes the target.
    template <class V>
    static V SmoothDamp(V current, V target, V& currentVelocity, float smoothTime, float maxSpeed, float deltaTime) {
        if (!(deltaTime > 0.0f)) return current;
        smoothTime = Mathf::Max(0.0001f, smoothTime);
        const float omega = 2.0f / smoothTime;
        const float k = omega * deltaTime;
        const float decay = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
        const V originalTarget = target;
        const V change = V::ClampMagnitude(current - target, maxSpeed * smoothTime);
        target = current - change;
        const V temp = (currentVelocity + omega * change) * deltaTime;
        currentVelocity = (currentVelocity - omega * temp) * decay;
        V output = target + (change + temp) * decay;
        if (V::Dot(originalTarget - current, output - originalTarget) > 0.0f) {
            output = originalTarget;
            currentVelocity = V::zero;
        }
        return output;
    }
};
