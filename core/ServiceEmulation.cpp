/*
 * Answers the game's service requests locally. Answer matches the URL against known path parts and
 * calls one rule, which reads its arguments from the request, changes the service state and
 * returns a dictionary that is written out as JSON. A Rules object lives for one call and refers
 * to data owned elsewhere, so what lasts between requests is kept in the state, the vehicles and
 * the achievements. Purchases compare the funds with the price before taking anything, and replies
 * that carry a balance show it after the change.
 */
#include "core/ServiceEmulation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/AccessoryProperties.h"
#include "core/AchievementManager.h"
#include "core/GameDataProperties.h"
#include "core/LocalPlayer.h"
#include "core/PaintProperties.h"
#include "core/QVTools.h"
#include "core/ServiceState.h"
#include "core/VehicleProperties.h"
#include "platform/engine/SceneObject.h"
#include "platform/json/JsonWriter.h"
#include "platform/math/Mathf.h"

namespace {
// The bundle: the pair 712 and 713 brings 801 with it.
constexpr int kBundleFirst = 712;
constexpr int kBundleSecond = 713;
constexpr int kBundleGift = 801;

// Converting a double outside the int range is undefined in C++, so NaN and both ends are handled
// before the cast. 12.9 gives 12 and -12.9 gives -12.
int TruncateToInt(double d) {
    if (std::isnan(d)) return 0;
    if (d >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (d <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(d);  // toward zero
}

JsonDict Ok() { return JsonDict{{"status", "ok"}}; }

// A null `error` leaves the key out, so the answer holds the failed status alone.
JsonDict Fail(const char* error) {
    JsonDict a{{"status", "fail"}};
    if (error) a.Set("error", error);
    return a;
}

JsonList ItemList(const ServiceState& state) {
    JsonList list;
    for (int id : state.Items()) list.Add(id);
    return list;
}

class Rules {
public:
    Rules(const JsonDict& d, ServiceState& state, LocalPlayer& player, GameDataProperties* catalogue)
        : _d(d), _s(state), _player(player), _catalogue(catalogue) {}

    int Int(std::string_view key) const { return QVTools::GetDictInt(key, _d); }

    // Rule A.
    JsonDict BuyVehicle() {
        const int id = Int("itemid");
        VehicleProperties* vehicle = FindVehicle(id);
        if (!vehicle) return Fail("errVehicle");
        // Buying an owned vehicle again succeeds without a charge, and without counting towards
        // the achievement a second time.
        if (vehicle->Owned()) return Ok();
        if (_s.Funds() < vehicle->Price) return NoFunds(id);
        // Widened before the minus sign, because negating the smallest int would overflow.
        _s.AddFunds(-static_cast<long long>(vehicle->Price));
        vehicle->SetOwned(true);
        AchievementManager::Instance().AddProgress("vehicles", 1);
        _s.AddLocalVehicle(id);
        return FundsAndItem(id);
    }

    // Rule B.
    JsonDict BuyItem() {
        const int id = Int("itemid");
        const int price = _catalogue ? _catalogue->GetItemPrice(id) : 0;
        ItemProperties* item = _catalogue ? _catalogue->GetItem(id) : nullptr;
        if (auto* paint = dynamic_cast<PaintProperties*>(item)) {
            // The custom colour is sold again, at full price, each time it is bought.
            auto* vehicle = paint->GetComponentInParent<VehicleProperties>();
            // Removing the id makes the ownership test below fail, so the purchase goes on to the
            // charge. The funds are tested here too; otherwise a player short of funds would lose
            // the colour and then be refused.
            if (vehicle && vehicle->CustomPaint.get() == paint && _s.Funds() >= price) {
                _s.RemoveItem(id);
                AchievementManager::Instance().SetProgress("color", true);
            }
        }
        if (_s.IsItem(id)) return Ok();
        if (_s.Funds() < price) return NoFunds(id);
        _s.AddFunds(-static_cast<long long>(price));
        _s.AddItem(id);
        // Tested after the new id is added, so the pair completes in either order. The gift is not
        // charged, and the last test keeps it from being added twice.
        if (_s.IsItem(kBundleFirst) && _s.IsItem(kBundleSecond) && !_s.IsItem(kBundleGift)) _s.AddItem(kBundleGift);
        if (auto* accessory = dynamic_cast<AccessoryProperties*>(item);
            accessory && accessory->Type == AccessoryType::eBeacons)
            AchievementManager::Instance().SetProgress("beacons", true);
        return FundsAndItem(id);
    }

    // Rule C: the login refunds owned engines, then tells the game what the service holds.
    JsonDict Introduce() {
        if (_catalogue) {
            for (const Ref<VehicleProperties>& ref : _catalogue->Vehicles()) {
                VehicleProperties* vehicle = ref.get();
                if (!vehicle) continue;
                for (const Ref<EngineProperties>& engine : vehicle->Engines()) {
                    // Engines without a positive id are passed over. Removing the id after the
                    // refund keeps the next login from paying for it again.
                    if (!engine || engine->ID <= 0 || !_s.IsItem(engine->ID)) continue;
                    _s.AddFunds(engine->Price);
                    _s.RemoveItem(engine->ID);
                }
            }
        }
        // The answer is built after the refunds, so its funds and item list already include them.
        JsonDict a = Ok();
        a.Set("funds", _s.Funds());
        // The same count that Fire reports as "total_fires".
        a.Set("jobs", _s.Fires());
        a.Set("token", "token");
        a.Set("advalue", 200);
        a.Set("fuelprice", 1.235f);
        a.Set("statserial", "statserial");
        a.Set("secure", true);
        a.Set("timeofday", 0.25f);
        a.Set("daylength", 1200);
        a.Set("savekey", "savekey");
        a.Set("items", ItemList(_s));
        a.Set("vehicles", _s.SerializeVehicles());
        return a;
    }

    JsonDict GetSave() {
        JsonDict a = Ok();
        a.Set("savekey", "savekey");
        return a;
    }

    JsonDict Save() {
        JsonDict a = Ok();
        // The name and the unique id are echoed as they were sent, and left out when the request
        // lacks them.
        if (const JsonValue* name = _d.Find("name")) a.Set("name", *name);
        a.Set("id", 0);
        if (const JsonValue* uid = _d.Find("uniqueid")) a.Set("uniqueid", *uid);
        a.Set("savekey", "savekey");
        return a;
    }

    JsonDict Stats() {
        if (const JsonValue* stats = _d.Find("stats"); stats && stats->IsDict()) {
            const JsonDict sd = stats->AsDict();
            // An unknown vehicle id, like missing stats, changes nothing and still gets an ok
            // answer.
            if (LocalVehicle* v = _s.GetLocalVehicle(QVTools::GetDictInt("vid", sd)))
                v->SetDistance(ServiceState::Saturate(static_cast<long long>(v->Distance()) +
                                                      QVTools::GetDictInt("distance", sd)));
        }
        JsonDict a = Ok();
        a.Set("statserial", "statserial");
        return a;
    }

    JsonDict Rate() {
        // The bonus applies to five times the ad value: with a value of 200 and a bonus of 0.5,
        // 1000 becomes 1500.
        const int five = ServiceState::Saturate(5LL * _player.AdValue);
        _s.AddFunds(ServiceEmulation::Reward(static_cast<float>(five), _player.Bonus()));
        return Funds();
    }

    JsonDict Ad() {
        _s.AddFunds(AdReward());
        JsonDict a = Funds();
        a.Set("token", "token");
        return a;
    }

    // Rule D.
    JsonDict Pay() {
        const int amount = Int("amount");
        // A negative amount would pass the funds test and then raise the balance. Zero is accepted
        // and changes nothing.
        if (amount < 0) return Fail(nullptr);
        if (_s.Funds() < amount) return Fail("errNoFunds");
        _s.AddFunds(-static_cast<long long>(amount));
        JsonDict a = Funds();
        a.Set("token", "token");
        return a;
    }

    JsonDict Offer() {
        const int type = Int("type");
        // Type 1 is the one that pays; other types get the unchanged balance back.
        if (type == 1) _s.AddFunds(AdReward());
        JsonDict a = Ok();
        a.Set("type", type);
        a.Set("funds", _s.Funds());
        return a;
    }

    // Rule E.
    JsonDict BuyResource(float price, bool fuel) {
        int amount = Int("amount");
        // Without a true "funds" flag nothing is charged, and the amount is returned as requested.
        if (!QVTools::GetDictBool("funds", _d)) return FundsAndAmount(amount);
        const int cost = ServiceEmulation::ResourceCost(price, amount);
        // A cost that truncates to 0 buys nothing. At a price of 1.235 per 1000, an amount of 500
        // costs 0.6175, thus 0, while 2000 costs 2. Fuel then reports an error; the other resource
        // answers ok with amount 0.
        if (cost < 1) amount = 0;
        if (cost < 1 || amount < 1) return fuel ? Fail("errAmount") : FundsAndAmount(amount);
        if (_s.Funds() < cost) return Fail("errNoFunds");
        _s.AddFunds(-static_cast<long long>(cost));
        return FundsAndAmount(amount);
    }

    // Rule F.
    JsonDict Fire() {
        // Without a catalogue or a matching site the request fails before any funds or counters
        // change.
        std::shared_ptr<FireObjectData> site = _catalogue ? _catalogue->GetFireObjectDataNum(Int("nr")) : nullptr;
        if (!site) return Fail("errFire");
        _s.AddFunds(ServiceEmulation::FireReward(site->Category, site->ExtinguishTime(), _player.Bonus()));
        LocalVehicle* v = _s.GetLocalVehicle(Int("vid"));
        if (!v) return Fail("errVehicle");  // the reward stays credited
        _s.AddFires(1);
        // The vehicle's own count rises along with the service total, and the answer carries both.
        v->SetFires(ServiceState::Saturate(static_cast<long long>(v->Fires()) + 1));
        JsonDict a = Ok();
        a.Set("fires", v->Fires());
        a.Set("total_fires", _s.Fires());
        a.Set("funds", _s.Funds());
        return a;
    }

    // Rule G.
    JsonDict DevAdd() {
        _s.AddFunds(Int("funds"));
        // Taken after the funds are added and before the vehicle is looked up, so the failure
        // answer below also shows the new balance.
        JsonDict a = Funds();
        LocalVehicle* v = _s.GetLocalVehicle(Int("vid"));
        if (!v) {
            a.Set("status", "fail");
            a.Set("error", "errVehicle");
            return a;
        }
        const int fires = Int("fires");
        _s.AddFires(fires);
        v->SetFires(ServiceState::Saturate(static_cast<long long>(v->Fires()) + fires));
        a.Set("fires", v->Fires());
        a.Set("total_fires", _s.Fires());
        return a;
    }

private:
    // The catalogue vehicle with exactly this id; the id map sends unknown ids to vehicle 0.
    VehicleProperties* FindVehicle(int id) {
        // Negative ids must be refused before the cast below, which would turn them into huge
        // unsigned numbers.
        if (!_catalogue || id < 0) return nullptr;
        const std::size_t count = _catalogue->Vehicles().size();
        if (static_cast<std::size_t>(id) > count) return nullptr;
        VehicleProperties* vehicle = _catalogue->GetVehicle(id);
        // Comparing the ids catches the fallback to vehicle 0, so an unknown id cannot buy that
        // vehicle by accident.
        return vehicle && vehicle->ID == id ? vehicle : nullptr;
    }

    int AdReward() const { return ServiceEmulation::Reward(static_cast<float>(_player.AdValue), _player.Bonus()); }

    JsonDict Funds() const {
        JsonDict a = Ok();
        a.Set("funds", _s.Funds());
        return a;
    }
    JsonDict FundsAndItem(int id) const {
        JsonDict a = Funds();
        a.Set("itemid", id);
        return a;
    }
    // Unlike the plain errNoFunds of Pay and BuyResource, this one also returns the current
    // balance and the item id.
    JsonDict NoFunds(int id) const {
        JsonDict a = Fail("errNoFunds");
        a.Set("funds", _s.Funds());
        a.Set("itemid", id);
        return a;
    }
    JsonDict FundsAndAmount(int amount) const {
        JsonDict a = Funds();
        a.Set("amount", amount);
        return a;
    }

    const JsonDict& _d;
    ServiceState& _s;
    LocalPlayer& _player;
    GameDataProperties* _catalogue;
};
}  // namespace

// The bonus is a fraction added to 1: 200 with a bonus of 0.25 gives 250.
int ServiceEmulation::Reward(float x, float bonus) { return Mathf::RoundToInt((1.0f + bonus) * x); }

int ServiceEmulation::FireReward(int category, int seconds, float bonus) {
    const float c = static_cast<float>(category);
    // Each category allows 60 seconds, and every second left over adds 1. Category 2 put out in 50
    // seconds gives 157.5 + 70 = 227.5, and a bonus of 0.2 makes it 273. A slower time gives no
    // deduction, since the part stops at 0.
    const long long quick = std::max(0LL, 60LL * category - seconds);
    const float base = 78.75f * c + static_cast<float>(quick);
    return Mathf::RoundToInt(base * (1.0f + bonus));
}

int ServiceEmulation::ResourceCost(float pricePer1000, int amount) {
    const float product = pricePer1000 * static_cast<float>(amount);
    // Cut toward zero, not rounded, so a fraction of a unit is never charged.
    return TruncateToInt(static_cast<double>(product) / 1000.0);
}

std::optional<std::string> ServiceEmulation::Answer(std::string_view url, const JsonDict& d, ServiceState& state,
                                                    LocalPlayer& player, GameDataProperties* catalogue) {
    // A null request becomes an empty one, whose missing keys read as defaults. It must outlive
    // `rules`, which keeps a reference to it.
    const JsonDict request = d.IsNull() ? JsonDict() : d;
    Rules rules(request, state, player, catalogue);
    // The slashes are part of the match, so "/save/" does not match "/getsave/", nor "/ad/" match
    // "/devadd/". The first match in the chain wins, and a URL that matches none gives no answer
    // and leaves the state alone.
    auto has = [url](std::string_view path) { return url.find(path) != std::string_view::npos; };

    JsonDict answer = JsonDict::Null();
    if (has("/buyvehicle/"))
        answer = rules.BuyVehicle();
    else if (has("/buyitem/"))
        answer = rules.BuyItem();
    else if (has("/introduce/"))
        answer = rules.Introduce();
    else if (has("/getsave/"))
        answer = rules.GetSave();
    else if (has("/putsave/"))
        answer = Ok();
    else if (has("/save/"))
        answer = rules.Save();
    else if (has("/stats/"))
        answer = rules.Stats();
    else if (has("/rate/"))
        answer = rules.Rate();
    else if (has("/ad/"))
        answer = rules.Ad();
    else if (has("/pay/"))
        answer = rules.Pay();
    else if (has("/offer/"))
        answer = rules.Offer();
    else if (has("/buyfuel/"))
        answer = rules.BuyResource(player.FuelPrice, true);
    else if (has("/fire/"))
        answer = rules.Fire();
    else if (has("/devadd/"))
        answer = rules.DevAdd();
    else if (has("/buysuppressant/"))
        answer = rules.BuyResource(player.SuppressantPrice, false);
    else
        return std::nullopt;
    return JsonWriter::Write(answer);
}
