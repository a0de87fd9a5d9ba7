#pragma once
#include <cstddef>
#include <vector>

#include "vehicle/Axle.h"
#include "vehicle/Wheel.h"

// The truck's axle set: the front axle, the rear axle and any further axles behind, and all
// their wheels in one list (front left, front right, rear left, rear right, then the further
// axles' left and right). The list is built once when the truck is assembled; the wheels are
// reached by index, so the controller keeps indices or the set itself, not pointers.
class Axles {
public:
    std::vector<Wheel> wheels;  // all wheels of the truck (the controller's allWheels)
    std::vector<Axle> axles;    // [0] front, [1] rear, then further axles

    // Adds an axle whose wheels sit at (+-halfTrack, height, z) in the truck's local space
    // (height: top of the suspension travel); returns it for its settings.
    Axle& AddAxle(float z, float halfTrack, float height, float radius, float wheelMass);

    Axle& frontAxle() { return axles.at(0); }
    Axle& rearAxle() { return axles.at(1); }
    const Axle& frontAxle() const { return axles.at(0); }
    const Axle& rearAxle() const { return axles.at(1); }
    std::size_t otherAxleCount() const { return axles.size() > 2 ? axles.size() - 2 : 0; }

    Wheel& left(const Axle& a) { return wheels.at(static_cast<std::size_t>(a.leftWheel)); }
    Wheel& right(const Axle& a) { return wheels.at(static_cast<std::size_t>(a.rightWheel)); }
    const Wheel& left(const Axle& a) const { return wheels.at(static_cast<std::size_t>(a.leftWheel)); }
    const Wheel& right(const Axle& a) const { return wheels.at(static_cast<std::size_t>(a.rightWheel)); }
    // The axle a wheel belongs to.
    const Axle& AxleOf(std::size_t wheel) const { return axles.at(wheel / 2); }
    Axle& AxleOf(std::size_t wheel) { return axles.at(wheel / 2); }
};
