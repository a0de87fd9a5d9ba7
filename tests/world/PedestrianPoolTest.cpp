// The world manager's pedestrian pool and the cells' slots that borrow from it.
#include <gtest/gtest.h>

#include <set>

#include "PedestrianTestSupport.h"
#include "WorldTestSupport.h"
#include "platform/engine/Timer.h"
#include "world/VXNPCTarget.h"
#include "world/VXNPCTargetPos.h"

namespace {
const Template kWalker("Walker", [](SceneObject& root) { PedestrianTest::BuildWalker(root); });
const Template kField = MakeTestCell("Field", 5, {0, 0, 0, 0});

VXNPCTarget* MakeCellNode(VXCell* cell, Vector3 local, int id) {
    SceneObject* o = SceneObject::Create("Node", &cell->Transf());
    o->transform().SetLocalPosition(local);
    auto* t = o->AddComponent<VXNPCTarget>();
    t->SetId(id);
    cell->NPCTargets().emplace_back(t);
    return t;
}
}  // namespace

class PedestrianPoolTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Random::InitState(25);
        PedestrianTest::MakeGround();
        _m = MakeManager({});
        _m->NPCPrefabs = {&kWalker};
        _m->NPCCap = 5;
    }
    VXManager* _m = nullptr;
};

// Nine live cells round the player each have a slot 40 units away: five pedestrians serve them
// all, and one given back goes to a slot still waiting.
TEST_F(PedestrianPoolTest, TheCapHoldsUnderManyLiveCells) {
    MakePlayer({0, 0, 0});
    std::vector<VXCell*> cells;
    for (int x = -1; x <= 1; ++x) {
        for (int y = -1; y <= 1; ++y) {
            VXCell* c = Place(kField, x, y);
            c->NPCTPs().emplace_back(c->Transf().InverseTransformPoint({40, 0, 0}), nullptr);
            cells.push_back(c);
        }
    }
    auto filled = [&] {
        std::set<VXNPCMovement*> out;
        for (VXCell* c : cells)
            if (VXNPCMovement* n = c->NPCTPs()[0].NPC.get()) out.insert(n);
        return out;
    };
    RunUntil(Time::time + 0.6f);
    const std::set<VXNPCMovement*> first = filled();
    EXPECT_EQ(first.size(), 5u);
    EXPECT_EQ(_m->NPCCap, 0);
    EXPECT_EQ(SceneObject::FindObjectsOfType<VXNPCMovement>(true).size(), 5u);
    EXPECT_EQ(_m->GetNPC(), nullptr) << "cap used up, pool empty";

    VXCell* giver = nullptr;
    for (VXCell* c : cells)
        if (c->NPCTPs()[0].NPC) giver = c;
    VXNPCMovement* given = giver->NPCTPs()[0].NPC.get();
    _m->ReleaseCell(giver);
    cells.erase(std::find(cells.begin(), cells.end(), giver));
    RunUntil(Time::time + 0.6f);
    const std::set<VXNPCMovement*> now = filled();
    EXPECT_EQ(now.size(), 5u);
    EXPECT_TRUE(now.count(given)) << "the one given back went to a waiting slot";
    EXPECT_EQ(SceneObject::FindObjectsOfType<VXNPCMovement>(true).size(), 5u);
}

// A pedestrian given back mid-way keeps nothing of its old place: no pending start, stuck or
// wave timer (several waves can be pending), no node it heads for or is listed at.
TEST_F(PedestrianPoolTest, AReleasedPedestrianKeepsNoTimersAndNoTarget) {
    PedestrianTest::MakeEye({0, 1.5f, -6}, {0, 1, 0});
    VXCell* cell = Place(kField, 0, 0);
    VXNPCTarget* far = MakeCellNode(cell, cell->Transf().InverseTransformPoint({0, 0, 20}), 1);
    VXNPCMovement* w = _m->GetNPC();
    ASSERT_NE(w, nullptr);
    w->Transf().SetParent(&cell->Transf(), false);
    w->Transf().SetPosition({0, 0, 0});
    w->Wave = true;
    RunUntil(Time::time + 0.3f);
    ASSERT_GT(w->PendingWaves(), 1u) << "the idle rule queued several waves";
    w->SetTarget(far);  // the start delay is pending
    ASSERT_GT(Timer::ActiveCount(), 0);

    struct Stage {
        const char* what;
        float walkFor;  // seconds of walking before the release
    };
    for (const Stage& s : {Stage{"in the start delay", 0.0f}, Stage{"walking", 2.0f}}) {
        SCOPED_TRACE(s.what);
        if (s.walkFor > 0) {
            _m->ReleaseNPC(w);
            ASSERT_EQ(_m->GetNPC(), w);
            w->Transf().SetParent(&cell->Transf(), false);
            w->Transf().SetPosition({0, 0, 0});
            w->BeginTarget(far);
            RunUntil(Time::time + s.walkFor);
            ASSERT_EQ(far->Walkers().size(), 1u);
        }
        _m->ReleaseNPC(w);
        EXPECT_EQ(Timer::ActiveCount(), 0);
        EXPECT_EQ(w->PendingWaves(), 0u);
        EXPECT_EQ(w->CurrentTarget(), nullptr);
        EXPECT_EQ(w->LastTarget(), nullptr);
        EXPECT_TRUE(far->Walkers().empty());
    }

    // Placed again elsewhere with no node, it stays where it is put.
    ASSERT_EQ(_m->GetNPC(), w);
    w->Transf().SetParent(nullptr);
    w->Wave = false;
    w->Transf().SetPosition({50, 0, 0});
    RunUntil(Time::time + 3);
    EXPECT_LT((w->Transf().position() - Vector3(50, 0, 0)).magnitude(), 0.05f);
    EXPECT_EQ(w->CurrentTarget(), nullptr);
}

