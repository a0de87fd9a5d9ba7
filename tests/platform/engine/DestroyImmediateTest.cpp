// Objects destroyed at once (DestroyImmediate) from inside the engine's walks: the walk goes on
// over the others, the destroyed ones get no further moments and read as none at once, and code
// that goes on after destroying its own object still finds its memory (the address sanitiser
// build checks that nothing freed is touched).
#include <functional>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Template.h"
#include "platform/engine/Timer.h"

using Journal = std::vector<std::string>;

namespace {
// A recorder that runs an action from one of its moments, once, from frame `fromFrame` on, and
// notes "after" when the action is done (which reads its own members, even if the action
// destroyed it).
class Destroyer : public Recorder {
public:
    using Recorder::Recorder;
    using Action = std::function<void(Destroyer&)>;
    Action onAwake, onUpdate, onFixedUpdate, onLateUpdate, onDisable, onDestroy;
    int fromFrame = 2;  // the test's second frame

    void Awake() override { Run("Awake", onAwake); }
    void Update() override { Run("Update", onUpdate); }
    void FixedUpdate() override { Run("FixedUpdate", onFixedUpdate); }
    void LateUpdate() override { Run("LateUpdate", onLateUpdate); }
    void OnDisable() override { Run("OnDisable", onDisable); }
    void OnDestroy() override { Run("OnDestroy", onDestroy); }

    Routine DestroyItselfThenGoOn() {
        co_await NextFrame{};
        co_await NextFrame{};
        SceneObject::DestroyImmediate(&sceneObject());
        Note("routine after");
        co_await NextFrame{};
        Note("routine resumed");  // never: the routine stopped with its component
    }

private:
    void Run(const char* moment, Action& action) {
        if (std::string(moment) != "FixedUpdate" || journalFixedSteps) Note(moment);
        if (Time::frameCount < fromFrame) return;
        if (auto f = std::exchange(action, nullptr)) {
            f(*this);
            Note("after");
        }
    }
};

Destroyer* Make(const std::string& id, Transform* parent = nullptr) {
    return SceneObject::Create(id, parent)->AddComponent<Destroyer>(id);
}
void Kill(Destroyer* d) { SceneObject::DestroyImmediate(&d->sceneObject()); }
}  // namespace

