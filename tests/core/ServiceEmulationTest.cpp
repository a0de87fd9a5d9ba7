/*
 * Checks the local answers to service requests, and the changes they make to funds, items, vehicle
 * records and achievements. A test lists steps of path, request and expected JSON, and Run sends
 * them in order to one gateway. Each step therefore builds on the balance left by the one before,
 * starting from 500 unless the test sets another. The cost and reward formulas are also called
 * directly with tables of values, many of them at rounding limits.
 */
#include <climits>
#include <string>
#include <vector>

#include "APITestSupport.h"
#include "core/ServiceEmulation.h"

namespace {
// The answer is compared as text, so the order of its keys and the form of its numbers count as
// well.
struct Step {
    const char* path;
    JsonDict request;
    const char* answer;  // compact JSON
};

// Keeps the stored order and puts a space after every id, hence the space at the end of the
// expected texts.
std::string Items(const APIManager& gateway) {
    std::string s;
    for (int id : gateway.State().Items()) s += std::to_string(id) + " ";
    return s;
}
}  // namespace

class ServiceEmulationTest : public APIFixture {
protected:
    void SetUp() override {
        APIFixture::SetUp();
        MakeGameData();
        Engine::Frame(kDt);  // the gateway's first frame
    }
    // A mismatch does not stop the run, so one wrong charge can make the steps after it fail too.
    // Look at the first failure.
    void Run(const std::vector<Step>& steps) {
        for (const Step& s : steps)
            EXPECT_EQ(Answer(s.path, s.request), s.answer) << s.path << " " << s.request.ToString();
    }
    static JsonDict Item(int id) { return JsonDict{{"itemid", id}}; }
};

TEST_F(ServiceEmulationTest, MatchesPathsAnywhereInTheAddressInTableOrder) {
    // With this value a rating pays 50 and an advert would pay 10, so the 550 below shows that
    // "/ad/rate/" was answered as a rating. In the same way the 300 taken for
    // "/buyitem/buyvehicle/" is the price of vehicle 1.
    LocalPlayer::Instance().AdValue = 10;
    Run({
        {"https://api.example/v1/getsave/", {}, R"({"status":"ok","savekey":"savekey"})"},
        {"/putsave/", {}, R"({"status":"ok"})"},
        {"/save/", {}, R"({"status":"ok","id":0,"savekey":"savekey"})"},
        // "/rate/" comes before "/ad/" in the table.
        {"/ad/rate/", {}, R"({"status":"ok","funds":550})"},
        {"/buyitem/buyvehicle/", Item(1), R"({"status":"ok","funds":250,"itemid":1})"},
    });
    // An unknown path, an empty one, one without its slashes and one in capitals: the match needs
    // both slashes and the exact case.
    for (const char* unhandled : {"/sellvehicle/", "", "buyfuel", "/BUYFUEL/"})
        EXPECT_FALSE(gateway->ProcessLocal(unhandled, JsonDict())) << unhandled;
}

// Vehicle 1 costs 300 and vehicle 4 costs 50. Vehicle 2 costs more than the 200 left, so it is
// refused with the balance unchanged.
TEST_F(ServiceEmulationTest, VehiclePurchases) {
    Run({
        {"/buyvehicle/", Item(1), R"({"status":"ok","funds":200,"itemid":1})"},
        {"/buyvehicle/", Item(1), R"({"status":"ok"})"},  // owned: no charge
        {"/buyvehicle/", Item(2), R"({"status":"fail","error":"errNoFunds","funds":200,"itemid":2})"},
        {"/buyvehicle/", Item(4), R"({"status":"ok","funds":150,"itemid":4})"},
    });
    EXPECT_TRUE(Vehicle(1)->Owned());
    EXPECT_FALSE(Vehicle(2)->Owned());
    // The record of vehicle 0 is there from the start. It is not a purchase, so the achievement
    // below counts only vehicles 1 and 4.
    EXPECT_EQ(JsonWriter::Write(gateway->SerializeVehicles()), "[[0,0,0],[1,0,0],[4,0,0]]");
    EXPECT_EQ(AchievementManager::Instance().GetIntProgress("vehicles"), 2);
}

