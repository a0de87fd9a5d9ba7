#pragma once

// The low-detail choice for one paired prop: of every quality + 1 placements in a cell, the
// first keeps the normal template and the others take the low one.
class VXQuality {
public:
    VXQuality(int normalPrefabId, int lowPrefabId) : _normalPrefabId(normalPrefabId), _lowPrefabId(lowPrefabId) {}

    int GetNextPrefabId(int quality) {
        if (quality <= 0) return _normalPrefabId;
        const long long c = _count++;
        return c % (static_cast<long long>(quality) + 1) == 0 ? _normalPrefabId : _lowPrefabId;
    }
    void Reset() { _count = 0; }

    int NormalPrefabId() const { return _normalPrefabId; }
    int LowPrefabId() const { return _lowPrefabId; }

private:
    int _normalPrefabId;
    int _lowPrefabId;
    long long _count = 0;
};