TEST_F(EngineTest, ObjectsDestroyedAtOnceDuringTheFramesWalks) {
    struct Case {
        const char* name;
        std::function<void()> setUp;  // makes the objects; the first frame starts them
        Journal expected;             // over the next frame
    };
    const std::vector<Case> cases = {
        {"Update destroys one later in the list",
         [] {
             Destroyer* a = Make("a");
             Destroyer* b = Make("b");
             a->onUpdate = [b](Destroyer&) { Kill(b); };
         },
         {"a:Update", "b:OnDisable", "b:OnDestroy", "a:after", "a:LateUpdate"}},
        {"Update destroys its own object",
         [] { Make("a")->onUpdate = [](Destroyer& self) { Kill(&self); }; },
         {"a:Update", "a:OnDisable", "a:OnDestroy", "a:after"}},
        {"Update destroys its parent",
         [] {
             Destroyer* p = Make("p");
             Make("c", &p->transform())->onUpdate = [p](Destroyer&) { Kill(p); };
         },
         {"p:Update", "c:Update", "p:OnDisable", "c:OnDisable", "p:OnDestroy", "c:OnDestroy", "c:after"}},
        {"FixedUpdate destroys the one after it",
         [] {
             Destroyer* a = Make("a");
             Destroyer* b = Make("b");
             a->onFixedUpdate = [b](Destroyer&) { Kill(b); };
             Recorder::journalFixedSteps = true;
         },
         {"a:FixedUpdate", "b:OnDisable", "b:OnDestroy", "a:after", "a:Update", "a:LateUpdate"}},
        {"LateUpdate destroys one that already had its LateUpdate",
         [] {
             Destroyer* a = Make("a");
             Make("b")->onLateUpdate = [a](Destroyer&) { Kill(a); };
         },
         {"a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate", "a:OnDisable", "a:OnDestroy", "b:after"}},
        {"a child's OnDisable destroys the parent that is being destroyed",
         [] {
             Destroyer* p = Make("p");
             Make("c", &p->transform())->onDisable = [p](Destroyer&) { Kill(p); };
             p->onUpdate = [](Destroyer& self) { Kill(&self); };
         },
         {"p:Update", "p:OnDisable", "c:OnDisable", "p:OnDestroy", "c:OnDestroy", "c:after", "p:after"}},
        {"OnDestroy destroys another object",
         [] {
             Destroyer* b = Make("b");
             Destroyer* a = Make("a");
             a->onDestroy = [b](Destroyer&) { Kill(b); };
             a->onUpdate = [](Destroyer& self) { Kill(&self); };
         },
         {"b:Update", "a:Update", "a:OnDisable", "a:OnDestroy", "b:OnDisable", "b:OnDestroy", "a:after",
          "a:after"}},
        {"a timer destroys its owner's object",
         [] {
             Destroyer* a = Make("a");
             Timer::Once(0.03f, [a] { Kill(a); }, a);  // in the second frame, after Update
         },
         {"a:Update", "a:OnDisable", "a:OnDestroy"}},
        {"a routine destroys its own object and goes on to its next wait",
         [] {
             Destroyer* a = Make("a");
             a->StartRoutine(a->DestroyItselfThenGoOn());
         },
         {"a:Update", "a:OnDisable", "a:OnDestroy", "a:routine after"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        Recorder::journalFixedSteps = false;
        c.setUp();
        Frames(1, 0.02f);
        TakeJournal();
        Frames(1, 0.02f);
        EXPECT_EQ(TakeJournal(), c.expected);
        Frames(2, 0.02f);
        for (const std::string& line : TakeJournal())
            EXPECT_TRUE(line.rfind("a:", 0) != 0 || SceneObject::FindByName("a")) << "a dead object got " << line;
    }
    Recorder::journalFixedSteps = false;
}

// A tree being woken (Instantiate) in which one part destroys another at once in its Awake.
TEST_F(EngineTest, APartDestroyedAtOnceWhileItsTreeWakes) {
    const Template armed("Armed", [](SceneObject& root) {
        Destroyer* first = Make("first", &root.transform());
        Destroyer* second = Make("second", &root.transform());
        first->fromFrame = second->fromFrame = 0;
        first->onAwake = [second](Destroyer&) { Kill(second); };
        // Would destroy the whole tree, but the second part never wakes.
        second->onAwake = [&root](Destroyer&) { SceneObject::DestroyImmediate(&root); };
    });
    TakeJournal();
    SceneObject* tree = Instantiate(armed, Vector3::zero, Quaternion::identity);
    EXPECT_EQ(TakeJournal(), (Journal{"first:Awake", "first:after", "first:OnEnable"}))
        << "the second part never woke, so it has no OnDisable or OnDestroy";
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->transform().childCount(), 1);
    Frames(1);
    EXPECT_EQ(TakeJournal(), (Journal{"first:Start", "first:Update", "first:LateUpdate"}));
}

// A template's builder that destroys one of the parts it made: the rest of the tree wakes, the
// destroyed part never does (nor is its memory touched, which the address sanitiser checks).
TEST_F(EngineTest, APartDestroyedAtOnceWhileItsTreeIsBuilt) {
    const Template pruned("Pruned", [](SceneObject& root) {
        Make("kept", &root.transform());
        Destroyer* dropped = Make("dropped", &root.transform());
        Make("under", &dropped->transform());
        Make("last", &root.transform());
        SceneObject::DestroyImmediate(&dropped->sceneObject());
    });
    TakeJournal();
    SceneObject* tree = Instantiate(pruned, Vector3::zero, Quaternion::identity);
    EXPECT_EQ(TakeJournal(), (Journal{"kept:Awake", "kept:OnEnable", "last:Awake", "last:OnEnable"}));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->transform().childCount(), 2);
    EXPECT_EQ(tree->Find("dropped"), nullptr);
}
