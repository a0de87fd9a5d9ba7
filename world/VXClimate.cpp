/*
 * Drives the day clock and the weather with two chains of one-shot timers. OnTime advances the
 * time and calls SetClimate, which blends the current segment's two frames into _current, lets
 * WeatherStep mix the precipitation over it and has ApplyCurrent pass the result to the engine.
 * Rolls, SwitchRain and zone messages set flags and, where a blend is due, snapshot _current into
 * _transitionData; the lighting follows at the next SetClimate. Awake links the ring before it
 * sets the time, because SetTime and OnTime walk Next and Prev.
 */
#include "world/VXClimate.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "world/VXEffectManager.h"

namespace {

constexpr float kTick = 1.0f;          // seconds between two ticks
constexpr float kSunThreshold = 0.05f;  // at or below this the sun is switched off
constexpr float kPlayThreshold = 0.1f;  // weather strength above which its particles play

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

VXClimate::VXClimate()
    : RainData(std::make_shared<VXClimateData>()),
      SnowData(std::make_shared<VXClimateData>()),
      _current(std::make_shared<VXClimateData>()),
      _transitionData(std::make_shared<VXClimateData>()),
      _scratch(std::make_shared<VXClimateData>()) {}

void VXClimate::Awake() {
    _instance = this;
    BuildRing();
    // Fetched before SetTime, whose ApplyCurrent already tints it.
    _sky = RenderSettings::skybox;
    if (!DayClimate.empty()) SetTime(StartTime);
}

void VXClimate::BuildRing() {
    const std::size_t n = DayClimate.size();
    for (std::size_t i = 0; i < n; ++i) {
        DayClimate[i]->SetNext(DayClimate[(i + 1) % n]);
        // Adding n before subtracting keeps the unsigned index from wrapping: with three frames,
        // frame 0 gets (0 + 3 - 1) % 3 = 2. A single frame is linked to itself.
        DayClimate[i]->SetPrev(DayClimate[(i + n - 1) % n]);
    }
}

void VXClimate::Start() {
    StartWeather();
    // One chain of ticks: a Resume before the first frame may have started one already.
    Timer::Cancel(_timeTimer);
    _timeTimer = Timer::Once(kTick, [this] { OnTime(); }, this);
}

void VXClimate::SetTime(float t) {
    if (DayClimate.empty()) return;
    _time = t;
    // Nearest frame; on a tie the earlier one in the array stays.
    std::shared_ptr<VXClimateData> nearest = DayClimate.front();
    for (const auto& frame : DayClimate)
        if (std::fabs(frame->time - t) < std::fabs(nearest->time - t)) nearest = frame;
    // With frames at 0.25, 0.5 and 0.75, t = 0.4 is nearest to 0.5 but lies before it, so the
    // segment is 0.25 to 0.5.
    if (t >= nearest->time) {
        _from = nearest;
        _to = nearest->Next();
    } else {
        _to = nearest;
        _from = nearest->Prev();
    }
    MoveOn();
    TimeOfDay = _time;
    UpdateNight();
    SetClimate(*_from, *_to);
}

void VXClimate::MoveOn() {
    // The wrap segment (last frame back to the first) moves on when the time passes 1. A clock
    // that stands past midnight already, before the first frame, would never get there and keep
    // the last frame's lighting all day: it belongs to the segment that starts at the first frame.
    if (_from != _to && _from->time >= _to->time && _time < _from->time) {
        // Same frames, t = 0.1: the segment found is 0.75 to 0.25 and becomes 0.25 to 0.5. The
        // factor is then negative and clamped to 0, so the 0.25 frame holds until its time comes.
        _from = _to;
        _to = _from->Next();
    }
}

void VXClimate::OnTime() {
    if (DayClimate.empty()) return;
    if (DayLength < kStoppedDayLength) {
        // One tick's share of a day. It counts on ticks one second apart, as kTick is not
        // multiplied in: a DayLength of 1200 takes 1200 ticks at DaySpeed 1.
        float step = 1.0f / DayLength;
        if (TimeOfDay > 0.2f && TimeOfDay < 0.8f) step *= DaySpeed;
        _time += step;
        bool moved = false;
        if (_from->time < _to->time) {
            moved = _time > _to->time;
        } else if (_time > 1) {
            _time -= 1;
            moved = true;
        }
        if (moved) {
            _from = _to;
            _to = _from->Next();
            Log::Info(_from->ToString() + " - " + _to->ToString());
        }
        TimeOfDay = _time;
        UpdateNight();
    }
    // Also runs with the clock stopped, because weather blends advance only through here.
    SetClimate(*_from, *_to);
    _timeTimer = Timer::Once(kTick, [this] { OnTime(); }, this);
}

void VXClimate::UpdateNight() {
    const bool night = IsNight(TimeOfDay);
    // Swaps materials only when the night begins or ends; _night starts false, so the day look is
    // taken as already in place.
    if (night == _night) return;
    _night = night;
    UpdateNightMaterials(night);
}

void VXClimate::Pause() {
    Timer::Cancel(_timeTimer);
    // The emptied handle is what lets Resume start the chain again.
    _timeTimer = {};
}

void VXClimate::Resume() {
    // Ticks at once, and only when no chain is running: a second chain would double the clock's
    // speed.
    if (!_timeTimer) OnTime();
}

void VXClimate::SetClimate(const VXClimateData& from, const VXClimateData& to) {
    const float end = to.time > from.time ? to.time : 1.0f;
    // A frame at exactly 1 leaves the wrap segment no length: it is at its end.
    const float span = end - from.time;
    // Example for a wrap segment from 0.75: end is 1, so at 0.9 the factor is 0.15 / 0.25 = 0.6.
    const float factor = span > 0 ? (_time - from.time) / span : 1.0f;
    Interpolate(from, to, factor, _current);
    // Works on the fresh day blend in _current, so weather does not pile up from tick to tick; it
    // must come before ApplyCurrent.
    WeatherStep();
    ApplyCurrent();
}

void VXClimate::ApplyCurrent() {
    const VXClimateData& c = *_current;
    if (Light* sun = SunLight.get()) {
        if (c.SunIntensity > kSunThreshold) {
            sun->intensity = c.SunIntensity;
            sun->color = c.SunColor;
            sun->transform().SetRotation(Quaternion::Euler(c.SunAngle));
            sun->SetEnabled(true);
        } else {
            sun->SetEnabled(false);
        }
    }
    RenderSettings::ambientLight = c.AmbientColor;
    RenderSettings::fogColor = c.FogColor;
    RenderSettings::fogStartDistance = c.FogStart;
    RenderSettings::fogEndDistance = c.FogEnd;
    if (_sky) _sky->SetColor("_Color", c.SkyColor);
    if (Camera* cam = MainCam.get()) cam->farClipPlane = c.CameraFarClip;
}

std::shared_ptr<VXClimateData> VXClimate::Interpolate(const VXClimateData& from, const VXClimateData& to, float t,
                                                      std::shared_ptr<VXClimateData> res) {
    if (!res) res = std::make_shared<VXClimateData>();
    // Callers may pass a factor outside the range, as SetClimate does before the first frame's
    // time.
    t = std::clamp(t, 0.0f, 1.0f);
    VXClimateData& r = *res;
    // from or to may be r itself: read everything before writing.
    const Vector3 sun = Quaternion::Lerp(Quaternion::Euler(from.SunAngle), Quaternion::Euler(to.SunAngle), t).eulerAngles();
    r.AmbientColor = Color::LerpUnclamped(from.AmbientColor, to.AmbientColor, t);
    r.FogColor = Color::LerpUnclamped(from.FogColor, to.FogColor, t);
    r.SkyColor = Color::LerpUnclamped(from.SkyColor, to.SkyColor, t);
    r.SunColor = Color::LerpUnclamped(from.SunColor, to.SunColor, t);
    r.FogStart = Lerp(from.FogStart, to.FogStart, t);
    r.FogEnd = Lerp(from.FogEnd, to.FogEnd, t);
    r.SunIntensity = Lerp(from.SunIntensity, to.SunIntensity, t);
    r.CameraFarClip = Lerp(from.CameraFarClip, to.CameraFarClip, t);
    // The name and time of res are left as they were; only the look is blended.
    r.SunAngle = sun;
    return res;
}

void VXClimate::UpdateMaterials(const std::vector<VXMaterialSwap>& swap) {
    auto adopt = [&](std::vector<MaterialMap>& maps) {
        for (MaterialMap& m : maps) {
            auto found = std::find_if(swap.begin(), swap.end(),
                                      [&](const VXMaterialSwap& s) { return s.Base && s.Base == m.Target; });
            if (found != swap.end()) m.Inactive = found->Override;
        }
    };
    adopt(NightMatMaps);
    adopt(SnowMatMaps);
    // The maps may hold new materials now, so the snow look is applied again.
    if (_issnow) SetSnowWeather(true);
}

void VXClimate::OnDestroy() {
    Timer::Cancel(_rainTimer);
    _rainTimer = {};
    Timer::Cancel(_timeTimer);
    _timeTimer = {};
    // Puts the shared materials back to their day and no-snow looks.
    if (_night) UpdateNightMaterials(false);
    if (_issnow) SetSnowWeather(false);
    if (_sky) _sky->SetColor("_Color", Color::white);
}

void VXClimate::OnApplicationQuit() {
    if (_sky) _sky->SetColor("_Color", Color::white);
}

// ---- Weather ----

void VXClimate::StartWeather() {
    if (VXEffectManager* manager = VXEffectManager::Instance()) {
        Ref<VXClimate> self(this);
        // The callback holds a Ref rather than this, so a message arriving after the climate is
        // gone does nothing.
        manager->SetCallback([self](const QVObject& arg) {
            if (VXClimate* c = self.get()) c->OnEffectChanged(arg);
        });
        for (std::size_t i = 0; i < Effects.size() && i < manager->Effects.size(); ++i) {
            SceneObject* o = manager->Effects[i].get();
            Effects[i] = o ? o->GetComponent<ParticleSystem>() : nullptr;
            // The authored rate counts as full strength and is read before anything scales it;
            // later writes are multiples of it.
            if (ParticleSystem* ps = Effects[i].get()) _effectEmissionRate[i] = ps->rateOverTime.constant();
        }
    }
    if (CanRain) ArmRoll(45);
}

void VXClimate::ArmRoll(float base) {
    _rollDelay = base + Random::Range(0.0f, 30.0f);
    _rainTimer = Timer::Once(_rollDelay, [this] { PrepareWeather(); }, this);
}

void VXClimate::PrepareWeather() {
    _rainTimer = {};
    // Returning here arms no further roll, so the chain ends.
    if (!CanRain) return;
    const float x = Random::value();
    const float p = _israining ? 2 * RainProbability : RainProbability;
    const bool change = x < p;
    if (change) {
        if (_israining) {
            _israining = false;  // the weather frame stays, for the fade-out
        } else {
            _israining = true;
            _activeWeatherData = _issnow ? SnowData : RainData;
        }
        SendRainState();
        SetEmissionRates();
        _rainTransition = Time::time;
        _blending = true;
        // The look at this moment, weather included, is where the blend starts, so the lighting
        // does not jump.
        _transitionData->Set(*_current);
    }
    // The next roll comes after 60 to 90 seconds following a change, otherwise after 45 to 75.
    ArmRoll(change ? 60 : 45);
}

// Leaves the pending roll armed, so a random change can still follow.
void VXClimate::SwitchRain() {
    _israining = !_israining;
    _rainTransition = Time::time;
    _blending = true;
    _activeWeatherData = _issnow ? SnowData : RainData;
    _transitionData->Set(*_current);
    SetEmissionRates();
    SendRainState();
}

void VXClimate::SetEmissionRates() {
    for (std::size_t i = 0; i < Effects.size(); ++i)
        if (ParticleSystem* ps = Effects[i].get()) ps->rateOverTime = _rateMultiplier * _effectEmissionRate[i];
}

void VXClimate::SendRainState() {
    // Falling snow is reported as no rain.
    if (_onRainStateChanged) _onRainStateChanged(QVObject::List({_israining && !_issnow, _isOutside}));
}

void VXClimate::OnEffectChanged(const QVObject& arg) {
    _isOutside = arg.At(1).As<bool>();
    if (VXEffectManager* manager = VXEffectManager::Instance())
        for (std::size_t i : {std::size_t{1}, std::size_t{0}})
            if (i < manager->Effects.size())
                if (SceneObject* o = manager->Effects[i].get()) o->SetActive(_isOutside);
    // Effect number 2 means snow; other numbers mean none.
    const bool snow = arg.At(0).As<int>() == 2;
    if (snow != _issnow) {
        // Changing kind while something falls restarts the blend from the present look; in dry
        // weather there is nothing to blend.
        if (_israining) {
            _rainTransition = Time::time;
            _blending = true;
            _transitionData->Set(*_current);
        }
        _issnow = snow;
        _activeWeatherData = snow ? SnowData : RainData;
        SetSnowWeather(snow);
    }
    // Sent even when the kind is unchanged, since the outdoors flag may have changed.
    SendRainState();
}

// Sets the state without announcing it or starting a blend.
void VXClimate::SetState(bool snow, bool outside) {
    _issnow = snow;
    _isOutside = outside;
    if (snow) SetSnowWeather(true);
}

void VXClimate::WeatherStep() {
    if (!_activeWeatherData) return;
    const float now = Time::time;
    const float T = RainTransitionTime;
    // Kept aside because the blends below would also turn the sun towards the weather frame's
    // angle; weather may change its light but not its position.
    const Vector3 sunAngle = _current->SunAngle;
    if (_israining) {
        // Settled precipitation is an even mix of day lighting and weather frame, at strength 2 *
        // 0.5 = 1.
        float w = 0.5f;
        if (_blending) {
            float k = T > 0 ? (now - _rainTransition) / T : 1.0f;
            if (k > 1) {
                k = 1;
                _blending = false;
            }
            // Two seconds into a 5-second fade-in, k = 0.4 and w = 0.2: _scratch is 20% weather,
            // and the result is 40% _scratch and 60% snapshot.
            w = k / 2;
        }
        _rateMultiplier = 2 * w;
        Interpolate(*_current, *_activeWeatherData, w, _scratch);
        Interpolate(*_transitionData, *_scratch, 2 * w, _current);
    } else if (_blending) {
        float k = T > 0 ? 1 - (now - _rainTransition) / T : 0.0f;
        if (k < 0) {
            k = 0;
            _blending = false;
        }
        // The fade-out runs k from 1 down to 0: after 2 of 5 seconds it is 0.6, giving 60%
        // snapshot and 40% _scratch. At 0 the plain day lighting is left.
        const float w = k / 2;
        _rateMultiplier = 2 * w;
        Interpolate(*_current, *_activeWeatherData, w, _scratch);
        Interpolate(*_scratch, *_transitionData, 2 * w, _current);
    } else {
        return;
    }
    _current->SunAngle = sunAngle;
    const std::size_t kind = _issnow ? 0 : 1;
    if (ParticleSystem* ps = Effects[kind].get()) {
        ps->rateOverTime = _rateMultiplier * _effectEmissionRate[kind];
        // The isPlaying checks make Play and Stop run only when the strength crosses the
        // threshold, not at each tick.
        if (_rateMultiplier > kPlayThreshold && !ps->isPlaying()) ps->Play();
        if (_rateMultiplier <= kPlayThreshold && ps->isPlaying()) ps->Stop();
    }
}