// A slot refilled again and again, with a pedestrian that never got to walk (nobody saw it),
// puts it at the same height each time.
TEST_F(PedestrianPoolTest, ARefilledSlotDoesNotCreepUpwards) {
    VXPlayer* player = MakePlayer({0, 0, 0});
    VXCell* cell = Place(kField, 0, 0);
    VXNPCTarget* node = MakeCellNode(cell, {10, 0, 0}, 1);
    cell->NPCTPs().emplace_back(Vector3(10, 0.25f, 0), node);
    std::vector<float> heights;
    for (int round = 0; round < 4; ++round) {
        player->Transf().SetPosition(cell->Transf().TransformPoint({50, 0, 0}));
        RunUntil(Time::time + 0.6f);
        VXNPCMovement* w = cell->NPCTPs()[0].NPC.get();
        ASSERT_NE(w, nullptr);
        heights.push_back(w->Transf().localPosition().y);
        player->Transf().SetPosition(cell->Transf().TransformPoint({100, 0, 0}));
        RunUntil(Time::time + 0.6f);
        ASSERT_EQ(cell->NPCTPs()[0].NPC.get(), nullptr);
        EXPECT_EQ(cell->NPCTPs()[0].Target.get(), node) << "the slot keeps where it was heading";
    }
    for (float h : heights) EXPECT_FLOAT_EQ(h, 0.5f);
}

// A dead end sends a world pedestrian back where it came from; a crossing remembers the node
// it leaves; a pedestrian given back to the pool has come from nowhere.
TEST_F(PedestrianPoolTest, DeadEndsTurnPedestriansBack) {
    VXCell* cell = Place(kField, 0, 0);
    VXNPCTarget* a = MakeCellNode(cell, {0, 0, 0}, 1);
    VXNPCTarget* b = MakeCellNode(cell, {5, 0, 0}, 2);
    VXNPCTarget* c = MakeCellNode(cell, {0, 0, 5}, 3);
    VXNPCTarget* end = MakeCellNode(cell, {5, 0, 5}, 4);
    a->NextTargets = {b, c};
    VXNPCMovement* w = _m->GetNPC();
    ASSERT_NE(w, nullptr);
    w->SetLastTarget(a);
    NPCMovementTarget* next = a->GetNextTarget(w);
    EXPECT_TRUE(next == b || next == c);
    EXPECT_EQ(w->PrevTarget(), a);
    EXPECT_EQ(end->GetNextTarget(w), a) << "back to where it came from";
    _m->ReleaseNPC(w);
    ASSERT_EQ(_m->GetNPC(), w);
    EXPECT_EQ(end->GetNextTarget(w), nullptr) << "a reused pedestrian has come from nowhere";
}

// One knocked down and given back comes out of the pool alive: up on its feet in its pose, its
// skeleton on the living layer, its controller and hit volume on.
TEST_F(PedestrianPoolTest, AKnockedDownPedestrianComesBackWhole) {
    PedestrianTest::MakeEye({0, 3, -8}, {0, 1, 0});
    VXNPCMovement* w = _m->GetNPC();
    ASSERT_NE(w, nullptr);
    w->Transf().SetPosition({0, 0, 0});
    RunUntil(Time::time + 0.2f);
    Transform* hips = w->Transf().Find("Hips");
    const Vector3 standing = hips->localPosition();
    w->SetDead(true);
    RunUntil(Time::time + 1.5f);
    ASSERT_GT(Vector3::Distance(hips->localPosition(), standing), 0.3f) << "it fell";
    _m->ReleaseNPC(w);
    ASSERT_EQ(_m->GetNPC(), w);
    EXPECT_FALSE(w->IsDead());
    EXPECT_FALSE(w->RH()->Ragdolled());
    EXPECT_LT(Vector3::Distance(hips->localPosition(), standing), 1e-4f);
    EXPECT_EQ(hips->sceneObject().layer, VXLayers::NPC);
    EXPECT_TRUE(w->Controller()->enabled());
    EXPECT_TRUE(w->HitTrigger->enabled());
}
