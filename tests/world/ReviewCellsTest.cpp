/*
 * Checks which direction arrow the cell classes show after repeated calls, and from which point a
 * cell with its own origin measures distances. The arrow tests make bare cells, give them exits
 * and call ShowDirectionArrow directly, without running a frame. The last test places a cell from
 * a template and runs frames to see it gain a neighbour and then switch off. They share the
 * manager made in SetUp.
 */
#include <vector>

#include "WorldTestSupport.h"
#include "world/VX4LineRTIntersection.h"
#include "world/VXCustomOriginCell.h"
#include "world/VXIntersection.h"
#include "world/VXOverpassIntersection.h"
#include "world/VXRTIntersection.h"
#include "world/VXRoundabout.h"

namespace {

const Template kLeftArrow("ArrowLeft", [](SceneObject&) {});
const Template kRightArrow("ArrowRight", [](SceneObject&) {});
const Template kStraightArrow("ArrowStraight", [](SceneObject&) {});
const Template kNorthSouth = MakeTestCell("NS", 1, {1, 1, 0, 0});
const Template kOffsetNorthSouth = MakeTestCell<VXCustomOriginCell>("NSOffset", 2, {1, 1, 0, 0});

// Compares squared lengths: below 1e-6 means less than 0.001 apart.
bool Near(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 1e-6f; }

// Starts inactive, so an arrow found active later was switched on by the call under test.
SceneObject* Hidden(const char* name, Transform* parent) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->SetActive(false);
    return o;
}

}  // namespace

class ReviewCellsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        MakeManager({&kNorthSouth}, {&kLeftArrow, &kRightArrow, &kStraightArrow});
    }
    template <class Cell>
    static Cell* Make(VXDirection sides) {
        auto* c = SceneObject::Create("Cell")->AddComponent<Cell>();
        c->SetExits(sides);
        return c;
    }
    // The null check keeps two null pointers from passing as a match. Only the given arrow is
    // looked at, so a test must check separately that an earlier one is hidden.
    static bool OnlyShown(VXCell* c, SceneObject* arrow) {
        return c->ActiveDirectionArrow() == arrow && arrow && arrow->activeSelf();
    }
};

// A second pair shown without a hide in between replaces the first.
TEST_F(ReviewCellsTest, PlainCellShowsOnlyTheLatestArrow) {
    VXCell* c = Make<VXCell>(VXAny);
    c->ShowDirectionArrow(VXNorth, VXEast);
    SceneObject* first = c->ActiveDirectionArrow();
    ASSERT_NE(first, nullptr);
    c->ShowDirectionArrow(VXEast, VXSouth);
    SceneObject* second = c->ActiveDirectionArrow();
    ASSERT_NE(second, nullptr);
    // Both pairs are left turns, yet each is expected to have an arrow object of its own.
    EXPECT_NE(first, second);
    EXPECT_TRUE(OnlyShown(c, second));
    EXPECT_FALSE(first->activeSelf());
}

// Every class leaves its arrow on show when the same pair comes twice.
TEST_F(ReviewCellsTest, TheSamePairTwiceKeepsTheArrowOnShow) {
    const VXDirection entry = VXSouth, exit = VXWest;  // a left turn
    std::vector<VXCell*> cells;
    cells.push_back(Make<VXCell>(VXAny));
    // The intersection classes keep arrows in differently named fields, so only the one for this
    // left turn is filled: S2W, ArrowLeftOff or LeftOn.
    auto* x = Make<VXIntersection>(VXAny);
    x->S2W = Hidden("S2W", &x->Transf());
    cells.push_back(x);
    auto* o = Make<VXOverpassIntersection>(VXAny);
    o->ArrowLeftOff = Hidden("LeftOff", &o->Transf());
    cells.push_back(o);
    auto* f = Make<VX4LineRTIntersection>(VXAny);
    f->LeftOn = Hidden("LeftOn", &f->Transf());
    cells.push_back(f);
    cells.push_back(Make<VXRTIntersection>(VXAny));
    auto* r = Make<VXRoundabout>(VXNone);
    // Every slot is filled, so the test does not depend on which one the pair selects.
    for (auto& a : r->Arrows) a = Hidden("Arrow", nullptr);
    cells.push_back(r);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        cells[i]->ShowDirectionArrow(entry, exit);
        SceneObject* shown = cells[i]->ActiveDirectionArrow();
        ASSERT_NE(shown, nullptr) << i;
        // Old and new arrow are now the same object, so a class that hid the old one after showing
        // the new would end with nothing on show.
        cells[i]->ShowDirectionArrow(entry, exit);
        EXPECT_TRUE(OnlyShown(cells[i], shown)) << i;
    }
}

// Distances for asking and releasing are taken from the cell's Origin; the neighbour places
// themselves from its own transform.
TEST_F(ReviewCellsTest, CustomOriginCellStreamsAroundItsOrigin) {
    VXPlayer* player = MakePlayer({130, 0, 0});  // 70 from the origin, 130 from the cell
    VXCell* c = Place(kOffsetNorthSouth, 0, 0);
    // Place returns a plain VXCell; the cast proves which class the template built and gives
    // access to CellOrigin.
    auto* custom = dynamic_cast<VXCustomOriginCell*>(c);
    ASSERT_NE(custom, nullptr);
    SceneObject* origin = SceneObject::Create("Origin", &c->Transf());
    origin->transform().SetLocalPosition({60, 0, 0});
    // Set before the first frame, so the first distance check already uses it.
    custom->CellOrigin = &origin->transform();
    Frames(1);
    ASSERT_NE(c->North(), nullptr);
    EXPECT_EQ(c->South(), nullptr);  // North's place (108, 0, 0) is the nearer
    // The place is 108 from the cell's own transform at x = 0; counted from the origin at 60 it
    // would be 168.
    EXPECT_TRUE(Near(c->North()->Transf().position(), {108, 0, 0}));
    player->Transf().SetPosition({-140, 0, 0});  // 200 from the origin, 140 from the cell
    Frames(1);
    // The cell is still read here: release switches the object off and does not destroy it at
    // once.
    EXPECT_FALSE(c->sceneObject().activeSelf());
}
