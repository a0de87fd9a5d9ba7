// Static colliders taken in by the hundred, as a streamed cell brings them, and parked with
// their cell: where the world finds them, and where it must not.
#include <random>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"

namespace {

constexpr int kRow = 8;  // a cell's boxes stand on a kRow x kRow grid, 4 m apart

Vector3 GridPlace(int i) { return Vector3(static_cast<float>(i % kRow) * 4.0f, 0.5f, static_cast<float>(i / kRow) * 4.0f); }

// The collider a ray straight down onto `at` meets first, or "" when it meets none.
std::string SeenFromAbove(const Vector3& at) {
    RaycastHit hit;
    if (!Physics::Raycast(at + Vector3(0, 10, 0), Vector3::down, hit, 20.0f, Physics::AllLayers,
                          QueryTriggerInteraction::Collide))
        return "";
    return hit.collider->name();
}

std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> out;
    for (const Collider* c : colliders) out.push_back(c->name());
    return out;
}

}  // namespace

class StaticColliderTest : public PhysicsTest {
protected:
    // A cell at `corner` of kRow x kRow boxes named prefix + index; every third a trigger.
    static SceneObject* Cell(const std::string& prefix, const Vector3& corner, int count = kRow * kRow) {
        SceneObject* cell = SceneObject::Create(prefix + "Cell");
        cell->transform().SetPosition(corner);
        for (int i = 0; i < count; ++i) {
            SceneObject* o = Box(prefix + std::to_string(i), corner + GridPlace(i), Vector3(1, 1, 1), &cell->transform());
            if (i % 3 == 0) o->GetComponent<BoxCollider>()->SetTrigger(true);
        }
        return cell;
    }
    // Which boxes of a cell at `corner` rays find, against the names they should find.
    static void ExpectSeen(const std::string& prefix, const Vector3& corner, const std::vector<bool>& there,
                           const char* when) {
        for (std::size_t i = 0; i < there.size(); ++i) {
            const std::string name = prefix + std::to_string(i);
            EXPECT_EQ(SeenFromAbove(corner + GridPlace(static_cast<int>(i))), there[i] ? name : "")
                << when << ": " << name;
        }
    }
};

TEST_F(StaticColliderTest, CellsTakenInTogetherAreFoundWhereTheyStandAndLeaveCleanly) {
    // Cells come and go beside cells that stay; each step takes in a cell's boxes at once.
    Cell("Old", Vector3(-40, 0, 0));
    Step(3);
    SceneObject* a = Cell("A", Vector3(0, 0, 0));
    Step();
    Cell("B", Vector3(40, 0, 0), 5);
    Cell("C", Vector3(0, 0, 40), 1);
    Step();
    const std::vector<bool> all(kRow * kRow, true);
    ExpectSeen("Old", Vector3(-40, 0, 0), all, "beside new cells");
    ExpectSeen("A", Vector3(0, 0, 0), all, "taken in");
    ExpectSeen("B", Vector3(40, 0, 0), std::vector<bool>(5, true), "a small batch");
    ExpectSeen("C", Vector3(0, 0, 40), std::vector<bool>(1, true), "a batch of one");
    EXPECT_EQ(Names(Physics::OverlapSphere(GridPlace(10), 0.3f)), std::vector<std::string>{"A10"});

    // Half of a cell destroyed: the rest of its branch still answers, the gone half does not.
    std::vector<bool> half(kRow * kRow);
    for (int i = 0; i < kRow * kRow; ++i) {
        half[static_cast<std::size_t>(i)] = i % 2 == 1;
        if (i % 2 == 0) SceneObject::Destroy(SceneObject::FindByName("A" + std::to_string(i)));
    }
    Step();
    ExpectSeen("A", Vector3(0, 0, 0), half, "half destroyed");
    ExpectSeen("Old", Vector3(-40, 0, 0), all, "after a neighbour lost half");

    // Moved as a whole, the rest follows; a new cell where it stood is found alone.
    a->transform().SetPosition(Vector3(0, 0, -40));
    Cell("D", Vector3(0, 0, 0));
    Step();
    ExpectSeen("A", Vector3(0, 0, -40), half, "moved");
    ExpectSeen("D", Vector3(0, 0, 0), all, "where the moved cell stood");
    SceneObject::Destroy(a);
    Step();
    ExpectSeen("A", Vector3(0, 0, -40), std::vector<bool>(kRow * kRow, false), "destroyed");
    ExpectSeen("D", Vector3(0, 0, 0), all, "after its neighbour went");
}

TEST_F(StaticColliderTest, ABodyMeetsACellTakenInUnderIt) {
    SceneObject* car = Box("Car", Vector3(4, 0.5f, 4), Vector3(0.5f, 0.5f, 0.5f));
    Body(car, 1, true);
    car->AddComponent<ContactJournal>();
    Step(5);
    ASSERT_TRUE(TakeJournal().empty());
    Cell("A", Vector3(0, 0, 0));  // its trigger A9 stands where the car is
    Step();
    EXPECT_EQ(TakeJournal(), std::vector<std::string>{"Car:Enter:A9"});
    car->transform().SetPosition(GridPlace(0));
    Step();
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Car:Exit:A9", "Car:Enter:A0"}));
}

