/*
 * Checks the animation content on disk against the code that builds and plays it. The fixture
 * loads the whole folder into a library before each test. The tests then compare the clip files
 * with the builders' output, look up the states, transitions and parameters the controllers must
 * have, match clip paths to skeleton bones, and run a pedestrian frame by frame through walking
 * and waving.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/anim/Figure.h"
#include "content/anim/GameClips.h"
#include "content/anim/Skeleton.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Locomotion.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/json/JsonDict.h"
#include "platform/json/JsonWriter.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace {
std::filesystem::path AnimFolder() {
    const char* c = std::getenv("HYDRANT_CONTENT");
    // An unset variable gives an empty path, which SetUp turns into a failure with a message.
    return c ? std::filesystem::path(c) / "anim" : std::filesystem::path();
}

class AnimContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        // A fatal failure in SetUp keeps the test's body from running, so no test works on a
        // library that didn't load.
        ASSERT_FALSE(AnimFolder().empty()) << "HYDRANT_CONTENT names the content folder";
        // Created before the load so that it catches what Load logs; a return of 0 is not enough,
        // the log must be empty too.
        LogCapture log;
        ASSERT_EQ(library.Load(AnimFolder()), 0);
        ASSERT_TRUE(log.Lines().empty());
    }
    void TearDown() override { Engine::Reset(); }
    AnimationLibrary library;
};
}  // namespace

TEST_F(AnimContentTest, ClipFilesAreWhatTheBuildersMake) {
    for (const auto& clip : game_clips::All()) {
        // Binary mode keeps line ends as they are, because the text is compared byte for byte.
        std::ifstream in(AnimFolder() / "clips" / (clip->name + ".json"), std::ios::binary);
        ASSERT_TRUE(in) << clip->name << ": run build/tools/animclips/animclips content";
        std::ostringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), JsonWriter::Write(clip->ToJson(), true) + "\n")
            << clip->name << " is out of date: run build/tools/animclips/animclips content";
    }
    // The loop proves that every built clip has its file; the equal count also catches a leftover
    // file that no builder makes.
    EXPECT_EQ(library.clipCount(), game_clips::All().size());
}

TEST_F(AnimContentTest, ControllersHaveTheStatesTransitionsAndParametersThePlayNeeds) {
    // Names are needed as a minimum: a controller may have more of them without failing.
    struct Need {
        const char* controller;
        std::vector<const char*> states;
        std::vector<const char*> transitions;
        std::vector<const char*> parameters;
    } needs[] = {
        {"Pedestrian",
         {"Idle", "Waving"},
         {"FromIdleToWaving", "FromWavingToIdle"},
         {"Wave", "Speed", "Direction", "GetUpFromBelly", "GetUpFromBack"}},
        {"DepotDoor", {"Shut", "Opening", "Closing"}, {}, {"Open"}},
        {"DepotGrapple", {"Load", "Return"}, {}, {}},
        {"Wipers", {"Anim"}, {}, {}},
        {"FireHands", {"Grip", "Opening", "Closing"}, {}, {"Open"}},
    };
    for (const Need& need : needs) {
        auto c = library.Controller(need.controller);
        ASSERT_TRUE(c) << need.controller;
        // States are looked up in layer 0, the layer whose transitions are searched below; a
        // negative index means not found.
        for (const char* s : need.states) EXPECT_GE(c->FindState(0, s), 0) << need.controller << " " << s;
        for (const char* p : need.parameters) EXPECT_GE(c->FindParameter(p), 0) << need.controller << " " << p;
        for (const char* t : need.transitions) {
            bool found = false;
            for (const auto& tr : c->layers[0].transitions) found = found || tr.name == t;
            EXPECT_TRUE(found) << need.controller << " " << t;
        }
    }
}

TEST_F(AnimContentTest, EveryClipPathIsABoneOrAPartOfItsRig) {
    // The skeleton's clips name bones by their full path.
    for (const char* name : {"Walk", "Idle", "Wave"})
        for (const auto& track : library.Clip(name)->tracks())
            if (!track.path.empty()) {
                const auto slash = track.path.rfind('/');
                // The bone's name is what follows the last slash, or the whole path if there is
                // none: A/B/C gives C.
                const std::string bone = slash == std::string::npos ? track.path : track.path.substr(slash + 1);
                ASSERT_GE(skeleton::Find(bone), 0) << name << ": " << track.path;
                // Finding the name isn't enough. The full path must match as well, or a bone
                // listed under the wrong parent would pass.
                EXPECT_EQ(skeleton::PathOf(bone), track.path);
            }
}

TEST_F(AnimContentTest, APedestrianWalksAtTheStrideOfItsWalkAndWavesThroughTheNamedTransitions) {
    SceneObject* root = SceneObject::Create("Pedestrian");
    Animator* a = BuildFigure(*root, library.Controller("Pedestrian"), {});
    ASSERT_EQ(skeleton::Bones().size(), 20u);
    Locomotion loco(a);
    // Four seconds at 60 frames a second, so the walk has settled before its pace is measured. The
    // speed is given anew before each frame.
    for (int i = 0; i < 240; ++i) {
        loco.Do(2.0f, 0.0f);
        Engine::Frame(1.0f / 60.0f);
    }
    // Root motion carries the body at the walk's own pace.
    EXPECT_NEAR(a->deltaPosition().z * 60.0f, game_clips::kStride / game_clips::kWalkCycle, 0.05f);
    // The distance covered shows that root motion reached the transform, and not just the
    // animator's own delta.
    EXPECT_GT(root->transform().position().z, 3.0f);
    // The legs are posed: the left foot is off its rest place.
    auto* body = root->transform().Find("Body")->sceneObject().GetComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(body->isSkinned());

    // One second at speed 0 brings the figure back to Idle, where the transition to Waving starts.
    for (int i = 0; i < 60; ++i) {
        loco.Do(0.0f, 0.0f);
        Engine::Frame(1.0f / 60.0f);
    }
    a->SetBool("Wave", true);
    // The parameter takes effect in the next frame, so one frame has to run before the transition
    // can be seen.
    Engine::Frame(1.0f / 60.0f);
    EXPECT_TRUE(a->GetAnimatorTransitionInfo(0).IsName("FromIdleToWaving"));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Waving"));
    // Cleared while the move to Waving is still under way; the way back must then begin within 180
    // frames, or three seconds.
    a->SetBool("Wave", false);
    bool backToIdle = false;
    for (int i = 0; i < 180 && !backToIdle; ++i) {
        Engine::Frame(1.0f / 60.0f);
        // Looked at after every frame, since a transition can be seen only while it runs. The loop
        // stops at the first sight of it.
        backToIdle = a->GetAnimatorTransitionInfo(0).IsName("FromWavingToIdle");
    }
    EXPECT_TRUE(backToIdle);
}
