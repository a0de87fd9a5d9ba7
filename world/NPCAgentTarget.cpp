/*
 * Keeps the holders as references that read none once their agent is destroyed, so such an agent
 * frees its place without calling RemoveAgent.
 */
#include "world/NPCAgentTarget.h"

#include <algorithm>

#include "world/NPCAgent.h"

int NPCAgentTarget::GetAgentCount() const {
    // A holder destroyed meanwhile holds nothing.
    return static_cast<int>(std::count_if(_agent.begin(), _agent.end(), [](const Ref<NPCAgent>& a) { return a.get(); }));
}

bool NPCAgentTarget::IsAvailable() const { return GetAgentCount() < AgentLimit; }

bool NPCAgentTarget::IsAgentTarget(const NPCAgent* agent) const {
    return agent && std::any_of(_agent.begin(), _agent.end(), [agent](const Ref<NPCAgent>& a) { return a.get() == agent; });
}

bool NPCAgentTarget::AddAgent(NPCAgent* agent) {
    // The limit is not checked here; the caller asks IsAvailable first.
    if (!agent || IsAgentTarget(agent)) return false;
    std::erase_if(_agent, [](const Ref<NPCAgent>& a) { return !a.get(); });
    _agent.emplace_back(agent);
    return true;
}

bool NPCAgentTarget::RemoveAgent(const NPCAgent* agent) {
    auto it = std::find_if(_agent.begin(), _agent.end(), [agent](const Ref<NPCAgent>& a) { return a.get() == agent; });
    // A null agent would match the entry of a destroyed holder, hence the test.
    if (!agent || it == _agent.end()) return false;
    _agent.erase(it);
    return true;
}