TEST_F(ServiceEmulationTest, AVehicleIdThatNamesNoCatalogueVehicleIsRefused) {
    // 3 is inside the id map but lands on vehicle 0; 5 lies beyond the map.
    for (int id : {-1, 3, 5, 1000}) {
        EXPECT_EQ(Answer("/buyvehicle/", Item(id)), R"({"status":"fail","error":"errVehicle"})") << id;
        EXPECT_EQ(gateway->Funds(), 500);
        EXPECT_FALSE(gateway->GetLocalVehicle(id));
    }
    // The request for 3 must not turn into a purchase of the vehicle it lands on.
    EXPECT_FALSE(Vehicle(0)->Owned());
    EXPECT_TRUE(AchievementManager::Instance().GetProgress("vehicles").IsNull());
}

TEST_F(ServiceEmulationTest, ItemPurchases) {
    Run({
        {"/buyitem/", Item(10), R"({"status":"ok","funds":450,"itemid":10})"},
        {"/buyitem/", Item(10), R"({"status":"ok"})"},
        {"/buyitem/", Item(801), R"({"status":"fail","error":"errNoFunds","funds":450,"itemid":801})"},
        // The pair 712 and 713 brings 801.
        {"/buyitem/", Item(712), R"({"status":"ok","funds":440,"itemid":712})"},
        {"/buyitem/", Item(713), R"({"status":"ok","funds":430,"itemid":713})"},
        {"/buyitem/", Item(801), R"({"status":"ok"})"},
        // Unknown to the catalogue: free, and recorded as owned.
        {"/buyitem/", Item(5555), R"({"status":"ok","funds":430,"itemid":5555})"},
        {"/buyitem/", Item(30), R"({"status":"ok","funds":390,"itemid":30})"},
    });
    // 801 follows 713 directly, because the purchase that completes the pair appends it. Buying
    // 712 alone added nothing.
    EXPECT_EQ(Items(*gateway), "10 712 713 801 5555 30 ");
    EXPECT_TRUE(AchievementManager::Instance().GetProgress("beacons").AsBool());
    EXPECT_TRUE(AchievementManager::Instance().GetProgress("color").IsNull());
}

TEST_F(ServiceEmulationTest, TheBundleGiftIsNotAddedTwice) {
    // The bundle item is owned beforehand and the pair is bought in the other order. The gift must
    // still leave a single 801, in its old place.
    gateway->Items() = {801};
    Run({
        {"/buyitem/", Item(713), R"({"status":"ok","funds":490,"itemid":713})"},
        {"/buyitem/", Item(712), R"({"status":"ok","funds":480,"itemid":712})"},
        {"/buyitem/", Item(31), R"({"status":"ok","funds":440,"itemid":31})"},  // not beacons
    });
    EXPECT_EQ(Items(*gateway), "801 713 712 31 ");
    EXPECT_TRUE(AchievementManager::Instance().GetProgress("beacons").IsNull());
}

// Each sale takes 120: 500, 380, 260, 140, 20. The fifth finds only 20 and falls back to the
// answer for an owned item.
TEST_F(ServiceEmulationTest, TheCustomPaintIsSoldAgainAtFullPriceWhileTheFundsCoverIt) {
    Run({
        {"/buyitem/", Item(11), R"({"status":"ok","funds":380,"itemid":11})"},
        {"/buyitem/", Item(11), R"({"status":"ok","funds":260,"itemid":11})"},
        {"/buyitem/", Item(11), R"({"status":"ok","funds":140,"itemid":11})"},
        {"/buyitem/", Item(11), R"({"status":"ok","funds":20,"itemid":11})"},
        // Owned and too little money: the bare "ok", no charge.
        {"/buyitem/", Item(11), R"({"status":"ok"})"},
    });
    // Charged four times but recorded once.
    EXPECT_EQ(Items(*gateway), "11 ");
    EXPECT_TRUE(AchievementManager::Instance().GetProgress("color").AsBool());
}

TEST_F(ServiceEmulationTest, LoginRefundsOwnedEnginesOnceAndReportsTheState) {
    // 900 is the engine here: the login removes it and pays back 250, so 500 becomes 750. The
    // second login finds no engine left and must give the same answer. Items 10 and 0 stay.
    gateway->Items() = {900, 10, 0};
    gateway->SetFires(7);
    gateway->AddLocalVehicle(1);
    // The record has to be added first, since GetLocalVehicle gives null for a vehicle without
    // one.
    gateway->GetLocalVehicle(1)->SetFires(7);
    Run({
        {"/introduce/",
         {},
         R"({"status":"ok","funds":750,"jobs":7,"token":"token","advalue":200,"fuelprice":1.235,)"
         R"("statserial":"statserial","secure":true,"timeofday":0.25,"daylength":1200,"savekey":"savekey",)"
         R"("items":[10,0],"vehicles":[[0,0,0],[1,7,0]]})"},
        {"/introduce/",
         {},
         R"({"status":"ok","funds":750,"jobs":7,"token":"token","advalue":200,"fuelprice":1.235,)"
         R"("statserial":"statserial","secure":true,"timeofday":0.25,"daylength":1200,"savekey":"savekey",)"
         R"("items":[10,0],"vehicles":[[0,0,0],[1,7,0]]})"},
    });
}

