#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/HandlerList.h"

namespace {

TEST(HandlerListTest, RunsInOrderAndCopesWithChangesWhileRunning) {
    HandlerList<int> list;
    std::vector<std::string> log;
    HandlerList<int>::Id second = 0;
    list.Add([&](int v) {
        log.push_back("first " + std::to_string(v));
        list.Remove(second);                                                   // removed before its turn: skipped
        list.Add([&](int w) { log.push_back("late " + std::to_string(w)); });  // waits for the next run
    });
    second = list.Add([&](int) { log.push_back("second"); });
    list.Add([&](int) { log.push_back("third"); });
    list.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first 1", "third"}));
    log.clear();
    list.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first 2", "third", "late 2"}));
}

TEST(HandlerListTest, OnceSetClearAndQueries) {
    HandlerList<> list;
    int a = 0, b = 0;
    EXPECT_FALSE(list.HasAny());
    list.AddOnce([&] { ++a; });
    auto id = list.Add([&] { ++b; });
    EXPECT_TRUE(list.HasAny());
    EXPECT_EQ(list.Count(), 2u);
    list.Invoke();
    list.Invoke();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_TRUE(list.Contains(id));
    list.Set([&] { a += 10; });
    EXPECT_FALSE(list.Contains(id));
    list.Invoke();
    EXPECT_EQ(a, 11);
    EXPECT_EQ(b, 2);
    list.Clear();
    EXPECT_FALSE(list.HasAny());
}

TEST(HandlerListTest, HandlersOfDestroyedOwnersNeverRun) {
    Engine::Reset();
    HandlerList<> list;
    SceneObject* owner = SceneObject::Create("owner");
    SceneObject* keeper = SceneObject::Create("keeper");
    int ownerCalls = 0, keeperCalls = 0;
    list.Add([&] { ++ownerCalls; }, owner);
    list.Add([&] { ++keeperCalls; }, keeper);
    list.Add([&] { ++keeperCalls; }, keeper);
    list.Invoke();
    SceneObject::DestroyImmediate(owner);
    EXPECT_EQ(list.Count(), 2u);
    list.Invoke();
    EXPECT_EQ(ownerCalls, 1);
    EXPECT_EQ(keeperCalls, 4);
    list.RemoveOwner(keeper);
    EXPECT_FALSE(list.HasAny());
    Engine::Reset();
}

}  // namespace
