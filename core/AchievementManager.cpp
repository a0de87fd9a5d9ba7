/*
 * Feeds reported values to the achievements and records what they unlock. A value enters through
 * SetProgress or AddProgress, is stored in _progress and then goes to the key's listeners in _as.
 * A listener that completes calls back into UnlockAchievement or IncrementAchievement, which add
 * to _unlocked and, when signed in, inform the games service. Registration rebuilds the
 * achievement objects from _progress and _unlocked, so a save has to be read with DeSerialize
 * before Initialize to take effect there.
 */
#include "core/AchievementManager.h"

#include <cmath>
#include <limits>
#include <utility>

#include "core/GameAchievements.h"
#include "core/ServiceState.h"
#include "platform/engine/Log.h"
#include "platform/math/Mathf.h"
#include "platform/services/GamesServices.h"

namespace {
constexpr std::string_view kProgressKey = "升级";
constexpr std::string_view kUnlockedKey = "解锁";

std::shared_ptr<AchievementManager>& Slot() {
    static std::shared_ptr<AchievementManager> manager;
    return manager;
}
}  // namespace

AchievementManager& AchievementManager::Instance() {
    auto& manager = Slot();
    if (!manager) manager = std::make_shared<AchievementManager>();
    return *manager;
}

void AchievementManager::ResetInstance() { Slot().reset(); }

