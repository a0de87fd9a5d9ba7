#pragma once
#include "content/cells/CellPlan.h"
#include "content/cells/CellRecipe.h"
#include "platform/engine/Template.h"
#include "platform/math/Vector3.h"

class SceneObject;

// Generates a road-cell template from its road sides and lane counts: the ground and road
// surface on the road-surface layer, the lanes as chains of waypoints with trigger volumes and
// speed limits, forks at junctions, the entry and exit lane arrays, destination markers, route
// arrows and traffic-light sets.
//
// Cell space: the square spans +-54 round the cell's transform; North is +x, South -x, West +z,
// East -z. Traffic keeps to the right; lane i of a side lies (i + 0.5) lane widths right of the
// road's centre line, seen in its direction of travel, so exit lane i of one cell meets entry
// lane i of the facing cell. Entry and exit waypoints sit one unit inside the edge.
//
// Inside a cell, lanes run as follows. Roads: each entry lane leads to the exit lane with the
// same index (lanes merge when the far side has fewer, the outer lane splits when it has
// more). Junctions: every entry lane goes straight on; the outer lane may also turn right and
// the inner lane left (with no road straight on, the outer half turns right and the inner half
// left). Roundabouts and dead ends: entries merge onto a ring run with its centre on the
// driver's left, and every exit leaves it.
class CellTemplateBuilder {
public:
    static constexpr float kLaneWidth = 3.5f;
    static constexpr float kHalf = 54.0f;
    static constexpr float kEdgeInset = 1.0f;
    static constexpr float kRoadHeight = 0.02f;
    // Waypoints sit this far above the ground, so what is set down at one (a traffic car) finds
    // the ground below it.
    static constexpr float kWaypointHeight = 0.5f;

    // Speed limits, km/h.
    static constexpr float kRoadSpeed = 50;
    static constexpr float kCurveSpeed = 30;
    static constexpr float kStraightThroughSpeed = 40;
    static constexpr float kLeftTurnSpeed = 20;
    static constexpr float kRightTurnSpeed = 15;
    static constexpr float kRingSpeed = 25;
    static constexpr float kTurningCircleSpeed = 15;

    // The layout of a plan, written down; building it makes the cell.
    static CellRecipe MakeRecipe(const CellPlan& plan);
    static void Build(SceneObject& root, const CellPlan& plan);
    // Lays the plan out once, on first use, and builds every instance from that.
    static Template MakeTemplate(const CellPlan& plan);

    // Unit vector from the cell's centre towards a side.
    static Vector3 Outward(VXDirection side);
    // The point of lane `lane` of a side at `distance` from the centre along the side's axis:
    // an entry lane (travel inwards) or an exit lane (travel outwards).
    static Vector3 LanePoint(VXDirection side, int lane, bool entry, float distance);
    // The ring radius of a roundabout or turning circle.
    static float RingRadius(const CellPlan& plan);
    // Where the arms of a junction begin, from the centre.
    static float JunctionMouth(const CellPlan& plan);

    // The route arrow templates a world manager uses for plain cells: 0 left turn, 1 right
    // turn, 2 straight on (pointing along +z, flat, at the cell's origin height).
    static Template MakeDirectionArrow(int kind);
};
