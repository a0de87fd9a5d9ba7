#pragma once

// Local: particles move with the system's object (kept relative to it). World: once emitted
// they stay where they are in the world while the object moves on.
enum class ParticleSimulationSpace { Local, World };
