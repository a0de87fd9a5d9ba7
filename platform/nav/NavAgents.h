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
    NavAgents() : EngineSystem(SystemOrder::Navigation) {}
    std::vector<NavMeshAgent*> _agents;
};
