#pragma once

// The culling class of a prop: Always is never hidden by distance; Medium shows within 100
// units of the player, Near within 70 (the squared limits are VXManager's).
enum class VXDrawDistance : int {
    Always = 0,
    Medium = 1,
    Near = 2,
};
