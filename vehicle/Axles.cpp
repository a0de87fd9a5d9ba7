/*
 * Appends axles and their wheels in matching order, left before right, because AxleOf finds a
 * wheel's axle as index / 2: wheels 4 and 5 belong to axle 2.
 */
#include "vehicle/Axles.h"

Axle& Axles::AddAxle(float z, float halfTrack, float height, float radius, float wheelMass) {
    Axle axle;
    for (int side = 0; side < 2; ++side) {
        Wheel w;
        w.left = side == 0;
        w.localPosition = Vector3(w.left ? -halfTrack : halfTrack, height, z);
        w.radius = radius;
        w.mass = wheelMass;
        w.rotationalInertia = w.DiscInertia();
        (w.left ? axle.leftWheel : axle.rightWheel) = static_cast<int>(wheels.size());
        wheels.push_back(w);
    }
    axles.push_back(axle);
    // The reference holds only until the next AddAxle, which may reallocate the vector.
    return axles.back();
}
