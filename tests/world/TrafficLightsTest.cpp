/*
 * Runs a junction's signal cycle frame by frame and checks the lamps and the stop lines together.
 * MakeJunction builds the sets on an inactive object, the test activates it, and RunTo advances
 * the engine clock to chosen moments of the cycle. Lamps and Open then read what a set shows and
 * whether vehicles may pass. Times are counted from the moment of enabling, since that is where a
 * green period starts.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "world/TrafficLight.h"
#include "world/TrafficManager.h"
#include "world/TrafficWaypoint.h"

namespace {

// A step that adds up exactly, so waits end on predictable frames.
constexpr float kDt = 1.0f / 256.0f;

class TrafficLightsTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }

    // A junction with `sets` sets of one signal head and two stop-line waypoints each; it starts
    // inactive so the test decides when it is enabled.
    TrafficManager* MakeJunction(int sets, float cycle = 10) {
        // Replaces the fixture's pointer, so junction refers to the junction made last. After an
        // engine reset it must not be used until a new one has been made.
        junction = SceneObject::Create("Junction");
        junction->SetActive(false);
        auto* m = junction->AddComponent<TrafficManager>();
        m->CycleTime = cycle;
        for (int i = 0; i < sets; ++i) {
            TrafficSet set;
            SceneObject* head = SceneObject::Create("Head" + std::to_string(i), &junction->transform());
            auto* light = head->AddComponent<TrafficLight>();
            light->RedLight = SceneObject::Create("Red", &head->transform());
            light->YellowLight = SceneObject::Create("Yellow", &head->transform());
            light->GreenLight = SceneObject::Create("Green", &head->transform());
            set.Lights.emplace_back(light);
            for (int k = 0; k < 2; ++k)
                set.Waypoints.emplace_back(
                    SceneObject::Create("Stop", &junction->transform())->AddComponent<TrafficWaypoint>());
            // The sets are in place before the test activates the junction, as its first lamps and
            // stop lines are applied on enabling.
            m->Sets.push_back(set);
        }
        return m;
    }
    // What set i shows: "R", "Y", "G", "RY" or "-" (dark).
    static std::string Lamps(const TrafficManager& m, std::size_t i) {
        // Only the first head is read, which is enough because MakeJunction gives a set just one.
        const TrafficLight& l = *m.Sets[i].Lights[0];
        std::string s;
        if (l.RedLight->activeSelf()) s += "R";
        if (l.YellowLight->activeSelf()) s += "Y";
        if (l.GreenLight->activeSelf()) s += "G";
        return s.empty() ? "-" : s;
    }
    // Whether the stop lines of set i are open (both waypoints agree, or the test fails).
    static bool Open(const TrafficManager& m, std::size_t i) {
        const bool a = !m.Sets[i].Waypoints[0]->Stop(), b = !m.Sets[i].Waypoints[1]->Stop();
        EXPECT_EQ(a, b);
        return a;
    }
    // Advances in whole frames and ends at the first one at or past t, so it overshoots by less
    // than 1/256 s. A time already reached runs no frame.
    static void RunTo(float t) {
        while (Time::time < t) Engine::Frame(kDt);
    }

    SceneObject* junction = nullptr;
};

}  // namespace

TEST_F(TrafficLightsTest, TwoSetsRunTheWholeCycle) {
    TrafficManager* m = MakeJunction(2);
    // A frame passes before enabling, so the cycle has to count from the enabling and not from the
    // start of the clock.
    Engine::Frame(kDt);
    junction->SetActive(true);
    const float t0 = Time::time;
    // No frame has run since the activation: the first state must be there at once, or vehicles
    // could enter a junction that is not set yet.
    EXPECT_EQ(Lamps(*m, 0), "G");
    EXPECT_EQ(Lamps(*m, 1), "R");
    EXPECT_TRUE(Open(*m, 0));
    EXPECT_FALSE(Open(*m, 1));

    struct Row {
        float at;  // seconds since enabling, in the middle of a phase
        const char* set0;
        const char* set1;
        bool open0, open1;
        const char* phase;
    };
    // With a CycleTime of 10, green lasts to 10 s, five blink steps of 0.3 s to 11.5, yellow alone
    // to 12 and yellow beside the next set's red and yellow to 12.5. Set 1 then repeats this 12.5
    // s later: its first blink is seen at 10.15 + 12.5 = 22.65.
    const std::vector<Row> rows = {
        {5.0f, "G", "R", true, false, "green"},
        {10.15f, "-", "R", true, false, "blink: off"},
        {10.45f, "G", "R", true, false, "blink: on"},
        {10.75f, "-", "R", true, false, "blink: off"},
        {11.05f, "G", "R", true, false, "blink: on"},
        {11.35f, "-", "R", true, false, "blink ends dark"},
        {11.75f, "Y", "R", true, false, "yellow"},
        {12.25f, "Y", "RY", true, false, "next set: red and yellow, still closed"},
        {12.75f, "R", "G", false, true, "switch"},
        {22.0f, "R", "G", false, true, "set 1 green"},
        {22.65f, "R", "-", false, true, "set 1 blinks"},
        {24.25f, "R", "Y", false, true, "set 1 yellow"},
        {24.75f, "RY", "Y", false, true, "set 0 red and yellow"},
        {25.25f, "G", "R", true, false, "back to set 0"},
    };
    for (const Row& row : rows) {
        RunTo(t0 + row.at);
        SCOPED_TRACE(row.phase);
        EXPECT_EQ(Lamps(*m, 0), row.set0) << row.at;
        EXPECT_EQ(Lamps(*m, 1), row.set1) << row.at;
        EXPECT_EQ(Open(*m, 0), row.open0) << row.at;
        EXPECT_EQ(Open(*m, 1), row.open1) << row.at;
    }

    // Over whole cycles each set is open CycleTime + 2.5 s out of 2 x (CycleTime + 2.5) s.
    float open0 = 0, open1 = 0;
    // A full round of two sets takes 2 x 12.5 = 25 s, and two rounds are measured. Because the
    // span is a whole number of rounds, it does not matter that it starts within a green; each set
    // should be open for 2 x 12.5 = 25 s.
    const float from = Time::time, until = from + 2 * 2 * 12.5f;
    while (Time::time < until) {
        Engine::Frame(kDt);
        if (Open(*m, 0)) open0 += kDt;
        if (Open(*m, 1)) open1 += kDt;
    }
    EXPECT_NEAR(open0, 25.0f, 0.1f);
    EXPECT_NEAR(open1, 25.0f, 0.1f);
}

TEST_F(TrafficLightsTest, ThreeSetsTakeTurnsAndOneSetNeverCloses) {
    TrafficManager* three = MakeJunction(3, 4);
    junction->SetActive(true);
    const float t0 = Time::time;
    std::vector<int> order{three->ActiveIndex()};
    bool closedBeforeNextOpens = true;
    // A turn lasts 4 + 2.5 = 6.5 s, so the loop ends one second into set 0's second turn and the
    // order closes with 0 again.
    while (Time::time < t0 + 3 * 6.5f + 1) {
        Engine::Frame(kDt);
        if (order.back() != three->ActiveIndex()) order.push_back(three->ActiveIndex());
        int open = 0;
        for (std::size_t i = 0; i < 3; ++i) open += Open(*three, i) ? 1 : 0;
        // Anything but one open set is wrong here: two would let crossing traffic meet, none would
        // be a gap between the turns.
        if (open != 1) closedBeforeNextOpens = false;
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_TRUE(closedBeforeNextOpens) << "a set closes exactly when the next one opens";

    Engine::Reset();
    TrafficManager* one = MakeJunction(1, 4);
    junction->SetActive(true);
    const float t1 = Time::time;
    std::set<std::string> shown;
    while (Time::time < t1 + 2 * 6.5f) {
        Engine::Frame(kDt);
        shown.insert(Lamps(*one, 0));
        EXPECT_TRUE(Open(*one, 0));
        // Stops at the first failure, since the loop runs over 3000 frames and would repeat the
        // message for many of them.
        if (HasFailure()) return;
    }
    // Its own red and yellow comes before it turns green again.
    EXPECT_EQ(shown, (std::set<std::string>{"G", "-", "Y", "RY"}));
}

TEST_F(TrafficLightsTest, AJunctionEnabledAgainStartsWithAFullGreen) {
    struct Row {
        const char* name;
        float disableAt;  // seconds after the first enabling
        std::size_t green;  // the set that gets green when it comes back
    };
    // Set 1 takes over at 12.5 s, so 13.0 lies within its green and 10.5 within set 0's blinking.
    // At 12.25 set 0 is still open, but the active index has already moved to set 1.
    const std::vector<Row> rows = {
        {"during set 1's green", 13.0f, 1},
        {"during set 0's blink", 10.5f, 0},
        {"during set 1's red and yellow: the turn has passed already", 12.25f, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Engine::Reset();
        TrafficManager* m = MakeJunction(2);
        junction->SetActive(true);
        RunTo(Time::time + row.disableAt);
        junction->SetActive(false);  // back to the pool
        // The pause is longer than a full round of 25 s, so a cycle that kept running while
        // inactive would come back in a different state.
        RunTo(Time::time + 30);

        junction->SetActive(true);
        const float back = Time::time;
        const std::size_t other = 1 - row.green;
        EXPECT_EQ(m->ActiveIndex(), static_cast<int>(row.green));
        EXPECT_EQ(Lamps(*m, row.green), "G");
        EXPECT_EQ(Lamps(*m, other), "R");
        EXPECT_TRUE(Open(*m, row.green));
        EXPECT_FALSE(Open(*m, other));
        // Just before and just after the 10 s mark: the green is a whole one, not the rest of the
        // interrupted turn.
        RunTo(back + 9.9f);
        EXPECT_EQ(Lamps(*m, row.green), "G") << "a full green period";
        RunTo(back + 10.15f);
        EXPECT_EQ(Lamps(*m, row.green), "-");
    }
}

TEST_F(TrafficLightsTest, AJunctionWithoutSetsChangesNothing) {
    // No sets: nothing to apply and no cycle to divide by their count.
    TrafficManager* m = MakeJunction(0);
    junction->SetActive(true);
    // Thirty seconds would be enough for a turn to pass at 12.5 s, so an index that moved without
    // sets would be seen.
    RunTo(Time::time + 30);
    EXPECT_EQ(m->ActiveIndex(), 0);
}
