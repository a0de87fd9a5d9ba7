#pragma once
#include <vector>

class NPCAgent;
class NavMeshSurface;
class SceneObject;

// A paved square with a fountain, benches and trees, its navigation mesh, the points its
// wanderers walk between (a few benches take two), and `agents` pedestrians on it. The agents
// stand until StartNavigation is called on each.
struct PedestrianPark {
    SceneObject* root = nullptr;
    NavMeshSurface* surface = nullptr;
    std::vector<NPCAgent*> agents;

    static constexpr float kSide = 36;  // metres across the paving

    static PedestrianPark Build(int agents);
};
