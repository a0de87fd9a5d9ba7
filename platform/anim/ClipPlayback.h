#pragma once
// What playback passes over in one step of a clip: the stretches of clip time (split where a
// loop starts over or a ping-pong turns) and the events inside them. Shared by the animator
// and the timed clip player.
#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationClip.h"

namespace clip_playback {

// Calls f(clipFrom, clipTo, playFrom, playTo) for each stretch that playback time passes from
// a to b (seconds, unwrapped; b < a plays backwards), in playback order. Non-looping modes
// clamp to the clip. A step over very many loops visits at most the last kMaxLoops of them.
template <class F>
void ForEachStretch(float length, WrapMode mode, float a, float b, F&& f) {
    constexpr int kMaxLoops = 16;
    if (length <= 0) return;
    const bool looping = mode == WrapMode::Loop || mode == WrapMode::PingPong;
    if (!looping) {
        const float ca = std::clamp(a, 0.0f, length), cb = std::clamp(b, 0.0f, length);
        f(ca, cb, a, b);
        return;
    }
    const bool forward = b >= a;
    const float lo = forward ? a : b, hi = forward ? b : a;
    long k0 = static_cast<long>(std::floor(lo / length));
    long k1 = static_cast<long>(std::floor(hi / length));
    if (k1 > k0 && hi == static_cast<float>(k1) * length) --k1;  // ending exactly on a loop's end
    if (k1 - k0 >= kMaxLoops) k0 = k1 - kMaxLoops + 1;
    auto local = [&](long k, float t) {
        const float r = t - static_cast<float>(k) * length;
        return mode == WrapMode::PingPong && (k & 1) ? length - r : r;
    };
    auto visit = [&](long k) {
        const float s = std::max(lo, static_cast<float>(k) * length);
        const float e = std::min(hi, static_cast<float>(k + 1) * length);
        if (forward)
            f(local(k, s), local(k, e), s, e);
        else
            f(local(k, e), local(k, s), e, s);
    };
    if (forward)
        for (long k = k0; k <= k1; ++k) visit(k);
    else
        for (long k = k1; k >= k0; --k) visit(k);
}

// Calls f(event, playTime) for each event passed from a to b, in playback order. An event
// exactly at the starting point counts only when includeStart is set (the first step of a
// playback), and at the start of each new loop.
template <class F>
void ForEachEvent(const AnimationClip& clip, WrapMode mode, float a, float b, bool includeStart, F&& f) {
    const auto& events = clip.events();
    if (events.empty() || (a == b && !includeStart)) return;
    bool first = true;
    ForEachStretch(clip.length(), mode, a, b, [&](float ca, float cb, float pa, float pb) {
        // A forward step that begins exactly where a loop starts over begins a new loop.
        const bool newLoop = mode != WrapMode::ClampForever && mode != WrapMode::Once && ca == 0 && pb > pa && pa != 0;
        const bool inclusive = first ? includeStart || newLoop : true;
        first = false;
        auto play = [&](float t) { return cb == ca ? pb : pa + (t - ca) / (cb - ca) * (pb - pa); };
        if (cb >= ca) {
            for (const AnimationEvent& e : events)
                if ((e.time > ca || (inclusive && e.time == ca)) && e.time <= cb) f(e, play(e.time));
        } else {
            for (auto it = events.rbegin(); it != events.rend(); ++it)
                if ((it->time < ca || (inclusive && it->time == ca)) && it->time >= cb) f(*it, play(it->time));
        }
    });
}

}  // namespace clip_playback
