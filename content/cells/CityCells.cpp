/*
 * Builds the list of cell plans once and, from it, a parallel list of templates in which index i
 * of one belongs to index i of the other. Lookups by id scan the plans, and the template lookup
 * then reuses the index it found. Both lists live in function-local statics that are filled on
 * first use and not changed afterwards, so the pointers handed out stay valid while the program
 * runs. The station helpers at the end need a plan alone and touch neither list.
 */
#include "content/cells/CityCells.h"

#include <string>

#include "content/cells/CellTemplateBuilder.h"
#include "platform/engine/Template.h"

namespace {

// The lane counts go in as north, south, west, east, and 0 means no road on that side. A two-lane
// CurveNE becomes {2, 0, 0, 2}. Lights, roundabout and station keep CellPlan's defaults until the
// caller sets them.
CellPlan Plan(int id, std::string name, int n, int s, int w, int e) {
    CellPlan c;
    c.id = id;
    c.name = std::move(name);
    c.lanes = {n, s, w, e};
    return c;
}

std::vector<CellPlan> MakePlans() {
    std::vector<CellPlan> out;
    for (int lanes : {1, 2}) {
        // The second pass shifts every id by TwoLane and appends "2" to the name, so Roundabout
        // (12) gets the twin Roundabout2 (32).
        const int base = lanes == 1 ? 0 : CityCells::TwoLane;
        const std::string tag = lanes == 1 ? "" : "2";
        const int l = lanes;
        out.push_back(Plan(base + CityCells::StraightNS, "StraightNS" + tag, l, l, 0, 0));
        out.push_back(Plan(base + CityCells::StraightWE, "StraightWE" + tag, 0, 0, l, l));
        out.push_back(Plan(base + CityCells::CurveNE, "CurveNE" + tag, l, 0, 0, l));
        out.push_back(Plan(base + CityCells::CurveNW, "CurveNW" + tag, l, 0, l, 0));
        out.push_back(Plan(base + CityCells::CurveSE, "CurveSE" + tag, 0, l, 0, l));
        out.push_back(Plan(base + CityCells::CurveSW, "CurveSW" + tag, 0, l, l, 0));
        out.push_back(Plan(base + CityCells::TeeNoNorth, "TeeNoNorth" + tag, 0, l, l, l));
        out.push_back(Plan(base + CityCells::TeeNoSouth, "TeeNoSouth" + tag, l, 0, l, l));
        out.push_back(Plan(base + CityCells::TeeNoWest, "TeeNoWest" + tag, l, l, 0, l));
        out.push_back(Plan(base + CityCells::TeeNoEast, "TeeNoEast" + tag, l, l, l, 0));
        CellPlan lights = Plan(base + CityCells::CrossroadsLights, "CrossroadsLights" + tag, l, l, l, l);
        lights.trafficLights = true;
        out.push_back(lights);
        CellPlan ring = Plan(base + CityCells::Roundabout, "Roundabout" + tag, l, l, l, l);
        ring.roundabout = true;
        out.push_back(ring);
        out.push_back(Plan(base + CityCells::DeadEndNorth, "DeadEndNorth" + tag, l, 0, 0, 0));
        out.push_back(Plan(base + CityCells::DeadEndSouth, "DeadEndSouth" + tag, 0, l, 0, 0));
        out.push_back(Plan(base + CityCells::DeadEndWest, "DeadEndWest" + tag, 0, 0, l, 0));
        out.push_back(Plan(base + CityCells::DeadEndEast, "DeadEndEast" + tag, 0, 0, 0, l));
        // Comes last in the pass because its id, 17, is the highest of the layouts; this keeps the
        // list in id order.
        out.push_back(Plan(base + CityCells::Crossroads, "Crossroads" + tag, l, l, l, l));
    }
    // The two ends differ in lane count here, so these plans have no two-lane twin and stay
    // outside the loop.
    out.push_back(Plan(CityCells::StraightNS2to1, "StraightNS2to1", 2, 1, 0, 0));
    out.push_back(Plan(CityCells::StraightNS1to2, "StraightNS1to2", 1, 2, 0, 0));
    out.push_back(Plan(CityCells::StraightWE2to1, "StraightWE2to1", 0, 0, 2, 1));
    out.push_back(Plan(CityCells::StraightWE1to2, "StraightWE1to2", 0, 0, 1, 2));

    struct Station {
        int id;
        const char* name;
        CellStation kind;
        bool ns;
    };
    const Station stations[] = {
        {CityCells::FireStationNS, "FireStationNS", CellStation::FireStation, true},
        {CityCells::FireStationWE, "FireStationWE", CellStation::FireStation, false},
        {CityCells::FuelStationNS, "FuelStationNS", CellStation::FuelStation, true},
        {CityCells::FuelStationWE, "FuelStationWE", CellStation::FuelStation, false},
        {CityCells::CarWashNS, "CarWashNS", CellStation::CarWash, true},
        {CityCells::CarWashWE, "CarWashWE", CellStation::CarWash, false},
        {CityCells::TollGateNS, "TollGateNS", CellStation::TollGate, true},
        {CityCells::TollGateWE, "TollGateWE", CellStation::TollGate, false},
    };
    for (const Station& s : stations) {
        // A station sits on a straight road with one lane on each of two opposite sides; ns picks
        // the axis.
        CellPlan c = s.ns ? Plan(s.id, s.name, 1, 1, 0, 0) : Plan(s.id, s.name, 0, 0, 1, 1);
        c.station = s.kind;
        out.push_back(c);
    }
    return out;
}

}  // namespace

