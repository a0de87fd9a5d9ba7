#include "platform/nav/NavAgents.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Time.h"
#include "platform/nav/NavMeshAgent.h"

NavAgents& NavAgents::Get() {
    // Never freed: agents may outlive static destruction at exit.
    static NavAgents* agents = [] {
        auto* a = new NavAgents();
        Engine::AddSystem(a);
        return a;
    }();
    return *agents;
}

void NavAgents::Add(NavMeshAgent& agent) {
    if (std::find(_agents.begin(), _agents.end(), &agent) == _agents.end()) _agents.push_back(&agent);
}

void NavAgents::Remove(NavMeshAgent& agent) {
    _agents.erase(std::remove(_agents.begin(), _agents.end(), &agent), _agents.end());
}

void NavAgents::LateStep() {
    if (_agents.empty() || Engine::IsApplicationPaused()) return;
    // Agents do not call out while they step, so the list cannot change under us.
    for (NavMeshAgent* a : _agents) a->Step(Time::deltaTime);
}
