#include <string>
#include <vector>

#include "StreamingTestSupport.h"

namespace {

const Template kCross = MakeTestCell("Cross", 9, {1, 1, 1, 1});

}  // namespace

class ReviewWorldManagerTest : public WorldTest {
protected:
    TempMapFolder folder;

    VXManager* LoadedWithSpawn() {
        folder.Write("map.json", "{\"Cells\": {\"0_0\": {\"id\": 9}, \"1_0\": {\"id\": 9}}}");
        ManagerSetup setup{{&kCross}};
        setup.spawnCell = "1_0";
        VXManager* m = setup.Make();
        EXPECT_TRUE(m->LoadWorld("map.vx"));
        EXPECT_NE(m->SpawnPoint(), nullptr);
        return m;
    }
};

// The old spawn point is forgotten as soon as the map's text has been read: a map whose text
// is not JSON still drops it, a map that cannot be found does not get that far.
TEST_F(ReviewWorldManagerTest, LoadWorldForgetsTheSpawnPointOnceTheTextIsRead) {
    struct Case {
        const char* file;  // written as broken.json, or nothing
        bool forgotten;
    };
    for (const Case& c : {Case{"{\"Cells\": {", true}, Case{nullptr, false}}) {
        Engine::Reset();
        VXManager* m = LoadedWithSpawn();
        if (c.file) folder.Write("broken.json", c.file);
        LogCapture cap;
        EXPECT_FALSE(m->LoadWorld("broken.vx"));
        EXPECT_TRUE(cap.ContainsError("VXManager:"));
        EXPECT_EQ(m->SpawnPoint() == nullptr, c.forgotten) << (c.file ? "broken text" : "missing resource");
        EXPECT_EQ(m->SpawnWaypoint() == nullptr, c.forgotten);
        std::error_code ec;
        std::filesystem::remove(folder.Maps() / "broken.json", ec);
    }
}

// ResetMap destroys the spawn point's object at once, so a spawn made in the same frame is the
// only point in the scene.
TEST_F(ReviewWorldManagerTest, ResetMapDestroysTheSpawnPointAtOnce) {
    VXManager* m = LoadedWithSpawn();
    Ref<SceneObject> old(&m->SpawnPoint()->sceneObject());
    m->ResetMap();
    EXPECT_FALSE(old) << "destroyed within the call, not at the end of the frame";
    EXPECT_EQ(m->SpawnPoint(), nullptr);
    EXPECT_EQ(SceneObject::FindByName("vxspawnpoint"), nullptr);

    m->InitializeSpawn("0_0", VXNone);
    ASSERT_NE(m->SpawnPoint(), nullptr);
    EXPECT_EQ(SceneObject::FindByName("vxspawnpoint"), &m->SpawnPoint()->sceneObject());
}
