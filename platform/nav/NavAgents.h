#pragma once
// The navigation agents' turn in the frame (internal to the nav module): after LateUpdate,
// every enabled agent plans what was asked of it and moves, in the order they were enabled.
#include <vector>

#include "platform/engine/EngineSystem.h"

class NavMeshAgent;

class NavAgents final : public EngineSystem {
public:
    static NavAgents& Get();
    void Add(NavMeshAgent& agent);
    void Remove(NavMeshAgent& agent);
    void LateStep() override;

private:
    NavAgents() { order = 40; }  // before the particles
    std::vector<NavMeshAgent*> _agents;
};
