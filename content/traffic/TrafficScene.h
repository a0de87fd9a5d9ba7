#pragma once
#include <string_view>

// The traffic scene: the traffic system and its pool of cars, loaded additively into the world
// scene when traffic is on (the in-game controller names it in its TrafficLevel setting).
class TrafficScene {
public:
    static constexpr std::string_view kName = "VX_Traffic";
    static constexpr int kPoolSize = 12;     // three cars of each look
    static constexpr int kVehicleLimit = 8;  // on the road at once

    // Registers the scene with the scene loader under kName.
    static void Register();
};
