/*
 * Reaches the other side's object through `collider`, which must be set.
 */
#include "platform/physics/Collision.h"

#include "platform/physics/Collider.h"

SceneObject& Collision::sceneObject() const { return collider->sceneObject(); }
Transform& Collision::transform() const { return collider->transform(); }
