/*
 * Gathers driven units and hands out each completed kilometre once.
 */
#include "vehicle/TravelMeter.h"

#include <cmath>
#include <limits>

int TravelMeter::Add(float units) {
    if (std::isfinite(units) && units > 0.0f) _travelDistance += units;
    const int metres = TravelDistance();
    const int n = metres - _prevDistance;
    if (n < 1000) return 0;
    // With 1000 reported and 3250 now, n is 2250: 3000 is stored, 2 returned, and 250 m wait for
    // the next report.
    _prevDistance = metres - n % 1000;
    return n / 1000;
}

int TravelMeter::TravelDistance() const {
    const double metres = std::nearbyint(static_cast<double>(_travelDistance) * 1000.0 / kUnitsPerKilometre);
    // Capped first, since casting a double beyond int's range is undefined.
    if (!(metres < static_cast<double>(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
    return static_cast<int>(metres);
}
