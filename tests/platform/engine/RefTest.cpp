// Refs and liveness handles over many lives of the engine's objects: once its target is gone a
// handle reads none for good, even when later objects take the target's memory or its place in
// the engine's liveness table, and across Engine::Reset.
#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "platform/engine/Ref.h"

namespace {
// Components of a few sizes, so freed memory of several sizes is handed out again.
class Small : public Behaviour {};
class Large : public Behaviour {
public:
    char payload[600] = {};
};
class Huge : public Behaviour {
public:
    char payload[3000] = {};
};

// Destroys its targets at once from its Update, in the middle of the frame's walk.
class Killer : public Behaviour {
public:
    std::vector<SceneObject*> targets;
    void Update() override {
        for (SceneObject* o : std::exchange(targets, {})) SceneObject::DestroyImmediate(o);
    }
};

// What a test keeps of one object it made.
struct Watched {
    SceneObject* object;
    Small* part;
    Ref<SceneObject> ref;
    Ref<Small> partRef;
    Ref<Component> partAsComponent;
    ObjectLife life;
};

std::vector<Watched> MakeWatched(int n) {
    std::vector<Watched> out;
    for (int i = 0; i < n; ++i) {
        SceneObject* o = SceneObject::Create("w" + std::to_string(i));
        Small* part = o->AddComponent<Small>();
        out.push_back({o, part, Ref<SceneObject>(o), Ref<Small>(part), Ref<Component>(part), o->Life()});
    }
    return out;
}

void ExpectGone(const std::vector<Watched>& batch, const std::string& when) {
    for (const Watched& w : batch) {
        EXPECT_EQ(w.ref.get(), nullptr) << when;
        EXPECT_EQ(w.partRef.get(), nullptr) << when;
        EXPECT_FALSE(w.partAsComponent) << when;
        EXPECT_FALSE(w.life.alive()) << when;
        EXPECT_TRUE(static_cast<bool>(w.life)) << "a handle on a dead object still watches it";
        const Ref<SceneObject> copy = w.ref;
        EXPECT_TRUE(copy == nullptr) << when;
    }
}

void ExpectAlive(const std::vector<Watched>& batch) {
    for (const Watched& w : batch) {
        EXPECT_EQ(w.ref.get(), w.object);
        EXPECT_EQ(w.partRef.get(), w.part);
        EXPECT_EQ(w.partAsComponent.get(), w.part);
        EXPECT_TRUE(w.life.alive());
        EXPECT_TRUE(w.object->IsAlive());
    }
}
}  // namespace

TEST_F(EngineTest, RefsOfDestroyedObjectsNeverReadTheObjectsMadeAfterThem) {
    struct Case {
        const char* name;
        std::function<void(const std::vector<Watched>&)> destroy;
    };
    const std::vector<Case> cases = {
        {"at the end of a frame",
         [](const std::vector<Watched>& batch) {
             for (const Watched& w : batch) SceneObject::Destroy(w.object);
             Engine::Frame(1.0f / 60.0f);
         }},
        {"at once",
         [](const std::vector<Watched>& batch) {
             for (const Watched& w : batch) SceneObject::DestroyImmediate(w.object);
         }},
        {"at once in the middle of a frame",
         [](const std::vector<Watched>& batch) {
             auto* killer = SceneObject::Create("killer")->AddComponent<Killer>();
             for (const Watched& w : batch) killer->targets.push_back(w.object);
             Engine::Frame(1.0f / 60.0f);  // starts the killer
             Engine::Frame(1.0f / 60.0f);
             SceneObject::DestroyImmediate(&killer->sceneObject());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        std::vector<std::vector<Watched>> gone;
        std::vector<Watched> batch = MakeWatched(64);
        Frames(1);
        for (int round = 0; round < 4; ++round) {
            c.destroy(batch);
            ExpectGone(batch, "right after its destruction");
            gone.push_back(std::move(batch));
            // The next batch takes the memory and liveness of the last.
            batch = MakeWatched(64);
            Frames(1);
            ExpectAlive(batch);
            for (const auto& old : gone) ExpectGone(old, "after later objects were made");
        }
    }
}

TEST_F(EngineTest, RefsFromBeforeAResetStayNone) {
    const std::vector<Watched> before = MakeWatched(32);
    SceneObject* kept = SceneObject::Create("kept");
    kept->KeepAcrossScenes();
    const Ref<SceneObject> keptRef(kept);
    Frames(1);
    Engine::Reset();
    ExpectGone(before, "after the reset");
    EXPECT_FALSE(keptRef) << "objects kept across scenes go with a reset too";
    const std::vector<Watched> after = MakeWatched(64);
    ExpectAlive(after);
    ExpectGone(before, "after objects were made anew");
    EXPECT_FALSE(keptRef);
}

// Random making and destroying of trees of objects with components of several sizes, against a
// model of which should be alive: every handle ever made reads its object while the object
// lives and none afterwards.
TEST_F(EngineTest, RefsFollowManyObjectsThroughRandomLivesAndDeaths) {
    struct Entry {
        Ref<Object> ref;
        const Object* object;
        int parent;  // entry of the object it is on or under; -1 for a root
        bool alive = true;
    };
    std::vector<Entry> model;
    std::mt19937 rng(17);
    auto pick = [&rng](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    std::vector<int> live;  // entries of live scene objects
    auto check = [&](int step) {
        for (const Entry& e : model) {
            ASSERT_EQ(e.ref.get(), e.alive ? e.object : nullptr) << "step " << step;
        }
    };
    for (int step = 0; step < 6000; ++step) {
        const int choice = static_cast<int>(pick(10));
        if (live.empty() || choice < 5) {
            // A new object, a root or under a live one, with up to three components.
            const int parent = live.empty() || choice < 2 ? -1 : live[pick(live.size())];
            Transform* parentTransform =
                parent < 0 ? nullptr : &static_cast<SceneObject*>(model[static_cast<std::size_t>(parent)].ref.get())->transform();
            SceneObject* o = SceneObject::Create("o", parentTransform);
            const int index = static_cast<int>(model.size());
            model.push_back({Ref<Object>(o), o, parent});
            live.push_back(index);
            for (std::size_t k = pick(4); k > 0; --k) {
                Component* c = nullptr;
                switch (pick(3)) {
                    case 0: c = o->AddComponent<Small>(); break;
                    case 1: c = o->AddComponent<Large>(); break;
                    default: c = o->AddComponent<Huge>(); break;
                }
                model.push_back({Ref<Object>(c), c, index});
            }
        } else {
            // Destroys a live object at once, or at the end of the next frame, with all below it.
            const std::size_t at = pick(live.size());
            const int victim = live[at];
            auto* o = static_cast<SceneObject*>(model[static_cast<std::size_t>(victim)].ref.get());
            if (choice < 8)
                SceneObject::DestroyImmediate(o);
            else {
                SceneObject::Destroy(o);
                Frames(1);
            }
            // Everything on or under it dies too (entries come after the entry they are on).
            model[static_cast<std::size_t>(victim)].alive = false;
            for (Entry& e : model)
                if (e.alive && e.parent >= 0 && !model[static_cast<std::size_t>(e.parent)].alive) e.alive = false;
            live.erase(std::remove_if(live.begin(), live.end(),
                                      [&](int i) { return !model[static_cast<std::size_t>(i)].alive; }),
                       live.end());
        }
        if (step % 500 == 0) {
            check(step);
            if (HasFatalFailure()) return;
        }
    }
    check(6000);
}
