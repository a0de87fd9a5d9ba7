#pragma once
#include <array>
#include <memory>
#include <vector>

#include "core/QVTools.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Timer.h"
#include "world/MaterialMap.h"
#include "world/VXClimateData.h"
#include "world/VXMaterialSwap.h"

class Camera;
class Light;
class Material;
class ParticleSystem;

// The day clock, the lighting and the weather of the world scene.
//
// Time of day is a fraction of a day: 0 and 1 are midnight, 0.5 midday; it is night at 0.2 or
// less and at 0.8 or more. The lighting comes from a ring of key frames (DayClimate, ascending in
// time; the step from the last back to the first wraps past midnight), blended for the current
// time and applied to the sun, the ambient light, the fog, the sky tint and the main camera's far
// clip. At night the night material set is applied. Everything is recomputed once a second in
// the tick, never per frame.
//
// Weather: rain or snow starts and stops at random (a roll every 45 to 90 seconds while CanRain)
// or on SwitchRain; while it falls or fades, its weather key frame is blended into the lighting
// and its particle system runs at the blend's strength. Effect zones (VXEffectTrigger, through
// VXEffectManager) tell whether the player is outdoors and whether the place has snow. Every
// change is announced on RainCallback with [rain falls, outdoors].
class VXClimate : public Behaviour {
public:
    VXClimate();

    // Scene data.
    Ref<Light> SunLight;
    Ref<Camera> MainCam;
    std::vector<std::shared_ptr<VXClimateData>> DayClimate;  // at least one key frame
    float DayLength = 1200;  // real seconds per day; 100000 or more stops the clock
    float DaySpeed = 1;      // factor on the clock's step by day (strictly between 0.2 and 0.8)
    float StartTime = 0.25f;
    std::vector<MaterialMap> NightMatMaps;
    std::vector<MaterialMap> SnowMatMaps;
    std::shared_ptr<VXClimateData> RainData;
    std::shared_ptr<VXClimateData> SnowData;
    bool CanRain = true;
    float RainTransitionTime = 5;  // seconds of a blend in or out
    float RainProbability = 0.2f;  // chance per roll that it starts; twice this that it stops
    std::array<Ref<ParticleSystem>, 2> Effects;  // 0 snow, 1 rain; filled on the first frame

    // Kept up to date for readers.
    float TimeOfDay = 0;

    static constexpr float kStoppedDayLength = 100000;

    // The climate made last; never cleared, so it reads none once that climate is gone.
    static VXClimate* Instance() { return _instance.get(); }

    // Night: time of day at most 0.2 or at least 0.8 (from TimeOfDay, whatever the materials).
    bool Night() const { return IsNight(TimeOfDay); }
    static bool IsNight(float timeOfDay) { return timeOfDay <= 0.2f || timeOfDay >= 0.8f; }
    bool Snow() const { return _issnow; }
    bool Outside() const { return _isOutside; }
    // Precipitation of the current kind is falling (also while it fades in).
    bool Precipitation() const { return _israining; }
    // The present weather strength, 0 to 1.
    float RateMultiplier() const { return _rateMultiplier; }

    QVTools::CallbackArg RainCallback() const { return _onRainStateChanged; }
    void SetRainCallback(QVTools::CallbackArg callback) { _onRainStateChanged = std::move(callback); }

    // Jumps the clock to t (0..1) and applies the lighting at once.
    void SetTime(float t);
    void Pause();
    void Resume();
    // The tick: advances the clock, blends and applies the lighting, arms the next tick.
    void OnTime();
    // After the world manager copied each Override into its Base: the overrides become the day
    // and no-snow looks of the maps that target such a base.
    void UpdateMaterials(const std::vector<VXMaterialSwap>& swap);
    // Blends two key frames into res (a new record when res is none) and returns it; t clamped.
    static std::shared_ptr<VXClimateData> Interpolate(const VXClimateData& from, const VXClimateData& to, float t,
                                                      std::shared_ptr<VXClimateData> res = nullptr);
    void SetClimate(const VXClimateData& from, const VXClimateData& to);
    void UpdateNightMaterials(bool night) { MaterialMap::Apply(NightMatMaps, night); }

    // Weather.
    void SwitchRain();
    void PrepareWeather();                    // the periodic roll
    void OnEffectChanged(const QVObject& arg);  // a zone message [effect number, outdoors]
    void SetSnowWeather(bool snow) { MaterialMap::Apply(SnowMatMaps, snow); }
    void SetState(bool snow, bool outside);

    // The lighting last applied and the current segment, for readers and tests.
    const VXClimateData& Current() const { return *_current; }
    const std::shared_ptr<VXClimateData>& From() const { return _from; }
    const std::shared_ptr<VXClimateData>& To() const { return _to; }
    bool TickPending() const { return _timeTimer.IsActive(); }
    bool RollPending() const { return _rainTimer.IsActive(); }
    float RollDelay() const { return _rollDelay; }  // seconds from arming to the pending roll

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    void BuildRing();
    void UpdateNight();
    // A segment that has nowhere to go before midnight moves on: the wrap segment while the
    // clock already stands past midnight.
    void MoveOn();
    void StartWeather();
    void WeatherStep();
    void SendRainState();
    void SetEmissionRates();
    void ArmRoll(float base);
    void ApplyCurrent();

    std::shared_ptr<Material> _sky;
    float _time = 0;
    std::shared_ptr<VXClimateData> _from, _to;
    std::shared_ptr<VXClimateData> _current;
    bool _night = false;
    TimerHandle _timeTimer;

    bool _israining = false;
    bool _issnow = false;
    bool _isOutside = true;
    std::shared_ptr<VXClimateData> _activeWeatherData;
    float _rainTransition = 0;  // engine time at which the running blend began
    bool _blending = false;      // a blend runs (kept apart: a blend may begin at time 0)
    std::shared_ptr<VXClimateData> _transitionData;
    std::shared_ptr<VXClimateData> _scratch;
    float _rateMultiplier = 0;
    std::array<float, 2> _effectEmissionRate{0, 0};
    TimerHandle _rainTimer;
    float _rollDelay = 0;
    QVTools::CallbackArg _onRainStateChanged;

    static inline Ref<VXClimate> _instance;
};
