/*
 * Checks when components receive their moments as objects are activated, enabled, added and
 * destroyed, and what references and look-ups see meanwhile. Recorders write each moment into a
 * shared journal; a test empties it after its preparations, runs frames and compares the result
 * with the exact expected sequence. Tables of cases reset the engine before each entry, so no case
 * sees objects of the one before.
 */
#include <algorithm>
#include <functional>

#include "EngineTestSupport.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"

using Journal = std::vector<std::string>;

namespace {
// A recorder that runs an action from one of its moments, once.
class Actor : public Recorder {
public:
    using Recorder::Recorder;
    std::function<void()> onUpdate;
    // Notes the Update before running the action, so whatever the action causes stands after it in
    // the journal. The exchange empties the member first, so later frames find no action, and the
    // function being run is a local that does not depend on the member.
    void Update() override {
        Recorder::Update();
        if (auto f = std::exchange(onUpdate, nullptr)) f();
    }
};
}  // namespace

TEST_F(EngineTest, MomentsOfAComponentOnAnActiveObject) {
    auto* o = SceneObject::Create("o");
    o->AddComponent<Recorder>("a");
    EXPECT_EQ(TakeJournal(), (Journal{"a:Awake", "a:OnEnable"})) << "Awake and OnEnable run inside AddComponent";
    Frames(1);
    EXPECT_EQ(TakeJournal(), (Journal{"a:Start", "a:Update", "a:LateUpdate"}));
    Frames(1);
    EXPECT_EQ(TakeJournal(), (Journal{"a:Update", "a:LateUpdate"}));
    SceneObject::Destroy(o);
    EXPECT_TRUE(TakeJournal().empty()) << "destruction waits for the end of the frame";
    // An object marked between frames still gets this frame's Update and LateUpdate before it
    // goes.
    Frames(1);
    EXPECT_EQ(TakeJournal(), (Journal{"a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
}

TEST_F(EngineTest, SequencesOfMoments) {
    struct Case {
        const char* name;
        std::function<void()> setUp;  // before the first frame
        int frames;
        Journal expected;  // everything journalled after setUp, over the frames
    };
    const std::vector<Case> cases = {
        {"inactive object waits until activated",
         [] {
             auto* o = SceneObject::Create("o");
             o->SetActive(false);
             o->AddComponent<Recorder>("a");
             // Empties the journal while the object is still inactive, so the expected Awake and
             // OnEnable can only come from the activation below.
             TakeJournal();
             o->SetActive(true);
         },
         1,
         {"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}},
        {"inactive parent keeps a child's component asleep",
         [] {
             auto* parent = SceneObject::Create("p");
             parent->SetActive(false);
             // The child itself is never deactivated; its parent's state alone keeps the component
             // from waking.
             auto* child = SceneObject::Create("c", &parent->transform());
             child->AddComponent<Recorder>("a");
         },
         1,
         {}},
        {"a component authored disabled in a template wakes but does not start",
         [] {
             static const Template truck(
                 "truck", [](SceneObject& root) { root.AddComponent<Recorder>("a")->SetEnabled(false); });
             // The builder disables the component before the tree wakes, so Awake comes without
             // OnEnable. The journal is not emptied here, which keeps that Awake for the
             // comparison.
             Instantiate(truck);
         },
         2,
         {"a:Awake"}},
        {"enabled by another component's Update: OnEnable at once, Start next frame",
         [] {
             auto* o = SceneObject::Create("o");
             auto* target = o->AddComponent<Recorder>("t");
             target->SetEnabled(false);
             auto* actor = o->AddComponent<Actor>("x");
             // By the time x updates, the starts of this frame are over, so t gets OnEnable but no
             // Start, Update or LateUpdate until the next frame. There it goes before x, having
             // been added first.
             actor->onUpdate = [target] { target->SetEnabled(true); };
             TakeJournal();
         },
         2,
         {"x:Start", "x:Update", "t:OnEnable", "x:LateUpdate", "t:Start", "t:Update", "x:Update", "t:LateUpdate",
          "x:LateUpdate"}},
        {"disabled inside Update: no LateUpdate that frame",
         [] {
             auto* o = SceneObject::Create("o");
             auto* actor = o->AddComponent<Actor>("x");
             auto* target = o->AddComponent<Recorder>("t");
             // x was added first, so t is disabled before its own turn and misses Update as well
             // as LateUpdate.
             actor->onUpdate = [target] { target->SetEnabled(false); };
             TakeJournal();
         },
         1,
         {"x:Start", "t:Start", "x:Update", "t:OnDisable", "x:LateUpdate"}},
        {"destroyed inside Update: goes at the end of the frame",
         [] {
             auto* o = SceneObject::Create("o");
             auto* victim = SceneObject::Create("v");
             // Added before the actor, so v goes first in each walk although its object was
             // created second: the order follows the components, not the objects.
             victim->AddComponent<Recorder>("v");
             auto* actor = o->AddComponent<Actor>("x");
             actor->onUpdate = [victim] { SceneObject::Destroy(victim); };
             TakeJournal();
         },
         2,
         {"v:Start", "x:Start", "v:Update", "x:Update", "v:LateUpdate", "x:LateUpdate", "v:OnDisable", "v:OnDestroy",
          "x:Update", "x:LateUpdate"}},
        {"added during Update: wakes at once, starts next frame",
         [] {
             auto* o = SceneObject::Create("o");
             auto* actor = o->AddComponent<Actor>("x");
             // Awake and OnEnable run inside AddComponent, so they fall between x's Update and
             // LateUpdate.
             actor->onUpdate = [o] { o->AddComponent<Recorder>("n"); };
             TakeJournal();
         },
         2,
         {"x:Start", "x:Update", "n:Awake", "n:OnEnable", "x:LateUpdate", "n:Start", "x:Update", "n:Update",
          "x:LateUpdate", "n:LateUpdate"}},
        {"deactivating the parent disables the child's components",
         [] {
             auto* parent = SceneObject::Create("p");
             auto* child = SceneObject::Create("c", &parent->transform());
             // The child's component is added first and so updates first, yet deactivation works
             // down from the parent: x gets OnDisable before c. Neither gets a LateUpdate, and the
             // second frame adds nothing.
             child->AddComponent<Recorder>("c");
             auto* actor = parent->AddComponent<Actor>("x");
             actor->onUpdate = [parent] { parent->SetActive(false); };
             TakeJournal();
         },
         2,
         {"c:Start", "x:Start", "c:Update", "x:Update", "x:OnDisable", "c:OnDisable"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        // Drops whatever the reset wrote while clearing the previous case; this has to come before
        // setUp, whose own entries may count.
        TakeJournal();
        c.setUp();
        Frames(c.frames);
        Journal got = TakeJournal();
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(EngineTest, FixedStepsFollowGameTime) {
    Recorder::journalFixedSteps = true;
    auto* o = SceneObject::Create("o");
    o->AddComponent<Recorder>("a");
    Frames(1, 0.05f);  // the first frame starts the component; its steps come after Start
    TakeJournal();
    // Takes the whole journal, so each call counts only the steps since the previous one.
    auto fixedSteps = [] {
        int n = 0;
        for (const auto& line : TakeJournal()) n += line == "a:FixedUpdate";
        return n;
    };
    // The first 0.05 s held two steps of 0.02 and left 0.01 over; with the next 0.05 that makes
    // 0.06, three steps and no rest.
    ASSERT_EQ(Time::fixedDeltaTime, 0.02f);
    Frames(1, 0.05f);  // game time 0.10: steps at 0.04 .. 0.10
    EXPECT_EQ(fixedSteps(), 3);
    // With no rest to build on, 0.01 s is too short for a step; the second 0.01 completes one.
    Frames(1, 0.01f);
    EXPECT_EQ(fixedSteps(), 0);
    Frames(1, 0.01f);
    EXPECT_EQ(fixedSteps(), 1);
    Time::timeScale = 0;
    Frames(10, 0.05f);
    EXPECT_EQ(fixedSteps(), 0) << "time scale 0 stops the fixed steps";
    Time::timeScale = 0.5f;
    Frames(4, 0.02f);  // 0.04 s of game time
    EXPECT_EQ(fixedSteps(), 2);
}

TEST_F(EngineTest, AnExceptionStaysInsideItsComponent) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    auto* o = SceneObject::Create("o");
    // Added before the recorder, so the exception is thrown ahead of its turn: if it ended the
    // walk, a:Update would be missing.
    o->AddComponent<Thrower>();
    o->AddComponent<Recorder>("a");
    TakeJournal();
    LogCapture log;
    Frames(1);
    EXPECT_TRUE(log.ContainsError("boom"));
    EXPECT_EQ(TakeJournal(), (Journal{"a:Start", "a:Update", "a:LateUpdate"}));
}

TEST_F(EngineTest, RefsReadNoneOnceTheTargetIsGone) {
    auto* o = SceneObject::Create("o");
    auto* r = o->AddComponent<Recorder>("a");
    Ref<SceneObject> objectRef(o);
    Ref<Recorder> componentRef(r);
    // Converted from the reference to the derived type, it must follow the same component and read
    // none along with it.
    Ref<Component> baseRef = componentRef;
    SceneObject::Destroy(o);
    EXPECT_TRUE(objectRef) << "still there until the end of the frame";
    Frames(1);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(baseRef);
    EXPECT_EQ(componentRef.get(), nullptr);
}

// The engine's lists close the holes destroyed components leave: the survivors and the objects
// made afterwards keep their order of creation.
TEST_F(EngineTest, UpdateOrderSurvivesDestroysAnywhereInTheLists) {
    struct Case {
        const char* name;
        std::vector<int> destroyed;  // of six recorders 0..5
    };
    const std::vector<Case> cases = {
        {"the first", {0}}, {"one in the middle", {3}}, {"the last", {5}},
        {"several apart", {1, 4}}, {"a run", {2, 3, 4}}, {"all", {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        std::vector<SceneObject*> made;
        for (int i = 0; i < 6; ++i) {
            made.push_back(SceneObject::Create("o"));
            // The objects share one name, so the recorder's number is what tells them apart in the
            // journal.
            made.back()->AddComponent<Recorder>(std::to_string(i));
        }
        Frames(1);
        for (int i : c.destroyed) SceneObject::Destroy(made[static_cast<std::size_t>(i)]);
        // The marked objects still update in this frame and leave at its end, so the new one is
        // added to lists that already have holes to close.
        Frames(1);
        SceneObject::Create("o")->AddComponent<Recorder>("new");
        Frames(1);  // the new one starts
        TakeJournal();
        Frames(1);
        Journal updates, expected;
        // The colon matters: "0:LateUpdate" ends with "Update" but not with ":Update".
        for (const std::string& line : TakeJournal())
            if (line.ends_with(":Update")) updates.push_back(line);
        // For {1, 4} this gives 0, 2, 3, 5 and then new.
        for (int i = 0; i < 6; ++i)
            if (std::find(c.destroyed.begin(), c.destroyed.end(), i) == c.destroyed.end())
                expected.push_back(std::to_string(i) + ":Update");
        expected.push_back("new:Update");
        EXPECT_EQ(updates, expected);
        // One recorder per survivor plus the new one, so 5 for {1, 4} and 1 when all six went; the
        // objects' transforms are not counted.
        EXPECT_EQ(Engine::LiveComponentCount(), expected.size());
    }
}

TEST_F(EngineTest, DestroyingAComponentLeavesItsObject) {
    auto* o = SceneObject::Create("o");
    auto* r = o->AddComponent<Recorder>("a");
    Ref<Recorder> ref(r);
    TakeJournal();
    // The mark hides the component from look-ups at once but does not stop its moments: it still
    // starts and updates in the coming frame, and is destroyed at the end of it.
    SceneObject::Destroy(r);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr) << "a component marked for destruction is not found";
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(TakeJournal(), (Journal{"a:Start", "a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
    EXPECT_TRUE(o->IsAlive());
}

TEST_F(EngineTest, ComponentLookUps) {
    auto* root = SceneObject::Create("root");
    auto* mid = SceneObject::Create("mid", &root->transform());
    auto* leaf = SceneObject::Create("leaf", &mid->transform());
    auto* hidden = SceneObject::Create("hidden", &root->transform());
    // Keeps this branch out of searches unless they are passed true, which is why the counts below
    // are 1 and 2.
    hidden->SetActive(false);
    auto* inLeaf = leaf->AddComponent<Recorder>("leaf");
    auto* inHidden = hidden->AddComponent<Recorder>("hidden");
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), inLeaf);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    // The search begins with the object itself, not with its children.
    EXPECT_EQ(hidden->GetComponentInChildren<Recorder>(true), inHidden);
    // Upward searches begin with the object itself too, so this is leaf's own transform and not
    // mid's.
    EXPECT_EQ(inLeaf->GetComponentInParent<Transform>(), &leaf->transform());
    EXPECT_EQ(root->Find("mid/leaf"), leaf);
    EXPECT_EQ(root->Find("mid/none"), nullptr);
    EXPECT_EQ(SceneObject::FindByName("leaf"), leaf);
    EXPECT_EQ(SceneObject::FindByName("hidden"), nullptr) << "global look-ups see active objects only";
    leaf->tag = "Player";
    EXPECT_EQ(SceneObject::FindWithTag("Player"), leaf);
    EXPECT_EQ(SceneObject::FindObjectsOfType<Recorder>(true).size(), 2u);
}