TEST_F(StaticColliderTest, AParkedCellIsInvisibleUntilItIsTakenBackAtItsNewPlace) {
    const Vector3 first(0, 0, 0), second(40, 0, 0);
    SceneObject* cell = Cell("A", first);
    SceneObject* car = Box("Car", GridPlace(0), Vector3(0.5f, 0.5f, 0.5f));
    Body(car, 1, true);
    car->AddComponent<ContactJournal>();
    Step();
    EXPECT_EQ(TakeJournal(), std::vector<std::string>{"Car:Enter:A0"});

    cell->SetActive(false);
    car->transform().SetPosition(Vector3(-20, 0.5f, -20));  // out of the rays' way
    Step(3);
    const std::vector<bool> none(kRow * kRow, false);
    // Parked, nothing finds it: rays, sweeps, overlaps, triggers and bodies.
    EXPECT_TRUE(TakeJournal().empty());
    ExpectSeen("A", first, none, "parked");
    RaycastHit hit;
    EXPECT_FALSE(Physics::SphereCast(Vector3(-5, 0.5f, 4), 0.3f, Vector3::right, hit, 60.0f, Physics::AllLayers,
                                     QueryTriggerInteraction::Collide));
    EXPECT_EQ(Names(Physics::OverlapSphere(GridPlace(1), 0.3f)), std::vector<std::string>{});
    SceneObject* ball = Box("Ball", GridPlace(1) + Vector3(0, 3, 0), Vector3(0.4f, 0.4f, 0.4f));
    Body(ball);
    Step(50);
    EXPECT_LT(ball->transform().position().y, 0.0f) << "fell through the parked box";
    SceneObject::Destroy(ball);

    // Taken back elsewhere: found there at the next step, and not where it stood.
    cell->transform().SetPosition(second);
    cell->SetActive(true);
    car->transform().SetPosition(second + GridPlace(3));
    Step();
    ExpectSeen("A", second, std::vector<bool>(kRow * kRow, true), "taken back");
    ExpectSeen("A", first, none, "where it stood");
    EXPECT_EQ(TakeJournal(), std::vector<std::string>{"Car:Enter:A3"});
    EXPECT_EQ(Names(Physics::OverlapSphere(second + GridPlace(1), 0.3f)), std::vector<std::string>{"A1"});
}

TEST_F(StaticColliderTest, ParkedCollidersGoWithTheirObjectsAndTheEngineReset) {
    SceneObject* parked = Cell("P", Vector3(0, 0, 0));
    Step();
    parked->SetActive(false);
    Step();
    // Destroyed while parked, then a cell taken in where it stood.
    SceneObject::Destroy(parked);
    Step();
    Cell("A", Vector3(0, 0, 0));
    Step();
    ExpectSeen("A", Vector3(0, 0, 0), std::vector<bool>(kRow * kRow, true), "where a parked cell was destroyed");

    // A reset with a parked cell and a cell not yet taken in leaves a world that works.
    SceneObject* b = Cell("B", Vector3(40, 0, 0));
    Step();
    b->SetActive(false);
    Cell("C", Vector3(80, 0, 0));
    Engine::Reset();
    EXPECT_EQ(SeenFromAbove(Vector3(0, 0.5f, 0)), "");
    Cell("D", Vector3(0, 0, 0));
    Step();
    ExpectSeen("D", Vector3(0, 0, 0), std::vector<bool>(kRow * kRow, true), "after a reset");
}

TEST_F(StaticColliderTest, EqualBoxesKeepTheirOwnSizes) {
    // Two boxes of one size, then one of them resized, scaled or re-centred: the other keeps its own.
    struct Case {
        const char* what;
        void (*change)(SceneObject&);
        Vector3 min, max;  // the changed box's bounds, around (0, 0, 0)
    };
    const Case cases[] = {
        {"resized", [](SceneObject& o) { o.GetComponent<BoxCollider>()->SetSize(Vector3(3, 1, 1)); }, {-1.5f, -0.5f, -0.5f}, {1.5f, 0.5f, 0.5f}},
        {"scaled", [](SceneObject& o) { o.transform().SetLocalScale(Vector3(1, 2, 1)); }, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"re-centred", [](SceneObject& o) { o.GetComponent<BoxCollider>()->SetCenter(Vector3(0, 1, 0)); }, {-0.5f, 0.5f, -0.5f}, {0.5f, 1.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SetUp();
        SceneObject* changed = Box("Changed", Vector3(0, 0, 0), Vector3::one);
        SceneObject* other = Box("Other", Vector3(10, 0, 0), Vector3::one);
        Step();
        c.change(*changed);
        Step();
        const Bounds b = changed->GetComponent<Collider>()->bounds();
        EXPECT_TRUE(Vector3::Equals(b.min(), c.min, 1e-3f)) << c.what;
        EXPECT_TRUE(Vector3::Equals(b.max(), c.max, 1e-3f)) << c.what;
        const Bounds o = other->GetComponent<Collider>()->bounds();
        EXPECT_TRUE(Vector3::Equals(o.min(), Vector3(9.5f, -0.5f, -0.5f), 1e-3f)) << c.what;
        EXPECT_TRUE(Vector3::Equals(o.max(), Vector3(10.5f, 0.5f, 0.5f), 1e-3f)) << c.what;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vector3(10, 5, 0.4f), Vector3::down, hit)) << c.what;
        EXPECT_EQ(hit.collider->name(), "Other");
        EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f) << c.what;
    }
}