int AchievementManager::ToInt(const JsonValue& value) {
    switch (value.Kind()) {
        case JsonKind::Bool:
            return *value.GetBool() ? 1 : 0;
        case JsonKind::Int:
            return *value.GetInt();
        case JsonKind::Long:
            return ServiceState::Saturate(*value.GetLong());
        case JsonKind::Float:
            return Mathf::RoundToInt(*value.GetFloat());
        case JsonKind::Double: {
            const double d = Mathf::RoundHalfEven(*value.GetDouble());
            // NaN has to be caught first: it fails both range comparisons below, and casting it to
            // int is undefined. A value such as 3e9 stops at 2147483647 for the same reason.
            if (std::isnan(d)) return 0;
            if (d >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
            if (d <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
            return static_cast<int>(d);
        }
        case JsonKind::String:
            return QVTools::GetInt(value);
        default:
            return 0;
    }
}

// --- Registration --------------------------------------------------------------------------

void AchievementManager::Initialize(bool services) {
    _services = services;
    // Signed out, or with the service's records already cached, there is nothing to wait for.
    if (!services || !_acache.empty()) {
        Register();
        _initialized = true;
        return;
    }
    if (_loading) return;  // the answer on its way registers
    // Set before the call, because the answer is what clears it again.
    _loading = true;
    // A weak pointer lets a late answer find the manager gone and do nothing. It works only while
    // a shared_ptr owns the manager, as the one in Slot() does.
    std::weak_ptr<AchievementManager> self = weak_from_this();
    GamesServices::Current()->LoadAchievements(
        [self](GamesServices::Status, const std::vector<GamesServicesAchievement>& records) {
            if (auto manager = self.lock()) manager->OnAchievementsLoaded(records);
        });
}

void AchievementManager::OnAchievementsLoaded(const std::vector<GamesServicesAchievement>& records) {
    _loading = false;
    for (const GamesServicesAchievement& r : records) _acache[r.id] = r;
    Log::Info("AchievementManager " + std::to_string(records.size()) + " achievements loaded!");
    Register();
    _initialized = true;
}

void AchievementManager::Register() {
    // Both lists are emptied first, so registering again replaces the achievements instead of
    // adding a second set.
    _as.clear();
    _all.clear();
    GameAchievements::RegisterAchievements(*this);
}

void AchievementManager::Add(std::shared_ptr<Achievement> a) {
    if (!a) return;
    _all.push_back(a);
    if (a->Unlocked()) {
        // Reported to the service again at every registration; it listens to nothing.
        a->UnlockAchievement();
        return;
    }
    for (const std::string& key : a->Keys()) {
        auto& listeners = _as[key];
        // Replays the saved value through the achievement's own rule. If the service counted 40
        // steps and the save holds 45, an incremental achievement starts at 40 and sends the
        // missing 5 here. The value is copied, so a rule that writes progress cannot change it
        // midway.
        if (const JsonValue* stored = _progress.Find(key)) a->Initialize(key, JsonValue(*stored));
        // With several keys the last one may complete it; it then stays listed under the earlier
        // keys, where its completed flag makes further reports do nothing.
        if (a->Unlocked())
            UnlockAchievement(*a);
        else
            listeners.push_back(a);
    }
}

// --- Progress ------------------------------------------------------------------------------

void AchievementManager::SetProgress(std::string_view key, JsonValue args) {
    // Stored before reporting, so a listener that reads the progress back already sees the new
    // value.
    _progress.Set(key, args);
    auto it = _as.find(key);
    if (it == _as.end()) return;
    // A copy: a report may re-enter (an unlock handler reporting more) or re-register.
    const std::vector<std::shared_ptr<Achievement>> listeners = it->second;
    for (const auto& listener : listeners) {
        listener->Report(key, args);
        if (_unlockCallback && listener->Unlocked()) _unlockCallback(QVObject(listener.get()));
    }
}

void AchievementManager::AddProgress(std::string_view key, int value) {
    // A stored 7 plus 3 reports 10. The sum is made in 64 bits and clamped, so a huge total stays
    // at the limit instead of wrapping to a negative one.
    if (const JsonValue* stored = _progress.Find(key))
        value = ServiceState::Saturate(static_cast<long long>(value) + ToInt(*stored));
    SetProgress(key, JsonValue(value));
}

void AchievementManager::AddProgress(std::string_view key, float value) {
    // Added as doubles and narrowed to float only at the end, which keeps a fraction that the
    // whole-number overload would round away.
    if (const JsonValue* stored = _progress.Find(key))
        value = JsonValue(stored->AsDouble() + static_cast<double>(value)).AsFloat();
    SetProgress(key, JsonValue(value));
}

void AchievementManager::TrackProgress(std::string_view key, JsonValue args) { _progress.Set(key, std::move(args)); }

int AchievementManager::GetIntProgress(std::string_view key) const {
    const JsonValue* stored = _progress.Find(key);
    return stored ? ToInt(*stored) : 0;
}

// --- Unlocks and steps ---------------------------------------------------------------------

bool AchievementManager::IsUnlockedId(std::string_view id) const {
    // Null entries restored from a damaged save hold no text and so match no id.
    for (const JsonValue& v : _unlocked)
        if (const std::string* s = v.GetString(); s && *s == id) return true;
    return false;
}

void AchievementManager::LocalUnlock(const std::string& id) {
    // Keeps each id from being added twice, since registration reports unlocked achievements
    // again.
    if (!IsUnlockedId(id)) _unlocked.Add(id);
}

void AchievementManager::UnlockAchievement(Achievement& a) {
    LocalUnlock(a.ID());
    if (_services) GamesServices::Current()->UnlockAchievement(a.ID(), {});
}

void AchievementManager::IncrementAchievement(Achievement& a, int steps, int current, int total) {
    // 3 steps on a current 47 reach a total of 50 and unlock it locally, signed in or not.
    if (static_cast<long long>(steps) + current >= total) LocalUnlock(a.ID());
    if (_services) GamesServices::Current()->IncrementAchievement(a.ID(), steps, {});
}

int AchievementManager::GetAchievementProgress(const Achievement& a) const {
    // Signed out, the stored value of the main key stands in for the service's step count.
    if (!_services) return a.Keys().empty() ? 0 : GetIntProgress(a.Keys()[0]);
    const GamesServicesAchievement* record = GetAchievement(a.ID());
    if (!record) {
        Log::Error("AchievementManager missing achievement '" + a.ID() + "'");
        return 0;
    }
    return record->currentSteps;
}

const GamesServicesAchievement* AchievementManager::GetAchievement(std::string_view id) const {
    // The returned pointer refers into the cache and is valid until Clear empties it.
    auto it = _acache.find(id);
    return it == _acache.end() ? nullptr : &it->second;
}

// --- Save sub-document ---------------------------------------------------------------------

JsonDict AchievementManager::Serialize() const {
    JsonDict d;
    // An empty part is left out, and DeSerialize then keeps whatever it already had for that part.
    if (!_progress.empty()) d.Set(kProgressKey, _progress.Copy());
    if (!_unlocked.empty()) d.Set(kUnlockedKey, _unlocked.Copy());
    return d;
}

void AchievementManager::DeSerialize(const JsonDict& d) {
    if (d.IsNull()) return;
    if (const JsonValue* progress = d.Find(kProgressKey); progress && progress->IsDict()) {
        const JsonDict source = progress->AsDict();
        // Filled as a new dictionary, so later progress writes do not land in the caller's
        // document.
        JsonDict restored;
        for (const auto& [key, value] : source) restored.Set(key, value);
        _progress = restored;
    }
    if (const JsonValue* unlocked = d.Find(kUnlockedKey); unlocked && unlocked->IsList()) {
        JsonList restored;
        for (const JsonValue& v : unlocked->AsList()) restored.Add(v.IsString() ? v : JsonValue());
        _unlocked = restored;
    }
}

void AchievementManager::Clear() {
    // The achievement objects in _all stay until the next Register, but with _as empty no report
    // reaches them. The emptied cache makes the next signed-in Initialize load the service's
    // records again.
    _progress = JsonDict();
    _unlocked = JsonList();
    _acache.clear();
    _as.clear();
}

// --- Views ---------------------------------------------------------------------------------

Achievement* AchievementManager::FindByName(std::string_view name) const {
    // The first match in registration order wins; the manager gives up its hold on the object at
    // the next Register, so the pointer should not be kept.
    for (const auto& a : _all)
        if (a->Name() == name) return a.get();
    return nullptr;
}

std::vector<std::string> AchievementManager::UnlockedIds() const {
    std::vector<std::string> ids;
    for (const JsonValue& v : _unlocked) ids.push_back(v.AsString());
    return ids;
}

std::vector<Achievement*> AchievementManager::Listeners(std::string_view key) const {
    std::vector<Achievement*> out;
    // Uses find rather than indexing, so asking about an unknown key adds no empty list.
    if (auto it = _as.find(key); it != _as.end())
        for (const auto& a : it->second) out.push_back(a.get());
    return out;
}
