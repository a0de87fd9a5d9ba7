#pragma once
#include "platform/engine/Transform.h"

// Bends a two-bone chain (upper -> middle -> end, e.g. upper arm, forearm, hand) so that the
// end reaches target, or points at it as far as the chain allows. The bend keeps its present
// plane (the middle joint's side), so an elbow bent outwards stays outwards.
void TwoBoneReach(Transform& upper, Transform& middle, Transform& end, const Vector3& target);