TEST_F(StaticColliderTest, AColliderRebuiltAndMovedBeforeTheStepIsFoundWhereItWent) {
    // Each change rebuilds the collider's Bullet object at once; the move after it still counts.
    struct Case {
        const char* what;
        void (*rebuild)(SceneObject&);
    };
    const Case cases[] = {
        {"resized", [](SceneObject& o) { o.GetComponent<BoxCollider>()->SetSize(Vector3(2, 1, 2)); }},
        {"made a trigger", [](SceneObject& o) { o.GetComponent<BoxCollider>()->SetTrigger(true); }},
        {"switched off and on", [](SceneObject& o) {
             o.SetActive(false);
             o.SetActive(true);
         }},
    };
    for (const Case& c : cases) {
        SetUp();
        SceneObject* o = Box("Moved", Vector3(0, 0.5f, 0), Vector3::one);
        Step();
        c.rebuild(*o);
        Physics::SyncTransforms();  // queries and code may have the world rebuilt in between
        o->transform().SetPosition(Vector3(20, 0.5f, 0));
        Step();
        EXPECT_EQ(SeenFromAbove(Vector3(20, 0.5f, 0)), "Moved") << c.what;
        EXPECT_EQ(SeenFromAbove(Vector3(0, 0.5f, 0)), "") << c.what;
    }
}

TEST_F(StaticColliderTest, SeededStreamingKeepsEveryLiveColliderFindableAndNoGoneOne) {
    // Cells of random sizes come, move, park, come back and go in a seeded order, beside a body
    // that moves in the tree of moving objects; after each step a ray onto every slot finds exactly the collider
    // the bookkeeping says stands there.
    std::mt19937 random(17);
    struct Slot {
        SceneObject* cell = nullptr;
        int count = 0;
        bool parked = false;
        Vector3 corner;
    };
    constexpr int kSlots = 6;
    Slot slots[kSlots];
    int made = 0;
    auto cornerOf = [](int slot, int shift) {
        return Vector3(static_cast<float>(slot % 3) * 40.0f + static_cast<float>(shift), 0,
                       static_cast<float>(slot / 3) * 40.0f);
    };
    SceneObject* car = Box("Car", Vector3(0, -15, 0), Vector3(0.5f, 0.5f, 0.5f));  // below the rays
    Body(car, 1, true);
    for (int round = 0; round < 60; ++round) {
        const int batch = 1 + static_cast<int>(random() % 3);  // several changes, one step
        for (int b = 0; b < batch; ++b) {
            Slot& s = slots[random() % kSlots];
            const int slot = static_cast<int>(&s - slots);
            const int shift = static_cast<int>(random() % 3);
            if (!s.cell) {
                s.count = 1 + static_cast<int>(random() % (kRow * kRow));
                s.corner = cornerOf(slot, shift);
                s.cell = Cell("S" + std::to_string(made++) + "_", s.corner, s.count);
                s.parked = false;
            } else {
                switch (random() % 4) {
                    case 0:  // gone
                        SceneObject::Destroy(s.cell);
                        s.cell = nullptr;
                        break;
                    case 1:  // parked, or taken back at a shifted place
                        if (!s.parked) {
                            s.cell->SetActive(false);
                        } else {
                            s.corner = cornerOf(slot, shift);
                            s.cell->transform().SetPosition(s.corner);
                            s.cell->SetActive(true);
                        }
                        s.parked = !s.parked;
                        break;
                    case 2:  // moved while live
                        if (!s.parked) {
                            s.corner = cornerOf(slot, shift);
                            s.cell->transform().SetPosition(s.corner);
                        }
                        break;
                    default:  // loses its last box
                        if (s.count > 1) {
                            SceneObject* last = &s.cell->transform().GetChild(s.count - 1)->sceneObject();
                            SceneObject::Destroy(last);
                            --s.count;
                        }
                        break;
                }
            }
        }
        car->transform().SetPosition(Vector3(static_cast<float>(random() % 120), -15.0f, static_cast<float>(random() % 80)));
        Step();
        for (const Slot& s : slots) {
            if (!s.cell) continue;
            const std::string prefix = s.cell->name.substr(0, s.cell->name.size() - 4);  // "Sn_Cell"
            std::vector<bool> there(static_cast<std::size_t>(s.count), !s.parked);
            ExpectSeen(prefix, s.corner, there, ("round " + std::to_string(round)).c_str());
        }
        if (HasFailure()) break;
    }
}
