/*
 * Checks which direction arrow a road cell shows for a given entry and exit side. Each test builds
 * a cell with a set of road sides, asks it for a turn through ShowDirectionArrow and reads the
 * result back from ActiveDirectionArrow. Plain cells make arrows from the fixture's three
 * templates, so those tests recognise an arrow by the number its template stamped on it. Junctions
 * and the roundabout choose among objects placed in their own fields, so those tests go by object
 * name.
 */
#include <string>

#include "WorldTestSupport.h"
#include "world/VX4LineRTIntersection.h"
#include "world/VXCustomOriginCell.h"
#include "world/VXIntersection.h"
#include "world/VXOverpassIntersection.h"
#include "world/VXRTIntersection.h"
#include "world/VXRoundabout.h"

namespace {

// Tells which arrow template an arrow was made from.
class ArrowKind : public Component {
public:
    // Stays -1 until a template sets it, the same value that KindShown gives for no arrow.
    int kind = -1;
};

// The number is captured by value, because the template runs the lambda long after this call has
// returned.
Template Arrow(int kind) {
    return Template("Arrow" + std::to_string(kind),
                    [kind](SceneObject& root) { root.AddComponent<ArrowKind>()->kind = kind; });
}
// These numbers are the kinds the case tables expect: 0 left, 1 right, 2 straight.
const Template kLeft = Arrow(0), kRight = Arrow(1), kStraight = Arrow(2);

struct Sides {
    VXDirection entry, exit;
};

// Builds a side mask from letters: "NSE" gives north, south and east together, and an empty text
// gives VXNone. Every letter other than N, S and W counts as east.
VXDirection Mask(const char* sides) {
    VXDirection m = VXNone;
    for (const char* p = sides; *p; ++p) m |= *p == 'N' ? VXNorth : *p == 'S' ? VXSouth : *p == 'W' ? VXWest : VXEast;
    return m;
}

// Created switched off, so that an arrow found active later must have been switched on by the
// cell.
SceneObject* Obj(const char* name, Transform* parent) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->SetActive(false);
    return o;
}

}  // namespace

class DirectionArrowTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        MakeManager({}, {&kLeft, &kRight, &kStraight});
    }
    template <class Cell>
    Cell* Make(const char* sides) {
        auto* c = SceneObject::Create("Cell")->AddComponent<Cell>();
        // The road sides must be in place before an arrow is asked for, since the choice can
        // depend on them.
        c->SetExits(Mask(sides));
        return c;
    }
    // Returns -1 when no arrow is on show and -2 for an active arrow without an ArrowKind. The two
    // differ so that an arrow from elsewhere can't pass for none.
    static int KindShown(VXCell* c) {
        SceneObject* a = c->ActiveDirectionArrow();
        if (!a || !a->activeSelf()) return -1;
        auto* k = a->GetComponent<ArrowKind>();
        return k ? k->kind : -2;
    }
    static float Yaw(SceneObject* a) { return a->transform().localEulerAngles().y; }
};

TEST_F(DirectionArrowTest, PlainCellMakesOneArrowPerTurnAndReusesIt) {
    struct Case {
        const char* sides;
        Sides turn;
        int kind;  // -1: none
        float yaw;
    };
    // The yaw follows the entry side alone: north 270, south 90, west 180, east 0. The kind
    // follows the turn as the driver sees it: coming in from the north one heads south, so east is
    // a left turn and west a right one. Entry and exit must each be one single side, and they must
    // differ.
    const Case cases[] = {
        {"NS", {VXNorth, VXSouth}, -1, 0},  // fewer than three road sides
        {"NSE", {VXNorth, VXSouth}, 2, 270}, {"NSE", {VXSouth, VXNorth}, 2, 90},
        {"NSE", {VXNorth, VXEast}, 0, 270},  // left turn
        {"NSE", {VXNorth, VXWest}, 1, 270},  // right turn
        {"NSWE", {VXWest, VXNorth}, 0, 180}, {"NSWE", {VXEast, VXNorth}, 1, 0},
        {"NSWE", {VXNorth, VXNorth}, -1, 0},  // turn back
        {"NSWE", {VXNone, VXNorth}, -1, 0},  {"NSWE", {VXNorth | VXSouth, VXWest}, -1, 0},
    };
    for (const Case& c : cases) {
        // A fresh cell for each case, so an arrow left from an earlier turn can't be mistaken for
        // this one.
        VXCell* cell = Make<VXCell>(c.sides);
        cell->ShowDirectionArrow(c.turn.entry, c.turn.exit);
        EXPECT_EQ(KindShown(cell), c.kind) << c.sides << " " << c.turn.entry << "->" << c.turn.exit;
        // Without an arrow there is no transform to measure.
        if (c.kind < 0) continue;
        SceneObject* a = cell->ActiveDirectionArrow();
        EXPECT_EQ(a->transform().parent(), &cell->Transf());
        EXPECT_NEAR(Yaw(a), c.yaw, 1e-3f);
        EXPECT_EQ(a->transform().localPosition(), Vector3(0, 2.9f, 0));
    }
}

