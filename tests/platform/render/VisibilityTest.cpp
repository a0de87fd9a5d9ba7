/*
 * Moves, hides and re-layers boxes in front of a main camera, and checks in which frame their
 * components are told that they became visible or invisible. Watcher components write each report
 * into one shared journal as id, event and frame number. A test changes the scene, runs some
 * frames and compares the whole journal, so a missing, repeated or late report fails it. The
 * expected numbers rely on the frame count starting again with the engine reset in SetUp, which
 * makes the first frame number 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Time.h"
#include "tests/platform/render/RenderTestSupport.h"

namespace {
// Notes every visibility report with the frame it came in.
class Watcher : public Behaviour {
public:
    // Shared by all watchers, so it also records the order of reports across objects. It is static
    // and outlives the engine's objects, which is why SetUp clears it by hand.
    static inline std::vector<std::string> journal;
    std::string id;
    void OnBecameVisible() override { journal.push_back(id + ":visible@" + std::to_string(Time::frameCount)); }
    void OnBecameInvisible() override { journal.push_back(id + ":invisible@" + std::to_string(Time::frameCount)); }
    void LateUpdate() override { lateFrame = Time::frameCount; }
    // Stays -1 until the first LateUpdate.
    int lateFrame = -1;
};
}  // namespace

class VisibilityTest : public RenderTest {
protected:
    void SetUp() override {
        // The reset must come first, or it would remove the camera created below.
        RenderTest::SetUp();
        Watcher::journal.clear();
        SceneObject* o = SceneObject::Create("Main");
        o->tag = "MainCamera";
        cam = o->AddComponent<Camera>();
        cam->farClipPlane = 100;
    }
    Watcher* Watched(const std::string& id, Vector3 at) {
        auto* r = MakeShape(id, Mesh::CreateBox(), Unlit(Color::white), at);
        auto* w = r->sceneObject().AddComponent<Watcher>();
        w->id = id;
        return w;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Frame(1.0f / 60);
    }
    Camera* cam = nullptr;
};

TEST_F(VisibilityTest, ReportsOncePerChangeAsTheObjectMoves) {
    // Starting out of view gives no report. Frames 1 to 3 are silent, frame 4 sees the car, frame
    // 7 loses it beyond the far plane at 100, and frame 9 sees it again. The frames between are
    // silent because nothing changed.
    Watcher* w = Watched("car", {0, 0, -20});  // behind the camera
    Frames(3);
    EXPECT_TRUE(Watcher::journal.empty());
    w->transform().SetPosition({0, 0, 20});
    Frames(3);
    w->transform().SetPosition({0, 0, 200});  // past the far plane
    Frames(2);
    w->transform().SetPosition({0, 0, 30});
    Frames(1);
    EXPECT_EQ(Watcher::journal, (std::vector<std::string>{"car:visible@4", "car:invisible@7", "car:visible@9"}));
    EXPECT_TRUE(w->GetComponent<MeshRenderer>()->isVisible());
}

TEST_F(VisibilityTest, ComesAfterLateUpdateOfTheSameFrame) {
    Watcher* w = Watched("sign", {0, 0, 10});
    Frames(1);
    ASSERT_EQ(Watcher::journal, (std::vector<std::string>{"sign:visible@1"}));
    // The report and the last LateUpdate carry the same frame number, so visibility is not
    // reported a frame late.
    EXPECT_EQ(w->lateFrame, 1);
}

TEST_F(VisibilityTest, CameraTurningAwayDisablingAndCullingMask) {
    Watcher* a = Watched("a", {0, 0, 10});
    Watcher* b = Watched("b", {0, 0, 12});
    b->sceneObject().layer = 5;
    Frames(1);
    cam->transform().SetRotation(Quaternion::Euler(0, 180, 0));
    Frames(1);
    cam->transform().SetRotation(Quaternion::identity);
    Frames(1);
    // Removes layer 5 from the mask, so b disappears in frame 4 while a, on another layer, stays
    // visible.
    cam->cullingMask = ~(1 << 5);
    Frames(1);
    a->GetComponent<MeshRenderer>()->SetEnabled(false);
    Frames(1);
    a->GetComponent<MeshRenderer>()->SetEnabled(true);
    // By now b is already invisible through the mask, so deactivating it adds no second report;
    // frame 6 brings just the return of a.
    b->sceneObject().SetActive(false);
    Frames(1);
    EXPECT_EQ(Watcher::journal,
              (std::vector<std::string>{"a:visible@1", "b:visible@1", "a:invisible@2", "b:invisible@2", "a:visible@3",
                                        "b:visible@3", "b:invisible@4", "a:invisible@5", "a:visible@6"}));
}

TEST_F(VisibilityTest, NoMainCameraMeansNothingIsSeen) {
    Watched("a", {0, 0, 10});
    Frames(1);
    // Without the tag no camera counts as the main one, so a is reported invisible in frame 2.
    cam->sceneObject().tag = "Untagged";
    Frames(1);
    SceneObject* other = SceneObject::Create("Other");
    other->tag = "MainCamera";
    // The new camera stands at z = 100 facing +Z, with the box at z = 10 behind it. The box stays
    // invisible, so frame 3 adds nothing.
    other->transform().SetPosition({0, 0, 100});
    other->AddComponent<Camera>();
    Frames(1);
    EXPECT_EQ(Watcher::journal, (std::vector<std::string>{"a:visible@1", "a:invisible@2"}))
        << "the new main camera looks away from it";
}

TEST_F(VisibilityTest, EveryComponentOfTheObjectHears) {
    Watcher* w = Watched("ped", {0, 0, 10});
    auto* second = w->sceneObject().AddComponent<Watcher>();
    second->id = "helper";
    Frames(1);
    // Both watchers on the object are told in the same frame, in the order they were added.
    EXPECT_EQ(Watcher::journal, (std::vector<std::string>{"ped:visible@1", "helper:visible@1"}));
    Engine::Reset();
    // Cleared after the reset, so that what follows can come only from a watcher that survived it.
    Watcher::journal.clear();
    Frames(1);
    EXPECT_TRUE(Watcher::journal.empty()) << "nothing left after a reset";
}