// A negative amount fails without an error code, while one above the balance names errNoFunds.
// Zero is accepted, an amount sent as text is read as a number, and paying exactly the whole
// balance is allowed.
TEST_F(ServiceEmulationTest, Payments) {
    auto amount = [](int a) { return JsonDict{{"amount", a}}; };
    Run({
        {"/pay/", amount(-1), R"({"status":"fail"})"},
        {"/pay/", amount(0), R"({"status":"ok","funds":500,"token":"token"})"},
        {"/pay/", amount(501), R"({"status":"fail","error":"errNoFunds"})"},
        {"/pay/", amount(120), R"({"status":"ok","funds":380,"token":"token"})"},
        {"/pay/", JsonDict{{"amount", "80"}}, R"({"status":"ok","funds":300,"token":"token"})"},
        {"/pay/", amount(300), R"({"status":"ok","funds":0,"token":"token"})"},
    });
}

TEST_F(ServiceEmulationTest, RewardsForAdvertsRatingAndOffers) {
    LocalPlayer::Instance().AdValue = 200;
    // The bonus is a share on top: an advert pays 200 x 1.25 = 250, a rating five times that,
    // 1250. Offer type 1 pays 250 and type 3 nothing.
    LocalPlayer::Instance().SetBonus(0.25f);
    Run({
        {"/ad/", {}, R"({"status":"ok","funds":750,"token":"token"})"},
        {"/rate/", {}, R"({"status":"ok","funds":2000})"},
        {"/offer/", JsonDict{{"type", 1}}, R"({"status":"ok","type":1,"funds":2250})"},
        {"/offer/", JsonDict{{"type", 3}}, R"({"status":"ok","type":3,"funds":2250})"},
    });
    struct Case {
        float x, bonus;
        int reward;
    };
    // Halves go to the even neighbour: 5 x 1.5 = 7.5 gives 8, but 3 x 1.5 = 4.5 gives 4 and 7 x
    // 1.5 = 10.5 gives 10.
    const Case cases[] = {{200, 0, 200}, {5, 0.5f, 8}, {3, 0.5f, 4}, {1, 0.5f, 2}, {7, 0.5f, 10}, {0, 3, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ServiceEmulation::Reward(c.x, c.bonus), c.reward) << c.x << " x " << 1 + c.bonus;
}

// The price is for 1000 units, and the cut goes towards zero: 747 at 1.34 makes 1.00098 and costs
// 1, 746 makes 0.99964 and costs 0, -2000 makes -2.68 and costs -2. 1.235 x 151417 lies just below
// 187000 but rounds to it in single precision, hence 187. Results beyond the int range stop at its
// ends.
TEST(ServiceEmulationCostTest, SingleProductDoubleDivisionTruncated) {
    struct Case {
        float price;
        int amount, cost;
    };
    // 1490 at 1.34 costs 1.9966, cut to 1; 10000 at 0.7 makes exactly 7000 in single precision
    // (6999.99... in double precision).
    const Case cases[] = {
        {1.34f, 1000, 1},   {0.54f, 1000, 0}, {1.34f, 500, 0},           {1.34f, 1490, 1},
        {1.34f, 747, 1},    {1.34f, 746, 0},  {0.7f, 10000, 7},          {1.235f, 151417, 187},
        {1.34f, -2000, -2}, {1.34f, 0, 0},    {1e30f, INT_MAX, INT_MAX}, {-1e30f, 5, INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServiceEmulation::ResourceCost(c.price, c.amount), c.cost) << c.price << " x " << c.amount;
}

// 500 units of fuel come to less than 1, and a charged purchase with no whole cost is refused.
// Suppressant answers "ok" with amount 0 instead. 100000 of fuel cost 134, leaving 366, and 10000
// of suppressant cost 5, leaving 361. With "funds" false the amount is granted without a charge or
// a check of the balance.
TEST_F(ServiceEmulationTest, FuelAndSuppressantPurchases) {
    auto buy = [](int amount, bool charge) { return JsonDict{{"amount", amount}, {"funds", charge}}; };
    Run({
        {"/buyfuel/", buy(500, false), R"({"status":"ok","funds":500,"amount":500})"},
        {"/buyfuel/", buy(500, true), R"({"status":"fail","error":"errAmount"})"},
        {"/buyfuel/", buy(0, true), R"({"status":"fail","error":"errAmount"})"},
        {"/buyfuel/", buy(100000, true), R"({"status":"ok","funds":366,"amount":100000})"},
        {"/buyfuel/", buy(300000, true), R"({"status":"fail","error":"errNoFunds"})"},
        {"/buysuppressant/", buy(1000, true), R"({"status":"ok","funds":366,"amount":0})"},
        {"/buysuppressant/", buy(-5, true), R"({"status":"ok","funds":366,"amount":0})"},
        {"/buysuppressant/", buy(10000, true), R"({"status":"ok","funds":361,"amount":10000})"},
        {"/buysuppressant/", buy(1000000, true), R"({"status":"fail","error":"errNoFunds"})"},
        {"/buysuppressant/", buy(1000000, false), R"({"status":"ok","funds":361,"amount":1000000})"},
    });
    // The login's fuel price, once the front end has copied it.
    LocalPlayer::Instance().FuelPrice = 1.235f;
    Run({{"/buyfuel/", buy(1000, true), R"({"status":"ok","funds":360,"amount":1000})"}});
}

// The base is 78.75 x category, plus one for each second under 60 x category. The bonus is applied
// before the single rounding: 227.5 x 1.5 = 341.25 gives 341, where rounding first would give 342.
// Negative seconds raise the time part: 157.5 + 220 = 377.5 gives 378.
TEST(ServiceEmulationRewardTest, FireRewardByCategoryTimeAndBonus) {
    struct Case {
        int category, seconds;
        float bonus;
        int reward;
    };
    const Case cases[] = {
        {2, 50, 0, 228},   // 157.5 + 70 = 227.5, a half to the even neighbour
        {2, 51, 0, 226},   // 226.5
        {2, 120, 0, 158},  // 157.5: no time bonus from 60 x category on
        {2, 500, 0, 158},   {1, 60, 0, 79},   {1, 0, 0, 139},    {4, 10, 0, 545}, {4, 240, 0, 315},
        {2, 50, 0.5f, 341}, {1, 120, 1, 158}, {2, -100, 0, 378}, {3, 0, 0, 416},  // 236.25 + 180
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServiceEmulation::FireReward(c.category, c.seconds, c.bonus), c.reward)
            << "category " << c.category << ", " << c.seconds << " s, bonus " << c.bonus;
}

TEST_F(ServiceEmulationTest, FireReports) {
    // The reward follows this stored time and not the "time" of 9 in the request: 50 seconds give
    // 228 per fire, so 500 becomes 728, 956 and 1184.
    catalogue->GetFireObjectDataNum(2)->SetExtinguishTime(50);
    gateway->AddLocalVehicle(1);
    auto fire = [](int nr, int vid) { return JsonDict{{"id", 1}, {"nr", nr}, {"vid", vid}, {"time", 9}}; };
    // "fires" counts for the vehicle named and "total_fires" for all of them, so the third report
    // gives 2 and 3.
    Run({
        {"/fire/", fire(2, 1), R"({"status":"ok","fires":1,"total_fires":1,"funds":728})"},
        {"/fire/", fire(2, 0), R"({"status":"ok","fires":1,"total_fires":2,"funds":956})"},
        {"/fire/", fire(2, 1), R"({"status":"ok","fires":2,"total_fires":3,"funds":1184})"},
        // No record for the vehicle: refused, but the reward stays credited.
        {"/fire/", fire(2, 2), R"({"status":"fail","error":"errVehicle"})"},
    });
    // 1184 plus the 228 of the refused report, which raised the balance but not the count of
    // fires.
    EXPECT_EQ(gateway->Funds(), 1412);
    EXPECT_EQ(gateway->Fires(), 3);

    // A number the fire table lacks: refused, nothing credited or counted.
    for (int nr : {3, 0, -1, 100}) {
        EXPECT_EQ(Answer("/fire/", fire(nr, 1)), R"({"status":"fail","error":"errFire"})") << nr;
        EXPECT_EQ(gateway->Funds(), 1412);
        EXPECT_EQ(gateway->Fires(), 3);
        EXPECT_EQ(gateway->GetLocalVehicle(1)->Fires(), 2);
    }
}

TEST_F(ServiceEmulationTest, DevTopUpStatsAndSaveRegistration) {
    auto dev = [](int vid, int fires, int funds) { return JsonDict{{"vid", vid}, {"fires", fires}, {"funds", funds}}; };
    // Sent twice below with vehicle 0, so its distance adds up to 3000. Stats for a vehicle
    // without a record, or that are not a dictionary, still answer "ok" and change no record.
    JsonDict stats{{"id", 1}, {"stats", JsonDict{{"distance", 1500}, {"vid", 0}}}};
    Run({
        {"/devadd/", dev(0, 4, 100), R"({"status":"ok","funds":600,"fires":4,"total_fires":4})"},
        {"/devadd/", dev(3, 4, 100), R"({"status":"fail","funds":700,"error":"errVehicle"})"},
        {"/stats/", stats, R"({"status":"ok","statserial":"statserial"})"},
        {"/stats/", stats, R"({"status":"ok","statserial":"statserial"})"},
        {"/stats/", JsonDict{{"stats", JsonDict{{"distance", 5}, {"vid", 9}}}},
         R"({"status":"ok","statserial":"statserial"})"},
        {"/stats/", JsonDict{{"stats", JsonList{1}}}, R"({"status":"ok","statserial":"statserial"})"},
        {"/save/", JsonDict{{"name", "Brandor I"}, {"uniqueid", "ABC"}, {"device", "x"}},
         R"({"status":"ok","name":"Brandor I","id":0,"uniqueid":"ABC","savekey":"savekey"})"},
    });
    EXPECT_EQ(JsonWriter::Write(gateway->SerializeVehicles()), "[[0,4,3000]]");
    // The top-up refused for vehicle 3 kept its 100 funds, as the 700 in its answer shows, but its
    // 4 fires were not counted.
    EXPECT_EQ(gateway->Fires(), 4);
}

TEST_F(ServiceEmulationTest, FundsAndCountsSaturateInsteadOfWrapping) {
    // Leaves room for 10 more, so the reward for the fire passes the limit and the balance stops
    // at INT_MAX.
    gateway->SetFunds(INT_MAX - 10);
    catalogue->GetFireObjectDataNum(4)->SetExtinguishTime(0);
    Run({
        {"/fire/", JsonDict{{"nr", 4}, {"vid", 0}}, R"({"status":"ok","fires":1,"total_fires":1,"funds":2147483647})"},
        {"/devadd/", JsonDict{{"vid", 0}, {"fires", INT_MAX}, {"funds", INT_MAX}},
         R"({"status":"ok","funds":2147483647,"fires":2147483647,"total_fires":2147483647})"},
    });
    // The lower end holds as well: 5 above INT_MIN, less 100, stops at INT_MIN. The request names
    // no fires, so the counts stay as they are.
    gateway->SetFunds(INT_MIN + 5);
    Run({{"/devadd/", JsonDict{{"vid", 0}, {"funds", -100}},
          R"({"status":"ok","funds":-2147483648,"fires":2147483647,"total_fires":2147483647})"}});
    gateway->SetFunds(0);
    // Together with the huge bonus this makes a reward far beyond an int before it is even added
    // to the balance.
    LocalPlayer::Instance().AdValue = INT_MAX;
    LocalPlayer::Instance().SetBonus(1e30f);
    Run({{"/rate/", {}, R"({"status":"ok","funds":2147483647})"}});
}

TEST_F(ServiceEmulationTest, WorksWithoutACatalogue) {
    // The old gateway goes with its object, so the pointer must be set again before anything uses
    // it.
    SceneObject::DestroyImmediate(&gateway->sceneObject());
    SceneObject* bare = SceneObject::Create("_GameData_");
    gateway = bare->AddComponent<APIManager>();
    // The new gateway needs its first frame too, as in SetUp.
    Engine::Frame(kDt);
    // Without a catalogue vehicles and fires cannot be looked up and are refused. An item has no
    // known price, so item 10, which costs 50 elsewhere, is free and the balance stays at 500.
    Run({
        {"/buyvehicle/", Item(1), R"({"status":"fail","error":"errVehicle"})"},
        {"/buyitem/", Item(10), R"({"status":"ok","funds":500,"itemid":10})"},
        {"/fire/", JsonDict{{"nr", 1}, {"vid", 0}}, R"({"status":"fail","error":"errFire"})"},
    });
}