const std::vector<CellPlan>& CityCells::Plans() {
    static const std::vector<CellPlan> plans = MakePlans();
    return plans;
}

const std::vector<Template>& CityCells::Templates() {
    static const std::vector<Template> templates = [] {
        std::vector<Template> t;
        // One allocation holds all templates, so none is moved while the list fills.
        t.reserve(Plans().size());
        for (const CellPlan& s : Plans()) t.push_back(CellTemplateBuilder::MakeTemplate(s));
        return t;
    }();
    return templates;
}

const CellPlan* CityCells::FindPlan(int id) {
    for (const CellPlan& s : Plans())
        if (s.id == id) return &s;
    return nullptr;
}

const Template* CityCells::Find(int id) {
    const std::vector<CellPlan>& plans = Plans();
    // The index is needed to step from the plan to its template. An unknown id returns null
    // without building the templates.
    for (std::size_t i = 0; i < plans.size(); ++i)
        if (plans[i].id == id) return &Templates()[i];
    return nullptr;
}

std::vector<const Template*> CityCells::CellPrefabs() {
    std::vector<const Template*> out;
    for (const Template& t : Templates()) out.push_back(&t);
    return out;
}

std::vector<const Template*> CityCells::DirectionPrefabs() {
    // The arrows are built once; each call returns a new vector holding the same three pointers.
    static const std::vector<Template> arrows{CellTemplateBuilder::MakeDirectionArrow(0),
                                              CellTemplateBuilder::MakeDirectionArrow(1),
                                              CellTemplateBuilder::MakeDirectionArrow(2)};
    return {&arrows[0], &arrows[1], &arrows[2]};
}

VXDirection CityCells::StationRightTurnEntry(const CellPlan& plan) {
    // A toll gate is a station too, but it has no forecourt to turn into.
    if (plan.station == CellStation::None || plan.station == CellStation::TollGate) return VXNone;
    for (VXDirection s : VXSides::kOrder)
        if (plan.Lanes(s) > 0) return s;  // the forecourt lies right of traffic from the first road side
    return VXNone;
}

VXDirection CityCells::StationRightTurnExit(const CellPlan& plan) {
    const VXDirection entry = StationRightTurnEntry(plan);
    // Without an entry there is no side to face, so VXNone passes straight through.
    return entry == VXNone ? VXNone : VXSides::Facing(entry);
}
