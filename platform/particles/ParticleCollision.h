#pragma once
#include "platform/physics/Physics.h"
#include "platform/physics/QueryTriggerInteraction.h"

// How a particle system's particles meet the physics world: each step every particle casts a
// ray along its move against the colliders of `collidesWith`; at a hit it bounces and loses
// some of its life.
struct ParticleCollision {
    bool enabled = false;
    int collidesWith = Physics::AllLayers;
    QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore;
    float bounce = 0;        // share of the speed into the surface kept, away from it
    float dampen = 0;        // share of the whole speed lost at a hit
    float lifetimeLoss = 0;  // share of the start lifetime lost at a hit (1: it dies)
    // The objects hit get OnParticleCollision with the system's object, once per frame.
    bool sendCollisionMessages = true;
};