TEST_F(DirectionArrowTest, PlainCellKeepsItsArrowsByKey) {
    VXCell* cell = Make<VXCell>("NSE");
    cell->ShowDirectionArrow(VXNorth, VXSouth);
    SceneObject* first = cell->ActiveDirectionArrow();
    cell->ShowDirectionArrow(VXSouth, VXNorth);
    SceneObject* second = cell->ActiveDirectionArrow();
    // Both are straight arrows, but their yaws differ (270 and 90), so the second pair gets an
    // object of its own instead of turning the first.
    EXPECT_NE(first, second);
    EXPECT_FALSE(first->activeSelf());
    cell->ShowDirectionArrow(VXNorth, VXSouth);
    EXPECT_EQ(cell->ActiveDirectionArrow(), first);
    cell->ShowDirectionArrow(VXNorth, VXSouth);  // twice: stays on show
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
    // Four calls with two different pairs leave two children: a repeated pair finds its old arrow
    // again.
    EXPECT_EQ(cell->Transf().childCount(), 2);
    // A pair that picks nothing leaves the arrow on show.
    cell->ShowDirectionArrow(VXNorth, VXNorth);
    EXPECT_TRUE(first->activeSelf());
    cell->HideDirectionArrow();
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(cell->ActiveDirectionArrow(), nullptr);
    cell->ShowDirectionArrow(VXNorth, VXEast);
    cell->Reset();  // hides it
    EXPECT_EQ(cell->ActiveDirectionArrow(), nullptr);
}

TEST_F(DirectionArrowTest, IntersectionPicksTheArrowOfThePair) {
    auto* c = Make<VXIntersection>("NS");  // road sides play no part
    // This list and the names below run in the same order, so that each field holds an object with
    // the field's own name.
    Ref<SceneObject>* fields[] = {&c->N2S, &c->S2N, &c->E2W, &c->W2E, &c->N2E, &c->N2W,
                                  &c->S2W, &c->S2E, &c->E2N, &c->E2S, &c->W2N, &c->W2S};
    const char* names[] = {"N2S", "S2N", "E2W", "W2E", "N2E", "N2W", "S2W", "S2E", "E2N", "E2S", "W2N", "W2S"};
    for (int i = 0; i < 12; ++i) *fields[i] = Obj(names[i], &c->Transf());
    for (const char* name : names) {
        // The name spells out the pair: in "N2S" character 0 is the entry and character 2 the
        // exit.
        c->ShowDirectionArrow(Mask(std::string(1, name[0]).c_str()), Mask(std::string(1, name[2]).c_str()));
        ASSERT_NE(c->ActiveDirectionArrow(), nullptr);
        EXPECT_EQ(c->ActiveDirectionArrow()->name, name);
        EXPECT_TRUE(c->ActiveDirectionArrow()->activeSelf());
    }
    // No field matches west to west, so the last arrow of the loop above stays on show.
    c->ShowDirectionArrow(VXWest, VXWest);
    EXPECT_EQ(c->ActiveDirectionArrow()->name, "W2S");
    c->N2W = nullptr;
    c->ShowDirectionArrow(VXNorth, VXWest);  // unset: nothing changes
    EXPECT_EQ(c->ActiveDirectionArrow()->name, "W2S");
}

