/*
 * Checks scene loading and templates by registering small builder functions and looking for the
 * objects they create. A load request just notes what is wanted; the work happens in later frames,
 * so the tests call Frames before looking for results. Ref handles tell whether an object survived
 * a change of scene, and the Recorder journal tells which lifecycle calls a template's copy
 * received.
 */
#include <algorithm>

#include "EngineTestSupport.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Template.h"

using Journal = std::vector<std::string>;

namespace {
// Finds its neighbour in Awake: every object of a scene exists before any of them wakes.
class Seeker : public Behaviour {
public:
    bool foundNeighbour = false;
    std::string loadedScene;
    void Awake() override { foundNeighbour = SceneObject::FindByName("second") != nullptr; }
    void OnSceneLoaded(Scene& scene) override { loadedScene = scene.name(); }
};

// "first" and its Seeker are created before "second", so the look-up in Awake succeeds only if
// waking waits until the builder has finished. Nothing is built here; the builders run when a
// scene is loaded.
void RegisterScenes() {
    SceneLoader::Register("First", [](Scene&) {
        SceneObject::Create("first")->AddComponent<Seeker>();
        SceneObject::Create("second");
    });
    SceneLoader::Register("Other", [](Scene&) { SceneObject::Create("other")->AddComponent<Recorder>("other"); });
    SceneLoader::Register("Traffic", [](Scene&) { SceneObject::Create("cars"); });
}
}  // namespace

TEST_F(EngineTest, SceneLoadsFinishAtTheStartOfTheNextFrame) {
    RegisterScenes();
    EXPECT_TRUE(SceneLoader::Load("first")) << "names are looked up without regard to case";
    // A true result means the name is known, not that the scene is there: its objects appear with
    // the next frame.
    EXPECT_EQ(SceneObject::FindByName("first"), nullptr);
    Frames(1);
    SceneObject* first = SceneObject::FindByName("first");
    ASSERT_NE(first, nullptr);
    auto* seeker = first->GetComponent<Seeker>();
    EXPECT_TRUE(seeker->foundNeighbour);
    // The scene reports the spelling it was registered with, although it was requested as "first".
    EXPECT_EQ(seeker->loadedScene, "First");
    EXPECT_EQ(SceneLoader::ActiveScene().name(), "First");
}

TEST_F(EngineTest, LoadingASceneDestroysTheOldOneButKeptObjects) {
    RegisterScenes();
    SceneLoader::Load("First");
    Frames(1);
    auto* keeper = SceneObject::Create("keeper");
    keeper->KeepAcrossScenes();
    // Not marked itself: it survives because its parent is kept.
    auto* keptChild = SceneObject::Create("keptChild", &keeper->transform());
    // Taken as Ref, since a plain pointer could not be tested once its object is destroyed; a Ref
    // turns false instead.
    Ref<SceneObject> first(SceneObject::FindByName("first"));
    Ref<Seeker> seeker(first->GetComponent<Seeker>());
    Ref<SceneObject> kept(keeper), keptChildRef(keptChild);

    SceneLoader::Load("OTHER");
    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_FALSE(seeker);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(keptChildRef);
    EXPECT_NE(SceneObject::FindByName("other"), nullptr);
    EXPECT_EQ(SceneObject::FindByName("second"), nullptr);
}

TEST_F(EngineTest, AdditiveAndAsynchronousLoads) {
    RegisterScenes();
    SceneLoader::Load("First");
    Frames(1);
    auto op = SceneLoader::LoadAdditiveAsync("traffic");
    ASSERT_TRUE(op);
    Frames(1);
    // The asynchronous load needs two frames where Load needs one: after the first it reports some
    // progress, after the second it is done.
    EXPECT_FALSE(op->isDone);
    EXPECT_GT(op->progress, 0.0f);
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(SceneObject::FindByName("cars"), nullptr);
    EXPECT_NE(SceneObject::FindByName("first"), nullptr) << "an additive load keeps the scene";
    EXPECT_TRUE(SceneLoader::IsLoaded("Traffic"));
    // Removes the objects of that scene alone, and like a load it has taken effect after the next
    // frame.
    SceneLoader::Unload("Traffic");
    Frames(1);
    EXPECT_EQ(SceneObject::FindByName("cars"), nullptr);
    EXPECT_NE(SceneObject::FindByName("first"), nullptr);
    LogCapture log;
    EXPECT_FALSE(SceneLoader::Load("NoSuchScene"));
    EXPECT_TRUE(log.ContainsError("NoSuchScene"));
}

TEST_F(EngineTest, TemplatesWakeInsideInstantiate) {
    const Template truck("Truck", [](SceneObject& root) {
        auto* body = SceneObject::Create("Body", &root.transform());
        body->transform().SetLocalPosition({0, 1, 0});
        body->AddComponent<Recorder>("body");
    });
    TakeJournal();
    SceneObject* a = Instantiate(truck, Vector3(10, 0, 0), Quaternion::identity);
    // Both calls have happened by the time Instantiate returns. Start is missing from the list, as
    // it waits for a frame.
    EXPECT_EQ(TakeJournal(), (Journal{"body:Awake", "body:OnEnable"}));
    EXPECT_EQ(a->name, "Truck");
    // The body's local (0, 1, 0) under a root placed at (10, 0, 0) without rotation gives (10, 1,
    // 0).
    EXPECT_TRUE(Vector3::Equals(a->Find("Body")->transform().position(), Vector3(10, 1, 0)));

    // The prototype is built once, never wakes and keeps the authored values.
    SceneObject& proto = truck.Prototype();
    EXPECT_EQ(&proto, &truck.Prototype());
    EXPECT_FALSE(proto.activeInHierarchy());
    // The Recorder is present in the prototype, so the empty journal below means that it did not
    // wake, not that it is missing.
    EXPECT_NE(proto.GetComponentInChildren<Recorder>(true), nullptr);
    EXPECT_TRUE(TakeJournal().empty());
    Frames(2);
    const Journal frames = TakeJournal();
    EXPECT_EQ(std::count(frames.begin(), frames.end(), "body:Start"), 1) << "the instance starts, the prototype never";
    // One Update per frame for the instance; a running prototype would double the count to 4.
    EXPECT_EQ(std::count(frames.begin(), frames.end(), "body:Update"), 2);
    EXPECT_EQ(SceneObject::FindObjectsOfType<Recorder>().size(), 1u) << "prototypes are not found by look-ups";
}
