#include "core/EngineData.h"

#include <cstdint>

#include "platform/math/Mathf.h"

int EngineData::GetTorqueAtRpm(int rpm) const {
    if (TorqueCurve.empty()) return 0;
    const float asked = static_cast<float>(rpm);
    for (std::size_t i = 0; i < TorqueCurve.size(); ++i) {
        const TorqueCurveData& p = TorqueCurve[i];
        if (p.rpm < rpm) continue;
        if (i == 0) {
            // A first point at speed 0 (or below) leaves no line to draw from 0: its torque holds.
            if (p.rpm <= 0) return p.torque;
            const float first = static_cast<float>(p.rpm);
            return Mathf::RoundToInt(Mathf::Lerp(0.0f, static_cast<float>(p.torque), 1.0f - (first - asked) / first));
        }
        // The previous point lies strictly below the asked speed, so the span is never 0.
        const TorqueCurveData& q = TorqueCurve[i - 1];
        const float t = (static_cast<float>(q.rpm) - asked) / (static_cast<float>(q.rpm) - static_cast<float>(p.rpm));
        return Mathf::RoundToInt(Mathf::Lerp(static_cast<float>(q.torque), static_cast<float>(p.torque), t));
    }
    const float last = static_cast<float>(TorqueCurve.back().torque);
    return Mathf::RoundToInt(Mathf::Lerp(0.0f, last, (10000.0f - asked) / 10000.0f));
}

EngineData::Peak EngineData::GetMaxPower(const std::vector<TorqueCurveData>& data) {
    Peak peak;
    for (const TorqueCurveData& p : data) {
        // In 64 bits, so an absurd curve cannot overflow; authored curves stay far below 2^31.
        const auto product = static_cast<std::int64_t>(p.torque) * p.rpm;
        const int kW = Mathf::RoundToInt(static_cast<float>(product) / 9548.8f);
        if (kW > peak.max) {
            peak.max = kW;
            peak.rpm = p.rpm;
        }
    }
    peak.max = Mathf::RoundToInt(static_cast<float>(peak.max) * 1.359f);
    return peak;
}

EngineData::Peak EngineData::GetMaxTorque(const std::vector<TorqueCurveData>& data) {
    Peak peak;
    for (const TorqueCurveData& p : data)
        if (p.torque > peak.max) {
            peak.max = p.torque;
            peak.rpm = p.rpm;
        }
    return peak;
}
