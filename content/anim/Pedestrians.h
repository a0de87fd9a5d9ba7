#pragma once
#include <vector>

class Template;

// The city's people: a few looks of the shared figure, each a template carrying the walking
// component, its ragdoll and the body that reports being seen, and the invisible node template
// their cells lay out. The figure plays the authored "Pedestrian" controller from the content
// folder (GameDataProperties::ContentFolder); without it a pedestrian stands where it is put.
namespace pedestrians {
// The looks, one template each: node walkers of the streamed city.
const std::vector<const Template*>& Templates();
// The same looks as wanderers of a navigation mesh (NPCAgent), idle until set going.
const std::vector<const Template*>& AgentTemplates();
// Reads the figure's controller now, when the content folder is known, rather than when the
// first pedestrian is made in the middle of a streaming frame.
void ReadAnimation();
// A pedestrian node of a cell: a VXNPCTarget and a marker for authoring.
const Template& Waypoint();
}  // namespace pedestrians