// The junction classes that choose by turn and by the other roads present.
TEST_F(DirectionArrowTest, TurnJunctionsChooseByTheRoadsPresent) {
    struct Case {
        const char* cls;
        const char* sides;
        Sides turn;
        const char* want;  // "" for none
    };
    // The choice depends on the roads the turn doesn't use. On a full crossing the overpass gives
    // the Off arrows for a turn, while the other two classes give the On arrows. Going straight
    // from south to north, a west road gives StraightL and an east road StraightR. With just the
    // two roads of the turn itself, no arrow appears.
    const Case cases[] = {
        {"overpass", "NSWE", {VXSouth, VXWest}, "LeftOff"},
        {"overpass", "SWE", {VXSouth, VXWest}, "LeftOn"},
        {"overpass", "SW", {VXSouth, VXWest}, ""},
        {"overpass", "NSWE", {VXSouth, VXEast}, "RightOff"},
        {"overpass", "SWE", {VXSouth, VXEast}, "RightOn"},
        {"overpass", "NSW", {VXSouth, VXNorth}, "StraightL"},
        {"overpass", "NSE", {VXSouth, VXNorth}, "StraightR"},
        {"overpass", "NS", {VXSouth, VXNorth}, ""},
        {"overpass", "NSWE", {VXSouth, VXSouth}, ""},
        {"fourlane", "NSWE", {VXSouth, VXWest}, "LeftOn"},
        {"fourlane", "SWE", {VXSouth, VXWest}, "LeftOn"},
        {"fourlane", "SWN", {VXSouth, VXWest}, "LeftOff"},
        {"fourlane", "SW", {VXSouth, VXWest}, ""},
        {"fourlane", "NSWE", {VXSouth, VXEast}, "RightOn"},
        {"fourlane", "NSE", {VXSouth, VXEast}, "RightOff"},
        {"fourlane", "NSW", {VXSouth, VXNorth}, "StraightL"},
        {"fourlane", "NSE", {VXSouth, VXNorth}, "StraightR"},
        {"righturn", "NSWE", {VXNorth, VXWest}, "RightOn"},
        {"righturn", "NSW", {VXNorth, VXWest}, "RightOff"},
        {"righturn", "NW", {VXNorth, VXWest}, ""},
        {"righturn", "NSWE", {VXNorth, VXNorth}, ""},
    };
    for (const Case& c : cases) {
        VXTurnArrowIntersection* cell = nullptr;
        if (std::string(c.cls) == "overpass")
            cell = Make<VXOverpassIntersection>(c.sides);
        else if (std::string(c.cls) == "fourlane")
            cell = Make<VX4LineRTIntersection>(c.sides);
        else
            cell = Make<VXRTIntersection>(c.sides);
        // All six fields are filled, so a wrong choice shows up as a wrong name and not as a
        // missing arrow.
        cell->RightOn = Obj("RightOn", &cell->Transf());
        cell->RightOff = Obj("RightOff", &cell->Transf());
        cell->LeftOn = Obj("LeftOn", &cell->Transf());
        cell->LeftOff = Obj("LeftOff", &cell->Transf());
        cell->StraightL = Obj("StraightL", &cell->Transf());
        cell->StraightR = Obj("StraightR", &cell->Transf());
        cell->ShowDirectionArrow(c.turn.entry, c.turn.exit);
        SceneObject* a = cell->ActiveDirectionArrow();
        EXPECT_EQ(a ? a->name : std::string(), c.want)
            << c.cls << " " << c.sides << " " << c.turn.entry << "->" << c.turn.exit;
        if (a) {
            EXPECT_TRUE(a->activeSelf());
        }
    }
}

TEST_F(DirectionArrowTest, RightTurnJunctionUsesThePlainRuleForOtherTurns) {
    auto* c = Make<VXRTIntersection>("NSWE");
    // None of the junction's own arrow fields is set here, so these arrows can come only from the
    // fixture's templates. Kind and yaw match the plain cell's for the same turn.
    c->ShowDirectionArrow(VXNorth, VXEast);
    EXPECT_EQ(KindShown(c), 0);
    EXPECT_NEAR(Yaw(c->ActiveDirectionArrow()), 270, 1e-3f);
    c->ShowDirectionArrow(VXNorth, VXSouth);
    EXPECT_EQ(KindShown(c), 2);
}

TEST_F(DirectionArrowTest, RoundaboutTurnsItsFourArrowsToTheEntry) {
    // No road sides at all, yet each single pair below gets an arrow.
    auto* c = Make<VXRoundabout>("");
    // The index carries the meaning: 0 right, 1 straight, 2 left, 3 back.
    const char* names[] = {"Right", "Straight", "Left", "Back"};
    // Made without a parent, so the parent check below proves that the cell takes the arrow under
    // itself.
    for (int i = 0; i < 4; ++i) c->Arrows[static_cast<std::size_t>(i)] = Obj(names[i], nullptr);
    struct Case {
        Sides turn;
        const char* want;
        float yaw;
    };
    // The yaw again depends on the entry alone, but with other values than a plain cell: south 0,
    // west 90, north 180, east 270.
    const Case cases[] = {
        {{VXNorth, VXNorth}, "Back", 180}, {{VXNorth, VXWest}, "Right", 180}, {{VXSouth, VXNorth}, "Straight", 0},
        {{VXWest, VXNorth}, "Left", 90},   {{VXEast, VXNorth}, "Right", 270},
    };
    for (const Case& k : cases) {
        c->ShowDirectionArrow(k.turn.entry, k.turn.exit);
        SceneObject* a = c->ActiveDirectionArrow();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->name, k.want);
        EXPECT_TRUE(a->activeSelf());
        EXPECT_EQ(a->transform().parent(), &c->Transf());
        EXPECT_EQ(a->transform().localPosition(), Vector3::zero);
        EXPECT_NEAR(a->transform().localEulerAngles().y, k.yaw, 1e-3f);
    }
    c->ShowDirectionArrow(VXNorth | VXWest, VXNorth);  // not single sides: nothing changes
    EXPECT_EQ(c->ActiveDirectionArrow()->name, "Right");
}

TEST_F(DirectionArrowTest, CustomOriginCellMeasuresFromItsOrigin) {
    auto* c = Make<VXCustomOriginCell>("NS");
    // Must exist before Origin is called, or the error would go by unrecorded.
    LogCapture log;
    EXPECT_EQ(&c->Origin(), &c->Transf());  // no origin set: the cell itself, with an error
    EXPECT_TRUE(log.ContainsError("VXCustomOriginCell:"));
    SceneObject* o = SceneObject::Create("Origin", &c->Transf());
    c->CellOrigin = &o->transform();
    EXPECT_EQ(&c->Origin(), &o->transform());
}
