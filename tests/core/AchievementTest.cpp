/*
 * Checks how reported progress turns into unlocks, how that state passes through a save document,
 * and what reaches the games service. A report made with SetProgress or AddProgress is stored and
 * passed to the achievements listening to its key, which exist once Initialize has built them.
 * State read by DeSerialize reaches the achievements at the next Initialize. Manager, service,
 * settings and engine are global, so the fixture resets them around each test, and some tests
 * reset the manager again midway. The service is a fake that holds back load answers, so a test
 * can look at the manager before and after one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/AchievementFirefighter.h"
#include "core/AchievementIncremental.h"
#include "core/AchievementManager.h"
#include "core/GameAchievements.h"
#include "core/GameConfig.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"
#include "platform/services/GamesServices.h"

namespace {
// Records what the manager asks of the games service; the test answers the load itself.
class RecordingGamesServices : public GamesServices {
public:
    // Unlocks and increments as text, in the order made, so a single comparison checks order and
    // arguments together.
    std::vector<std::string> calls;
    // Handed to each load callback as the service's answer; empty unless a test fills it before
    // AnswerLoads.
    std::vector<GamesServicesAchievement> records;
    std::vector<AchievementsCallback> pendingLoads;

    void SetDebugLog(bool) override {}
    bool IsDebugLog() const override { return false; }
    void SignIn(SignInCallback) override {}
    // Constant, so whether a test runs signed in depends on the argument it gives to Initialize.
    bool IsSignedIn() const override { return true; }
    void SignOut() override {}
    void LoadAchievements(AchievementsCallback onLoaded) override { pendingLoads.push_back(std::move(onLoaded)); }
    // The status callback is dropped here and in IncrementAchievement, so the manager gets no
    // confirmation of a report.
    void UnlockAchievement(std::string_view id, StatusCallback) override {
        calls.push_back("unlock " + std::string(id));
    }
    void IncrementAchievement(std::string_view id, int steps, StatusCallback) override {
        calls.push_back("increment " + std::string(id) + " " + std::to_string(steps));
    }
    void ShowAchievementsUI() override {}

    void AnswerLoads() {
        // The queue is moved out first: a callback that asks for another load then appends to the
        // emptied member, not to the vector being looped over. The clear makes the moved-from
        // vector surely empty.
        auto loads = std::move(pendingLoads);
        pendingLoads.clear();
        for (auto& load : loads) load(Status::Success, records);
    }
};

// Keeps the list's order, because the listener tests compare order as well as membership.
std::vector<std::string> Names(const std::vector<Achievement*>& list) {
    std::vector<std::string> out;
    for (const Achievement* a : list) out.push_back(a->Name());
    return out;
}
}  // namespace

// Ids are the rule names (the settings name none), and nobody is signed in unless a test says.
class AchievementTest : public ::testing::Test {
protected:
    // The default settings hold no id mapping, which is why tests can compare ids with rule names.
    // The service is installed before a test first calls Initialize, so that a load lands in this
    // test's fake.
    void SetUp() override {
        Engine::Reset();
        GameConfig::SetCurrent(GameConfig());
        AchievementManager::ResetInstance();
        services = std::make_shared<RecordingGamesServices>();
        GamesServices::Install(services);
    }
    void TearDown() override {
        AchievementManager::ResetInstance();
        GamesServices::Install(nullptr);
        GameConfig::Reset();
        Engine::Reset();
    }
    // Fetches the instance on each call, so code after a ResetInstance talks to the new manager
    // and not to a stale reference.
    static AchievementManager& M() { return AchievementManager::Instance(); }
    static bool Unlocked(std::string_view name) {
        const Achievement* a = M().FindByName(name);
        // A name that is not registered also reads as locked, so before Initialize this is false
        // for any name.
        return a && a->Unlocked();
    }
    // The manager's state through the save document's text, into a fresh manager.
    static void RoundTrip() {
        // The text must be taken before the reset, which drops the state. The new manager is left
        // without achievements: the caller has to run Initialize before asking about unlocks.
        const std::string text = JsonWriter::Write(M().Serialize());
        AchievementManager::ResetInstance();
        M().DeSerialize(*JsonReader::ParseDict(text));
    }

    std::shared_ptr<RecordingGamesServices> services;
};

TEST_F(AchievementTest, RegistersTheTwentySevenInTableOrder) {
    M().Initialize(false);
    ASSERT_TRUE(M().IsInitialized());
    // Stops the test on a wrong count, so the loop below cannot index past the end of the shorter
    // list.
    ASSERT_EQ(M().Achievements().size(), 27u);
    const auto& table = GameAchievements::Table();
    for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(M().Achievements()[i]->Name(), table[i].name);
    EXPECT_EQ(Names(M().Listeners("fires")),
              (std::vector<std::string>{"Achievement_5Fires", "Achievement_25Fires", "Achievement_100Fires",
                                        "Achievement_50Fires", "Achievement_Firefighter", "Achievement_FirstFire"}));
    EXPECT_EQ(Names(M().Listeners("vehicles")),
              (std::vector<std::string>{"Achievement_DoubleForce", "Achievement_FourOfAKind", "Achievement_MyFive",
                                        "Achievement_TriplePower"}));
    EXPECT_EQ(Names(M().Listeners("distance")),
              (std::vector<std::string>{"Achievement_Explorer", "Achievement_Traveler"}));
    EXPECT_EQ(Names(M().Listeners("hydrant")),
              (std::vector<std::string>{"Achievement_Firefighter", "Achievement_Hydrant"}));
    EXPECT_EQ(Names(M().Listeners("cat3")), std::vector<std::string>{"Achievement_AllEmergencies"});

    // The settings file names the games-services ids.
    GameConfig config;
    // Only one rule is mapped. The second Initialize builds the achievements again with the new
    // settings: the mapped rule takes its id from them, and 5Fires falls back to its name.
    config.achievementIds = {{"Achievement_FirstFire", "ach_first"}};
    GameConfig::SetCurrent(config);
    M().Initialize(false);
    EXPECT_EQ(M().FindByName("Achievement_FirstFire")->ID(), "ach_first");
    EXPECT_EQ(M().FindByName("Achievement_5Fires")->ID(), "Achievement_5Fires");
}

// 57 passes the marks of 5, 25 and 50 and the first fire, but not 100. The unlocks come in the
// order of the "fires" listeners, with 100Fires and Firefighter skipped.
TEST_F(AchievementTest, FiftySevenFiresUnlockInRegistrationOrder) {
    M().Initialize(false);
    std::vector<std::string> reported;
    // The callback's argument wraps a pointer to the achievement, so the cast must name exactly
    // Achievement*.
    M().SetUnlockCallback([&reported](const QVObject& arg) { reported.push_back(arg.As<Achievement*>()->Name()); });
    M().SetProgress("fires", 57);
    const std::vector<std::string> expected{"Achievement_5Fires", "Achievement_25Fires", "Achievement_50Fires",
                                            "Achievement_FirstFire"};
    EXPECT_EQ(M().UnlockedIds(), expected);
    EXPECT_EQ(reported, expected);
    auto* hundred = dynamic_cast<AchievementIncremental*>(M().FindByName("Achievement_100Fires"));
    EXPECT_FALSE(hundred->Unlocked());
    EXPECT_EQ(hundred->Current(), 57);
    EXPECT_EQ(dynamic_cast<AchievementFirefighter*>(M().FindByName("Achievement_Firefighter"))->Begin(), 57);
    // The starting total is also kept as progress under the achievement's own name, which is how
    // it gets into the save document.
    EXPECT_EQ(M().GetIntProgress("Achievement_Firefighter"), 57);
    EXPECT_TRUE(services->calls.empty());  // not signed in

    // Unlocked listeners stay in the list: the callback comes again at every report.
    reported.clear();
    M().SetProgress("fires", 58);
    EXPECT_EQ(reported, expected);
}

// The first nonzero total becomes the start, and a later total at least 9 above it unlocks: from
// 10, 15 is 5 more and 19 is 9 more. A hydrant or suppressant report drops the start, so the next
// "fires" total becomes the new one. In the second sequence that is 19: 27 is 8 more and stays
// locked, 28 is 9 more.
TEST_F(AchievementTest, FirefighterCountsNineFiresSinceTheLastRefill) {
    struct Report {
        const char* key;
        JsonValue value;
        bool unlockedAfter;
    };
    const std::vector<std::vector<Report>> sequences{
        {{"fires", 10, false}, {"fires", 15, false}, {"fires", 19, true}},
        {{"fires", 10, false},
         {"fires", 15, false},
         {"hydrant", true, false},
         {"fires", 19, false},
         {"fires", 27, false},
         {"fires", 28, true}},
        {{"fires", 10, false}, {"suppressant", 2.5f, false}, {"fires", 18, false}, {"fires", 27, true}},
        // A first report of 0 leaves it waiting for a real total.
        {{"fires", 0, false}, {"fires", 5, false}, {"fires", 13, false}, {"fires", 14, true}},
    };
    for (std::size_t s = 0; s < sequences.size(); ++s) {
        AchievementManager::ResetInstance();
        M().Initialize(false);
        for (std::size_t i = 0; i < sequences[s].size(); ++i) {
            const Report& r = sequences[s][i];
            M().SetProgress(r.key, r.value);
            // Checked after each report and not just at the end, so an unlock that comes too early
            // fails as well.
            EXPECT_EQ(Unlocked("Achievement_Firefighter"), r.unlockedAfter) << "sequence " << s << ", report " << i;
        }
    }

    // Its starting total survives a restart.
    AchievementManager::ResetInstance();
    M().Initialize(false);
    M().SetProgress("fires", 10);
    RoundTrip();
    M().Initialize(false);
    // Counted from the stored start of 10: 18 is 8 more, 19 is 9 more.
    M().SetProgress("fires", 18);
    EXPECT_FALSE(Unlocked("Achievement_Firefighter"));
    M().SetProgress("fires", 19);
    EXPECT_TRUE(Unlocked("Achievement_Firefighter"));
}

TEST_F(AchievementTest, ThresholdsAndOneShotsByValueKind) {
    struct Case {
        const char* key;
        JsonValue value;
        std::vector<std::string> unlocked;
    };
    // Each expected list is the complete set of unlocks, so an extra one fails too. Water at 999.4
    // stays locked and 999.6 unlocks, which fits a total rounded to 999 and 1000; cutting off the
    // fraction would give 999 for both. 3e9 is above the largest 32-bit int, 2147483647, and must
    // still count as a large total instead of wrapping to a negative one. For a one-shot, a float
    // has to be above 0.5, so 0.5 itself is not enough.
    const std::vector<Case> cases{
        {"vehicles", 3, {"Achievement_DoubleForce", "Achievement_TriplePower"}},
        {"vehicles",
         5,
         {"Achievement_DoubleForce", "Achievement_FourOfAKind", "Achievement_MyFive", "Achievement_TriplePower"}},
        {"water", 999.4f, {}},
        {"water", 999.6f, {"Achievement_WaterDroplets"}},
        {"water", 10000.0f, {"Achievement_ItsRaining", "Achievement_WaterDroplets"}},
        {"water", 3e9f, {"Achievement_ItsRaining", "Achievement_WallOfWater", "Achievement_WaterDroplets"}},
        {"hydrant", false, {}},
        {"hydrant", true, {"Achievement_Hydrant"}},
        {"suppressant", 0.5f, {}},
        {"suppressant", 0.51f, {"Achievement_Suppressant"}},
        {"suppressant", 1, {"Achievement_Suppressant"}},
        {"suppressant", 0, {}},
        {"suppressant", JsonValue(5LL), {}},  // the save's kinds are ignored by the one-shot rule
        {"suppressant", JsonValue(1.0), {}},
        {"color", true, {"Achievement_MyColor"}},
    };
    for (const Case& c : cases) {
        // A new manager per case keeps the unlocks and stored totals of one case out of the next.
        AchievementManager::ResetInstance();
        M().Initialize(false);
        M().SetProgress(c.key, c.value);
        EXPECT_EQ(M().UnlockedIds(), c.unlocked) << c.key << " = " << c.value.ToString();
    }

    // A one-shot reported false stays open for a later true.
    AchievementManager::ResetInstance();
    M().Initialize(false);
    M().SetProgress("washed", false);
    EXPECT_FALSE(Unlocked("Achievement_Polished"));
    M().SetProgress("washed", true);
    EXPECT_TRUE(Unlocked("Achievement_Polished"));
}

// A second cat1 report must not stand in for the absent cat3: the rule asks for each of the three
// keys, not for a sum of three.
TEST_F(AchievementTest, AllEmergenciesNeedsEveryCategoryAlsoOnReplay) {
    M().Initialize(false);
    M().AddProgress("cat1", 1);
    M().AddProgress("cat2", 1);
    M().AddProgress("cat1", 1);
    EXPECT_FALSE(Unlocked("Achievement_AllEmergencies"));
    M().AddProgress("cat3", 1);
    EXPECT_TRUE(Unlocked("Achievement_AllEmergencies"));

    // Progress restored without the unlock: the replay at registration completes it.
    AchievementManager::ResetInstance();
    // In the save document "升级" holds the progress by key and "解锁" the list of unlocked ids. This
    // one has only progress, as if the unlock had never been saved.
    M().DeSerialize(*JsonReader::ParseDict(R"({"升级":{"cat1":2,"cat2":1,"cat3":1}})"));
    M().Initialize(false);
    EXPECT_EQ(M().UnlockedIds(), std::vector<std::string>{"Achievement_AllEmergencies"});
    // An achievement unlocked during registration ends up listening to nothing, unlike one
    // unlocked by a later report, which stays in its lists.
    EXPECT_TRUE(M().Listeners("cat3").empty());
}

TEST_F(AchievementTest, AddProgressKeepsTheKindsOfTheStoredValue) {
    // The key does not exist yet, so the sum starts from nothing and takes the kind of the amount.
    M().AddProgress("distance", 3);
    EXPECT_EQ(M().GetProgress("distance").Kind(), JsonKind::Int);
    M().AddProgress("distance", 2);
    EXPECT_EQ(M().GetIntProgress("distance"), 5);

    M().DeSerialize(*JsonReader::ParseDict(R"({"升级":{"water":1000,"n":2.5}})"));
    M().AddProgress("water", 0.5f);  // stored 64-bit integer, added as a double
    EXPECT_EQ(M().GetProgress("water").Kind(), JsonKind::Float);
    EXPECT_FLOAT_EQ(M().GetProgress("water").AsFloat(), 1000.5f);
    EXPECT_EQ(M().GetIntProgress("n"), 2);  // a half to the even neighbour
    M().AddProgress("n", 1);
    // The stored 2.5 is rounded to 2 before the whole amount is added, giving 3. Adding first
    // would make 3.5, which the same rounding turns into 4.
    EXPECT_EQ(M().GetIntProgress("n"), 3);
    EXPECT_EQ(M().GetIntProgress("missing"), 0);

    // Reports before any registration, and to keys nobody listens to, are only stored.
    int callbacks = 0;
    M().SetUnlockCallback([&callbacks](const QVObject&) { ++callbacks; });
    M().SetProgress("fires", 9);
    M().Initialize(false);
    M().SetProgress("nobody", true);
    EXPECT_TRUE(M().GetProgress("nobody").AsBool());
    // The zero covers Initialize too, which finds the 9 stored fires: what registration does with
    // stored totals does not reach the unlock callback.
    EXPECT_EQ(callbacks, 0);
}

TEST_F(AchievementTest, SurvivesTheSaveRoundTrip) {
    M().Initialize(false);
    M().SetProgress("fires", 57);
    M().AddProgress("water", 1234.5f);
    M().SetProgress("cat1", 1);
    // Taken from the first manager to check the document's layout; RoundTrip below writes its own
    // copy.
    const std::string text = JsonWriter::Write(M().Serialize());
    EXPECT_NE(text.find("\"升级\":{"), std::string::npos) << text;
    EXPECT_NE(text.find("\"解锁\":[\"Achievement_5Fires\""), std::string::npos) << text;

    RoundTrip();
    // The restored state waits for the next registration.
    EXPECT_TRUE(M().Achievements().empty());
    M().Initialize(false);
    for (const char* name : {"Achievement_5Fires", "Achievement_25Fires", "Achievement_50Fires",
                             "Achievement_FirstFire", "Achievement_WaterDroplets"})
        EXPECT_TRUE(Unlocked(name)) << name;
    EXPECT_FALSE(Unlocked("Achievement_100Fires"));
    EXPECT_FALSE(Unlocked("Achievement_AllEmergencies"));
    EXPECT_TRUE(M().Listeners("color").size() == 1);
    // Unlocked ones listen to nothing; the incremental one goes on from the stored total.
    EXPECT_EQ(Names(M().Listeners("fires")),
              (std::vector<std::string>{"Achievement_100Fires", "Achievement_Firefighter"}));
    EXPECT_EQ(dynamic_cast<AchievementIncremental*>(M().FindByName("Achievement_100Fires"))->Current(), 57);
    M().SetProgress("fires", 100);
    EXPECT_TRUE(Unlocked("Achievement_100Fires"));
    EXPECT_TRUE(Unlocked("Achievement_Firefighter"));  // 43 fires since its stored start of 57

    // The document is a copy: reading it back into the same manager keeps everything.
    M().DeSerialize(M().Serialize());
    EXPECT_EQ(M().GetIntProgress("fires"), 100);
    // The five restored unlocks plus 100Fires and Firefighter. Reading the list back replaces it,
    // so no id appears twice.
    EXPECT_EQ(M().UnlockedIds().size(), 7u);
}

TEST_F(AchievementTest, EmptyDocumentsChangeNothing) {
    // A manager without progress or unlocks writes neither key, not even an empty one.
    EXPECT_EQ(JsonWriter::Write(M().Serialize()), "{}");
    M().Initialize(false);
    M().SetProgress("hydrant", true);
    const std::string before = JsonWriter::Write(M().Serialize());
    M().DeSerialize(JsonDict());
    M().DeSerialize(JsonDict::Null());
    // Values of the wrong kind, a number for the progress and a string for the list, are skipped
    // and leave the current state alone.
    M().DeSerialize(*JsonReader::ParseDict(R"({"升级":5,"解锁":"x"})"));
    EXPECT_EQ(JsonWriter::Write(M().Serialize()), before);

    // Restoring over built achievements leaves them as they are until the next registration.
    M().DeSerialize(*JsonReader::ParseDict(R"({"解锁":["Achievement_Polished",7]})"));
    EXPECT_TRUE(Unlocked("Achievement_Hydrant"));
    EXPECT_FALSE(Unlocked("Achievement_Polished"));
    // The list from the document replaces the old one: Hydrant is gone from it although its built
    // object still says unlocked. The 7 is no string and becomes an empty id that keeps its place.
    EXPECT_EQ(M().UnlockedIds(), (std::vector<std::string>{"Achievement_Polished", ""}));
    // Registration builds Polished as unlocked and replays the stored "hydrant", unlocking it again.
    M().Initialize(false);
    EXPECT_TRUE(Unlocked("Achievement_Polished"));
    EXPECT_TRUE(Unlocked("Achievement_Hydrant"));
    // The empty id is written as null, and Hydrant now stands last because the replay added it
    // after the restored entries.
    const std::string after = JsonWriter::Write(M().Serialize());
    EXPECT_NE(after.find(R"("解锁":["Achievement_Polished",null,"Achievement_Hydrant"])"), std::string::npos) << after;
}

// The service's records supply the starting steps, and each later report sends only the difference
// to what was counted before.
TEST_F(AchievementTest, SignedInItWaitsForTheServiceAndReportsToIt) {
    services->records = {{"Achievement_5Fires", "", true, 3, 5, false},
                         {"Achievement_25Fires", "", true, 0, 25, false}};
    M().DeSerialize(*JsonReader::ParseDict(R"({"解锁":["Achievement_FirstFire","Achievement_50Fires"]})"));
    // Must exist before Initialize, so that it catches the messages logged while the load is
    // answered.
    LogCapture cap;
    M().Initialize(true);
    M().Initialize(true);  // a second call while the load is on its way asks nothing more
    EXPECT_FALSE(M().IsInitialized());
    EXPECT_EQ(services->pendingLoads.size(), 1u);
    services->AnswerLoads();
    ASSERT_TRUE(M().IsInitialized());
    EXPECT_TRUE(cap.Contains("AchievementManager 2 achievements loaded!"));
    EXPECT_TRUE(cap.ContainsError("AchievementManager missing achievement 'Achievement_100Fires'"));
    // Unlocked before: reported again, an incremental one as its full increment.
    EXPECT_EQ(services->calls,
              (std::vector<std::string>{"increment Achievement_50Fires 50", "unlock Achievement_FirstFire"}));
    EXPECT_EQ(dynamic_cast<AchievementIncremental*>(M().FindByName("Achievement_5Fires"))->Current(), 3);

    services->calls.clear();
    M().SetProgress("fires", 2);  // below the service's 3: nothing for it
    EXPECT_FALSE(Unlocked("Achievement_5Fires"));
    M().SetProgress("fires", 7);
    EXPECT_TRUE(Unlocked("Achievement_5Fires"));
    // Index 2 because the two restored ids come first; a new unlock is appended.
    EXPECT_EQ(M().UnlockedIds()[2], "Achievement_5Fires");
    // The service's steps for 5Fires were 3: 4 more reach 7. The others count from 0 (100Fires
    // is missing from the service and counts as 0).
    EXPECT_EQ(services->calls,
              (std::vector<std::string>{"increment Achievement_25Fires 2", "increment Achievement_100Fires 2",
                                        "increment Achievement_5Fires 4", "increment Achievement_25Fires 5",
                                        "increment Achievement_100Fires 5"}));

    // The cache is kept: a later registration does not load again.
    M().Initialize(true);
    EXPECT_TRUE(services->pendingLoads.empty());
    EXPECT_EQ(M().GetAchievement("Achievement_25Fires")->totalSteps, 25);
}

// The queued callback outlives the manager that asked for it, so it has to notice that its manager
// is gone. The manager created by the last line must not receive the answer either.
TEST_F(AchievementTest, AnAnswerForAManagerThatIsGoneIsDropped) {
    M().Initialize(true);
    AchievementManager::ResetInstance();
    services->AnswerLoads();
    EXPECT_FALSE(M().IsInitialized());
}
