#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class NPCAgent;

// A destination point of the navigation-mesh pedestrians: at most AgentLimit of them hold it at
// once, from the moment they choose it until they choose their next one.
class NPCAgentTarget : public Behaviour {
public:
    int AgentLimit = 1;

    // Fewer holders than AgentLimit.
    bool IsAvailable() const;
    bool IsAgentTarget(const NPCAgent* agent) const;
    // False when the agent holds it already.
    bool AddAgent(NPCAgent* agent);
    // False when the agent did not hold it.
    bool RemoveAgent(const NPCAgent* agent);
    int GetAgentCount() const;

private:
    std::vector<Ref<NPCAgent>> _agent;
};
